// What the AI compares destinations by: each unit's worth as a target of
// currentSpell, each tile's worth as an aiming point (kind 400), how soon
// the other sides reach each tile (kind 401, layer 6), the spell and attack
// scores, the facing after a move and the depleted-side test.
#include <algorithm>
#include <cstdlib>

#include "host/balance/tactical_mode.h"
#include "logic/stage/stage_grids.h"
#include "logic/combat/ai_signals.h"
#include "logic/combat/ai_work.h"
#include "logic/combat/enemy_ai.h"
#include "logic/stage/range_grids.h"
#include "logic/combat/range_markers.h"
#include "logic/units/strike.h"

namespace KS_EDITION_NS {

// Indexed by terrain code through AiTerrainBiasOf. The scores use these values divided by 100, so
// 1500 adds 15 and -10000 subtracts 100.
const s16 AiTerrainBias[AI_TERRAIN_BIAS_CODES] = {0, 500, 1500, 0, 2000, -10000, 0, 10000};
// Holds one value per unit id, filled by BuildTargetValues. Entries of free records keep whatever
// they last held. Entry 0 is never written there, and ScoreAttackTile reads it for an out-of-range
// id.
s16 gAiTargetValue[BATTLE_UNIT_COUNT];
// Holds one value per tile, row-major, written by RunAiTargetGrid and read by ScoreAiTile.
s16 gAiTargetGrid[AI_GRID_ROWS * AI_GRID_COLUMNS];

namespace {

constexpr int kHealBelow = 7000;  // healing is worth nothing from this health up

int TerrainAt(int row, int column) { return HeightCell(row, column)[1]; }
// Byte 0 is read as signed, so heights below zero compare correctly in ScoreAttackTile.
int HeightAt(int row, int column) { return static_cast<s8>(HeightCell(row, column)[0]); }

// The result is nonzero only for a damage spell on another side's unit or a healing spell on a
// hurt ally other than the caster. Damage example: health 5000, levels 5 against 3, terrain code 4
// gives 280 - 40 + 20 - ClassDivisor - 20. Healing example: health 2000 gives 400 - 80 = 320.
s16 TargetValue(const BattleUnit* a, const BattleUnit* t, s16 category, int targetKind) {
  if (category == SPELL_DAMAGE && (targetKind == 0 || targetKind == 3) && t->side != a->side) {
    int row = 0, column = 0;
    const int terrain = UnitTile(t, &row, &column) ? TerrainAt(row, column) : 0;
    int v = 280 - t->healthRatio / 125 + 10 * (static_cast<s8>(a->level) - static_cast<s8>(t->level)) -
            ClassDivisor(a->damageClass, t->damageClass) - AiTerrainBiasOf(terrain) / 100;
    // Each magicClass step above 3 adds 30, and each step below 3 subtracts 30.
    if (gTacticalMode) v += 30 * (t->magicClass - 3);
    return static_cast<s16>(v);
  }
  if (category == SPELL_HEALING && (targetKind == 1 || targetKind == 4) && t->side == a->side && t != a &&
      t->healthRatio < kHealBelow)
    return static_cast<s16>(400 - t->healthRatio / 25);
  return 0;
}

// There is no bounds check here, so callers must keep row and column inside the AI grid.
s16& GridAt(int row, int column) { return gAiTargetGrid[row * AI_GRID_COLUMNS + column]; }

// The next tile of a scan, row by row.
void Advance(AiObject* o) {
  // Wraps to the first column of the next row. The caller ends the scan once scanRow passes
  // maxRow.
  if (++o->scanColumn > MapBounds.maxColumn) {
    o->scanColumn = MapBounds.minColumn;
    ++o->scanRow;
  }
}

// The worth of aiming an area spell at a tile: the values of the units in
// the area layer 5 marks around it.
s32 AreaValue() {
  // Layer 5 must already be marked around the aimed tile, as RunAiTargetGrid does just before the
  // call. Units that TargetValue scored 0, such as allies under a damage spell, add nothing rather
  // than subtracting.
  const u8* area = RangeLayer(5);
  s32 sum = 0;
  for (int r = MapBounds.minRow; r <= MapBounds.maxRow; ++r)
    for (int c = MapBounds.minColumn; c <= MapBounds.maxColumn; ++c) {
      if (!InsideMapBounds(r, c) || *LayerCell(area, r, c) == 0) continue;
      const int id = UnitMapCell(r, c)[0];
      if (id != 0 && id < BATTLE_UNIT_COUNT) sum += gAiTargetValue[id];
    }
  return sum;
}

void FinishSubEvaluator(GameObject* o) {
  // The evaluator that spawned this object counts gAiSubDone to know its sub-evaluators have
  // finished.
  ++gAiSubDone;
  o->kind = 0;
}

// These values are kept in o->step, so a scan can resume across frames.
enum TargetGridStep : u16 { GRID_START = 0, GRID_AREA = 1, GRID_SINGLE = 2 };

}  // namespace

int AiTerrainBiasOf(int terrain) {
  // A terrain code outside the table reads as no bias.
  return terrain >= 0 && terrain < AI_TERRAIN_BIAS_CODES ? AiTerrainBias[terrain] : 0;
}

void BuildTargetValues(const BattleUnit* unit) {
  // Reads currentSpell at call time. It must run before RunAiTargetGrid and ScoreAttackTile, since
  // both read gAiTargetValue.
  const s16 category = AiSpellCategory(currentSpell);
  const int targetKind = AiSpellRecord(currentSpell).targetKind;
  for (int id = 1; id < BATTLE_UNIT_COUNT; ++id)
    if (gBattleUnits[id].id != 0) gAiTargetValue[id] = TargetValue(unit, &gBattleUnits[id], category, targetKind);
}

s32 ScoreAiTile(const BattleUnit* unit, int destRow, int destColumn, int targetRow, int targetColumn) {
  const s32 g = GridAt(targetRow, targetColumn);
  // A non-positive grid value returns 0, so such a target never outscores one worth something.
  if (g <= 0) return 0;
  const int distance = *LayerCell(RangeLayer(3), destRow, destColumn);
  const int heat = *LayerCell(RangeLayer(6), destRow, destColumn);
  // Each full turn of movement costs 1000. Example: grid 240, distance 7, 3 moves a turn, terrain
  // code 2, heat 10 gives 240 + 10000 - 2000 + 15 - 30 = 8225.
  return g + 10000 - 1000 * ((distance - 1) / TurnMoves(unit)) + AiTerrainBiasOf(TerrainAt(destRow, destColumn)) / 100 -
         3 * heat;
}

s32 ScoreAttackTile(const BattleUnit* attacker, const BattleUnit* target, int destRow, int destColumn,
                    int targetRow, int targetColumn) {
  s32 s = target->characterId == kEscapingCharacter ? 5000 : 10000;
  // +30 straight behind the target, +0 straight in front, +20 elsewhere.
  switch (target->facing >> 10) {
    case 0: s += destColumn == targetColumn ? (destRow < targetRow ? 30 : 0) : 20; break;
    case 1: s += destRow == targetRow ? (destColumn < targetColumn ? 30 : 0) : 20; break;
    case 2: s += destColumn == targetColumn ? (targetRow < destRow ? 30 : 0) : 20; break;
    case 3: s += destRow == targetRow ? (targetColumn < destColumn ? 30 : 0) : 20; break;
    default: break;
  }
  const int distance = *LayerCell(RangeLayer(3), destRow, destColumn);
  const int heat = *LayerCell(RangeLayer(6), destRow, destColumn);
  // An id outside the table reads entry 0.
  s += gAiTargetValue[target->id < BATTLE_UNIT_COUNT ? target->id : 0] - 3 * heat -
       1000 * ((distance - 1) / TurnMoves(attacker));
  // The clamp comes before the height and terrain terms, so those adjust a positive base.
  if (s <= 0) s = 1;
  s += 10 * (HeightAt(destRow, destColumn) - HeightAt(targetRow, targetColumn)) +
       AiTerrainBiasOf(TerrainAt(destRow, destColumn)) / 100;
  if (attacker->unitCategory == kArcherCategory) {
    // An archer likes to shoot from where the target cannot strike back.
    if (target->unitCategory == kArcherCategory)
      MarkCrossLines(targetRow, targetColumn, target->attackRangeKind, 0);
    else
      MarkAdjacentTiles(targetRow, targetColumn, 0, 1);
    // Layer 0 now holds the target's striking reach: cross lines for an archer, adjacent tiles
    // otherwise.
    if (*LayerCell(RangeLayer(0), destRow, destColumn) == 0) s += 200;
    // Hurt targets are preferred; health 5000 costs 100.
    s -= target->healthRatio / 50;
    // Layer 0 is emptied so the next scored tile marks it from scratch.
    ClearRangeGrid(0);
  }
  return s;
}

void ChooseAiFacing(const BattleUnit* unit) {
  const int row = AiDecision.aiDestRow, column = AiDecision.aiDestColumn;
  int south = 0, east = 0, north = 0, west = 0;
  for (int id = 1; id < BATTLE_UNIT_COUNT; ++id) {
    const BattleUnit& t = gBattleUnits[id];
    int r, c;
    if (t.id == 0 || t.side == unit->side || !UnitTile(&t, &r, &c)) continue;
    const int dx = std::abs(c - column), dz = std::abs(r - row);
    // Nearer units weigh more. Example: an enemy 3 columns east and 1 row south adds (61)*2 + 63 =
    // 185 to east only. An exact diagonal adds to both of its sides.
    if (dx >= dz) (c >= column ? east : west) += (64 - dx) * 2 + 64 - dz;
    if (dz >= dx) (r >= row ? south : north) += (64 - dz) * 2 + 64 - dx;
  }
  // This also holds when no other-side unit has a tile.
  if (south == 0 && east == 0 && north == 0 && west == 0) {
    aiFacing = AI_KEEP_FACING;
    return;
  }
  int best = south;
  u16 facing = 0;
  // East must beat south strictly, and north and west must beat the best so far strictly, so ties
  // keep the earlier direction.
  if (south < east) {
    best = east;
    facing = 0x400;
  }
  if (north > best) {
    best = north;
    facing = 0x800;
  }
  if (west > best) facing = 0xC00;
  aiFacing = facing;
}

bool IsSideDepleted(const BattleUnit* unit) {
  int count = 0;
  for (int r = MapBounds.minRow; r <= MapBounds.maxRow; ++r)
    for (int c = MapBounds.minColumn; c <= MapBounds.maxColumn; ++c) {
      if (!InsideMapBounds(r, c)) continue;
      const u8* cell = UnitMapCell(r, c);
      // The unit itself is counted. Example: limit 2 with three units of its side on the map gives
      // false.
      if (cell[0] != 0 && cell[1] == unit->side) ++count;
    }
  return unit->aiOpponentLimit >= count;
}

int MultiTurnBudget(const BattleUnit* unit) {
  if (unit->shownStats[0] == unit->shownStats[1] && !IsSideDepleted(unit))
    return std::min(255, (unit->aiReach + 1) * unit->moveRange);
  return 255;
}

void RunAiTargetGrid(GameObject* obj) {
  AiObject* o = AiView(obj);
  const BattleUnit* a = o->unit;
  if (!a) {  // spawned without its unit: nothing to value
    FinishSubEvaluator(obj);
    return;
  }
  const SpellRecord& spell = AiSpellRecord(currentSpell);
  if (o->step == GRID_START) {
    // Returning here leaves step at GRID_START, so the setup reruns on the next call.
    if (AiOutOfTime(KIND_AI_TARGET_GRID, GRID_START, true)) return;
    o->scanRow = MapBounds.minRow;
    o->scanColumn = MapBounds.minColumn;
    if (spell.targetKind < 3) {
      o->step = GRID_SINGLE;
    } else {
      // Only tiles whose area can reach a candidate are summed.
      ClearRangeGrid(6);
      for (int id = 1; id < BATTLE_UNIT_COUNT; ++id) {
        const BattleUnit& t = gBattleUnits[id];
        // Kind 3 marks other sides; the other area kinds mark the caster's own side without the
        // caster.
        const bool candidate = spell.targetKind == 3 ? t.side != a->side : t.side == a->side && &t != a;
        int r, c;
        if (t.id != 0 && candidate && UnitTile(&t, &r, &c)) AddTilesWithin(r, c, spell.field, 6);
      }
      o->step = GRID_AREA;
    }
  }
  const u8* reach = RangeLayer(6);
  while (o->scanRow <= MapBounds.maxRow) {
    const int r = o->scanRow, c = o->scanColumn;
    s32 value = 0;
    if (!InsideMapBounds(r, c)) {
      // Off-map tiles are stored as 0.
      value = 0;
    } else if (o->step == GRID_AREA) {
      if (*LayerCell(reach, r, c) != 0) {
        MarkTilesWithin(r, c, spell.field, 5);
        value = AreaValue();
      }
    } else {
      const int id = UnitMapCell(r, c)[0];
      if (id != 0 && id < BATTLE_UNIT_COUNT) value = gAiTargetValue[id];
    }
    if (r >= 0 && r < AI_GRID_ROWS && c >= 0 && c < AI_GRID_COLUMNS) GridAt(r, c) = static_cast<s16>(value);
    Advance(o);
    // The tile is already advanced past, so a resumed call starts on the next tile.
    if (AiOutOfTime(KIND_AI_TARGET_GRID, o->step, false)) return;
  }
  FinishSubEvaluator(obj);
}

void RunAiEnemyReach(GameObject* obj) {
  AiObject* o = AiView(obj);
  const int row = TileRowOf(obj), column = TileColumnOf(obj);
  if (o->step == 0) {
    ClearRangeGrid(0);
    ClearRangeGrid(6);
    // The AI unit's own tile lets the other sides' fills through.
    if (InsideMapBounds(row, column)) {
      u8* cell = UnitMapCell(row, column);
      o->savedId = cell[0];
      o->savedSide = cell[1];
      cell[0] = cell[1] = 0;
    }
    o->lastDone = 0;
    o->step = 1;
  }
  // The saved id's unit gives the side when it is valid; otherwise the saved side byte does.
  const int side = o->savedId != 0 && o->savedId < BATTLE_UNIT_COUNT ? gBattleUnits[o->savedId].side : o->savedSide;
  for (int id = o->lastDone + 1; id < BATTLE_UNIT_COUNT; ++id) {
    const BattleUnit& t = gBattleUnits[id];
    int r, c;
    if (t.id == 0 || t.side == side || !UnitTile(&t, &r, &c)) continue;
    // Each other-side unit's countdown is merged into layer 6 by maximum. Layer 0 is cleared after
    // each fill so the next one starts empty.
    FillCountdownMax(r, c, 255, 0, 6);
    ClearRangeGrid(0);
    if (AiOutOfTime(KIND_AI_ENEMY_REACH, 1, false)) {
      // The next call restarts after this unit, because the loop begins at lastDone + 1.
      o->lastDone = static_cast<u8>(id);
      return;
    }
  }
  if (InsideMapBounds(row, column)) {
    u8* cell = UnitMapCell(row, column);
    cell[0] = o->savedId;
    cell[1] = o->savedSide;
  }
  ClearRangeGrid(0);
  FinishSubEvaluator(obj);
}

}  // namespace KS_EDITION_NS
