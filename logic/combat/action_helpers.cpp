/*
 * Shared pieces of the battle commands: turning a facing toward a tile, support markers on
 * same-side neighbours read from gTileUnitMap, stashing a health change for the pop-up and panels,
 * and ending a command.
 */
#include "logic/combat/action_helpers.h"

#include "logic/stage/battle_words.h"
#include "logic/stage/stage_grids.h"
#include "logic/combat/levels.h"
#include "logic/core/battle_units.h"
#include "logic/core/stash_values.h"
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
  // Later tests overwrite earlier ones, so a diagonal target takes the row's facing: from (2,2)
  // toward (3,4), the column gives 1024 and the row then gives 0.
  if (toColumn > column) facing = 1024;
  if (toColumn < column) facing = 3072;
  if (toRow > row) facing = 0;
  if (toRow < row) facing = 2048;
  return facing;
}

void SpawnHitMarker(int row, int column, int strikerRow, int strikerColumn, int side) {
  if (row == strikerRow && column == strikerColumn) return;
  const u8* cell = ActionUnitCell(row, column);
  // Byte 0 of a cell is 0 on an empty tile, and byte 1 is compared with `side`.
  if (!cell || cell[0] == 0 || cell[1] != side) return;
  SpawnWordPopup(row, column, WORD_SUPPORT);
}

void MarkSupporters(int row, int column, int strikerRow, int strikerColumn, int side) {
  SpawnHitMarker(row - 1, column, strikerRow, strikerColumn, side);
  SpawnHitMarker(row + 1, column, strikerRow, strikerColumn, side);
  SpawnHitMarker(row, column - 1, strikerRow, strikerColumn, side);
  SpawnHitMarker(row, column + 1, strikerRow, strikerColumn, side);
}

s16 StashHealthChange(BattleUnit* unit, s16 oldHealth, bool floorBefore, bool hurt) {
  s16 before = static_cast<s16>(oldHealth / 100);
  // An oldHealth of 250 stashes 2; with floorBefore, an oldHealth of 50 stashes 1 rather than 0.
  if (floorBefore && before == 0) before = 1;
  s16 after = static_cast<s16>(unit->healthRatio / 100);
  if (hurt && after == 0 && unit->healthRatio != 0) after = 1;
  StashTwoValues(&before, &after, 0);
  s16 shown = unit->shownStats[0];
  // The old shown value is read before ApplyLevelUp recomputes it: a drop from 30 to 24 returns 6
  // and stashes size 6.
  ApplyLevelUp(unit);
  const s16 change = static_cast<s16>(shown - unit->shownStats[0]);
  s16 size = static_cast<s16>(change < 0 ? -change : change);
  StashOneValue(&size, 0);
  u16 newMax = static_cast<u16>(unit->shownStats[1]), newShown = static_cast<u16>(unit->shownStats[0]);
  StashThreeValues(&newMax, &shown, &newShown, 0);
  return change;
}

void FinishCommand(GameObject* o) {
  actionDone = ACTION_FINISHED;
  o->kind = 0;
}

}  // namespace KS_EDITION_NS
