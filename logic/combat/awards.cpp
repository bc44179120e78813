/*
 * Turns combat results into experience added to gState.combatWork. Each award picks an
 * ExperienceTable row and a weight, makes one award unit from them with ExperienceUnit, and adds
 * that unit a counted number of times. Strikes, statuses and damage spells measure from
 * gState.expBaseRow - 1 and use the target's expShift as the weight. Healing and support spells
 * measure from the unit's own level, with weight 20.
 */
#include "logic/combat/awards.h"

#include "host/balance/tactical_mode.h"
#include "host/balance/tier_hooks.h"
#include "logic/units/experience.h"
#include "logic/core/battle_units.h"
#include "logic/core/game_state.h"

namespace KS_EDITION_NS {

namespace {

void AddUnits(const BigNumber& unit, int times) {
  for (int i = 0; i < times; ++i) AddBigNumber(&gState.combatWork, &unit);
}

// The row measured from a unit's own level, level 1 counting as 2.
int LevelRow(const BattleUnit* unit) { return (unit->level < 2 ? 2 : unit->level) - 1; }

}  // namespace

// The weight is applied by repeated addition, so a weight of 0 or less gives 0. Example: a row gap
// of 3000 gives 150 after the division by 20, 3000 at weight 20, and 200 after the division by 15.
BigNumber ExperienceUnit(int row, int weight) {
  if (row < 1 || row >= EXPERIENCE_ROWS) return BigNumber{};
  BigNumber x = ExperienceTable[row];
  SubtractBigNumber(&x, &ExperienceTable[row - 1]);
  BigNumber y;
  DivideBigNumber(&x, &y, 20);
  BigNumber z{};
  for (int i = 0; i < weight; ++i) AddBigNumber(&z, &y);
  BigNumber u;
  DivideBigNumber(&z, &u, 15);
  return u;
}

int AmountSizeCount(s32 amount) {
  int count = 1;
  // Example: 2500 loses 1000 twice and gives 3; an amount of 0 or less gives 1.
  while (amount > 1000 && count < 10) {
    amount -= 1000;
    ++count;
  }
  return count;
}

void AwardWeaponHit(BattleUnit* target, s32 damage) {
  if (gTacticalMode != 0 && gState.mapNum <= 5) {
    gState.expBaseRow = static_cast<u8>(PC_TacticalExpBase(gState.chapter));
    if (target->expShift == 0) target->expShift = static_cast<u8>(PC_TacticalExpShift(gState.chapter));
  }
  int n = AmountSizeCount(damage);
  if (n < 3) n = 3;
  // An amount equal to the target's remaining health earns 5 units more.
  if (damage == target->healthRatio) n += 5;
  AddUnits(ExperienceUnit(gState.expBaseRow - 1, target->expShift), n);
}

void AwardStatus(const BattleUnit* target) {
  AddUnits(ExperienceUnit(gState.expBaseRow - 1, target->expShift), 5);
}

void AwardSpellDamage(const BattleUnit* target, s32 amount) {
  int n = AmountSizeCount(amount) + (amount == target->healthRatio ? 5 : 0);
  AddUnits(ExperienceUnit(gState.expBaseRow - 1, target->expShift), n);
}

void AwardHealing(const BattleUnit* target, s32 amount, s32 healthBefore) {
  int n = AmountSizeCount(amount) + (amount == healthBefore ? 5 : 0);
  AddUnits(ExperienceUnit(LevelRow(target), 20), n);
}

void AwardSpellExperience(const BattleUnit* unit) {
  if (unit->side != 1) return;
  AddUnits(ExperienceUnit(LevelRow(unit), 20), 5);
}

}  // namespace KS_EDITION_NS
