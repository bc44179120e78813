#include "logic/render/tile_height.h"

#include "logic/battle/stage_grids.h"

namespace KS_EDITION_NS {

s16 TileHeightAt(int row, int column) {
  // Callers pass signed tile bytes.
  row = static_cast<s8>(row);
  column = static_cast<s8>(column);
  if (row < MapBounds.minRow || row > MapBounds.maxRow || column < MapBounds.minColumn ||
      column > MapBounds.maxColumn)
    return 0;
  return static_cast<s16>(static_cast<s8>(HeightCell(row, column)[0]) * 128);
}

}  // namespace KS_EDITION_NS
