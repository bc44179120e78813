// The attack command on small battle fixtures: the requests it posts, the
// counterattack rules, who collects the experience, the panels, facings and
// what it hands the pop-up, and its ends when something is missing.
#include "logic/combat/attack_action.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/start/pad.h"
#include "logic/battle/battle_entry.h"
#include "logic/stage/stage_grids.h"
#include "logic/battle/turn_controller.h"
#include "logic/combat/examine_action.h"
#include "logic/units/experience.h"
#include "logic/core/stash_values.h"
#include "logic/effects/spell_use_start.h"
#include "logic/render/battle_camera.h"
#include "logic/render/map_camera.h"
#include "logic/render/map_markers.h"
#include "logic/text/unit_popup.h"
#include "tests/logic/combat/combat_fixture.h"
#include "tools/battlefixture/battle_fixture.h"

namespace KS_EDITION_NS {
namespace {

// Frame cap passed to RunUntilDone; a positive return means the command ended within it.
constexpr int kAttackLimit = 2000;

// True when the fixture recorded exactly this call string, arguments included.
bool HasCall(const BattleFixture& f, const std::string& call) {
  for (const std::string& c : f.Calls())
    if (c == call) return true;
  return false;
}

// Unit 1 on (1, 1) strikes unit 2 on (2, 1); the rest of the lines vary.
const char* const kField =
    "0 0   0   0\n"
    "0 0@1 0   0\n"
    "0 0@2 0@3 0\n"
    "0 0   0   0\n"
    "state mapNum=10 expBaseRow=2\n"
    "unit 1 shownStats[0]=14 shownStats[1]=14\n"
    "unit 2 shownStats[0]=14 shownStats[1]=14\n"
    "unit 3 shownStats[0]=14 shownStats[1]=14\n";

// Each posts string lists the row,column:code writes in order. A counter shows as the target's
// tile receiving a strike code (5, or 10 for an archer) and the striker's tile then receiving 1. A
// guard gives 2 in place of 1. Both tiles get 11 at the end, except a defeated target: it gets 3,
// or 23 for a party character, and no 11.
TEST(KS_EDITION_NAME(AttackAction), CounterattackRules) {
  struct Case {
    const char* name;
    const char* lines;
    int row, column, targetRow, targetColumn;
    const char* posts;
  } cases[] = {
      {"a target in reach strikes back", "unit 2 side=2 attackRangeKind=1\n", 1, 1, 2, 1,
       "1,1:5 2,1:1 2,1:5 1,1:1 1,1:11 2,1:11"},
      {"a miss or guard is still answered", "unit 2 side=2 attackRangeKind=1 guard=1\n", 1, 1, 2, 1,
       "1,1:5 2,1:2 2,1:5 1,1:1 1,1:11 2,1:11"},
      {"a bound target never strikes back", "unit 2 side=2 attackRangeKind=1 bound=1\n", 1, 1, 2, 1,
       "1,1:5 2,1:1 1,1:11 2,1:11"},
      {"reach 0 marks nothing", "unit 2 side=2 attackRangeKind=0\n", 1, 1, 2, 1, "1,1:5 2,1:1 1,1:11 2,1:11"},
      {"a defeated target has left", "unit 2 side=2 attackRangeKind=1 healthRatio=100\n", 1, 1, 2, 1,
       "1,1:5 2,1:3 1,1:11"},
      {"a party character falls with its own request",
       "unit 2 side=2 attackRangeKind=1 healthRatio=100 characterId=1\n", 1, 1, 2, 1, "1,1:5 2,1:23 1,1:11"},
      {"but not on the first battle map", "unit 2 side=2 healthRatio=100 characterId=1\nstate mapNum=8\n", 1, 1, 2, 1,
       "1,1:5 2,1:3 1,1:11"},
      {"an archer strikes back along its lines", "unit 3 side=2 unitCategory=3 attackRangeKind=3\n", 2, 1, 2, 2,
       "2,1:5 2,2:1 2,2:10 2,1:1 2,1:11 2,2:11"},
      {"an archer striker asks for its own strike", "unit 1 unitCategory=3\nunit 2 side=2 attackRangeKind=1\n", 1, 1, 2,
       1, "1,1:10 2,1:1 2,1:5 1,1:1 1,1:11 2,1:11"},
      {"off its lines an archer stays still", "unit 3 side=2 unitCategory=3 attackRangeKind=3\n", 1, 1, 2, 2,
       "1,1:5 2,2:1 1,1:11 2,2:11"},
  };
  for (const Case& c : cases) {
    BattleFixture f;
    ASSERT_TRUE(f.Load(std::string(kField) + c.lines)) << c.name << ": " << f.Error();
    f.SpawnCommand(KIND_ATTACK_ACTION, c.row, c.column, c.targetRow, c.targetColumn);
    EXPECT_GT(f.RunUntilDone(kAttackLimit), 0) << c.name;
    EXPECT_EQ(PostedRequests(f), c.posts) << c.name;
    // The reach marks in range layer 0 must be gone from the striker's tile once the command ends,
    // in every case.
    EXPECT_EQ(RangeLayer(0)[c.row * TILE_MAP_COLUMNS + c.column], 0) << c.name << ": the reach is cleared";
  }
}

TEST(KS_EDITION_NAME(AttackAction), TheSideOneUnitThatEarnedItCollectsTheExperience) {
  struct Case {
    const char* name;
    const char* lines;
    int collector;  // the unit whose experience grew, 0 none
  } cases[] = {
      {"a player's strike", "unit 2 side=2 expShift=12\n", 1},
      {"a player's strike answered by the enemy", "unit 2 side=2 expShift=12 attackRangeKind=1\n", 1},
      {"an enemy's strike countered by the player", "unit 1 side=2 expShift=12\nunit 2 attackRangeKind=1\n", 2},
      {"an enemy's strike left unanswered", "unit 1 side=2 expShift=12\nunit 2 expShift=12\n", 0},
      {"a counter that defeats the striker", "unit 1 healthRatio=100\nunit 2 side=2 expShift=12 attackRangeKind=1\n",
       0},
      {"a striker at the level cap", "unit 1 experience=2^64 level=50 expPercent=4900\nunit 2 side=2 expShift=12\n", 0},
  };
  for (const Case& c : cases) {
    BattleFixture f;
    ASSERT_TRUE(f.Load(std::string(kField) + c.lines)) << c.name << ": " << f.Error();
    // Index 0 is unused, so before[id] lines up with unit ids 1 and 2. The 128-bit type holds the
    // level-cap case, whose experience of 2^64 does not fit in 64 bits.
    const unsigned __int128 before[3] = {0, BigNumberValue(f.Unit(1)->experience),
                                         BigNumberValue(f.Unit(2)->experience)};
    f.SpawnCommand(KIND_ATTACK_ACTION, 1, 1, 2, 1);
    EXPECT_GT(f.RunUntilDone(kAttackLimit), 0) << c.name;
    for (int id : {1, 2}) {
      const unsigned __int128 after = BigNumberValue(f.Unit(id)->experience);
      // Only the collector may grow; every other unit must be unchanged, and a collector of 0
      // means nobody gained.
      if (id == c.collector)
        EXPECT_GT(after, before[id]) << c.name;
      else
        EXPECT_EQ(after, before[id]) << c.name << ": unit " << id;
    }
    bool shown = false;
    // rfind at position 0 is a prefix test, matching text box 60 whatever its other arguments. The
    // box must open just when someone collected, while window 60 is closed in every case.
    for (const std::string& call : f.WindowCalls()) shown |= call.rfind("OpenTextBox(60,", 0) == 0;
    EXPECT_EQ(shown, c.collector != 0) << c.name;
    EXPECT_TRUE(HasCall(f, "CloseWindow(60)")) << c.name;
    // None of these cases gains a level, so no camera object is spawned to look at a unit.
    EXPECT_EQ(f.SpawnCount(KIND_CAMERA_LOOK_AT_UNIT), 0) << c.name << ": no level gained";
  }
}

TEST(KS_EDITION_NAME(AttackAction), TheMessageWaitsAndALevelGainedIsShown) {
  // Experience 250 plus this strike's gain takes unit 1 to level 2.
  const std::string lines = std::string(kField) + "unit 1 experience=250\nunit 2 side=2 expShift=12\n";
  BattleFixture f;
  ASSERT_TRUE(f.Load(lines)) << f.Error();
  f.SpawnCommand(KIND_ATTACK_ACTION, 1, 1, 2, 1);
  const int frames = f.RunUntilDone(kAttackLimit);
  EXPECT_EQ(f.Unit(1)->level, 2);
  EXPECT_EQ(f.Draws(), 1 + 4) << "the strike, then four growth rolls";
  // The level gain sends the camera to the unit once and starts decoding sprite sheet 0.
  EXPECT_EQ(f.SpawnCount(KIND_CAMERA_LOOK_AT_UNIT), 1);
  EXPECT_TRUE(HasCall(f, "StartSpriteSheetDecode(0)"));

  // Circle ends the 50 frames of the message early.
  BattleFixture g;
  ASSERT_TRUE(g.Load(lines)) << g.Error();
  g.SpawnCommand(KIND_ATTACK_ACTION, 1, 1, 2, 1);
  // With circle pressed, the message keeps one of its frames, so the second run is
  // EXPERIENCE_MESSAGE_FRAMES - 1 frames shorter than the first.
  gPadPressed = PAD_CIRCLE;
  EXPECT_EQ(g.RunUntilDone(kAttackLimit), frames - (EXPERIENCE_MESSAGE_FRAMES - 1));
}

TEST(KS_EDITION_NAME(AttackAction), FacingsPanelsAndTheAmountsForThePopup) {
  struct Case {
    int row, column;  // the striker's tile; the target stands on (2, 2)
    u16 facing;       // the striker's facing after the turn
    bool enemyPhase;
  } cases[] = {{1, 2, 0, false}, {3, 2, 2048, false}, {2, 1, 1024, true}, {2, 3, 3072, true}};
  for (const Case& c : cases) {
    BattleFixture f;
    ASSERT_TRUE(f.Load("0 0 0 0\n0 0 0 0\n0 0 0@2 0\n0 0 0 0\nunit 2 side=2 facing=1024\n")) << f.Error();
    // Facing 777 matches no case, so a result of 0 shows a real turn and not a value left
    // unchanged.
    PlaceFixtureUnit(1, c.row, c.column)->facing = 777;
    // enemyPhase is global and outlives the fixture, so each case sets it back to 0 at its end.
    enemyPhase = c.enemyPhase;
    f.SpawnCommand(KIND_ATTACK_ACTION, c.row, c.column, 2, 2);
    f.RunFrames(1);
    BattleUnit* striker = &gBattleUnits[1];
    EXPECT_EQ(striker->facing, c.facing);
    EXPECT_EQ(Drawn(striker->spriteObject)->facing, c.facing);
    EXPECT_GT(f.RunUntilDone(kAttackLimit), 0);
    // Only the target's drawn sprite turns, to the opposite of the striker's facing: 0 gives 2048,
    // and 3072 + 2048 masked with 4095 gives 1024.
    EXPECT_EQ(Drawn(f.Unit(2)->spriteObject)->facing, (c.facing + 2048) & 4095) << "the target turned to the striker";
    EXPECT_EQ(f.Unit(2)->facing, 1024) << "its own facing stays";
    const std::vector<std::string> panels = {"DrawUnitPanel(0)", "OpenWindow(29,0,1,0,0,0,0)",
                                             "DrawUnitPanel(1)", "OpenWindow(30,0,1,0,0,23,0)",
                                             "CloseWindow(29)",  "CloseWindow(30)"};
    for (const std::string& p : panels) EXPECT_EQ(HasCall(f, p), c.enemyPhase) << p;
    enemyPhase = 0;
  }

  // The pop-up over the struck unit and the amounts it shows.
  BattleFixture f;
  ASSERT_TRUE(f.Load(std::string(kField) + "unit 2 side=2\nunit 3 side=2\n")) << f.Error();
  f.SpawnCommand(KIND_ATTACK_ACTION, 1, 1, 2, 1);
  f.RunUntilDone(kAttackLimit);
  int popups = 0;
  // The one pop-up spawns over unit 2's tile: column 1 in x and row 2 in z, each shifted left 8
  // bits.
  for (const FixtureSpawn& s : f.Spawns())
    if (s.kind == KIND_UNIT_POPUP) {
      ++popups;
      EXPECT_EQ(s.x, 1 << 8);
      EXPECT_EQ(s.z, 2 << 8);
    }
  EXPECT_EQ(popups, 1);
  // The strike takes the health ratio from 10000 to 3750, and the stash holds both divided by 100.
  // Of 14 shown hit points, 14 x 3750 / 10000 = 5.25 shows as 5, so 9 are lost.
  EXPECT_EQ(f.Unit(2)->healthRatio, 3750);
  EXPECT_EQ(gStashTwo[0], 100);  // health / 100 before and after
  EXPECT_EQ(gStashTwo[1], 37);
  EXPECT_EQ(gStashOne, 14 - 5);  // shown hit points lost
  EXPECT_EQ(gStashThreeA, 14);   // new maximum, shown before, shown after
  EXPECT_EQ(gStashThreeB, 14);
  EXPECT_EQ(gStashThreeC, 5);
}

TEST(KS_EDITION_NAME(AttackAction), NoUnitToStrikeWithOrAtEndsAtOnce) {
  struct Case {
    int row, column, targetRow, targetColumn;
  } cases[] = {{0, 0, 2, 1}, {1, 1, 0, 0}, {1, 1, 1, 1}, {0, 0, 0, 1}};
  for (const Case& c : cases) {
    BattleFixture f;
    ASSERT_TRUE(f.Load(std::string(kField) + "unit 2 side=2\n")) << f.Error();
    f.SpawnCommand(KIND_ATTACK_ACTION, c.row, c.column, c.targetRow, c.targetColumn);
    // With a limit of 1, RunUntilDone returns 1 only if the command ends on its first frame. The
    // extra frame below checks that nothing is spawned afterwards either.
    EXPECT_EQ(f.RunUntilDone(1), 1) << c.row << "," << c.column << " -> " << c.targetRow << "," << c.targetColumn;
    EXPECT_TRUE(f.TileWrites().empty());
    f.RunFrames(1);
    EXPECT_TRUE(f.Spawns().empty());
  }
}

// A camera that never arrives: the support markers show once, however long
// the wait, and the view window is clamped once.
TEST(KS_EDITION_NAME(AttackAction), TheWaitForTheCameraShowsTheSupportersOnce) {
  BattleFixture f;
  ASSERT_TRUE(f.Load(std::string(kField) + "unit 2 side=2\nunit 3 side=1\n")) << f.Error();
  // A do-nothing handler for the camera-move kind keeps the camera from ever arriving, so the
  // command is still waiting after all 600 frames.
  ObjectKindTable[KIND_CAMERA_MOVE] = [](GameObject*) {};
  // 20 by 20 is above the clamp, which brings both down to 16.
  viewColumns = viewRows = 20;
  f.SpawnCommand(KIND_ATTACK_ACTION, 1, 1, 2, 1);
  f.RunFrames(600);
  EXPECT_EQ(f.SpawnCount(KIND_WORD_POPUP), 1) << "unit 3 supports; unit 1 is the striker";
  EXPECT_EQ(viewColumns, 16);
  EXPECT_EQ(viewRows, 16);
  EXPECT_TRUE(f.TileWrites().empty());
}

// With no free slot the camera objects cannot run; the commands still end,
// and put the view window back.
TEST(KS_EDITION_NAME(AttackAction), AFullPoolStillEndsTheCommands) {
  for (u16 kind : {KIND_ATTACK_ACTION, KIND_EXAMINE_ACTION}) {
    BattleFixture f;
    // The chest on (1, 2) gives the examine command a target.
    ASSERT_TRUE(f.Load(std::string(kField) + "unit 2 side=2\nchest 1 2 5\n")) << f.Error();
    viewColumns = 9;
    // The command is spawned before the pool is filled, so it holds a slot. The loop then takes
    // every free slot, leaving none for the camera objects the command starts.
    if (kind == KIND_ATTACK_ACTION)
      f.SpawnCommand(kind, 1, 1, 2, 1);
    else
      f.SpawnCommand(kind, 1, 1, 1, 2);
    while (CountFreeObjects() > 0) SpawnObject()->kind = KIND_INERT_MARKER;
    EXPECT_GT(f.RunUntilDone(kAttackLimit), 0) << kind;
    // Even without its camera objects, each command ends with cameraCue at 100 and the view window
    // back at its starting 9 columns.
    EXPECT_EQ(cameraCue, 100) << kind;
    EXPECT_EQ(viewColumns, 9) << kind;
  }
}

}  // namespace
}  // namespace KS_EDITION_NS
