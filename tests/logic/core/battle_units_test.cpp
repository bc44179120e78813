/*
 * Tests the battle-unit table: handing out records of gBattleUnits, reading the tile-to-unit map,
 * finding a unit's sprite object by character id or tag, the party and flagged-type checks, and
 * the texture rectangle of a unit sprite frame. SetUp zeroes the unit table, the tile map buffer
 * and the object pool and selects map 0 before every test. Units are built by hand: Present marks
 * a record as in use by giving it a nonzero id and a sprite object, and Place writes a unit id and
 * side into a map cell. A record whose id is zero counts as free, and record 0 is never handed
 * out.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "base/edition.h"
#include "logic/stage/stage_grids.h"
#include "logic/core/battle_units.h"
#include "logic/core/game_object.h"
#include "logic/core/game_state.h"
#include "logic/core/object_views.h"
#include "logic/render/sprite_tables.h"

namespace KS_EDITION_NS {
namespace {

#define BattleUnitTest KS_EDITION_NAME(BattleUnitTest)

class BattleUnitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Zeroing makes every record free and every cell empty; mapNum 0 matters because
    // IsPartyCharacter reads it.
    std::memset(gBattleUnits, 0, sizeof gBattleUnits);
    std::memset(gTileUnitMapBuffer, 0, sizeof gTileUnitMapBuffer);
    std::memset(ObjectPool, 0, sizeof ObjectPool);
    gState.mapNum = 0;
  }

  // A present unit with its own sprite object (pool slot 100 + id).
  static BattleUnit* Present(int id) {
    BattleUnit* u = &gBattleUnits[id];
    u->id = static_cast<u8>(id);
    u->spriteObject = &ObjectPool[100 + id];
    return u;
  }

  // Cells are two bytes, the unit id then its side, and rows lie TILE_UNIT_ROW_BYTES apart, so row
  // -1 reaches the guard row in front of gTileUnitMap.
  static void Place(int row, int column, u8 id, u8 side) {
    u8* cell = gTileUnitMap + row * TILE_UNIT_ROW_BYTES + column * 2;
    cell[0] = id;
    cell[1] = side;
  }
};

TEST_F(BattleUnitTest, AllocationTakesTheLowestFreeRecordAndInitialisesIt) {
  // Filling every byte with 0x5A shows which fields ClearUnits and AllocNextUnit reset and which
  // they leave, as the last checks expect.
  std::memset(gBattleUnits, 0x5A, sizeof gBattleUnits);
  ClearUnits();
  BattleUnit* u = AllocNextUnit();
  ASSERT_EQ(u, &gBattleUnits[1]);
  EXPECT_EQ(u->id, 1);
  EXPECT_EQ(u->level, 1);
  EXPECT_EQ(u->side, 0);
  EXPECT_EQ(u->healthRatio, 10000);
  EXPECT_EQ(u->attackRating, 10000);
  EXPECT_EQ(u->defenceRating, 10000);
  EXPECT_EQ(u->rating3, 10000);
  EXPECT_EQ(u->mapObject, nullptr);
  EXPECT_EQ(u->spriteObject, nullptr);
  for (u16 d : u->experience.digits) EXPECT_EQ(d, 0);
  for (u16 g : u->growth) EXPECT_EQ(g, 100);
  EXPECT_EQ(u->expPercent, 0);
  EXPECT_EQ(u->mp, 0);
  EXPECT_EQ(u->facing, 0);
  EXPECT_EQ(u->actedThisTurn, 0);
  EXPECT_EQ(u->commandActive, 0);
  EXPECT_EQ(u->poisonCounter, 0);
  EXPECT_EQ(u->bound, 0);
  EXPECT_EQ(u->levelBonus[0], 0);
  EXPECT_EQ(u->levelBonus[1], 0);
  EXPECT_EQ(u->guard, 0);
  // The creators set everything else.
  EXPECT_EQ(u->characterId, 0x5A);
  EXPECT_EQ(u->maxMp, 0x5A5A);
  // Record 1 now has id 1, so the next free record is 2.
  EXPECT_EQ(AllocNextUnit(), &gBattleUnits[2]);
}

TEST_F(BattleUnitTest, LastUnitTakesTheGuestRecordEvenWhenInUse) {
  for (int i = 1; i < BATTLE_UNIT_COUNT; ++i) Present(i);
  gBattleUnits[5].id = 0;
  gBattleUnits[39].level = 30;
  // Record 5 is free, yet AllocLastUnit still takes record GUEST_UNIT_ID, which is in use at level
  // 30, resets it to level 1 and leaves record 5 alone.
  BattleUnit* u = AllocLastUnit();
  ASSERT_EQ(u, &gBattleUnits[GUEST_UNIT_ID]);
  EXPECT_EQ(u->id, 39);
  EXPECT_EQ(u->level, 1);
  EXPECT_EQ(gBattleUnits[5].id, 0);
}

TEST_F(BattleUnitTest, FullTableAllocatesNothing) {
  // Unlike the previous test no record is free, and then AllocLastUnit refuses the guest record as
  // well.
  for (int i = 1; i < BATTLE_UNIT_COUNT; ++i) Present(i)->level = 9;
  EXPECT_EQ(AllocNextUnit(), nullptr);
  EXPECT_EQ(AllocLastUnit(), nullptr);
  EXPECT_EQ(gBattleUnits[39].level, 9) << "a failed allocation changes nothing";
  EXPECT_EQ(gBattleUnits[0].id, 0) << "record 0 is never allocated";
}

// Cells (0, 0) and (28, 64) hold ids 3 and 39 and return those units' sprite objects; ids 40 and
// 255 give nullptr, and id 0 means empty even with side 101. Row 29 and column 65 lie past the
// map, and row 255, which is -1 as a u8, gives nullptr even though the guard row holds id 3.
TEST_F(BattleUnitTest, UnitAtTileReadsTheCellsIdByte) {
  Present(3);
  Present(39);
  Place(0, 0, 3, 1);
  Place(28, 64, 39, 2);
  Place(4, 4, 40, 1);
  Place(5, 5, 255, 1);
  Place(6, 6, 0, 101);
  Place(-1, 2, 3, 1);  // guard row
  struct Case {
    u8 row, column;
    GameObject* expect;
  } cases[] = {
      {0, 0, gBattleUnits[3].spriteObject}, {28, 64, gBattleUnits[39].spriteObject},
      {4, 4, nullptr},                      {5, 5, nullptr},
      {6, 6, nullptr},                      {29, 0, nullptr},
      {0, 65, nullptr},                     {255, 2, nullptr},
  };
  for (const Case& c : cases)
    EXPECT_EQ(UnitAtTile(c.row, c.column), c.expect) << int(c.row) << "," << int(c.column);
}

// Record 2 matches character 1 but has id 0, so it is skipped; records 7 and 9 both match and the
// lower one, 7, is returned, and 0x101 still finds it because only the id's low byte is compared.
TEST_F(BattleUnitTest, LookupsSkipFreeRecords) {
  gBattleUnits[2].characterId = 1;  // free record: skipped
  gBattleUnits[2].spriteObject = &ObjectPool[50];
  Present(7)->characterId = 1;
  Present(9)->characterId = 1;
  Present(4)->unitTag = 76;
  EXPECT_EQ(FindSpriteObjectById(1), gBattleUnits[7].spriteObject);
  EXPECT_EQ(FindSpriteObjectById(0x101), gBattleUnits[7].spriteObject) << "low byte of the id";
  EXPECT_EQ(FindSpriteObjectById(2), nullptr);
  EXPECT_EQ(FindSpriteObjectByTag(76), gBattleUnits[4].spriteObject);
  EXPECT_EQ(FindSpriteObjectByTag(75), nullptr);
}

// The same character gets different answers on different maps: character 20 is not a party member
// on map 5 but is on map 10, and character 3 is on map 0 but not on map 8.
TEST_F(BattleUnitTest, PartyCharacterDependsOnTheMap) {
  struct Case {
    u8 characterId, mapNum;
    int party;
  } cases[] = {{20, 5, 0}, {20, 10, 1}, {3, 0, 1}, {3, 8, 0}, {1, 8, 0}, {1, 3, 1},
               {13, 7, 0}, {13, 9, 1}, {14, 9, 0}, {33, 20, 0}, {12, 7, 1}};
  for (const Case& c : cases) {
    BattleUnit u{};
    u.characterId = c.characterId;
    gState.mapNum = c.mapNum;
    EXPECT_EQ(IsPartyCharacter(&u), c.party) << int(c.characterId) << " on map " << int(c.mapNum);
  }
}

TEST_F(BattleUnitTest, FlaggedUnitTypes) {
  struct Case {
    s16 type;
    int flagged;
  } cases[] = {{64, 1}, {129, 1}, {93, 1}, {65, 0}, {0, 0}, {-64, 0}, {130, 0}};
  for (const Case& c : cases) {
    BattleUnit u{};
    u.unitType = c.type;
    EXPECT_EQ(IsFlaggedUnitType(&u), c.flagged) << c.type;
  }
}

TEST_F(BattleUnitTest, SpriteRectangles) {
  SheetPageIndex[2 * 7] = 17;      // slot 7, frames 35..39: page 17 (lower half)
  SheetPageIndex[2 * 7 + 1] = 12;  // slot 7, frames 40 on: page 12
  struct Case {
    s16 frame, slot;
    s32 u, v, w, h;
  } cases[] = {
      {26, 0, 2816 + 192, 256, 63, 47},
      {1, 0, 2816, 0, 47, 47},
      {20, 0, 2816 + 144, 192, 47, 47},
      {25, 0, 2816 + 192, 192, 63, 47},
      {28, 0, 2816 + 64, 256 + 48, 63, 47},
      {34, 0, 2816 + 144, 256, 47, 47},
      {0, 0, 2816, 0, 0, 0},
      // slot 7: sets of five frames start at (7 mod 5) x 5 = 10
      {35, 7, 256 + 0, 256 + 96, 47, 47},
      {39, 7, 256 + 192, 256 + 96, 47, 47},
      {41, 7, 12 * 256 + 48, 96, 47, 47},
      // beyond the tables: an empty rectangle at the page origin
      {-3, 0, 2816, 0, 0, 0},
      {58, 7, 12 * 256, 0, 0, 0},
  };
  // Each case spawns a fresh object, and the outputs start at -1 so a case that leaves any of them
  // unwritten fails.
  for (const Case& c : cases) {
    GameObject* o = SpawnObject();
    SpriteObject* s = ObjectView<SpriteObject>(o);
    s->spriteId = c.frame;
    s->colourSet = c.slot;
    s32 u = -1, v = -1, w = -1, h = -1;
    GetUnitSpriteRect(o, &u, &v, &w, &h);
    EXPECT_EQ(u, c.u) << "frame " << c.frame;
    EXPECT_EQ(v, c.v) << "frame " << c.frame;
    EXPECT_EQ(w, c.w) << "frame " << c.frame;
    EXPECT_EQ(h, c.h) << "frame " << c.frame;
  }
}

}  // namespace
}  // namespace KS_EDITION_NS
