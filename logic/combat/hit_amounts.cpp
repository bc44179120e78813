/*
 * Works out what one weapon strike or one spell does, using a shared 100000 / divisor term in
 * which a smaller divisor means more health lost. ComputeDamage builds its divisor from the class
 * table, flanking allies, equipment, height, strike direction and level gap, then rolls evade and
 * status effects and records a side-1 striker's award. Damage spells build their divisor from the
 * spell's level gap and the target's magicClass; healing is sized by that gap.
 */
#include "logic/combat/hit_amounts.h"

#include "host/start/kernel.h"
#include "logic/units/spells.h"
#include "logic/units/strike.h"
#include "logic/stage/stage_grids.h"
#include "logic/combat/awards.h"
#include "logic/core/battle_units.h"
#include "logic/core/game_object.h"
#include "logic/core/game_state.h"

namespace KS_EDITION_NS {

namespace {

struct Tile {
  int row, column;
};

Tile TileOf(const BattleUnit* unit) {
  const GameObject* s = unit->spriteObject;
  if (!s) return {-1, -1};
  // The row comes from the high byte of the sprite's z and the column from that of x; a unit
  // without a sprite reads as (-1, -1), which is level ground with no defence.
  return {static_cast<u8>(static_cast<u16>(s->z) >> 8), static_cast<u8>(static_cast<u16>(s->x) >> 8)};
}

bool OnGrid(int row, int column) {
  return row >= 0 && row <= TILE_MAP_LAST_ROW && column >= 0 && column < TILE_MAP_COLUMNS;
}

// Height and terrain of a tile; off the grid, level ground with no defence.
int HeightAt(Tile t) { return OnGrid(t.row, t.column) ? static_cast<s8>(HeightCell(t.row, t.column)[0]) : 0; }
int TerrainAt(Tile t) { return OnGrid(t.row, t.column) ? HeightCell(t.row, t.column)[1] : 0; }

// Allies of `side` on the four tiles beside the target, the striker's own
// tile excepted; tiles off the grid are empty.
int Supporters(Tile target, Tile striker, int side) {
  // The steps are up, left, down and right. A cell counts when its byte 0 is set and its byte 1
  // equals the side.
  static constexpr int kSteps[4][2] = {{-1, 0}, {0, -1}, {1, 0}, {0, 1}};
  int count = 0;
  for (const auto& s : kSteps) {
    int r = target.row + s[0], c = target.column + s[1];
    if (r == striker.row && c == striker.column) continue;
    if (!OnGrid(r, c)) continue;
    const u8* cell = gTileUnitMap + r * TILE_UNIT_ROW_BYTES + c * 2;
    if (cell[0] != 0 && cell[1] == side) ++count;
  }
  return count;
}

s32 DamageAmount(const BattleUnit* caster, const BattleUnit* target, int gap) {
  // Example: gap 2 gives 6; magicClass 1 adds half (9) and magicClass 5 takes half away (3). A
  // negative gap raises the divisor and so lowers the damage.
  int d = 10 - 2 * gap;
  if (gap > 0 && d <= 0) d = 1;
  s16 d16 = static_cast<s16>(d);
  switch (target->magicClass) {
    case 1: d16 = static_cast<s16>(d16 + (d16 >> 1)); break;
    case 2: d16 = static_cast<s16>(d16 + (d16 >> 2)); break;
    case 4: d16 = static_cast<s16>(d16 - (d16 >> 2)); break;
    case 5: d16 = static_cast<s16>(d16 - (d16 >> 1)); break;
    default: break;
  }
  if (d16 <= 0) d16 = 1;
  s32 raw = caster->attackRating - target->defenceRating + 100000 / d16;
  if (raw <= 0) raw = 100;
  // When raw would leave less than 100, all the remaining health goes: with health 5000 and raw
  // 4950 the amount is 5000.
  s32 amount = target->healthRatio - raw < 100 ? target->healthRatio : raw;
  if (caster->side == 1 && target->side != 1 && amount != 0) AwardSpellDamage(target, amount);
  return amount;
}

s32 HealingAmount(const BattleUnit* caster, const BattleUnit* target, int gap) {
  s32 missing = UNIT_FULL_HEALTH - target->healthRatio;
  s32 amount = missing;
  // A gap of 0 or above restores everything missing. Each level the spell is below the target
  // takes 500 off full health, with 500 as the floor, and an amount that would pass full health
  // becomes just the missing part.
  if (gap < 0) {
    s32 a = UNIT_FULL_HEALTH + 500 * gap;
    if (a < 500) a = 500;
    amount = a + target->healthRatio <= UNIT_FULL_HEALTH ? a : missing;
  }
  if (caster->side == 1 && target->side == 1 && amount != 0) AwardHealing(target, amount, target->healthRatio);
  return amount;
}

}  // namespace

s32 ComputeDamage(BattleUnit* striker, BattleUnit* target) {
  Tile s = TileOf(striker), t = TileOf(target);
  int d = ClassDivisor(striker->damageClass, target->damageClass);
  // Each flanking ally, the striker's third equipment slot, standing higher, and striking from
  // behind (4) or the side (2) all lower the divisor. The target's first two equipment slots raise
  // it, and height counts once for category 3 and three times for other categories.
  d -= 2 * Supporters(t, s, striker->side);
  if (striker->side == 1) d -= EquipmentBonusOf(striker->equipment[2]);
  if (target->side == 1) d += EquipmentBonusOf(target->equipment[0]) + EquipmentBonusOf(target->equipment[1]);
  int h = HeightAt(s) - HeightAt(t);
  d -= striker->unitCategory == 3 ? h : 3 * h;
  StrikeDirection dir = AttackDirection(target->facing, s.row, s.column, t.row, t.column);
  d -= dir == STRIKE_BACK ? 4 : dir == STRIKE_SIDE ? 2 : 0;
  // The gap wraps to a signed byte; a positive gap lowers the divisor by LevelGapOf and a negative
  // one raises it.
  int gap = static_cast<s8>(striker->level + striker->levelBonus[0] - target->level - target->levelBonus[1]);
  d = gap > 0 ? d - LevelGapOf(gap) : d + LevelGapOf(-gap);
  // A divisor of 0 or less, read as 16 bits, becomes 1, which adds the full 100000.
  if (static_cast<s16>(d) <= 0) d = 1;
  d = static_cast<s16>(d);

  s32 raw = striker->attackRating - target->defenceRating - TerrainDefenceOf(TerrainAt(t)) + 100000 / d;
  if (raw <= 0) raw = 100;
  s32 damage = target->healthRatio - raw < 100 ? target->healthRatio : raw;

  bool hit = true;
  // Side-2 units on map 21 and bound targets cannot evade, and no random number is drawn for them.
  if (!((gState.mapNum == 21 && target->side == 2) || target->bound != 0)) {
    int strikerLevel = static_cast<s8>(striker->level), targetLevel = static_cast<s8>(target->level);
    int evade = EvadeByCategoryOf(target->unitCategory) + (targetLevel > strikerLevel ? 32 * (targetLevel - strikerLevel) : 0);
    evade -= static_cast<int>(dir) * (evade / 2);
    // Evade is measured out of 32768, so an evade of 3276 misses about one roll in ten. A
    // back-only unit is missed from every direction except behind, and that check comes only after
    // the roll.
    int roll = ConsoleRand() & 0x7FFF;
    if (roll < evade) hit = false;
    else if (target->unitType == UNIT_TYPE_BACK_ONLY && dir != STRIKE_BACK) hit = false;
  }
  if (!hit || target->guard != 0) {
    target->guard = 0;
    damage = 0;
  } else if (damage != 0) {
    if (striker->unitTag == 28 || striker->unitTag == 35 || striker->unitTag == 62) RollStatusEffect(striker, target, 0);
    if (striker->unitTag == 30 || striker->unitTag == 43) RollStatusEffect(striker, target, 1);
  }

  if (striker->side == 1) {
    // A strike's experience is its weapon award alone: status experience
    // earned just above is dropped with the rest.
    gState.combatWork = BigNumber{};
    if (target->side != 1 && damage != 0) AwardWeaponHit(target, damage);
  }
  return damage;
}

void RollStatusEffect(const BattleUnit* striker, BattleUnit* target, int kind) {
  int gap = static_cast<s8>(striker->level) - static_cast<s8>(target->level);
  // Example: a side-1 striker 3 levels above the target gives 983 + 22932 = 23915 out of 32768,
  // about 73%.
  int chance = gap * 32767 / 100 + (striker->side == 1 ? 22932 : 16383);
  if (target->statusResist == 1) {
    ConsoleRand();  // drawn all the same, so the sequence stays in step
    return;
  }
  if (target->statusResist == 2) chance /= 2;
  int roll = ConsoleRand() & 0x7FFF;
  if (roll >= chance) return;
  if (kind == 0) {
    // Experience comes only for the first poison on a non-side-1 target and for binding an unbound
    // target; the counter rises on every success.
    if (target->side != 1 && target->poisonCounter == 0) AwardStatus(target);
    ++target->poisonCounter;
  } else if (kind == 1) {
    if (target->bound == 0) AwardStatus(target);
    target->bound = 1;
  }
}

s32 ComputeSpellAmount(const BattleUnit* caster, const BattleUnit* target) {
  if (currentSpell < 0 || currentSpell >= SPELL_EFFECT_RECORDS) return 0;
  int gap = static_cast<s8>(SpellRecords[currentSpell].level - target->level);
  switch (SpellEffectTable[currentSpell].category) {
    case SPELL_DAMAGE: return DamageAmount(caster, target, gap);
    case SPELL_HEALING: return HealingAmount(caster, target, gap);
    default: return 0;
  }
}

}  // namespace KS_EDITION_NS
