// Fallen story characters' farewells: the rules that choose the portrait,
// the line and the ending, the endings themselves (leaving, staying down,
// turning into an enemy), and the map talks with the talk object.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "logic/units/battle_table.h"
#include "logic/stage/deployment.h"
#include "logic/battle/unit_talk.h"
#include "logic/units/unit_types.h"
#include "logic/effects/unit_effects.h"
#include "logic/render/map_camera.h"
#include "tests/logic/battle/unit_test_support.h"

#define Farewells KS_EDITION_NAME(Farewells)

namespace KS_EDITION_NS {
namespace {

// Each row gives a unit's characterId, unitTag and map, plus map event bytes 18 and 19. It expects
// the chosen portrait, line, next step, lower flag and sound, and the two bytes afterwards. Tag 33
// adds one to byte 19 and picks its next step from the old count: 0 gives 2, 8 gives 3, and other
// counts give 98. On map 38, character 21 sets byte 18 and goes to step 4. Character 24 goes to
// step 5 only when byte 19 is set and byte 18 is not. Rows with next 99 have no talk.
TEST(Farewells, TheRulesChooseThePortraitTheLineAndTheEnding) {
  struct Case {
    const char* rule;
    int character, tag, map, b18, b19;
    int portrait, line, next;
    int b18After, b19After;
    // Only the tag-76 rows set lower, and only tag 74 sets a sound, so the other rows keep these
    // defaults.
    bool lower = false;
    int sound = 0;
  } cases[] = {
      {"a member", 1, 0, 20, 0, 0, 2, 1, 98, 0, 0},
      {"a member", 12, 0, 5, 0, 0, 79, 12, 98, 0, 0},
      {"a 13", 13, 0, 10, 0, 0, 449, 13, 96, 0, 0},
      {"a 13", 13, 0, 11, 0, 0, 559, 13, 98, 0, 0},
      {"a 15", 15, 0, 3, 0, 0, 478, 13, 96, 0, 0},
      {"a 17", 17, 0, 3, 0, 0, 492, 13, 96, 0, 0},
      {"a 19", 19, 0, 3, 0, 0, 515, 20, 98, 0, 0},
      {"a 20", 20, 0, 3, 0, 0, 562, 21, 98, 0, 0},
      {"a 21 on 40", 21, 0, 40, 0, 0, 486, 27, 98, 0, 0},
      {"a 21 elsewhere", 21, 0, 5, 0, 0, 0, 0, 99, 0, 0},
      {"a 22", 22, 0, 3, 0, 0, 518, 20, 98, 0, 0},
      {"a 23", 23, 0, 3, 0, 0, 511, 13, 98, 0, 0},
      {"a 27", 27, 0, 3, 0, 0, 586, 23, 98, 0, 0},
      {"a 31", 31, 0, 3, 0, 0, 677, 14, 98, 0, 0},
      {"a 29", 29, 0, 3, 0, 0, 0, 0, 99, 0, 0},
      {"b first", 0, 33, 3, 0, 0, 501, 13, 2, 0, 1},
      {"b ninth", 0, 33, 3, 0, 8, 501, 13, 3, 0, 9},
      {"b other", 0, 33, 3, 0, 3, 501, 13, 98, 0, 4},
      {"b keeps 19", 19, 33, 3, 0, 0, 515, 20, 98, 0, 1},
      {"b keeps 21 on 40", 21, 33, 40, 0, 0, 486, 27, 98, 0, 1},
      {"c", 2, 66, 3, 0, 0, 655, 13, 98, 0, 0},
      {"c keeps 27", 27, 66, 3, 0, 0, 586, 23, 98, 0, 0},
      {"d", 5, 74, 3, 0, 0, 495, 13, 7, 0, 0, false, 0x1386},
      {"e", 5, 75, 3, 0, 0, 581, 14, 96, 0, 0},
      {"f 21 on 38", 21, 0, 38, 0, 0, 481, 16, 4, 1, 0},
      {"f 24 on 38", 24, 0, 38, 0, 1, 509, 18, 5, 0, 1},
      {"f 24 on 38 after 21", 24, 0, 38, 1, 1, 509, 18, 98, 1, 1},
      {"f 24 on 38 first", 24, 0, 38, 0, 0, 509, 18, 98, 0, 0},
      {"f 21 on 29", 21, 0, 29, 0, 0, 481, 13, 98, 0, 0},
      {"f 24 on 29", 24, 0, 29, 0, 0, 508, 14, 98, 0, 0},
      {"f 22 on 29", 22, 66, 29, 0, 0, 517, 15, 98, 0, 0},
      {"f 23 on 29", 23, 0, 29, 0, 0, 511, 16, 98, 0, 0},
      {"g", 30, 33, 38, 0, 0, 573, 13, 6, 0, 1},
      {"tag 76", 4, 76, 3, 0, 0, 5, 15, 98, 0, 1, true},
      {"tag 76 later", 4, 76, 3, 0, 2, 4, 17, 98, 0, 3, true},
  };
  for (const Case& c : cases) {
    // Rules both read and write the event bytes, so gState is cleared for each case.
    gState = {};
    // Every case uses type 70. No row expects the 500 placed here, so no rule shown takes its
    // portrait from the type table.
    UnitPortraitTable[70] = 500;
    BattleUnit u{};
    u.characterId = static_cast<u8>(c.character);
    u.unitTag = static_cast<u8>(c.tag);
    u.unitType = 70;
    gState.mapNum = static_cast<u8>(c.map);
    gState.mapEventBytes[18] = static_cast<u8>(c.b18);
    gState.mapEventBytes[19] = static_cast<u8>(c.b19);
    const FarewellTalk t = ChooseFarewellTalk(u);
    EXPECT_EQ(t.portrait, c.portrait) << c.rule;
    EXPECT_EQ(t.line, c.line) << c.rule;
    EXPECT_EQ(t.next, c.next) << c.rule;
    EXPECT_EQ(t.lower, c.lower) << c.rule;
    EXPECT_EQ(t.sound, c.sound) << c.rule;
    EXPECT_EQ(gState.mapEventBytes[18], c.b18After) << c.rule;
    EXPECT_EQ(gState.mapEventBytes[19], c.b19After) << c.rule;
  }
}

// Matches one whole logged call, arguments included.
bool Called(const UnitWorld& w, const std::string& call) {
  const std::vector<std::string>& calls = w.f.Calls();
  return std::find(calls.begin(), calls.end(), call) != calls.end();
}

// rfind(prefix, 0) == 0 is a starts-with test, so "OpenTextWindow(" counts every call whatever its
// arguments.
int CountCalls(const UnitWorld& w, const std::string& prefix) {
  int n = 0;
  for (const std::string& call : w.f.Calls()) n += call.rfind(prefix, 0) == 0;
  return n;
}

// Posts a defeat of a party character and runs to its first text window.
void HitDown(UnitWorld& w, int row, int column) {
  // Marks the fixture so that calls counted after this defeat leave out those made earlier in the
  // test.
  w.f.Mark();
  w.Post(row, column, REQUEST_CHARACTER_DEFEAT);
  w.Run(8);  // taken, the hit (4 frames and the frame after), state 20's sub-steps 0 and 1
}

TEST(Farewells, AMemberHitDownSaysGoodbyeAndLeavesTwentyFramesLater) {
  UnitWorld w;
  ASSERT_TRUE(w.Load("anim 4\nstate mapNum=20\nunit 1 characterId=1 unitType=1\n0@1 0\n")) << w.Error();
  GameObject* sprite = w.f.Unit(1)->spriteObject;
  HitDown(w, 0, 0);
  EXPECT_EQ(w.State(1), UNIT_FAREWELL);
  EXPECT_TRUE(Called(w, "OpenPortraitPanel(0,0)"));
  EXPECT_TRUE(Called(w, "SpawnPortrait(2,0)"));
  EXPECT_TRUE(Called(w, "OpenTextWindow(1,1,256)"));
  EXPECT_EQ(BattleTable[0], 1);
  w.Run(30);  // the unit waits for the player
  EXPECT_FALSE(w.Gone(1));
  w.CloseText();
  w.Run();
  EXPECT_EQ(w.f.SoundWords().back(), 0x05E8);
  EXPECT_EQ(w.Sprite(1)->hidden, 1);  // blinked out
  EXPECT_EQ(w.RunUntil([&w] { return w.Gone(1); }), 20);
  EXPECT_EQ(effectDone, 1u);
  EXPECT_EQ(gState.unitSignal, 1u);
  EXPECT_EQ(w.UnitOn(0, 0), 0);
  EXPECT_EQ(sprite->kind, 0);
}

// Step 1 starts the counter at 0, so it needs two windows; a counter of 1 needs one, and 8 needs
// two. These match the rows "b first", "b other" and "b ninth" above. Each extra window closes
// window 56 before it opens.
TEST(Farewells, Tag33DefeatsCountTheirSecondLines) {
  UnitWorld w;
  ASSERT_TRUE(w.Load("anim 4\nstate mapNum=20\n0@1 0@2 0@3\n"
                     "unit 1 unitTag=33\nunit 2 unitTag=33\nunit 3 unitTag=33\n")) << w.Error();
  struct Step {
    int unit, counterBefore, windows;
  } steps[] = {{1, 0, 2}, {2, 1, 1}, {3, 8, 2}};
  for (const Step& s : steps) {
    gState.mapEventBytes[19] = static_cast<u8>(s.counterBefore);
    HitDown(w, 0, s.unit - 1);
    // Closes any text window that opens and runs frames until the unit is gone, with a limit of
    // 100 frames.
    for (int n = 0; n < 100 && !w.Gone(s.unit); ++n) {
      if (w.CountKind(KIND_TEXT_WINDOW)) w.CloseText();
      w.Run();
    }
    EXPECT_TRUE(w.Gone(s.unit)) << s.unit;
    EXPECT_EQ(CountCalls(w, "OpenTextWindow("), s.windows) << s.unit;
    EXPECT_EQ(CountCalls(w, "CloseWindow(56)"), s.windows - 1) << s.unit;
  }
}

// Tag 75 shows portrait 581. After the text is closed the unit moves to UNIT_PUSH_CAMERA at
// sub-step 96 and its characterId is cleared. Its sprite keeps the tile, and a hit posted there is
// left unread while the object stays in ANIM_STAGGER.
TEST(Farewells, ACharacterWhoStaysDownKeepsItsTileAndTakesNoMoreCommands) {
  UnitWorld w;
  ASSERT_TRUE(w.Load("anim 4\nstate mapNum=20\nunit 1 characterId=5 unitTag=75\n0 0@1\n")) << w.Error();
  HitDown(w, 0, 1);
  EXPECT_TRUE(Called(w, "SpawnPortrait(581,0)"));
  w.CloseText();
  w.Run();
  EXPECT_EQ(w.State(1), UNIT_PUSH_CAMERA);
  EXPECT_EQ(w.SubStep(1), 96);
  EXPECT_EQ(w.f.Unit(1)->characterId, 0);
  EXPECT_EQ(effectDone, 1u);
  EXPECT_EQ(gState.unitSignal, 1u);
  EXPECT_EQ(UnitAtTile(0, 1), w.f.Unit(1)->spriteObject);
  TileCommandAt(0, 1)->command = REQUEST_HIT;
  w.Run(20);
  EXPECT_EQ(TileCommandAt(0, 1)->command, REQUEST_HIT);
  EXPECT_EQ(w.Object(1)->animIndex, ANIM_STAGGER);
}

// Tag 74 plays the flash sound and then the tag's sound. After the text closes, a new unit of the
// line-up type in slot 13 (70) takes the tile at frame 90. The old unit stays until transformDone
// at frame 180, and the new unit is an enemy on side 2 at level 32. Two more frames bring its
// sprite into view.
TEST(Farewells, ATag74CharacterTurnsIntoAnEnemyOnItsTile) {
  UnitWorld w;
  ASSERT_TRUE(w.Load("anim 4\nstate mapNum=20\nunit 1 characterId=5 unitTag=74\n0 0@1\n")) << w.Error();
  gLineupTypes[13] = 70;
  HitDown(w, 0, 1);
  EXPECT_EQ(w.f.SoundWords(), (std::vector<s32>{0x05DF, 0x1386}));  // the flash burst's, then the tag's
  w.CloseText();
  w.Run();
  EXPECT_EQ(w.f.SoundWords().back(), 0x0386);
  EXPECT_EQ(gState.transformDone, 0);
  int created = -1, ended = -1;
  for (int frame = 1; frame <= 200 && ended < 0; ++frame) {
    w.Run();
    if (created < 0 && w.UnitOn(0, 1) != 0 && w.UnitOn(0, 1) != 1) created = frame;
    if (gState.transformDone) ended = frame;
    if (ended < 0) EXPECT_FALSE(w.Gone(1)) << frame;
  }
  EXPECT_EQ(created, 90);  // the new unit's object claims the tile as it spawns
  EXPECT_EQ(ended, 180);
  EXPECT_TRUE(w.Gone(1));
  const BattleUnit& turned = gBattleUnits[w.UnitOn(0, 1)];
  EXPECT_EQ(turned.unitType, 70);
  EXPECT_EQ(turned.side, 2);
  EXPECT_EQ(turned.level, 32);
  EXPECT_EQ(effectDone, 1u);
  EXPECT_EQ(gState.unitSignal, 1u);
  w.Run(2);
  EXPECT_EQ(Drawn(turned.spriteObject)->hidden, 0);
}

// Character 29 has no rule, so only the portrait panel opens and closes. The unit is gone 18
// frames after the post: 8 for the hit and the choice, then 10.
TEST(Farewells, ACharacterNoRuleCoversLeavesWithoutATalk) {
  UnitWorld w;
  ASSERT_TRUE(w.Load("anim 4\nstate mapNum=20\nunit 1 characterId=29\n0@1\n")) << w.Error();
  w.Post(0, 0, REQUEST_CHARACTER_DEFEAT);
  const int gone = w.RunUntil([&w] { return w.Gone(1); }, 100);
  EXPECT_EQ(gone, 8 + 10);  // the hit and the choice, then 10 frames
  EXPECT_EQ(CountCalls(w, "OpenPortraitPanel("), 1);
  EXPECT_EQ(CountCalls(w, "ClosePortraitPanel(0)"), 1);
  EXPECT_EQ(CountCalls(w, "SpawnPortrait("), 0);
  EXPECT_EQ(CountCalls(w, "OpenTextWindow("), 0);
  EXPECT_EQ(effectDone, 1u);
  EXPECT_EQ(gState.unitSignal, 1u);
}

// A talk request leaves the unit idle and clears its tile's command. When the speaker has a talk,
// a UnitTalk object holds its portrait and line and the done byte drops to 0. When it has none, no
// object is spawned and the byte becomes 1. Character 21 on map 20 also sets byte 18.
TEST(Farewells, MapTalksPickTheirSpeakersLines) {
  struct Case {
    int character, map;
    bool talk;
    int portrait, line, b18;
  } cases[] = {
      {3, 13, true, 16, 24, 0}, {3, 20, true, 15, 24, 0}, {12, 35, true, 79, 33, 0},
      {21, 20, true, 483, 35, 1}, {22, 20, true, 516, 34, 0}, {23, 20, true, 511, 34, 0},
      {24, 20, true, 509, 34, 0}, {13, 20, false, 0, 0, 0}, {20, 20, false, 0, 0, 0},
      {25, 20, false, 0, 0, 0},  {0, 20, false, 0, 0, 0},
  };
  for (const Case& c : cases) {
    UnitWorld w;
    ASSERT_TRUE(w.Load("anim 4\n0@1\nunit 1 characterId=" + std::to_string(c.character) +
                       "\nstate mapNum=" + std::to_string(c.map) + "\n")) << w.Error();
    // 7 is neither result, so both the 0 and the 1 below must be written by the talk request.
    gState.mapEventBytes[TALK_DONE_BYTE] = 7;
    w.Post(0, 0, REQUEST_TALK);
    w.Run();
    EXPECT_EQ(w.State(1), UNIT_IDLE);
    EXPECT_EQ(TileCommandAt(0, 0)->command, 0);
    EXPECT_EQ(gState.mapEventBytes[18], c.b18) << c.character;
    const GameObject* o = FindKind(KIND_UNIT_TALK);
    if (!c.talk) {
      EXPECT_TRUE(IsDummyObject(o)) << c.character;
      EXPECT_EQ(gState.mapEventBytes[TALK_DONE_BYTE], 1) << c.character;  // nobody waits
      continue;
    }
    ASSERT_FALSE(IsDummyObject(o)) << c.character;
    const UnitTalk* t = ObjectView<UnitTalk>(o);
    EXPECT_EQ(t->characterId, c.character);
    EXPECT_EQ(t->portrait, c.portrait) << c.character;
    EXPECT_EQ(t->line, c.line) << c.character;
    EXPECT_EQ(gState.mapEventBytes[TALK_DONE_BYTE], 0) << c.character;
  }
}

TEST(Farewells, TheTalkObjectTurnsTheCameraShowsTheLineAndReportsItsEnd) {
  for (const bool present : {true, false}) {
    UnitWorld w;
    ASSERT_TRUE(w.Load("anim 4\n0@1\nunit 1 characterId=" + std::string(present ? "3" : "4") + "\n")) << w.Error();
    ShowUnitTalk(3, 16, 24);
    w.Run();
    EXPECT_EQ(w.CountKind(KIND_STAGE_CAMERA_FOCUS), present ? 1 : 0);
    w.Run(19);
    EXPECT_EQ(CountCalls(w, "OpenTextWindow("), 0);
    w.Run();
    EXPECT_TRUE(Called(w, present ? "OpenPortraitPanel(0,0)" : "OpenPortraitPanel(0,1)"));
    EXPECT_TRUE(Called(w, "SpawnPortrait(16,0)"));
    EXPECT_TRUE(Called(w, "OpenTextWindow(1,24,256)"));
    w.Run(10);
    EXPECT_EQ(gState.mapEventBytes[TALK_DONE_BYTE], 0);
    w.CloseText();
    w.Run();
    EXPECT_EQ(gState.mapEventBytes[TALK_DONE_BYTE], 1);
    EXPECT_EQ(w.CountKind(KIND_UNIT_TALK), 0);
    EXPECT_TRUE(Called(w, "ClosePortraitPanel(0)"));
  }
  // A battle that has ended takes its talks away.
  UnitWorld w;
  ASSERT_TRUE(w.Load("anim 4\n0@1\n")) << w.Error();
  ShowUnitTalk(1, 2, 3);
  gState.outcome = 2;
  w.Run();
  EXPECT_EQ(w.CountKind(KIND_UNIT_TALK), 0);
}

}  // namespace
}  // namespace KS_EDITION_NS
