/*
 * Tests how a stage's units are placed on the map. SetUp zeroes the shared game state, party
 * roster, battle units, unit types, placement tables, line-up tables and object pool, then fills
 * the unit-type rows with a fixed pattern. Most tests set a map number, a line-up row and
 * placement lists, then call LoadStageLineup before DeployStageUnits. They check the battle unit
 * records and the map objects linked to them. Other tests call CreateUnitFromType and
 * DeployPartyUnit directly to check the guest id, the demonstration map, and what happens when the
 * unit table or the object pool is full.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "base/edition.h"
#include "host/balance/tactical_mode.h"
#include "host/start/kernel.h"
#include "logic/stage/deployment.h"
#include "logic/units/party_roster.h"
#include "logic/combat/unit_creation.h"
#include "logic/units/unit_types.h"
#include "logic/units/experience.h"
#include "logic/combat/levels.h"
#include "logic/core/battle_units.h"
#include "logic/core/game_object.h"
#include "logic/core/game_state.h"
#include "logic/core/initial_data.h"
#include "logic/core/object_views.h"
#include "logic/flow/story_router.h"

#define Deployment KS_EDITION_NAME(Deployment)

namespace KS_EDITION_NS {
namespace {

// Map 10's lists as the stage data give them.
const EnemyPlacement kMap10Enemies[] = {{5, 7, 4, 1, 1, 100, 13, 6}, {5, 3, 9, 1, 0, 100, 13, 6},
                                        {4, 13, 8, 1, 2, 100, 13, 6}, {4, 9, 13, 1, 3, 100, 13, 6},
                                        {4, 4, 5, 1, 0, 100, 13, 6},  {3, 2, 3, 1, 1, 100, 22, 6},
                                        {0, 0, 0, 0, 0, 0, 0, 0}};
// Party rows read member, row, column, facing, and end at member 255. The enemy rows above read
// line-up slot, row, column, level, facing, then the values later checked as aiReach, expShift and
// aiOpponentLimit; the test deploys only their first six rows. Slot 5 resolves to type 63 through
// SetLineupRow.
const PartyPlacement kMap10Party[] = {{1, 9, 8, 2}, {3, 9, 7, 2}, {2, 9, 9, 2}, {255, 0, 0, 0}};

class Deployment : public ::testing::Test {
 protected:
  // Every table is global, so each test, and each loop case that calls SetUp again, starts from
  // zero and sees no units left from an earlier run.
  void SetUp() override {
    std::memset(&gState, 0, sizeof gState);
    std::memset(PartyRoster, 0, sizeof PartyRoster);
    std::memset(gBattleUnits, 0, sizeof gBattleUnits);
    std::memset(UnitTypeRows, 0, sizeof UnitTypeRows);
    std::memset(EnemyPlacementTable, 0, sizeof EnemyPlacementTable);
    std::memset(PartyPlacementTable, 0, sizeof PartyPlacementTable);
    std::memset(PlacementLists, 0, sizeof PlacementLists);
    std::memset(gStageLineupTypes, 0, sizeof gStageLineupTypes);
    std::memset(gStageLineupParams, 0, sizeof gStageLineupParams);
    ClearAllObjects();
    gTacticalMode = 0;
    for (int t = 1; t < UNIT_TYPE_COUNT; ++t) {
      // Types 1..60 cycle characterId through 1..12, so type 13 gets (12 % 12) + 1 = 1. Types
      // above 60, such as the enemy types 61..65, all get 40.
      UnitTypeRows[t].characterId = static_cast<u8>(t <= 60 ? (t - 1) % 12 + 1 : 40);
      UnitTypeRows[t].unitTag = static_cast<u8>(t);
      UnitTypeRows[t].mp = 5;
      UnitTypeRows[t].dropItem = 33;
    }
    // The guest type gets characterId 30, the character that GuestTypeTakesTheLastRecord expects
    // to fight on side 1.
    UnitTypeRows[GUEST_UNIT_TYPE].characterId = 30;
  }
  // gTacticalMode is global, so it is reset here as well as in SetUp, which keeps it from leaking
  // into other test suites.
  void TearDown() override { gTacticalMode = 0; }

  // Line-up row `row` with members 1..3 and enemy types 61.. in slots 3..7.
  static void SetLineupRow(int row) {
    for (int s = 0; s < 3; ++s) gStageLineupTypes[row][s] = static_cast<s16>(s + 1);
    // 58 + s maps slots 3..7 to types 61..65; slots 0..2 hold party members 1..3.
    for (int s = 3; s < 8; ++s) gStageLineupTypes[row][s] = static_cast<s16>(58 + s);
  }
  // Copies map 10's lists into the row of any map, so the early-map rules can be tried with the
  // same placements.
  static void SetMap10Lists(int map) {
    std::memcpy(EnemyPlacementTable[map], kMap10Enemies, sizeof kMap10Enemies);
    std::memcpy(PartyPlacementTable[map], kMap10Party, sizeof kMap10Party);
    PlacementLists[map] = HAS_ENEMY_LIST | HAS_PARTY_LIST;
  }
  static int UnitCount() {
    int n = 0;
    for (const BattleUnit& u : gBattleUnits) n += u.id != 0;
    return n;
  }
  static int MapObjectCount() {
    int n = 0;
    for (const GameObject& o : ObjectPool) n += o.kind == KIND_UNIT_MAP_OBJECT;
    return n;
  }
};

// Enemies take ids 1..6 in list order and the party takes 7..9 after them. The expected facing is
// the list value times 1024, and the expected x and z are tile centres: column 4 gives 4 * 256 +
// 128 = 1152.
TEST_F(Deployment, Map10TakesIdsInListOrderEnemiesFirst) {
  gState.mapNum = 10;
  SetLineupRow(LineupIndex[10]);
  SetMap10Lists(10);
  // ExperienceTable[4] is the experience that unit 7 turns into level 5 below.
  for (int m = 1; m <= 3; ++m) PartyRoster[m].experience = ExperienceTable[4];
  LoadStageLineup();
  DeployStageUnits();

  struct Want {
    int id, row, column, side, type, facing;
  } want[] = {{1, 7, 4, 2, 63, 1}, {2, 3, 9, 2, 63, 0},  {3, 13, 8, 2, 62, 2}, {4, 9, 13, 2, 62, 3},
              {5, 4, 5, 2, 62, 0}, {6, 2, 3, 2, 61, 1},  {7, 9, 8, 1, 1, 2},   {8, 9, 7, 1, 3, 2},
              {9, 9, 9, 1, 2, 2}};
  for (const Want& w : want) {
    const BattleUnit& u = gBattleUnits[w.id];
    ASSERT_EQ(u.id, w.id);
    EXPECT_EQ(u.unitType, w.type) << w.id;
    EXPECT_EQ(u.facing, w.facing * 1024) << w.id;
    ASSERT_NE(u.mapObject, nullptr);
    const UnitMapObject* o = ObjectView<UnitMapObject>(u.mapObject);
    EXPECT_EQ(o->kind, KIND_UNIT_MAP_OBJECT);
    EXPECT_EQ(o->unit, &u);
    EXPECT_EQ(o->unitId, w.id);
    EXPECT_EQ(o->side, w.side) << w.id;
    EXPECT_EQ(o->x, w.column * 256 + 128) << w.id;
    EXPECT_EQ(o->z, w.row * 256 + 128) << w.id;
  }
  EXPECT_EQ(UnitCount(), 9);
  EXPECT_EQ(gBattleUnits[1].level, 1);  // the list's level
  // Unit 6's expShift of 22 comes from its own list row; the other enemy rows carry 13.
  EXPECT_EQ(gBattleUnits[6].expShift, 22);
  EXPECT_EQ(gBattleUnits[6].aiReach, 100);
  EXPECT_EQ(gBattleUnits[6].aiOpponentLimit, 6);
  EXPECT_EQ(gBattleUnits[6].dropItem, 33);
  EXPECT_EQ(gBattleUnits[6].spriteSlot, 5);
  EXPECT_EQ(gBattleUnits[7].spriteSlot, 2);  // member 1: slot 0 + 2
  EXPECT_EQ(gBattleUnits[7].level, 5);
  EXPECT_EQ(gBattleUnits[7].dropItem, 0);
  for (int m = 1; m <= 3; ++m) EXPECT_EQ(PartyRoster[m].present, 1);  // named in the line-up
}

// On map 3 an absent member 2 is not deployed, giving 8 units. On map 6 member 2 is deployed and
// marked present even when absent, giving 9. Member 7 is not in the line-up and is cleared in
// every case.
TEST_F(Deployment, EarlyMapsKeepTheStorysParty) {
  struct Case {
    const char* what;
    int map;
    bool present2;
    int deployed;  // units made, enemies included
    int present2After;
  } cases[] = {
      {"map 3, member 2 absent", 3, false, 8, 0},
      {"map 3, member 2 present", 3, true, 9, 1},
      {"map 6, member 2 absent", 6, false, 9, 1},
  };
  for (const Case& c : cases) {
    SetUp();
    gState.mapNum = static_cast<u8>(c.map);
    SetLineupRow(LineupIndex[c.map]);
    SetMap10Lists(c.map);
    PartyRoster[1].present = PartyRoster[3].present = 1;
    PartyRoster[2].present = c.present2;
    PartyRoster[7].present = 1;  // not in the line-up: leaves the party
    LoadStageLineup();
    DeployStageUnits();
    EXPECT_EQ(UnitCount(), c.deployed) << c.what;
    EXPECT_EQ(MapObjectCount(), c.deployed) << c.what;
    EXPECT_EQ(PartyRoster[2].present, c.present2After) << c.what;
    EXPECT_EQ(PartyRoster[7].present, 0) << c.what;
  }
}

// On map 2 every enemy takes the first member's level, 12, instead of the list's level 1.
TEST_F(Deployment, EnemiesOfEarlyMapsGrowWithTheFirstMember) {
  gState.mapNum = 2;
  SetLineupRow(LineupIndex[2]);
  SetMap10Lists(2);
  PartyRoster[1].present = 1;
  PartyRoster[1].experience = ExperienceTable[11];  // level 12
  LoadStageLineup();
  DeployStageUnits();
  for (int id = 1; id <= 6; ++id) {
    EXPECT_EQ(gBattleUnits[id].level, 12) << id;
    EXPECT_EQ(gBattleUnits[id].dropItem, 0) << id;  // maps 0..8 drop nothing
  }
}

// Map 200 lies past PLACEMENT_MAPS, so no list is written for it. For the other maps only an enemy
// list is set, and that still deploys nobody.
TEST_F(Deployment, MapsWithoutAListOrPastTheTablesDeployNobody) {
  for (int map : {50, 51, 74, 200}) {
    SetUp();
    gState.mapNum = static_cast<u8>(map);
    if (map < PLACEMENT_MAPS) {
      std::memcpy(EnemyPlacementTable[map], kMap10Enemies, sizeof kMap10Enemies);
      PlacementLists[map] = HAS_ENEMY_LIST;  // no party list
    }
    // gLineupTypes is filled with 7 so the check below shows that LoadStageLineup cleared it.
    for (s16& t : gLineupTypes) t = 7;
    LoadStageLineup();
    DeployStageUnits();
    EXPECT_EQ(UnitCount(), 0) << map;
    for (s16 t : gLineupTypes) EXPECT_EQ(t, 0) << map;  // no line-up past map 43
  }
}

// The first argument of CreateUnitFromType is a slot in gLineupTypes. The guest type takes
// GUEST_UNIT_ID, which leaves id 1 for the next unit created.
TEST_F(Deployment, GuestTypeTakesTheLastRecord) {
  gState.mapNum = 20;
  gLineupTypes[12] = GUEST_UNIT_TYPE;
  gLineupTypes[13] = 70;
  BattleUnit* guest = CreateUnitFromType(12, 3, 3, 10, 2, 0, 0, 0, 0);
  BattleUnit* other = CreateUnitFromType(13, 4, 4, 10, 2, 0, 0, 0, 0);
  ASSERT_NE(guest, nullptr);
  ASSERT_NE(other, nullptr);
  EXPECT_EQ(guest->id, GUEST_UNIT_ID);
  EXPECT_EQ(other->id, 1);
  EXPECT_EQ(ObjectView<UnitMapObject>(guest->mapObject)->side, 1);  // characterId 30 fights for the party
}

// Map 8 copies its line-up as given, with no class-tier shift, even though member 4 has advFirst
// set. A type-4 unit made there gets mp 50 and spell 15 instead of the row's mp 5.
TEST_F(Deployment, DemonstrationKeepsItsLineupAndFixedSpells) {
  gState.mapNum = 8;
  for (int s = 0; s < 20; ++s) gStageLineupTypes[LineupIndex[8]][s] = static_cast<s16>(s + 1);
  PartyRoster[4].advFirst = 10;
  LoadStageLineup();
  EXPECT_EQ(gLineupTypes[3], 4);  // no class-tier shift
  // The seed is set before the unit is created; the test then checks only that the side lies in
  // 2..71.
  PC_SetRandSeed(5);
  BattleUnit* u = CreateUnitFromType(3, 1, 1, 9, 2, 0, 0, 0, 0);
  ASSERT_NE(u, nullptr);
  EXPECT_EQ(u->mp, 50);
  EXPECT_EQ(u->spells[0], 15);  // type 4
  EXPECT_EQ(u->level, 9);
  const int side = ObjectView<UnitMapObject>(u->mapObject)->side;
  EXPECT_GE(side, 2);
  EXPECT_LE(side, 71);
}

TEST_F(Deployment, FullTableOrPoolCreatesNothingAndKeepsNoRecord) {
  gState.mapNum = 20;
  gLineupTypes[0] = 1;
  gLineupTypes[12] = 70;
  PartyRoster[1].present = 1;

  // Marks every battle record as taken, so neither creation path finds a free id and neither
  // spawns a map object.
  for (int id = 1; id < BATTLE_UNIT_COUNT; ++id) gBattleUnits[id].id = static_cast<u8>(id);
  EXPECT_EQ(DeployPartyUnit(1, 2, 2, 0), nullptr);
  EXPECT_EQ(CreateUnitFromType(12, 2, 2, 3, 2, 0, 0, 0, 0), nullptr);
  EXPECT_EQ(MapObjectCount(), 0);

  std::memset(gBattleUnits, 0, sizeof gBattleUnits);
  // A non-zero kind fills every slot from FIRST_SPAWN_SLOT on, so the spawn fails even though
  // battle records are free.
  for (int i = FIRST_SPAWN_SLOT; i < OBJECT_POOL_SIZE; ++i) ObjectPool[i].kind = 999;
  EXPECT_EQ(DeployPartyUnit(1, 2, 2, 0), nullptr);
  EXPECT_EQ(CreateUnitFromType(12, 2, 2, 3, 2, 0, 0, 0, 0), nullptr);
  EXPECT_EQ(UnitCount(), 0);  // the records taken were given back
  // A failed spawn must not turn the shared dummy object into a unit map object.
  EXPECT_NE(gDummyObject.kind, KIND_UNIT_MAP_OBJECT);
}

}  // namespace
}  // namespace KS_EDITION_NS
