/*
 * Tests the party roster: line-up presets that keep or reset members, rebuilding a member's battle
 * record from their class changes and level, spell lists and magic points, class-tier shifts of
 * line-up types, and the debug roster built from a map's level table. SetUp zeroes the roster,
 * battle units, unit type rows and game state, then fills type rows 1 to 12, so every test starts
 * from the same base classes. gTacticalMode is a global that some cases set, so TearDown clears it
 * again.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "base/edition.h"
#include "host/balance/tactical_mode.h"
#include "logic/units/party_roster.h"
#include "logic/stage/deployment.h"
#include "logic/units/spell_list.h"
#include "logic/units/unit_types.h"
#include "logic/units/experience.h"
#include "logic/combat/levels.h"
#include "logic/core/battle_units.h"
#include "logic/core/game_state.h"
#include "logic/flow/story_router.h"

#define PartyRosterOps KS_EDITION_NAME(PartyRosterOps)

namespace KS_EDITION_NS {
namespace {

class PartyRosterOps : public ::testing::Test {
 protected:
  void SetUp() override {
    std::memset(PartyRoster, 0, sizeof PartyRoster);
    std::memset(gBattleUnits, 0, sizeof gBattleUnits);
    std::memset(UnitTypeRows, 0, sizeof UnitTypeRows);
    std::memset(&gState, 0, sizeof gState);
    gTacticalMode = 0;
    // Starting kit of the base classes: weapon, armour 1, armour 2, carried.
    for (int m = 1; m <= 12; ++m) {
      // Row m gives weapon 10+m, head 40+m, body 60+m and carried item m. For member 6 that is 16,
      // 46, 66 and 6, the kit the preset test expects after a reset.
      UnitTypeRows[m] = {static_cast<u8>(m), 1, 28, 0, 1, 2, 2, 1, static_cast<u8>(10 + m),
                         static_cast<u8>(40 + m), static_cast<u8>(60 + m), static_cast<u8>(m), 0, 0, 0};
    }
  }
  void TearDown() override { gTacticalMode = 0; }

  // The experience is set to ExperienceTable[level - 1], so level 1 reads entry 0. A level below 1
  // would index before the table. LevelFromExperience turns the value back into the level.
  static void SetLevel(PartyMember& m, int level) { m.experience = ExperienceTable[level - 1]; }
};

TEST_F(PartyRosterOps, PresetRowsResetOrKeepEachMember) {
  PartyMember& kept = PartyRoster[2];
  kept.pathB = 1;
  kept.advFirst = 10;
  kept.equipment[SLOT_WEAPON] = 99;
  SetLevel(kept, 17);
  PartyRoster[6].present = 1;

  LoadRosterPreset(2);  // 1, 1, 1, 1, 1, 8, 0, ...

  EXPECT_EQ(kept.present, 1);  // byte 1: nothing else changes
  EXPECT_EQ(kept.pathB, 1);
  EXPECT_EQ(kept.advFirst, 10);
  EXPECT_EQ(kept.equipment[SLOT_WEAPON], 99);
  EXPECT_EQ(LevelFromExperience(kept.experience), 17);

  const PartyMember& reset = PartyRoster[6];  // byte 8: base class at level 8
  EXPECT_EQ(reset.present, 1);
  EXPECT_EQ(LevelFromExperience(reset.experience), 8);
  EXPECT_EQ(reset.equipment[SLOT_HEAD], 46);
  EXPECT_EQ(reset.equipment[SLOT_BODY], 66);
  EXPECT_EQ(reset.equipment[SLOT_WEAPON], 16);
  EXPECT_EQ(reset.carriedItems[0], 6);
  EXPECT_EQ(reset.carriedItems[1], 0);
  for (u16 g : reset.growth) EXPECT_EQ(g, 100);
  // Preset 2's bytes past member 6 are 0, so members 7 to 12 stay absent.
  for (int m = 7; m <= 12; ++m) EXPECT_EQ(PartyRoster[m].present, 0) << m;

  LoadRosterPreset(8);  // past the table: nothing happens
  EXPECT_EQ(PartyRoster[6].present, 1);
}

TEST_F(PartyRosterOps, ClassFollowsChangesAndLevel) {
  struct Case {
    const char* what;
    int member, pathB, advFirst, advSecond, level, type;
  } cases[] = {
      {"first change taken, level 9", 3, 0, 10, 0, 9, 3},
      {"first change taken, level 10", 3, 0, 10, 0, 10, 15},
      {"second change taken, level 19", 3, 0, 10, 20, 19, 15},
      {"second change taken, level 20", 3, 0, 10, 20, 20, 39},
      {"path B first change", 3, 1, 10, 0, 12, 27},
      {"path B second change", 3, 1, 10, 20, 25, 51},
      {"member 1 on path B", 1, 1, 10, 0, 10, 13},
      {"no change taken", 5, 0, 0, 0, 40, 5},
  };
  for (const Case& c : cases) {
    PartyMember& m = PartyRoster[c.member];
    m.pathB = static_cast<u8>(c.pathB);
    m.advFirst = static_cast<u8>(c.advFirst);
    m.advSecond = static_cast<u8>(c.advSecond);
    SetLevel(m, c.level);
    m.equipment[SLOT_WEAPON] = 7;
    // This writes gBattleUnits[member] from the roster entry. For member 3 on path A, the type is
    // 3 before the first change takes effect at level 10, 15 after it, and 39 from level 20 with
    // the second change. Path B gives 27 and 51.
    RefreshRosterUnit(c.member);
    const BattleUnit& u = gBattleUnits[c.member];
    EXPECT_EQ(u.unitType, c.type) << c.what;
    EXPECT_EQ(u.id, c.member) << c.what;
    EXPECT_EQ(u.side, 1) << c.what;
    EXPECT_EQ(u.level, c.level) << c.what;
    EXPECT_EQ(u.equipment[SLOT_WEAPON], 7) << c.what;
    EXPECT_EQ(u.healthRatio, UNIT_FULL_HEALTH) << c.what;
  }
  // Ids 13 and 0 lie outside members 1 to 12, so record 0 must keep its zeroed id.
  gBattleUnits[0].id = 0;
  RefreshRosterUnit(13);  // not a member: no record touched
  RefreshRosterUnit(0);
  EXPECT_EQ(gBattleUnits[0].id, 0);
}

TEST_F(PartyRosterOps, SpellsNeedLevelAndClassChanges) {
  struct Case {
    const char* what;
    int member, pathB, advFirst, advSecond, level, tactical, weapon;
    std::vector<int> spells;
  } cases[] = {
      {"level 30, no change: level 15 spells wait", 4, 0, 0, 0, 30, 0, 0, {6, 7, 8}},
      {"level 30, first change only", 4, 0, 10, 0, 30, 0, 0, {6, 7, 8, 9, 10, 11, 12}},
      {"both changes", 4, 0, 10, 20, 30, 0, 0, {6, 7, 8, 9, 10, 11, 12, 13, 14, 15}},
      {"path B at level 15", 11, 1, 10, 0, 15, 0, 0, {6, 7, 8, 26, 27}},
      {"low level", 5, 0, 0, 0, 9, 0, 0, {16, 17}},
      {"member without spells", 2, 0, 10, 20, 40, 0, 0, {}},
      {"tactical weapon adds a spell", 1, 0, 0, 0, 8, 1, 84, {1, 2, 45}},
      {"the weapon alone adds nothing", 1, 0, 0, 0, 8, 0, 84, {1, 2}},
  };
  for (const Case& c : cases) {
    PartyMember& m = PartyRoster[c.member];
    m.pathB = static_cast<u8>(c.pathB);
    m.advFirst = static_cast<u8>(c.advFirst);
    m.advSecond = static_cast<u8>(c.advSecond);
    gTacticalMode = c.tactical;
    BattleUnit u{};
    u.characterId = static_cast<u8>(c.member);
    u.level = static_cast<u8>(c.level);
    u.equipment[SLOT_WEAPON] = static_cast<u16>(c.weapon);
    // Filling the spell slots with nonzero bytes makes any slot that BuildSpellList leaves
    // unwritten show up in `got`.
    std::memset(u.spells, 0x33, sizeof u.spells);
    BuildSpellList(&u);
    std::vector<int> got;
    for (u8 s : u.spells)
      if (s) got.push_back(s);
    EXPECT_EQ(got, c.spells) << c.what;
  }
  BattleUnit enemy{};
  // Character 30 is not a roster member, so the builder leaves the existing list alone.
  enemy.characterId = 30;
  enemy.spells[0] = 42;
  BuildSpellList(&enemy);
  EXPECT_EQ(enemy.spells[0], 42);  // not a member: the list stays
}

TEST_F(PartyRosterOps, MagicPointsOfARebuiltMember) {
  struct Case {
    const char* what;
    int member, category, advFirst, level, tactical, mp;
  } cases[] = {
      {"member 1: one a level", 1, 0, 0, 7, 0, 7},
      {"category 5: two a level", 2, 5, 0, 7, 0, 14},
      {"category 2 adds the first change", 3, 2, 10, 12, 0, 22},
      {"not in Tactical Mode", 3, 2, 10, 12, 1, 12},
      {"at most 99", 4, 6, 10, 60, 0, 99},
  };
  for (const Case& c : cases) {
    // Both the base row and row member+12 get the category. Once the first change is in effect at
    // level 10 or above, the member's type becomes member+12, and that row needs the member's
    // characterId.
    UnitTypeRows[c.member].unitCategory = static_cast<u8>(c.category);
    UnitTypeRows[c.member + 12].unitCategory = static_cast<u8>(c.category);
    UnitTypeRows[c.member + 12].characterId = static_cast<u8>(c.member);
    PartyMember& m = PartyRoster[c.member];
    m.advFirst = static_cast<u8>(c.advFirst);
    SetLevel(m, c.level);
    // In the category 2 case, level 12 plus the first change's 10 gives 22 magic points. With
    // gTacticalMode set the change adds nothing, leaving 12.
    gTacticalMode = c.tactical;
    RefreshRosterUnit(c.member);
    EXPECT_EQ(gBattleUnits[c.member].mp, c.mp) << c.what;
    EXPECT_EQ(gBattleUnits[c.member].maxMp, c.mp) << c.what;
  }
}

TEST_F(PartyRosterOps, LineupTypesShiftByClassTier) {
  struct Case {
    const char* what;
    s16 type;
    int pathB, advFirst, advSecond;
    s16 shifted;
    bool sheet;  // copied into the sheet line-up
  } cases[] = {
      {"class, no change", 4, 0, 0, 0, 4, true},
      {"class, path A first", 4, 0, 10, 0, 16, true},
      {"class, path A second", 4, 0, 10, 20, 40, true},
      {"class, path B first", 4, 1, 10, 0, 28, true},
      {"class, path B second", 4, 1, 10, 20, 52, true},
      {"story sprite, path A first", 160, 0, 10, 0, 166, true},
      {"story sprite, path A second", 160, 0, 10, 20, 178, true},
      {"story sprite, path B second", 160, 1, 10, 20, 184, true},
      {"story sprite past the members' ranges", 290, 1, 10, 20, 290, true},
      {"enemy type", 100, 1, 10, 20, 100, false},
      {"empty slot", 0, 1, 10, 20, 0, true},
  };
  for (const Case& c : cases) {
    PartyMember& m = PartyRoster[4];  // 4 is type 4's member and story sprites 157..183's
    m.pathB = static_cast<u8>(c.pathB);
    m.advFirst = static_cast<u8>(c.advFirst);
    m.advSecond = static_cast<u8>(c.advSecond);
    std::memset(gLineupTypes, 0, sizeof gLineupTypes);
    // Sheet entries start at -7, so an entry the call skips, such as enemy type 100, is still -7
    // afterwards.
    for (s16& s : gLineupSprites) s = -7;
    gLineupTypes[5] = c.type;
    // Class type 4 moves by +12 and +36 on path A and by +24 and +48 on path B. Story sprite 160
    // moves by +6 and +18 on path A and by +24 for path B's second change. Type 290, type 100 and
    // the empty slot 0 stay as they are.
    ApplyClassTierSprites();
    EXPECT_EQ(gLineupTypes[5], c.shifted) << c.what;
    EXPECT_EQ(gLineupSprites[5], c.sheet ? c.shifted : -7) << c.what;
  }
}

TEST_F(PartyRosterOps, DebugRosterTakesTheMapsLevels) {
  gState.mapNum = 12;
  // Member m gets level 5m on map 12, so levels run from 5 to 60. That lets the checks below cover
  // the thresholds at 10 and 20.
  for (int m = 1; m <= 12; ++m) DebugLevelTable[m][12] = static_cast<u8>(5 * m);
  // The carried item is set before the call to show that the call clears it, while `present` is
  // kept.
  PartyRoster[3].carriedItems[0] = 9;
  PartyRoster[3].present = 1;
  RandomiseRosterFlags();
  for (int m = 1; m <= 12; ++m) {
    const PartyMember& r = PartyRoster[m];
    EXPECT_EQ(LevelFromExperience(r.experience), 5 * m) << m;
    // Each change is given exactly when the level has reached it: advFirst becomes 10 from level
    // 10 and advSecond becomes 20 from level 20.
    EXPECT_EQ(r.advFirst, 5 * m >= 10 ? 10 : 0) << m;
    EXPECT_EQ(r.advSecond, 5 * m >= 20 ? 20 : 0) << m;
  }
  EXPECT_EQ(PartyRoster[1].pathB, 0);
  EXPECT_NE(PartyRoster[2].pathB, PartyRoster[3].pathB);  // odd and even members take opposite paths
  EXPECT_EQ(PartyRoster[3].pathB, PartyRoster[5].pathB);
  EXPECT_EQ(PartyRoster[3].carriedItems[0], 0);
  EXPECT_EQ(PartyRoster[3].present, 1);  // left to the line-up
}

}  // namespace
}  // namespace KS_EDITION_NS
