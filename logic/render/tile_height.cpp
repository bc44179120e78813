/*
 * Reads terrain heights for a tile, with the row and column first narrowed to signed bytes and
 * checked against MapBounds, and drops objects onto them.
 */
#include "logic/render/tile_height.h"

#include "logic/stage/stage_grids.h"
#include "logic/stage/map_tiles.h"
#include "logic/render/map_view.h"

namespace KS_EDITION_NS {

namespace {

// Callers pass signed tile bytes.
bool InBounds(int* row, int* column) {
  *row = static_cast<s8>(*row);
  *column = static_cast<s8>(*column);
  // The narrowed values are written back, so callers index with them: a column passed as 255
  // becomes -1.
  return *row >= MapBounds.minRow && *row <= MapBounds.maxRow && *column >= MapBounds.minColumn &&
         *column <= MapBounds.maxColumn;
}

}  // namespace

s16 TileHeightAt(int row, int column) {
  if (!InBounds(&row, &column)) return 0;
  // The height byte is read as signed: a stored 3 gives 384, a stored -2 gives -256.
  return static_cast<s16>(static_cast<s8>(HeightCell(row, column)[0]) * 128);
}

s16 TileLevelHeightAt(int row, int column) {
  if (!InBounds(&row, &column)) return 0;
  const MapTile* tile = MapTileAt(row, column);
  return tile ? static_cast<s16>(tile->heightLevel * 128) : 0;
}

void SnapToTileHeight(GameObject* o) { o->y = TileHeightAt(TileOf(o->z), TileOf(o->x)); }

s16 UnwrapAngleNear(int a, int b) {
  const s16 difference = static_cast<s16>(b - (a & 0xFFF));
  // Example: a = 5000 masks to 904; b = 3000 differs by 2096, more than 2048, so the result is
  // -1096.
  return static_cast<s16>(difference > 2048 ? b - 4096 : b);
}

}  // namespace KS_EDITION_NS
