// Spell amounts, levels and shown statistics, the hit-point carry-over, the
// experience hand-over and its message.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "logic/units/party_roster.h"
#include "logic/units/experience.h"
#include "logic/combat/levels.h"
#include "logic/units/spells.h"
#include "logic/combat/hit_amounts.h"
#include "logic/core/service_trace.h"
#include "tests/logic/combat/combat_fixture.h"

namespace KS_EDITION_NS {
namespace {


// Spell 3 is a level-8 damage spell, spell 1 a level-4 healing spell,
// spell 7 a bind spell.
TEST(KS_EDITION_NAME(CombatRulesSpells), Amounts) {
  // The damage cases fit 100000 / d less (defence - 10000), capped at the target's health. Here d
  // is 10 at equal levels, 14 two levels below, 1 five above, 15 or 12 for magic classes 1 or 2,
  // and 8 for class 4 or for class 5 three levels below. Example: equal levels and defence 12000
  // give 10000 - 2000 = 8000; a defence of 40000 still leaves 100.
  struct Case {
    const char* what;
    int spell, targetLevel, magicClass, defence, health;
    s32 amount;
  } cases[] = {
      {"equal levels", 3, 8, 0, 12000, 10000, 8000},
      {"five levels above", 3, 3, 0, 15000, 10000, 10000},     // d = 1: all of it
      {"far above, a little health", 3, 1, 0, 10000, 300, 300},
      {"three below, class 5", 3, 11, 5, 14000, 10000, 100000 / 8 - 4000},
      {"three below, class 5, wounded", 3, 11, 5, 10000, 9000, 9000},
      {"class 1 resists", 3, 8, 1, 10000, 10000, 100000 / 15},
      {"class 2", 3, 8, 2, 10000, 10000, 100000 / 12},
      {"class 4", 3, 8, 4, 14000, 10000, 100000 / 8 - 4000},
      {"two levels below", 3, 10, 0, 10000, 10000, 100000 / 14},
      {"hard defence", 3, 8, 0, 40000, 10000, 100},
      {"healing at or above the target", 1, 4, 0, 10000, 2500, 7500},
      {"healing one level short", 1, 5, 0, 10000, 2500, 7500},
      {"healing one level short, little missing", 1, 5, 0, 10000, 9000, 1000},
      {"healing 19 levels short", 1, 23, 0, 10000, 2000, 500},
      {"healing 19 levels short, nearly full", 1, 23, 0, 10000, 9800, 200},
      {"healing a full unit", 1, 1, 0, 10000, 10000, 0},
      {"bind spell", 7, 1, 0, 10000, 10000, 0},
      {"spell beyond the tables", 200, 1, 0, 10000, 5000, 0},
      {"negative spell", -1, 1, 0, 10000, 5000, 0},
  };
  // Healing returns the missing health, 7500 when health is 2500, with a cap that shrinks far
  // below the spell's level: 19 levels short heals at most 500. A bind spell and spell ids outside
  // the tables give 0.
  for (const Case& c : cases) {
    CombatField field;
    BattleUnit* caster = field.Place(1, 2, 5, 5);
    BattleUnit* target = field.Place(2, 2, 6, 6);
    target->level = static_cast<u8>(c.targetLevel);
    target->magicClass = static_cast<u8>(c.magicClass);
    target->defenceRating = c.defence;
    target->healthRatio = static_cast<s16>(c.health);
    currentSpell = static_cast<s16>(c.spell);
    EXPECT_EQ(ComputeSpellAmount(caster, target), c.amount) << c.what;
    EXPECT_EQ(target->healthRatio, c.health) << c.what;  // the action applies it
  }
}

// Gains come in units of 1000 health. With expShift 12, damage earns 655 per unit and a defeat
// adds 5 more units, while healing a level-1 unit earns 16 per unit. Example: attack 10000 against
// defence 15000 deals 5000, giving 5 x 655; at health 4000 the damage stops at 4000, giving (4 +
// 5) x 655.
TEST(KS_EDITION_NAME(CombatRulesSpells), AwardsGoToPlayerCastersOnly) {
  struct Case {
    const char* what;
    int spell, casterSide, targetSide, targetLevel, health;
    u128 gained;
  } cases[] = {
      {"player damage on an enemy", 3, 1, 2, 8, 10000, 5 * 655},  // 5000: five units
      {"defeating it", 3, 1, 2, 8, 4000, (4 + 5) * 655},
      {"enemy damage on a player", 3, 2, 1, 8, 10000, 0},
      {"player damage on a player", 3, 1, 1, 8, 10000, 0},
      {"healing a level-1 player", 1, 1, 1, 1, 4000, 6 * 16},  // row 1
      {"healing an enemy", 1, 1, 2, 1, 4000, 0},
      {"healing a full unit", 1, 1, 1, 1, 10000, 0},
  };
  // Enemy casters, damage to one's own side, and healing an enemy or a full unit all earn nothing.
  for (const Case& c : cases) {
    CombatField field;
    BattleUnit* caster = field.Place(1, c.casterSide, 5, 5);
    BattleUnit* target = field.Place(2, c.targetSide, 6, 6);
    caster->attackRating = 10000;
    target->defenceRating = 15000;  // 10000 at equal levels less 5000
    target->level = static_cast<u8>(c.targetLevel);
    target->healthRatio = static_cast<s16>(c.health);
    target->expShift = 12;
    currentSpell = static_cast<s16>(c.spell);
    ComputeSpellAmount(caster, target);
    EXPECT_TRUE(Gained() == c.gained) << c.what;
  }
}

// Places unit 1 on side 1 at 5,5 and sets its category, first growth, health and experience;
// callers run ApplyLevelUp themselves to derive the level.
BattleUnit* Unit(CombatField& field, int category, int growth0, int health, u128 experience) {
  BattleUnit* u = field.Place(1, 1, 5, 5);
  u->unitCategory = static_cast<u8>(category);
  u->growth[0] = static_cast<u16>(growth0);
  u->healthRatio = static_cast<s16>(health);
  u->experience = MakeBigNumber(experience);
  return u;
}

// The level is one more than the highest threshold row reached. expPercent is 100 per level above
// 1 plus the share of the way to the next row, so 384, half way from 256 to 512, gives 150.
// Maximum shown health is 7 x (level + 1), for example 14 at level 1, and shown health is
// healthRatio scaled to it out of 10000; a healthRatio of 1 still shows 1.
TEST(KS_EDITION_NAME(CombatRulesLevels), LevelAndShownStatistics) {
  struct Case {
    const char* what;
    int category, growth0, health;
    u128 experience;
    int level, shownHp, shownMax, expPercent;
  } cases[] = {
      {"no experience", 0, 100, 10000, 0, 1, 14, 14, 0},
      {"level 1 half health", 0, 100, 5000, 128, 1, 7, 14, 50},
      {"exactly 256", 0, 100, 10000, 256, 2, 21, 21, 100},
      {"half way to level 3", 0, 100, 10000, 384, 2, 21, 21, 150},
      {"healthRatio 1 at level 5", 0, 100, 1, 2048, 5, 1, 42, 400},
      {"healthRatio 0", 0, 100, 0, 2048, 5, 0, 42, 400},
      {"level 50 at 2^64", 0, 100, 10000, u128{1} << 64, 50, 357, 357, 4900},
      {"the last threshold", 0, 100, 10000, u128{1} << 127, 112, 791, 791, 11200},
      {"category beyond the bases", 12, 100, 10000, 256, 2, 1, 0, 100},
  };
  for (const Case& c : cases) {
    CombatField field;
    BattleUnit* u = Unit(field, c.category, c.growth0, c.health, c.experience);
    ApplyLevelUp(u);
    EXPECT_EQ(u->level, c.level) << c.what;
    EXPECT_EQ(u->shownStats[0], c.shownHp) << c.what;
    EXPECT_EQ(u->shownStats[1], c.shownMax) << c.what;
    EXPECT_EQ(u->expPercent, c.expPercent) << c.what;
  }
}

// Category 1 at level 4 starts its three ratings at 8500, 7500 and 8500 and adds 15 x the matching
// growth to each; defence also takes 10 x growth[0].
TEST(KS_EDITION_NAME(CombatRulesLevels), RatingsAndGrownStatistics) {
  CombatField field;
  BattleUnit* u = Unit(field, 1, 110, 10000, 1024);  // level 4
  u->growth[1] = 90;
  u->growth[2] = 119;
  u->growth[3] = 80;
  ApplyLevelUp(u);
  EXPECT_EQ(u->attackRating, 8500 + 15 * 90);
  EXPECT_EQ(u->defenceRating, 7500 + 15 * 119 + 10 * 110);
  EXPECT_EQ(u->rating3, 8500 + 15 * 80);
  // (A + 2 x (A / 3) + growth x (A / 3) / 100) / 100 with A 1300, D 1400, F 750.
  EXPECT_EQ(u->shownStats[2], (1300 + 2 * 433 + 90 * 433 / 100) / 100);
  EXPECT_EQ(u->shownStats[3], (1400 + 2 * 466 + 119 * 466 / 100) / 100);
  EXPECT_EQ(u->shownStats[4], (750 + 2 * 250 + 80 * 250 / 100) / 100);
}

// 7143 of 10000 shows as 7143 x 21 / 10000 = 15 of 21. Calling with 0 before the level changes and
// with 1 after keeps the deficit of 6, so at the new maximum of 28 the unit shows 22.
TEST(KS_EDITION_NAME(CombatRulesLevels), CarryOverKeepsTheDeficit) {
  CombatField field;
  BattleUnit* u = Unit(field, 0, 100, 7143, 256);
  ApplyLevelUp(u);
  ASSERT_EQ(u->shownStats[0], 15);
  ASSERT_EQ(u->shownStats[1], 21);
  CarryHpOverLevelUp(u, 0);
  u->experience = MakeBigNumber(512);  // level 3: maximum 28
  ApplyLevelUp(u);
  ASSERT_EQ(u->shownStats[1], 28);
  CarryHpOverLevelUp(u, 1);
  EXPECT_EQ(u->shownStats[0], 22);
  EXPECT_EQ(u->healthRatio * 2800 / 1000000, 22);
  EXPECT_LT((u->healthRatio - 1) * 2800 / 1000000, 22);  // the least health that shows it

  // A goal the scale cannot reach stops at full health.
  CarryHpOverLevelUp(u, 0);
  u->shownStats[0] = 5;
  u->shownStats[1] = 40;
  CarryHpOverLevelUp(u, 1);
  EXPECT_EQ(u->healthRatio, UNIT_FULL_HEALTH);
  EXPECT_EQ(u->shownStats[0], 28);

  // A defeated unit is not raised.
  u->healthRatio = 0;
  u->shownStats[0] = 0;
  CarryHpOverLevelUp(u, 1);
  EXPECT_EQ(u->healthRatio, 0);
}

// For side 1, maximum magic points are a per-category factor times the level: 2 x 7 = 14 for
// category 5, one a level for character 1, plus the roster's advFirst for category 2 outside
// Tactical Mode. The result is at most 99, and 0 for a category past the factors. An enemy keeps
// its loaded value, and current mp stays unchanged in every case.
TEST(KS_EDITION_NAME(CombatRulesLevels), RerollGrowthAndMagicPoints) {
  struct Case {
    const char* what;
    int side, category, characterId, level, advFirst, tactical;
    int maxMp;
  } cases[] = {
      {"category 5", 1, 5, 4, 7, 0, 0, 14},
      {"character 1 uses one a level", 1, 0, 1, 7, 0, 0, 7},
      {"category 2 adds its advancement", 1, 2, 3, 7, 10, 0, 17},
      {"not in Tactical Mode", 1, 2, 3, 7, 10, 1, 7},
      {"at most 99", 1, 6, 4, 60, 0, 0, 99},
      {"category beyond the factors", 1, 8, 4, 7, 0, 0, 0},
      {"enemy keeps its magic points", 2, 5, 0, 7, 0, 0, 33},
  };
  for (const Case& c : cases) {
    CombatField field;
    ClearRoster();
    // Roster member 3 matches characterId 3, the character of the category-2 cases.
    RosterMember(3)->advFirst = static_cast<u8>(c.advFirst);
    gTacticalMode = c.tactical;
    BattleUnit* u = field.Place(1, c.side, 5, 5);
    u->unitCategory = static_cast<u8>(c.category);
    u->characterId = static_cast<u8>(c.characterId);
    u->level = static_cast<u8>(c.level);
    u->maxMp = 33;
    u->mp = 3;
    u32 seed = PC_RandSeed();
    RerollGrowth(u);
    EXPECT_EQ(u->maxMp, c.maxMp) << c.what;
    EXPECT_EQ(u->mp, 3) << c.what;
    // Every case draws exactly four random numbers, and each growth lands in 80..119.
    EXPECT_EQ(DrawsSince(seed), 4) << c.what;
    for (u16 g : u->growth) {
      EXPECT_GE(g, 80);
      EXPECT_LE(g, 119);
    }
  }
  // gTacticalMode is global, so it is put back for later tests.
  gTacticalMode = 0;
}

std::vector<std::string> gCalls;
// Renders a service call as name(arg,arg,...), with any text quoted as a last argument, to match
// the expected strings below.
void Record(const ServiceCall& call) {
  std::string text = call.name;
  text += "(";
  for (int i = 0; i < call.argCount; ++i) text += (i ? "," : "") + std::to_string(call.args[i]);
  if (call.text) text += std::string(",\"") + call.text + "\"";
  gCalls.push_back(text + ")");
}

// Routes service calls into gCalls for the lifetime of one case, starting from an empty list, and
// unhooks the listener on scope exit.
struct Listening {
  Listening() {
    gCalls.clear();
    gServiceListener = Record;
  }
  ~Listening() { gServiceListener = nullptr; }
};

// gState.combatWork holds the gain handed to CollectExperience, which in these cases returns 1 on
// a level-up and 0 otherwise. In Tactical Mode a unit already at 2^16 (level 10) gains nothing,
// while one at 2^15 still takes the full 1000.
TEST(KS_EDITION_NAME(CombatRulesLevels), CollectingExperience) {
  struct Case {
    const char* what;
    int tactical, level;
    u128 before, gained;
    u128 after;
    bool levelUp;
  } cases[] = {
      {"a gain within the level", 0, 1, 0, 128, 128, false},
      {"a level-up", 0, 1, 200, 100, 300, true},
      {"at the Tactical Mode cap", 1, 10, u128{1} << 16, 1000, u128{1} << 16, false},
      {"below the cap", 1, 9, u128{1} << 15, 1000, (u128{1} << 15) + 1000, false},
  };
  for (const Case& c : cases) {
    CombatField field;
    Listening listen;
    gTacticalMode = c.tactical;
    BattleUnit* u = Unit(field, 0, 100, 10000, c.before);
    ApplyLevelUp(u);
    ASSERT_EQ(u->level, c.level) << c.what;
    gState.combatWork = MakeBigNumber(c.gained);
    EXPECT_EQ(CollectExperience(u), c.levelUp ? 1 : 0) << c.what;
    EXPECT_TRUE(BigNumberValue(u->experience) == c.after) << c.what;
    int spellLists = 0, boxes = 0;
    for (const std::string& call : gCalls) {
      // Prefix matches: a level-up rebuilds the spell list once, and window 60 opens once whenever
      // the experience changed.
      spellLists += call.rfind("BuildSpellList(", 0) == 0;
      boxes += call.rfind("OpenTextBox(60,", 0) == 0;
    }
    EXPECT_EQ(spellLists, c.levelUp ? 1 : 0) << c.what;
    EXPECT_EQ(boxes, c.after != c.before ? 1 : 0) << c.what;
    if (c.levelUp) EXPECT_EQ(u->shownStats[1] - u->shownStats[0], 0) << c.what;  // full health stays full
  }
  gTacticalMode = 0;
}

#if defined(KS_EDITION_JP)

// The box widens with the digit count and stays centred: 120, 128, 144 and 152 wide at x (320 -
// width) / 2. The second text starts at 48 + 12 x digits, and 12345 is shown in four positions.
TEST(KS_EDITION_NAME(CombatRulesMessages), JapaneseExperienceMessage) {
  struct Case {
    int n;
    const char* number;  // full-width digits
    const char* box;
    int x;
  } cases[] = {
      {7, "\x82\x56", "OpenTextBox(60,0,0,120,36,100,90,0,0)", 60},
      {42, "\x82\x53\x82\x51", "OpenTextBox(60,0,0,128,36,96,90,0,0)", 72},
      {100, "\x82\x50\x82\x4F\x82\x4F", "OpenTextBox(60,0,0,144,36,88,90,0,0)", 84},
      {12345, "\x82\x58\x82\x58\x82\x58\x82\x58", "OpenTextBox(60,0,0,152,36,84,90,0,0)", 96},
  };
  for (const Case& c : cases) {
    Listening listen;
    ShowExperienceGained(c.n, 60);
    std::string first = std::string("PrintWindowText(12,11,20,2,0,\"\x8C\x6F\x8C\xB1\x92\x6C") + c.number + "\")";
    std::string second = "PrintWindowText(" + std::to_string(c.x) + ",11,20,2,0,\"\x82\xF0\x8A\x6C\x93\xBE\x81\x42\")";
    std::vector<std::string> expected = {c.box, first, second, "OpenWindow(60,0,1,0,0,0,0)"};
    EXPECT_EQ(gCalls, expected) << c.n;
  }
}

#else

// A fixed 192 x 45 box; the number is cut to four digits, so 12345 shows as 9999, and is followed
// by four spaces.
TEST(KS_EDITION_NAME(CombatRulesMessages), ExperienceMessage) {
  struct Case {
    int n;
    const char* text;
  } cases[] = {{7, "You got 7    "}, {42, "You got 42    "}, {999, "You got 999    "}, {1000, "You got 1000    "},
               {12345, "You got 9999    "}};
  for (const Case& c : cases) {
    Listening listen;
    ShowExperienceGained(c.n, 60);
    std::vector<std::string> expected = {"OpenTextBox(60,0,0,192,45,60,82,0,0)",
                                         std::string("PrintWindowText(12,9,20,2,0,\"") + c.text + "\")",
                                         "PrintWindowText(12,21,20,2,0,\"  experience points.\")",
                                         "OpenWindow(60,0,1,0,0,0,0)"};
    EXPECT_EQ(gCalls, expected) << c.n;
  }
}

// The number is zero-padded to the width, with at most six digits and at least one, and followed
// by four spaces. Negatives show as zeros and values too wide for the digits as nines, so 5 in
// width 9 gives 000005.
TEST(KS_EDITION_NAME(CombatRulesMessages), PaddedNumbers) {
  struct Case {
    s32 value;
    int width;
    const char* text;
  } cases[] = {{7, 1, "7    "},          {7, 3, "007    "},       {1234, 4, "1234    "}, {12345, 4, "9999    "},
               {123456, 6, "123456    "}, {5, 9, "000005    "},    {-3, 2, "00    "},     {0, 0, "0    "},
               {1000000, 6, "999999    "}};
  for (const Case& c : cases) {
    char text[32];
    // The '#' fill shows which bytes the call wrote.
    std::memset(text, '#', sizeof text);
    FormatPaddedNumber(c.value, text, c.width);
    std::size_t n = std::strlen(c.text);
    EXPECT_EQ(std::string(text, n), c.text) << c.value << " width " << c.width;
    EXPECT_EQ(text[n], '#') << "nothing past the spaces";
  }
}

#endif

}  // namespace
}  // namespace KS_EDITION_NS
