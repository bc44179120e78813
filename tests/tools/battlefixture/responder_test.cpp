// The fixture's answers to the battle commands' requests: what each request
// code does to the handshake words and the map, the wait of the spell
// defeats, the chests, and the units it leaves to their own map object
// (whose default answers the same way).
#include <gtest/gtest.h>

#include "logic/battle/battle_entry.h"
#include "logic/stage/battle_objects.h"
#include "logic/stage/stage_grids.h"
#include "logic/combat/unit_creation.h"
#include "logic/core/game_state.h"
#include "logic/core/object_views.h"
#include "logic/core/effect_handshake.h"
#include "tools/battlefixture/battle_fixture.h"

namespace KS_EDITION_NS {
namespace {

const u8* ResponderUnitCell(int row, int column) { return gTileUnitMap + row * TILE_UNIT_ROW_BYTES + column * 2; }

TEST(KS_EDITION_NAME(BattleFixtureResponder), EachRequestGetsItsAnswer) {
  struct Case {
    u8 code;
    u32 effect, signal;  // the words after the answer (both 0 before)
    bool leaves;         // the unit left the map
  } cases[] = {
      {REQUEST_STRIKE, 1, 1, false},
      {REQUEST_ARCHER_STRIKE, 1, 1, false},
      {REQUEST_HIT, 1, 0, false},
      {REQUEST_NO_DAMAGE, 1, 0, false},
      {REQUEST_POSE, 1, 0, false},
      {REQUEST_LEVEL_UP, 1, 0, false},
      {REQUEST_CAST, 2, 0, false},
      {REQUEST_DEFEAT, 1, 0, true},
      {REQUEST_CHARACTER_DEFEAT, 1, 0, true},
      {REQUEST_REST, 0, 0, false},
      {REQUEST_SPELL_HIT, 0, 0, false},
      {REQUEST_BRACE, 0, 0, false},
      {REQUEST_ITEM, 0, 0, false},
      {77, 0, 0, false},
  };
  for (const Case& c : cases) {
    BattleFixture f;
    ASSERT_TRUE(f.Load("0 0@4\nunit 4 side=2\n")) << f.Error();
    effectDone = 0;
    gState.unitSignal = 0;
    PostTileCommand(0, 1, c.code, 12);
    f.RunFrames(1);
    EXPECT_EQ(effectDone, c.effect) << int(c.code);
    EXPECT_EQ(gState.unitSignal, c.signal) << int(c.code);
    EXPECT_EQ(TileCommandAt(0, 1)->command, 0) << int(c.code);
    EXPECT_EQ(ResponderUnitCell(0, 1)[0], c.leaves ? 0 : 4) << int(c.code);
    EXPECT_EQ(ResponderUnitCell(0, 1)[1], c.leaves ? 0 : 2) << int(c.code);
    EXPECT_EQ(Drawn(f.Unit(4)->spriteObject)->hidden, c.leaves ? 1 : 0) << int(c.code);
    EXPECT_EQ(f.Unit(4)->id, 4) << "the record stays";
  }
}

TEST(KS_EDITION_NAME(BattleFixtureResponder), SpellDefeatsWaitForTheirEffect) {
  for (u8 code : {REQUEST_SPELL_DEFEAT, REQUEST_CHARACTER_SPELL_DEFEAT}) {
    BattleFixture f;
    ASSERT_TRUE(f.Load("0@4\n")) << f.Error();
    effectDone = 0;
    gState.unitSignal = 0;
    PostTileCommand(0, 0, code);
    f.RunFrames(3);
    EXPECT_EQ(TileCommandAt(0, 0)->command, code) << "still waiting";
    EXPECT_EQ(ResponderUnitCell(0, 0)[0], 4);
    effectDone = 1;  // the spell's defeat effect has ended
    f.RunFrames(1);
    EXPECT_EQ(TileCommandAt(0, 0)->command, 0);
    EXPECT_EQ(ResponderUnitCell(0, 0)[0], 0);
    EXPECT_EQ(Drawn(f.Unit(4)->spriteObject)->hidden, 1);
    EXPECT_EQ(gState.unitSignal, code == REQUEST_CHARACTER_SPELL_DEFEAT ? 1u : 0u);
  }
}

TEST(KS_EDITION_NAME(BattleFixtureResponder), ChestsAnswerWithTheirItem) {
  BattleFixture f;
  ASSERT_TRUE(f.Load("0@1 0 0\nchest 0 1 57\nchest 0 2 0\n")) << f.Error();
  EXPECT_EQ(ResponderUnitCell(0, 1)[1], TILE_INFO_CHEST);
  EXPECT_EQ(ResponderUnitCell(0, 1)[0], 0);
  struct Case {
    int column;
    u8 code, argument;
  } cases[] = {{1, REQUEST_ITEM, 57}, {2, REQUEST_ITEM, 0}, {1, REQUEST_FACE_OPENER, 2}, {1, REQUEST_ITEM_HANDOVER, 1}};
  for (const Case& c : cases) {
    PostTileCommand(0, c.column, c.code, c.code == REQUEST_ITEM ? 99 : c.argument);
    f.RunFrames(1);
    EXPECT_EQ(TileCommandAt(0, c.column)->command, 0) << int(c.code);
    EXPECT_EQ(TileCommandAt(0, c.column)->argument, c.argument) << int(c.code);
  }
  // A request the chest does not take stays.
  PostTileCommand(0, 1, REQUEST_STRIKE);
  f.RunFrames(1);
  EXPECT_EQ(TileCommandAt(0, 1)->command, REQUEST_STRIKE);
}

TEST(KS_EDITION_NAME(BattleFixtureResponder), BadChestLinesAreNamed) {
  struct Case {
    const char* text;
    const char* error;
  } cases[] = {
      {"0@1 0\nchest 0 0 5\n", "line 2: chest on a unit's tile: chest 0 0 5"},
      {"0 0\nchest 1 0 5\n", "line 2: chest needs a row and column on the map and an item 0..255: chest 1 0 5"},
      {"0 0\nchest 0 1 256\n", "line 2: chest needs a row and column on the map and an item 0..255: chest 0 1 256"},
      {"0 0\nchest 0 1\n", "line 2: chest needs a row and column on the map and an item 0..255: chest 0 1"},
  };
  for (const Case& c : cases) {
    BattleFixture f;
    EXPECT_FALSE(f.Load(c.text)) << c.text;
    EXPECT_EQ(f.Error(), c.error);
  }
}

// A unit with a unit map object is that object's to answer; the default
// object answers its own unit's cell, one pass later than the fixture would.
TEST(KS_EDITION_NAME(BattleFixtureResponder), UnitMapObjectsAnswerForTheirOwnUnits) {
  BattleFixture f;
  ASSERT_TRUE(f.Load("0@1 0@2\n")) << f.Error();
  GameObject* own = SpawnObjectTop();
  own->kind = KIND_UNIT_MAP_OBJECT;
  ObjectView<UnitMapObject>(own)->unit = f.Unit(2);
  ObjectView<UnitMapObject>(own)->unitId = 2;
  ObjectView<UnitMapObject>(own)->side = 1;
  own->x = 256 + 128;  // on (0, 1), as its spawners place it
  own->z = 128;
  f.Unit(2)->mapObject = own;

  ObjectKindTable[KIND_UNIT_MAP_OBJECT] = [](GameObject*) {};  // one that never answers
  PostTileCommand(0, 0, REQUEST_DEFEAT);
  PostTileCommand(0, 1, REQUEST_DEFEAT);
  f.RunFrames(1);
  EXPECT_EQ(ResponderUnitCell(0, 0)[0], 0) << "the fixture answers for unit 1";
  EXPECT_EQ(TileCommandAt(0, 1)->command, REQUEST_DEFEAT) << "but leaves unit 2 to its object";

  // The unit's own object takes the request once it has spawned and gone
  // idle: a defeat, then the unit leaves the map.
  ObjectKindTable[KIND_UNIT_MAP_OBJECT] = RunUnitMapObject;
  int frames = 0;
  while (frames < 100 && f.Unit(2)->id != 0) {
    f.RunFrames(1);
    ++frames;
  }
  EXPECT_GT(frames, 35);
  EXPECT_LT(frames, 100);
  EXPECT_EQ(TileCommandAt(0, 1)->command, 0);
  EXPECT_EQ(ResponderUnitCell(0, 1)[0], 0);
}

}  // namespace
}  // namespace KS_EDITION_NS
