#include "logic/combat/action_helpers.h"

#include "logic/battle/battle_entry.h"
#include "logic/battle/stage_grids.h"
#include "logic/core/battle_units.h"
#include "logic/render/map_markers.h"

namespace KS_EDITION_NS {

namespace {

// The TileUnitMap cell of a tile of the grid (row -1 and column -1
// included), else null.
const u8* ActionUnitCell(int row, int column) {
  if (row < -1 || row > TILE_MAP_LAST_ROW || column < -1 || column >= TILE_MAP_COLUMNS) return nullptr;
  return gTileUnitMap + row * TILE_UNIT_ROW_BYTES + column * 2;
}

}  // namespace

u16 FacingToward(u16 facing, int row, int column, int toRow, int toColumn) {
  if (toColumn > column) facing = 1024;
  if (toColumn < column) facing = 3072;
  if (toRow > row) facing = 0;
  if (toRow < row) facing = 2048;
  return facing;
}

void SpawnHitMarker(int row, int column, int strikerRow, int strikerColumn, int side) {
  if (row == strikerRow && column == strikerColumn) return;
  const u8* cell = ActionUnitCell(row, column);
  if (!cell || cell[0] == 0 || cell[1] != side) return;
  SpawnWordPopup(row, column, WORD_SUPPORT);
}

void MarkSupporters(int row, int column, int strikerRow, int strikerColumn, int side) {
  SpawnHitMarker(row - 1, column, strikerRow, strikerColumn, side);
  SpawnHitMarker(row + 1, column, strikerRow, strikerColumn, side);
  SpawnHitMarker(row, column - 1, strikerRow, strikerColumn, side);
  SpawnHitMarker(row, column + 1, strikerRow, strikerColumn, side);
}

void FinishCommand(GameObject* o) {
  actionDone = ACTION_FINISHED;
  o->kind = 0;
}

}  // namespace KS_EDITION_NS
