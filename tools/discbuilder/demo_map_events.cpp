#include "tools/discbuilder/demo_map_events.h"

#include "tools/discbuilder/demo_stage.h"
#include "tools/discbuilder/le_bytes.h"

namespace ksdisc {

namespace {

constexpr std::uint16_t kPlaceholderTexture = 1;

// A box from (x0, z0) to (x1, z1) (geometry units), top at y `top`, bottom
// at `bottom` (y grows down), laid out as a stage tile: the top's corners,
// then four sides of two top and two bottom corners each.
void PutBox(std::uint8_t* tile, int x0, int x1, int z0, int z1, int top, int bottom) {
  const int corner[4][2] = {{x0, z0}, {x1, z0}, {x0, z1}, {x1, z1}};
  auto vertex = [&](int i, int x, int y, int z) {
    PutLe16(tile + i * 8, x);
    PutLe16(tile + i * 8 + 2, y);
    PutLe16(tile + i * 8 + 4, z);
  };
  for (int i = 0; i < 4; ++i) vertex(i, corner[i][0], top, corner[i][1]);
  const int sides[4][2] = {{0, 1}, {1, 3}, {3, 2}, {2, 0}};
  for (int k = 1; k <= 4; ++k) {
    const int a = sides[k - 1][0], b = sides[k - 1][1];
    vertex(4 * k, corner[a][0], top, corner[a][1]);
    vertex(4 * k + 1, corner[b][0], top, corner[b][1]);
    vertex(4 * k + 2, corner[a][0], bottom, corner[a][1]);
    vertex(4 * k + 3, corner[b][0], bottom, corner[b][1]);
  }
  for (int f = 0; f < 5; ++f) {
    PutLe16(tile + kTileTexturesAt + f * 2, kPlaceholderTexture);
    for (int k = 0; k < 4; ++k) tile[kTileFacesAt + f * 4 + k] = static_cast<std::uint8_t>(f == 0 ? k : 4 * f + k);
  }
  tile[kTileFaceCountAt] = 5;
  tile[kTileLevelAt] = static_cast<std::uint8_t>(top < 0 ? (-top + 15) / 16 : 0);
}

}  // namespace

void DemoMapEventRecord(const std::string& id, std::vector<std::uint8_t>* bytes) {
  if (id == "gEdgeCliffTiles" && bytes->size() == 4 * kTileBytes) {
    // A wall two tiles wide along the edge, a quarter of the strip each,
    // reaching four levels below the ground.
    for (int k = 0; k < 4; ++k) PutBox(bytes->data() + k * kTileBytes, 0, 64, 64 + 64 * k, 128 + 64 * k, 0, 64);
  } else if (id == "gBridgeTemplate" && bytes->size() == kTileBytes) {
    // A flat slab round the origin, a quarter level thick.
    PutBox(bytes->data(), -16, 16, -16, 16, -4, 0);
  }
}

}  // namespace ksdisc
