/*
 * Answers a tile's pending battle-command request the way a unit would once its reaction has
 * played, with no animation: it sets effectDone (and for some requests gState.unitSignal) and then
 * clears the request. LeaveMap takes a defeated unit off gTileUnitMap and hides its sprite before
 * the answer is given.
 */
#include "logic/battle/command_responder.h"

#include "logic/stage/stage_grids.h"
#include "logic/core/battle_units.h"
#include "logic/core/game_object.h"
#include "logic/core/game_state.h"
#include "logic/core/effect_handshake.h"

namespace KS_EDITION_NS {

namespace {

void LeaveMap(int row, int column) {
  u8* cell = gTileUnitMap + row * TILE_UNIT_ROW_BYTES + column * 2;
  const u8 id = cell[0];
  // Ids of 0 or at or past BATTLE_UNIT_COUNT, or a unit with no sprite object, only get their cell
  // cleared; no sprite is touched.
  if (id >= 1 && id < BATTLE_UNIT_COUNT && gBattleUnits[id].spriteObject)
    Drawn(gBattleUnits[id].spriteObject)->hidden = 1;
  cell[0] = cell[1] = 0;
}

}  // namespace

void AnswerUnitRequest(int row, int column) {
  TileCommand* cell = TileCommandAt(row, column);
  switch (cell->command) {
    case 0:
      return;
    case REQUEST_STRIKE:
    case REQUEST_ARCHER_STRIKE:
      effectDone = 1;
      gState.unitSignal = 1;
      break;
    case REQUEST_HIT:
    case REQUEST_NO_DAMAGE:
    case REQUEST_LEVEL_UP:
    case REQUEST_POSE:
      effectDone = 1;
      break;
    case REQUEST_CAST:
      effectDone = 2;
      break;
    case REQUEST_DEFEAT:
    case REQUEST_CHARACTER_DEFEAT:
      LeaveMap(row, column);
      effectDone = 1;
      break;
    case REQUEST_SPELL_DEFEAT:
    case REQUEST_CHARACTER_SPELL_DEFEAT:
      // The spell's defeat waits for effectDone to be set elsewhere; returning here keeps the
      // request in the cell, so a later call answers it.
      if (effectDone == 0) return;
      LeaveMap(row, column);
      effectDone = 1;
      if (cell->command == REQUEST_CHARACTER_SPELL_DEFEAT) gState.unitSignal = 1;
      break;
    default:
      break;
  }
  cell->command = 0;
}

}  // namespace KS_EDITION_NS
