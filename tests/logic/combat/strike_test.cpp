// Weapon strikes, status rolls, experience awards, BigNumber arithmetic and
// the Tactical Mode tier hooks.
#include <gtest/gtest.h>

#include "host/balance/tier_hooks.h"
#include "logic/combat/awards.h"
#include "logic/units/experience.h"
#include "logic/units/strike.h"
#include "logic/combat/hit_amounts.h"
#include "tests/logic/combat/combat_fixture.h"

namespace KS_EDITION_NS {
namespace {


// Each sum and difference is compared with native u128 arithmetic. top + top wraps in u128, so the
// BigNumber sum must drop its top carry the same way.
TEST(KS_EDITION_NAME(CombatRulesBigNumber), ArithmeticMatchesNativeIntegers) {
  const u128 top = ~u128{0};
  struct Case {
    u128 a, b;
  } cases[] = {{0xFFFF, 1}, {0xFFFFFFFF, 1}, {top, 1}, {top, top}, {u128{1} << 64, (u128{1} << 64) - 1}, {123456789, 0}};
  for (const Case& c : cases) {
    BigNumber a = MakeBigNumber(c.a), b = MakeBigNumber(c.b);
    AddBigNumber(&a, &b);
    EXPECT_TRUE(BigNumberValue(a) == c.a + c.b);
    // The larger value is always the one reduced, so subtraction is only checked where the result
    // is not negative.
    BigNumber s = MakeBigNumber(c.a > c.b ? c.a : c.b), t = MakeBigNumber(c.a > c.b ? c.b : c.a);
    SubtractBigNumber(&s, &t);
    EXPECT_TRUE(BigNumberValue(s) == (c.a > c.b ? c.a - c.b : c.b - c.a));
  }
  // A carry out of the lowest digit lands in the next one.
  BigNumber n = MakeBigNumber(0xFFFF), one = MakeBigNumber(1);
  AddBigNumber(&n, &one);
  // 0xFFFF + 1 leaves 0 in digit 7 and 1 in digit 6, so digit 7 is the lowest and each digit holds
  // 16 bits.
  EXPECT_EQ(n.digits[6], 1);
  EXPECT_EQ(n.digits[7], 0);

  struct Division {
    u128 source;
    u16 divisor;
  } divisions[] = {{u128{1} << 64, 15}, {u128{1} << 64, 20}, {top, 15}, {top, 32768}, {14, 15}, {u128{1} << 127, 1}};
  for (const Division& d : divisions) {
    BigNumber source = MakeBigNumber(d.source), quotient;
    // The quotient goes into a separate BigNumber. Divisors here reach 32768, the top bit of a
    // u16, and 14 / 15 gives 0.
    DivideBigNumber(&source, &quotient, d.divisor);
    EXPECT_TRUE(BigNumberValue(quotient) == d.source / d.divisor) << d.divisor;
    EXPECT_TRUE(BigNumberValue(source) == d.source);  // unchanged
  }
}

TEST(KS_EDITION_NAME(CombatRulesAwards), UnitsAndSizeCounts) {
  struct Unit {
    int row, weight;
    u128 expected;
  } units[] = {
      {1, 15, 12},  // 256 / 20 = 12, x 15 / 15
      {1, 1, 0},    {8, 12, 655}, {49, 15, ((u128{1} << 64) - (u128{1} << 55)) / 20},
      {0, 12, 0},   // before the table: nothing
      {-1, 12, 0},  {113, 12, 0}, {8, 0, 0},
  };
  // ExperienceUnit(row, weight) returns 0 for rows 0, -1 and 113 and for weight 0. Row 1 with
  // weight 1 rounds 12 x 1 / 15 down to 0.
  for (const Unit& u : units) EXPECT_TRUE(BigNumberValue(ExperienceUnit(u.row, u.weight)) == u.expected) << u.row;

  struct Size {
    s32 amount;
    int count;
  } sizes[] = {{1, 1}, {1000, 1}, {1001, 2}, {2000, 2}, {2001, 3}, {9001, 10}, {10000, 10}, {50000, 10}};
  // The cases match the amount divided by 1000, rounded up and held at 10: 1001 gives 2, and both
  // 9001 and 50000 give 10.
  for (const Size& s : sizes) EXPECT_EQ(AmountSizeCount(s.amount), s.count) << s.amount;
}

TEST(KS_EDITION_NAME(CombatRulesAwards), WeaponHitAwards) {
  struct Case {
    int baseRow, weight;
    s32 damage, health;
    u128 expected;
  } cases[] = {
      {9, 12, 900, 10000, 1965},  // at least three units
      {9, 12, 900, 900, 5240},    // defeating adds five
      {9, 12, 4500, 10000, 5 * 655},
      {2, 1, 1, 10000, 0},        // a unit of 0
      {1, 12, 900, 10000, 0},     // rows before the table award nothing
      {0, 12, 900, 10000, 0},
  };
  // Place(id, side, row, column) puts the target on the field; expShift carries the case's weight
  // and healthRatio its health.
  for (const Case& c : cases) {
    CombatField field;
    BattleUnit* target = field.Place(2, 2, 3, 3);
    target->expShift = static_cast<u8>(c.weight);
    target->healthRatio = static_cast<s16>(c.health);
    gState.expBaseRow = static_cast<u8>(c.baseRow);
    AwardWeaponHit(target, c.damage);
    // With base row 9 the unit is 655, the same value ExperienceUnit(8, 12) gave above. 900 of
    // 10000 health is one unit, raised to three (1965). A defeat adds five (8 x 655 = 5240), and
    // 4500 damage earns five.
    EXPECT_TRUE(Gained() == c.expected) << c.baseRow << " " << c.damage;
  }
}

TEST(KS_EDITION_NAME(CombatRulesAwards), TacticalModeSetsTheBaseRowAndWeightOnEarlyMaps) {
  struct Case {
    int mode, map, shift;
    int baseAfter, shiftAfter;
  } cases[] = {
      {1, 3, 0, 14, 15},   // chapter 2 values
      {1, 3, 7, 14, 7},    // a weight of its own stays
      {1, 6, 0, 9, 0},     // later maps keep theirs
      {0, 3, 0, 9, 0},
  };
  for (const Case& c : cases) {
    CombatField field;
    // Mode, map and chapter are set for each case before the award runs.
    gTacticalMode = c.mode;
    gState.mapNum = static_cast<u8>(c.map);
    gState.chapter = 2;
    BattleUnit* target = field.Place(2, 2, 3, 3);
    target->expShift = static_cast<u8>(c.shift);
    AwardWeaponHit(target, 900);
    EXPECT_EQ(gState.expBaseRow, c.baseAfter);
    // In mode 1 on map 3 the award rewrote expBaseRow to 14 and a zero expShift to 15. A shift of
    // 7, map 6 or mode 0 leave the base row at 9 and the shift as placed.
    EXPECT_EQ(target->expShift, c.shiftAfter);
  }
}

TEST(KS_EDITION_NAME(CombatRulesAwards), HealingAndSupportFollowTheHelpedUnitsLevel) {
  CombatField field;
  BattleUnit* friendUnit = field.Place(1, 1, 3, 3);
  BattleUnit* enemy = field.Place(2, 2, 5, 5);
  AwardSpellExperience(friendUnit);  // level 1 measured as level 2: row 1
  // A unit of 16, five times; the award for the enemy matches it.
  EXPECT_TRUE(Gained() == 5 * 16);
  AwardSpellExperience(enemy);
  EXPECT_TRUE(Gained() == 5 * 16);
  // combatWork is zeroed so the healing award is measured alone.
  gState.combatWork = BigNumber{};
  friendUnit->level = 4;  // row 3: 512 / 20 = 25, x 20 / 15 = 33
  AwardHealing(friendUnit, 2500, 7500);
  // At level 4 the unit is 33, and healing 2500 of 7500 earns three of them.
  EXPECT_TRUE(Gained() == 3 * 33);
}

TEST(KS_EDITION_NAME(CombatRulesTiers), HooksClampTheTierAndOnlyTheCapLooksAtTheMode) {
  struct Case {
    int tier, cap, base, shift, enemy, deduction;
  } cases[] = {{0, 10, 9, 12, 170, 110},  {1, 10, 9, 12, 170, 110},   {3, 19, 17, 16, 660, 440},
               {6, 32, 29, 21, 2700, 1800}, {7, 32, 29, 21, 2700, 1800}, {-5, 10, 9, 12, 170, 110}};
  // Tiers 0 and 1 give the same answers, as do 6 and 7, and -5 answers like tier 1. Tiers outside
  // 1 to 6 are held to the nearer end.
  for (const Case& c : cases) {
    gTacticalMode = 1;
    EXPECT_EQ(PC_TacticalLevelCap(c.tier), c.cap) << c.tier;
    gTacticalMode = 0;
    // With mode 0 the cap is 50 for every tier. The other hooks are only checked with mode 0.
    EXPECT_EQ(PC_TacticalLevelCap(c.tier), 50);
    EXPECT_EQ(PC_TacticalExpBase(c.tier), c.base);
    EXPECT_EQ(PC_TacticalExpShift(c.tier), c.shift);
    EXPECT_EQ(PC_TacticalEnemyValue(c.tier), c.enemy);
    EXPECT_EQ(PC_TacticalResultsValue(c.tier), c.deduction);
  }
}

// Striker at (6, 5) on the target at (5, 5), which faces toward higher rows:
// a front strike on level ground.
struct Duel {
  // Members are initialised in declaration order, so field must stay declared before striker and
  // target, whose Place calls use it.
  CombatField field;
  // Unit 1, side 2, at (6,5) strikes unit 2, side 1, at (5,5).
  BattleUnit* striker = field.Place(1, 2, 6, 5);
  BattleUnit* target = field.Place(2, 1, 5, 5);
};

// Damage is 100000 / divisor, with equal units giving 5000 (divisor 20), capped at the target's
// 10000 health when the divisor reaches 1. Each case changes one term. "no slivers" shows a strike
// that would leave 99 of 5099 takes all 5099.
TEST(KS_EDITION_NAME(CombatRulesStrike), DivisorTerms) {
  struct Case {
    const char* what;
    void (*setup)(Duel&);
    s32 damage;
  } cases[] = {
      {"equal units", [](Duel&) {}, 5000},
      {"two supporters and a back strike",
       [](Duel& d) {
         CombatField::Occupy(4, 5, 0, 0);
         // A unit's row is kept in its sprite's z shifted left by 8, so this moves the striker to
         // row 4, behind a target that faces higher rows.
         d.striker->spriteObject->z = 4 << 8;
         CombatField::Occupy(4, 5, 1, 2);
         // Side-2 units 7 and 8 beside the target, on (5,4) and (5,6), are the two supporters.
         CombatField::Occupy(5, 4, 7, 2);
         CombatField::Occupy(5, 6, 8, 2);
         CombatField::Occupy(6, 5, 9, 1);  // the other side's unit does not support
       },
       100000 / 12},
      {"a side strike", [](Duel& d) { d.target->facing = 1024; }, 100000 / 18},
      {"a diagonal ally does not support", [](Duel&) { CombatField::Occupy(4, 4, 7, 2); }, 5000},
      {"striker two steps higher", [](Duel&) { CombatField::Ground(6, 5, 2, 0); }, 100000 / 14},
      {"an archer counts height once",
       [](Duel& d) {
         CombatField::Ground(6, 5, 2, 0);
         // Category 3 counts the height once, so the divisor drops from 20 to 18, not to 14.
         d.striker->unitCategory = 3;
       },
       100000 / 18},
      {"striker below", [](Duel&) { CombatField::Ground(5, 5, 1, 0); }, 100000 / 23},
      {"three levels up", [](Duel& d) { d.striker->level = 4; }, 100000 / 11},
      {"support spell bonus", [](Duel& d) { d.striker->levelBonus[0] = 1; }, 100000 / 17},
      {"defender's bonus", [](Duel& d) { d.target->levelBonus[1] = 1; }, 100000 / 23},
      {"player armour", [](Duel& d) { d.target->equipment[0] = 16; d.target->equipment[1] = 33; }, 100000 / 36},
      {"enemy weapon has no bonus", [](Duel& d) { d.striker->equipment[2] = 84; }, 5000},
      {"item beyond the table", [](Duel& d) { d.target->equipment[0] = 300; }, 5000},
      {"low class on high", [](Duel& d) { d.striker->damageClass = 0; d.target->damageClass = 28; }, 100000 / 27},
      {"high class on low", [](Duel& d) { d.striker->damageClass = 30; d.target->damageClass = 3; }, 100000 / 15},
      {"divisor 1 caps at the health", [](Duel& d) { d.striker->damageClass = 25; d.target->damageClass = 29; }, 10000},
      {"class beyond the table", [](Duel& d) { d.striker->damageClass = 60; d.target->damageClass = 29; }, 5000},
      {"water", [](Duel&) { CombatField::Ground(5, 5, 0, 4); }, 3000},
      {"terrain code 12", [](Duel&) { CombatField::Ground(5, 5, 0, 12); }, 5000},
      {"terrain code 200", [](Duel&) { CombatField::Ground(5, 5, 0, 200); }, 5000},
      {"ratings below zero", [](Duel& d) { d.target->defenceRating = 30000; }, 100},
      {"no slivers", [](Duel& d) { d.target->healthRatio = 5099; }, 5099},
      {"level gap beyond the table", [](Duel& d) { d.target->level = 120; }, 100000 / 260},
  };
  for (const auto& c : cases) {
    Duel d;
    c.setup(d);
    EXPECT_EQ(ComputeDamage(d.striker, d.target), c.damage) << c.what;
  }
}

TEST(KS_EDITION_NAME(CombatRulesStrike), SupportTilesOffTheGridAreEmpty) {
  CombatField field;
  BattleUnit* striker = field.Place(1, 2, 1, 0);
  BattleUnit* target = field.Place(2, 1, 0, 0);
  // Row -1 and column -1 are frame cells; allies' bytes there must not count.
  CombatField::Occupy(-1, 0, 5, 2);
  CombatField::Occupy(-1, 64, 6, 2);
  // 5000 is the equal-units damage, so neither frame byte adds support.
  EXPECT_EQ(ComputeDamage(striker, target), 5000);
}

TEST(KS_EDITION_NAME(CombatRulesStrike), HitDecisionAndDraws) {
  struct Case {
    const char* what;
    void (*setup)(Duel&);
    bool hits;
    int draws;
  } cases[] = {
      {"never-evading target", [](Duel&) {}, true, 1},
      {"category 8 from the front", [](Duel& d) { d.target->unitCategory = 8; }, false, 1},
      {"bound target", [](Duel& d) { d.target->unitCategory = 8; d.target->bound = 1; }, true, 0},
      {"bound target of type 94 from the front",
       [](Duel& d) {
         d.target->unitType = 94;
         d.target->bound = 3;
       },
       true, 0},
      {"map 21 enemy",
       [](Duel& d) {
         gState.mapNum = 21;
         d.target->side = 2;
         d.striker->side = 1;
         d.target->unitCategory = 8;
       },
       true, 0},
      {"map 21 player unit evades", [](Duel& d) { gState.mapNum = 21; d.target->unitCategory = 8; }, false, 1},
      {"type 94 from the front", [](Duel& d) { d.target->unitType = 94; }, false, 1},
      {"type 94 from the side", [](Duel& d) { d.target->unitType = 94; d.target->facing = 1024; }, false, 1},
      {"type 94 from behind", [](Duel& d) { d.target->unitType = 94; d.target->facing = 2048; }, true, 1},
      {"status attempt on an immune target",
       [](Duel& d) {
         d.striker->unitTag = 28;
         d.target->statusResist = 1;
       },
       true, 2},
      {"tag 62 rolls the counter", [](Duel& d) { d.striker->unitTag = 62; }, true, 2},
      {"tag above 62 has none", [](Duel& d) { d.striker->unitTag = 63; }, true, 1},
  };
  for (const auto& c : cases) {
    Duel d;
    // Map 10 is set before setup, so only the map-21 cases run on map 21.
    gState.mapNum = 10;
    c.setup(d);
    // The predicate keeps the roll off both ends, 0 and 32767, and DrawsSince counts the draws
    // ComputeDamage made from this seed.
    u32 seed = SeedWhoseRoll([](int roll) { return roll > 0 && roll < 32767; });
    s32 damage = ComputeDamage(d.striker, d.target);
    EXPECT_EQ(damage != 0, c.hits) << c.what;
    // A bound target and a side-2 target on map 21 are hit with no draw. Other cases draw once for
    // evasion. Striker tags 28 and 62 add a status roll, even against an immune target; tag 63
    // adds none.
    EXPECT_EQ(DrawsSince(seed), c.draws) << c.what;
  }
}

TEST(KS_EDITION_NAME(CombatRulesStrike), EvadeChanceByDirectionAndLevel) {
  struct Case {
    const char* what;
    int category, facing, strikerLevel, targetLevel, roll;
    bool hits;
  } cases[] = {
      {"category 8 from behind evades only roll 0", 8, 2048, 1, 1, 1, true},
      {"category 8 from behind, roll 0", 8, 2048, 1, 1, 0, false},
      {"front evade 3276", 0, 0, 1, 1, 3275, false},
      {"front evade 3276, roll at it", 0, 0, 1, 1, 3276, true},
      {"three levels below: 96 more", 0, 0, 1, 4, 3371, false},
      {"three levels below, roll above", 0, 0, 1, 4, 3372, true},
      {"side strike halves", 0, 1024, 1, 1, 1638, true},
      {"side strike, roll below half", 0, 1024, 1, 1, 1637, false},
  };
  for (const Case& c : cases) {
    Duel d;
    d.target->unitCategory = static_cast<u8>(c.category);
    d.target->facing = static_cast<u16>(c.facing);
    d.striker->level = static_cast<u8>(c.strikerLevel);
    d.target->level = static_cast<u8>(c.targetLevel);
    SeedWhoseRoll([&](int roll) { return roll == c.roll; });
    // From the front, rolls up to 3275 evade and 3276 hits. Three levels up on the target moves
    // the edge by 96, to 3372. A side strike halves it to 1638. Category 8 struck from behind
    // evades only on roll 0.
    EXPECT_EQ(ComputeDamage(d.striker, d.target) != 0, c.hits) << c.what;
  }
}

TEST(KS_EDITION_NAME(CombatRulesStrike), GuardIsSpentOnAMissAndOnAHit) {
  for (int category : {7, 8}) {  // never evades, evades from the front
    Duel d;
    d.target->unitCategory = static_cast<u8>(category);
    d.target->guard = 1;
    d.striker->unitTag = 30;
    // With these rolls category 8 evades from the front and category 7 is struck, so one pass is a
    // miss and the other a hit.
    SeedWhoseRoll([](int roll) { return roll > 0 && roll < 32767; });
    EXPECT_EQ(ComputeDamage(d.striker, d.target), 0);
    EXPECT_EQ(d.target->guard, 0);
    EXPECT_EQ(d.target->bound, 0);  // a guarded hit inflicts nothing
  }
}

TEST(KS_EDITION_NAME(CombatRulesStrike), PlayerStrikeEarnsTheWeaponAwardOnly) {
  Duel d;
  d.striker->side = 1;
  d.target->side = 2;
  d.target->expShift = 12;
  d.striker->unitTag = 28;
  gState.combatWork = MakeBigNumber(999);  // left from an earlier strike
  // Any evade roll, then a status roll that lands.
  u32 seed = 1;
  for (;; ++seed) {
    // Finds the first seed whose second draw, the status roll, is below 22932, the player-side
    // chance in the status test. The first draw, the evade roll, may be anything because this
    // target never evades.
    PC_SetRandSeed(seed);
    ConsoleRand();
    if ((ConsoleRand() & 0x7FFF) < 22932) break;
  }
  PC_SetRandSeed(seed);
  // 5000 of 10000 health is five units of 655, the weapon award. The landed poison earns nothing
  // on top, and the 999 left in combatWork is gone.
  EXPECT_EQ(ComputeDamage(d.striker, d.target), 5000);
  EXPECT_EQ(d.target->poisonCounter, 1);
  EXPECT_TRUE(Gained() == 5 * 655);  // the status award is dropped

  // Against a player unit nothing is earned, and the work is still cleared.
  Duel e;
  e.striker->side = 1;
  gState.combatWork = MakeBigNumber(999);
  // The target is also on side 1: the strike lands, but nothing is earned.
  EXPECT_EQ(ComputeDamage(e.striker, e.target), 5000);
  EXPECT_TRUE(Gained() == 0);
}

// Each case runs for kind 0 (poisonCounter) and kind 1 (bound), with exactly one draw each time,
// even against an immune target.
TEST(KS_EDITION_NAME(CombatRulesStatus), ChanceResistanceAndAwards) {
  struct Case {
    const char* what;
    int strikerSide, strikerLevel, targetLevel, resist, roll;
    bool lands;
  } cases[] = {
      {"player side, equal levels", 1, 1, 1, 0, 22931, true},
      {"player side, roll at the chance", 1, 1, 1, 0, 22932, false},
      {"enemy side, equal levels", 2, 1, 1, 0, 16382, true},
      {"enemy side, roll at the chance", 2, 1, 1, 0, 16383, false},
      {"halved", 1, 1, 1, 2, 11465, true},
      {"halved, roll above", 1, 1, 1, 2, 11466, false},
      {"immune", 1, 1, 1, 1, 0, false},
      {"ten levels up", 1, 11, 1, 0, 22932 + 3275, true},
      {"ten levels down", 1, 1, 11, 0, 22932 - 3276, false},
  };
  for (const Case& c : cases) {
    for (int kind : {0, 1}) {
      CombatField field;
      BattleUnit* striker = field.Place(1, c.strikerSide, 6, 5);
      BattleUnit* target = field.Place(2, 3 - c.strikerSide, 5, 5);
      striker->level = static_cast<u8>(c.strikerLevel);
      target->level = static_cast<u8>(c.targetLevel);
      target->statusResist = static_cast<u8>(c.resist);
      target->expShift = 12;
      // A roll lands below the chance: 22932 for a side-1 striker and 16383 for side 2 at equal
      // levels, 11466 with resist 2, never with resist 1. Ten levels up lets 22932 + 3275 land,
      // and ten levels down rejects 22932 - 3276.
      u32 seed = SeedWhoseRoll([&](int roll) { return roll == c.roll; });
      RollStatusEffect(striker, target, kind);
      EXPECT_EQ(DrawsSince(seed), 1) << c.what;
      EXPECT_EQ((kind == 0 ? target->poisonCounter : target->bound) != 0, c.lands) << c.what << " kind " << kind;
      // Only a player's status on an enemy earns, and only the first time.
      u128 earned = c.lands && (kind == 1 || target->side != 1) ? 5 * 655 : 0;
      // By this rule a landed bound earns 5 x 655 whatever the target's side, while a landed
      // poison earns only on a target not on side 1.
      EXPECT_TRUE(Gained() == earned) << c.what << " kind " << kind;
    }
  }
}

// A target already at poisonCounter 1 goes to 2 on a roll of 0, and the first-counter award is not
// paid again.
TEST(KS_EDITION_NAME(CombatRulesStatus), ASecondCounterEarnsNothing) {
  CombatField field;
  BattleUnit* striker = field.Place(1, 1, 6, 5);
  BattleUnit* target = field.Place(2, 2, 5, 5);
  target->expShift = 12;
  target->poisonCounter = 1;
  SeedWhoseRoll([](int roll) { return roll == 0; });
  RollStatusEffect(striker, target, 0);
  EXPECT_EQ(target->poisonCounter, 2);
  EXPECT_TRUE(Gained() == 0);
}

}  // namespace
}  // namespace KS_EDITION_NS
