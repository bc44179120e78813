/*
 * Defines the helpers the AI's objects share: the frame-budget check, tile-to-unit lookups, spell
 * lookups clamped to their tables, the move divisor, the layer fill and the stay decision.
 */
#include "logic/combat/ai_work.h"

#include "host/start/kernel.h"
#include "logic/stage/stage_grids.h"
#include "logic/combat/ai_signals.h"
#include "logic/combat/enemy_ai.h"
#include "logic/stage/range_grids.h"

namespace KS_EDITION_NS {

// AiOutOfTime compares the charged count against this value.
s32 gAiFrameBudget = kAiFrameBudget;
bool gAiStayForced;

bool AiOutOfTime(u16 kind, int step, bool opensStep) {
  return PC_GetRCntCharged(1, kind, PC_AiCheckCost(kind, step, opensStep)) > gAiFrameBudget;
}

// Each tile holds two bytes {id, side}, and each row is TILE_UNIT_ROW_BYTES long. There is no
// bounds check, so callers test InsideMapBounds first.
u8* UnitMapCell(int row, int column) { return gTileUnitMap + row * TILE_UNIT_ROW_BYTES + column * 2; }

BattleUnit* UnitOnTile(int row, int column) {
  if (!InsideMapBounds(row, column)) return nullptr;
  const int id = UnitMapCell(row, column)[0];
  if (id < 1 || id >= BATTLE_UNIT_COUNT || gBattleUnits[id].id == 0) return nullptr;
  return &gBattleUnits[id];
}

bool UnitTile(const BattleUnit* unit, int* row, int* column) {
  if (!unit->spriteObject) return false;
  *row = TileRowOf(unit->spriteObject);
  *column = TileColumnOf(unit->spriteObject);
  return true;
}

void OwnTile(const GameObject* o, const BattleUnit* unit, int* row, int* column) {
  if (unit && UnitTile(unit, row, column)) return;
  *row = TileRowOf(o);
  *column = TileColumnOf(o);
}

const SpellRecord& AiSpellRecord(int spell) {
  return SpellRecords[spell >= 0 && spell < SPELL_RECORDS ? spell : 0];
}

s16 AiSpellCategory(int spell) {
  return SpellEffectTable[spell >= 0 && spell < SPELL_EFFECT_RECORDS ? spell : 0].category;
}

int TurnMoves(const BattleUnit* unit) { return unit->moveRange != 0 ? unit->moveRange : 1; }

void FillAiReach(int row, int column, int budget, int layer) {
  // Only the low byte is tested, so a budget of 256 also clears the layer first.
  if ((budget & 0xFF) == 0) ClearRangeGrid(layer);
  FillMoveRange(row, column, budget, layer);
}

void DecideToStay(int row, int column) {
  aiActionKind = AI_ACTION_MOVE;
  AiDecision.aiDestRow = static_cast<u8>(row);
  AiDecision.aiDestColumn = static_cast<u8>(column);
  aiFacing = AI_KEEP_FACING;
}

}  // namespace KS_EDITION_NS
