/*
 * Walks straight tile lines over the height grid for arcing shots: MarkArcLine writes step numbers
 * into a range layer while a rising then falling arc clears the ground, and MeasureTileLine scores
 * one shot by its highest tile and distance, both reading heights through ArcTileLevel.
 */
#include "logic/render/arc_line.h"

#include <algorithm>
#include <cstdlib>

#include "logic/stage/stage_grids.h"
#include "logic/stage/range_grids.h"

namespace KS_EDITION_NS {

namespace {
constexpr u8 kNoEntry = 9;
}  // namespace

int ArcTileLevel(int row, int column) {
  const u8* cell = HeightCell(row, column);
  if (cell[1] == TERRAIN_OBSTACLE || cell[1] == kNoEntry)
    if (const MapTile* tile = MapTileAt(row, column)) return tile->heightLevel;
  return cell[0];
}

void MarkArcLine(int row, int column, int rowStep, int columnStep, int length, int layer) {
  u8* cells = RangeLayer(layer);
  if (!cells || !InsideMapBounds(row, column)) return;
  const int half = length / 2;
  // Heights are signed bytes and the arc wraps as one.
  s8 floor = static_cast<s8>(HeightCell(row, column)[0]);
  s8 arc = floor;
  for (int i = 1;; ++i) {
    row += rowStep;
    column += columnStep;
    if (!InsideMapBounds(row, column)) return;
    // On flat ground of height 0 with length 4 the arc runs 2, 4, 2, 0 and then -2, so steps 1 to
    // 4 are marked and step 5 ends the line.
    arc = static_cast<s8>(i <= half ? arc + 2 : arc - 2);
    const s8 h = static_cast<s8>(ArcTileLevel(row, column));
    u8* cell = LayerCell(cells, row, column);
    if (arc < h || *cell != 0) return;
    const s8 p = static_cast<s8>(floor - 2);
    floor = std::max(p, h);
    // floor sinks 2 a tile unless the ground is higher: after tiles of height 2 and 4, a tile of
    // height 0 gives p = 2 > 0, so it lies in shadow and stays unmarked while the line goes on.
    if (p <= h && HeightCell(row, column)[1] != TERRAIN_OBSTACLE) *cell = static_cast<u8>(i);
  }
}

s32 MeasureTileLine(int column0, int row0, int column1, int row1) {
  auto level = [](int row, int column) {
    return InsideMapBounds(row, column) ? static_cast<s8>(ArcTileLevel(row, column)) : 0;
  };
  const int h0 = level(row0, column0);
  int m = h0;
  const int dc = column1 - column0;
  const int dr = row1 - row0;
  const int sc = (dc > 0) - (dc < 0);
  const int sr = (dr > 0) - (dr < 0);
  const int steps = std::max(std::abs(dc), std::abs(dr));
  int c = column0;
  int r = row0;
  for (int i = 0; i < steps; ++i) {
    c += sc;
    r += sr;
    m = std::max(m, level(r, c));
  }
  const s8 distance = static_cast<s8>(std::abs(dc) + std::abs(dr));
  return static_cast<s32>((static_cast<u32>(m - h0) << 15) + (static_cast<u32>(distance) << 14));
}

}  // namespace KS_EDITION_NS
