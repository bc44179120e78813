// The examine command on small battle fixtures with a chest: where the item
// goes, what it sounds like, the requests to the chest and the unit, the
// facing handed to the chest, and its end when something is missing.
#include "logic/combat/examine_action.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "logic/battle/battle_entry.h"
#include "logic/stage/stage_grids.h"
#include "logic/core/game_state.h"
#include "tests/logic/combat/combat_fixture.h"
#include "tools/battlefixture/battle_fixture.h"

namespace KS_EDITION_NS {
namespace {

// Frame cap handed to RunUntilDone; each test expects a positive count back, so an examine that
// has not finished within 500 frames fails instead of running on.
constexpr int kExamineLimit = 500;

// A 3 x 3 floor with unit 1 in the middle cell, row 1 column 1; cases append a chest line such as
// "chest 2 1 57", which puts item 57 in the cell right below the unit.
const char* const kRoom =
    "0 0   0\n"
    "0 0@1 0\n"
    "0 0   0\n";

TEST(KS_EDITION_NAME(ExamineAction), TheItemGoesToAFreeHandOrTheWagon) {
  struct Case {
    const char* name;
    const char* lines;
    u16 hand0, hand1, wagon57;
    u16 sound;
    // Expected PostedRequests text, one "row,column:request[:argument]" entry per request in
    // order: 19, 20 with argument 1 and 18 go to the chest at 2,1, and 5 goes to the unit at 1,1.
    // Request 18 carries argument 1 when both hands were full, and an archer (unitCategory 3) gets
    // 10 instead of 5.
    const char* posts;
  } cases[] = {
      {"empty hands", "chest 2 1 57\n", 57, 0, 0, SOUND_ITEM_FOUND, "2,1:19 2,1:20:1 1,1:5 2,1:18"},
      {"one free hand", "chest 2 1 57\nunit 1 carriedItems[0]=3\n", 3, 57, 0, SOUND_ITEM_FOUND,
       "2,1:19 2,1:20:1 1,1:5 2,1:18"},
      {"the second hand free", "chest 2 1 57\nunit 1 carriedItems[1]=4\n", 57, 4, 0, SOUND_ITEM_FOUND,
       "2,1:19 2,1:20:1 1,1:5 2,1:18"},
      {"both hands full", "chest 2 1 57\nunit 1 carriedItems[0]=3 carriedItems[1]=4\n", 3, 4, 1, SOUND_ITEM_FOUND,
       "2,1:19 2,1:20:1 1,1:5 2,1:18:1"},
      {"an empty chest", "chest 2 1 0\n", 0, 0, 0, SOUND_NOTHING_FOUND, "2,1:19 2,1:20:1 1,1:5 2,1:18"},
      {"an item outside the party's table", "chest 2 1 200\nunit 1 carriedItems[0]=3 carriedItems[1]=4\n", 3, 4, 0,
       SOUND_NOTHING_FOUND, "2,1:19 2,1:20:1 1,1:5 2,1:18:1"},
      {"an archer", "chest 2 1 57\nunit 1 unitCategory=3\n", 57, 0, 0, SOUND_ITEM_FOUND,
       "2,1:19 2,1:20:1 1,1:10 2,1:18"},
  };
  for (const Case& c : cases) {
    BattleFixture f;
    ASSERT_TRUE(f.Load(std::string(kRoom) + c.lines)) << c.name << ": " << f.Error();
    // The arguments are the acting unit's row and column, then the examined cell's, which here is
    // the chest below the unit.
    f.SpawnCommand(KIND_EXAMINE_ACTION, 1, 1, 2, 1);
    EXPECT_GT(f.RunUntilDone(kExamineLimit), 0) << c.name;
    EXPECT_EQ(f.Unit(1)->carriedItems[0], c.hand0) << c.name;
    EXPECT_EQ(f.Unit(1)->carriedItems[1], c.hand1) << c.name;
    EXPECT_EQ(gState.itemTable[57], c.wagon57) << c.name;
    // Summing the whole table catches an item stored under another id: with both hands full, item
    // 57 adds exactly 1, while item 200 leaves every slot at 0.
    int wagon = 0;
    for (u16 n : gState.itemTable) wagon += n;
    EXPECT_EQ(wagon, c.wagon57) << c.name;
    EXPECT_EQ(f.SoundWords(), std::vector<s32>{c.sound}) << c.name;
    EXPECT_EQ(PostedRequests(f), c.posts) << c.name;
  }
}

TEST(KS_EDITION_NAME(ExamineAction), TheUnitTurnsAndTellsTheChestWhichWay) {
  struct Case {
    int row, column;  // the chest
    u16 facing;       // the unit's
    u8 side;          // the argument of request 20
    s16 direction;    // the cell's direction word
  } cases[] = {{2, 1, 0, 1, 2}, {0, 1, 2048, 0, 0}, {1, 2, 1024, 2, 3}, {1, 0, 3072, 2, 1}};
  for (const Case& c : cases) {
    BattleFixture f;
    ASSERT_TRUE(f.Load(std::string(kRoom) + "unit 1 facing=512\nchest " + std::to_string(c.row) + " " +
                       std::to_string(c.column) + " 9\n"))
        << f.Error();
    f.SpawnCommand(KIND_EXAMINE_ACTION, 1, 1, c.row, c.column);
    f.RunFrames(2);  // asked, then answered and turned
    EXPECT_EQ(f.Unit(1)->facing, c.facing);
    EXPECT_EQ(Drawn(f.Unit(1)->spriteObject)->facing, c.facing);
    // After two frames exactly two tile writes exist, and the second is the facing request to the
    // chest.
    ASSERT_EQ(f.TileWrites().size(), 2u);
    EXPECT_EQ(f.TileWrites()[1].command, REQUEST_FACE_OPENER);
    EXPECT_EQ(f.TileWrites()[1].argument, c.side) << c.row << "," << c.column;
    EXPECT_EQ(TileCommandAt(c.row, c.column)->facing, c.direction) << c.row << "," << c.column;
  }
}

TEST(KS_EDITION_NAME(ExamineAction), NothingToExamineWithOrAtEndsAtOnce) {
  struct Case {
    const char* name;
    int row, column, targetRow, targetColumn;
    bool runs;
  } cases[] = {
      {"no unit on the command's tile", 0, 0, 0, 1, false},
      {"no chest or unit on the examined tile", 1, 1, 0, 1, false},
      {"a unit on the examined tile answers for itself", 1, 1, 1, 2, true},
      {"the chest", 1, 1, 2, 1, true},
  };
  for (const Case& c : cases) {
    BattleFixture f;
    // Unit 1 is at 1,1, unit 2 on side 2 at 1,2, and the chest holding item 5 at 2,1; the
    // command's own cell and the examined cell vary by case.
    ASSERT_TRUE(f.Load("0 0   0\n0 0@1 0@2\n0 0   0\nchest 2 1 5\nunit 2 side=2\n")) << f.Error();
    f.SpawnCommand(KIND_EXAMINE_ACTION, c.row, c.column, c.targetRow, c.targetColumn);
    const int frames = f.RunUntilDone(kExamineLimit);
    if (c.runs) {
      EXPECT_GT(frames, 5) << c.name;
      // A run that reaches either the chest or a unit lasts more than five frames and leaves four
      // tile writes.
      EXPECT_EQ(f.TileWrites().size(), 4u) << c.name;
    } else {
      // Ending at once means RunUntilDone reports a single frame and the command leaves no tile
      // write or spawn behind.
      EXPECT_EQ(frames, 1) << c.name;
      EXPECT_TRUE(f.TileWrites().empty()) << c.name;
      EXPECT_TRUE(f.Spawns().empty()) << c.name;
    }
  }
}

}  // namespace
}  // namespace KS_EDITION_NS
