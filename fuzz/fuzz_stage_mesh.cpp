// Stage loading: any bytes, taken as a decoded mesh of any size (the first
// byte picks the map), through the face numbering, the grids, the heights
// and the face normals, must stay inside the mesh buffer and the grids.
#define KS_EDITION_US 1
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "logic/battle/stage_grids.h"
#include "logic/core/display_buffers.h"
#include "logic/core/game_state.h"
#include "logic/core/initial_data.h"
#include "logic/core/lz_decode.h"
#include "tools/discbuilder/lz_encode.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace us;
  if (size < 1) return 0;
  gMapTileData = gLoadBuffer;
  gState.mapNum = data[0] % 72;
  ApplyStageBounds(gState.mapNum, nullptr);
  // The bytes are the decoded tiles: wrap them in a block as the disc has it.
  const std::vector<std::uint8_t> mesh(data + 1, data + size);
  const std::vector<std::uint8_t> block = ksdisc::LzBlock(ksdisc::EncodeMeshLz(mesh));
  SetStageBoundsFromMesh(block.data(), block.size());
  ResetMapLighting();
  ComputeTileHeights();
  return 0;
}
