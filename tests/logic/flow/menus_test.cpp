// The core's menus on injected answers and pad presses (screen harness):
// the debug start menu's pages, the scene select's pages, the start menu,
// and the ending pictures' timers.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/edition.h"
#include "host/start/pad.h"
#include "logic/units/party_roster.h"
#include "logic/flow/debug_menu.h"
#include "logic/core/game_object.h"
#include "logic/core/game_state.h"
#include "logic/flow/start_menu.h"
#include "logic/text/window_answer.h"
#include "tests/support/screen_harness.h"

namespace KS_EDITION_NS {
namespace {

constexpr u32 kIdleState = 40;  // a state without a handler
// Window id of every menu these tests answer.
constexpr int kMenu = 52;

// Opening a window clears the answer word, and the frame after publishes
// the menu's focus afresh, dropping an answer made before: wait for it.
void AwaitFocus(ScreenHarness& h) {
  // The published focus puts the window id in the high byte with zero below it, so this matches
  // only after the menu has republished.
  h.RunUntil([] { return WindowAnswer == (kMenu << 8); }, 10);
}

void Answer(ScreenHarness& h, int line) {
  AwaitFocus(h);
  // The extra frame lets the menu act on the injected answer.
  h.Answer(kMenu, line);
  h.RunFrames(1);
}

void Cancel(ScreenHarness& h) {
  AwaitFocus(h);
  // Runs no frame, so callers choose how many frames to give the cancel.
  h.Cancel(kMenu);
}

// A press that turns a page: seen in one frame, the page opens in the next.
void Turn(ScreenHarness& h, u32 button, int times = 1) {
  for (int i = 0; i < times; ++i) {
    h.Press(button);
    // Two frames per press: one to register it and one to open the new page.
    h.RunFrames(2);
  }
}

// The debug start again; the harness is reset once per test (a boot costs
// more than the menu), the debug start clears what a case left.
void OpenDebugMenu(ScreenHarness& h) {
  h.Clear();
  h.Enter(98);
  // Two frames take state 98 through its set-up into the parked state.
  h.RunFrames(2);
  ASSERT_EQ(gState.primary, PRIMARY_DEBUG_PARKED);
}

void SpawnMenu(ScreenHarness& h, u16 kind) {
  h.Clear();
  ClearObjects();
  // The idle state keeps the dispatcher silent, so only the spawned menu object acts, and one
  // frame lets it open its window.
  h.Enter(kIdleState);
  SpawnObject()->kind = kind;
  h.RunFrames(1);
}

TEST(KS_EDITION_NAME(DebugMenu), BattlePagesChooseMaps) {
  struct Case {
    int rights, line;
    u8 map;
  };
  const Case cases[] = {{4, 3, 8}, {3, 9, 2}, {3, 6, 43}, {0, 3, 11}, {1, 10, 27}};
  ScreenHarness h;
  h.Reset();
  for (const Case& c : cases) {
    SCOPED_TRACE("page " + std::to_string(c.rights + 1) + " line " + std::to_string(c.line));
    OpenDebugMenu(h);
    gState.chapter = 3;
    Answer(h, 1);
    h.RunFrames(1);
    EXPECT_EQ(gState.chapter, 0) << "the first page clears the chapter";
    Turn(h, PAD_RIGHT, c.rights);
    Answer(h, c.line);
    h.RunFrames(1);
    EXPECT_EQ(gState.primary, 27u);
    EXPECT_EQ(gState.mapNum, c.map);
    EXPECT_EQ(gState.debugParty, 1u);
    // The last page's box has 3 lines; the other pages have 10.
    EXPECT_EQ(h.CallsNamed("OpenTextBox").back(), c.rights == 4 ? "OpenTextBox(52,0,0,136,190,150,10,0,3)"
                                                                 : "OpenTextBox(52,0,0,136,190,150,10,0,10)");
    h.RunFrames(1);
    EXPECT_EQ(FindKind(KIND_DEBUG_MENU)->kind, 0) << "the menu frees itself";
  }
}

TEST(KS_EDITION_NAME(DebugMenu), PageEndsStayPut) {
  ScreenHarness h;
  h.Reset();
  OpenDebugMenu(h);
  Answer(h, 1);
  h.RunFrames(1);
  h.Clear();
  // There are five pages: left on the first page and right on the fifth open nothing, while each
  // real turn opens one box.
  Turn(h, PAD_LEFT);  // on the first page
  EXPECT_TRUE(h.CallsNamed("OpenTextBox").empty());
  Turn(h, PAD_RIGHT, 4);
  EXPECT_EQ(h.CallsNamed("OpenTextBox").size(), 4u);
  Turn(h, PAD_RIGHT);  // on the last page
  EXPECT_EQ(h.CallsNamed("OpenTextBox").size(), 4u);
  Turn(h, PAD_LEFT);
  EXPECT_EQ(h.CallsNamed("OpenTextBox").back(), "OpenTextBox(52,0,0,136,190,150,10,0,10)");
}

TEST(KS_EDITION_NAME(DebugMenu), DebugModeSetsGoldEvenWhenCancelled) {
  ScreenHarness h;
  h.Reset();
  OpenDebugMenu(h);
  gState.debugMode = 0;
  Answer(h, 3);
  EXPECT_EQ(gState.gold, 10000);
  h.RunFrames(1);
  h.Clear();
  Cancel(h);
  h.RunFrames(2);
  EXPECT_EQ(gState.debugMode, 0u);
  EXPECT_EQ(gState.gold, 10000);
  EXPECT_EQ(h.CallsNamed("OpenTextBox"), std::vector<std::string>{"OpenTextBox(52,0,0,200,225,100,4,0,9)"})
      << "back at the main menu";

  Answer(h, 3);
  h.RunFrames(1);
  Answer(h, 1);
  EXPECT_EQ(gState.debugMode, 1u);
}

TEST(KS_EDITION_NAME(DebugMenu), UnitSelectReturnsEventMapStarts) {
  ScreenHarness h;
  h.Reset();
  OpenDebugMenu(h);
  Answer(h, 7);  // UNIT SELECT
  h.RunFrames(1);
  EXPECT_EQ(h.CallsNamed("OpenTextBox").back(), "OpenTextBox(52,0,0,160,226,150,10,0,9)");
  Answer(h, 4);
  EXPECT_EQ(gState.mapNum, 47);
  h.RunFrames(1);
  EXPECT_EQ(h.CallsNamed("OpenTextBox").back(), "OpenTextBox(52,0,0,200,225,100,4,0,9)");

  Answer(h, 5);  // IVENT MAP
  h.RunFrames(1);
  Turn(h, PAD_RIGHT, 2);
  Answer(h, 1);
  h.RunFrames(1);
  EXPECT_EQ(gState.primary, 3u);
  EXPECT_EQ(gState.mapNum, 64);
  EXPECT_EQ(gState.debugParty, 0u);
}

TEST(KS_EDITION_NAME(DebugMenu), GameStartAndSceneSelect) {
  ScreenHarness h;
  h.Reset();
  OpenDebugMenu(h);
  PartyRoster[3].present = 1;
  gState.movieIdx = 4;
  Answer(h, 6);
  h.RunFrames(1);
  EXPECT_EQ(gState.primary, 10u);
  EXPECT_EQ(gState.movieIdx, 0);
  EXPECT_EQ(PartyRoster[3].present, 0);

  OpenDebugMenu(h);
  Answer(h, 9);
  h.RunFrames(1);
  EXPECT_EQ(FindKind(KIND_DEBUG_MENU)->kind, 0);
  EXPECT_EQ(FindKind(KIND_SCENE_SELECT)->kind, KIND_SCENE_SELECT);
}

TEST(KS_EDITION_NAME(SceneSelect), PagesChooseStepsDestinationsAndTowns) {
  struct Case {
    int menuLine, rights, line;
    u32 primary;
    int scene, destinationScene, townIndex;
  };
  const Case cases[] = {
      {1, 1, 12, 26, 23, 0, 0}, {2, 2, 7, 6, 0, 74, 0}, {2, 0, 1, 6, 0, 11, 0}, {3, 1, 1, 7, 0, 0, 12},
  };
  ScreenHarness h;
  h.Reset();
  for (const Case& c : cases) {
    SCOPED_TRACE("menu " + std::to_string(c.menuLine) + " page " + std::to_string(c.rights + 1));
    gState.scene = gState.destinationScene = gState.townIndex = 0;
    SpawnMenu(h, KIND_SCENE_SELECT);
    Answer(h, c.menuLine);
    h.RunFrames(1);
    Turn(h, PAD_RIGHT, c.rights);
    Answer(h, c.line);
    EXPECT_EQ(gState.primary, c.primary);
    EXPECT_EQ(gState.scene, c.scene);
    EXPECT_EQ(gState.destinationScene, c.destinationScene);
    EXPECT_EQ(gState.townIndex, c.townIndex);
  }
}

TEST(KS_EDITION_NAME(SceneSelect), LastEventPageHasElevenLines) {
  ScreenHarness h;
  h.Reset();
  SpawnMenu(h, KIND_SCENE_SELECT);
  Answer(h, 1);
  h.RunFrames(1);
  // Seven turns reach the eighth page, whose box has 11 lines, so its printed text holds ten
  // newlines.
  Turn(h, PAD_RIGHT, 7);
  const std::vector<std::string> prints = h.CallsNamed("PrintWindowSjisText");
  const std::string last = prints.back();
  EXPECT_EQ(std::count(last.begin(), last.end(), '\n'), 10) << last;
  EXPECT_EQ(h.CallsNamed("OpenTextBox").back(), "OpenTextBox(52,0,0,224,225,50,4,0,11)");
  Answer(h, 12);
  EXPECT_EQ(gState.primary, kIdleState);
  Turn(h, PAD_RIGHT);  // nothing past the last page
  EXPECT_EQ(h.CallsNamed("PrintWindowSjisText").size(), prints.size());

  // Cross goes back to the top menu, and there restarts the game.
  h.Press(PAD_CROSS);
  h.RunFrames(2);
  EXPECT_EQ(h.CallsNamed("OpenTextBox").back(), "OpenTextBox(52,0,0,120,225,180,4,0,3)");
  h.Press(PAD_CROSS);
  h.RunFrames(1);
  EXPECT_EQ(gState.primary, 1u);
}

TEST(KS_EDITION_NAME(StartMenu), WaitsWithZeroesAndLoadsIntoTheDebugStart) {
  ScreenHarness h;
  h.Reset();
  SpawnMenu(h, KIND_START_MENU);
  EXPECT_EQ(h.CallsNamed("OpenTextBox"), std::vector<std::string>{"OpenTextBox(52,0,0,128,54,180,8,0,2)"});
  gState.gold = 500;
  gState.itemTable[4] = 2;
  gState.frameCounter = 77;
  // One frame after the box opens, gold, items and the frame counter are zeroed.
  h.RunFrames(1);
  EXPECT_EQ(gState.gold, 0);
  EXPECT_EQ(gState.itemTable[4], 0);
  EXPECT_EQ(gState.frameCounter, 0u);
  Cancel(h);
  h.RunFrames(2);
  EXPECT_EQ(gState.primary, kIdleState);

  Answer(h, 2);
  EXPECT_EQ(h.CallsNamed("CloseWindow"), std::vector<std::string>{"CloseWindow(52)"}) << "the load screen takes over";
  h.RunFrames(3);
  EXPECT_EQ(gState.primary, kIdleState);
  gState.screenDone = 1;
  h.RunFrames(1);
  EXPECT_EQ(gState.primary, 98u);

  SpawnMenu(h, KIND_START_MENU);
  PartyRoster[2].present = 1;
  Answer(h, 1);
  EXPECT_EQ(gState.primary, 10u);
  EXPECT_EQ(PartyRoster[2].present, 0);
}

TEST(KS_EDITION_NAME(EndingPictures), WeaponPathTimers) {
  ScreenHarness h;
  h.Reset();
  // Weapon 84 leads down the two-picture path, starting with picture 397.
  PartyRoster[1].equipment[SLOT_WEAPON] = 84;
  h.Enter(14);
  h.RunFrames(1);
  EXPECT_EQ(h.CallsNamed("LoadImageFile"), std::vector<std::string>{"LoadImageFile(397)"});
  for (int i = 0; i < 119; ++i) {
    h.Press(PAD_CIRCLE);
    h.RunFrames(1);
  }
  EXPECT_TRUE(h.CallsNamed("FadeScreenOut").empty()) << "the pad is not heard for 120 frames";
  h.RunFrames(1);
  h.Press(PAD_CROSS);  // heard by the state in the frame after
  // Once heard, cross fades out; picture 398 loads on the 120th frame after the fade-out and fades
  // in, and a further 690 frames later sound command 870 is issued while the state stays at 14.
  h.RunFrames(2);
  EXPECT_EQ(h.CallsNamed("FadeScreenOut"), std::vector<std::string>{"FadeScreenOut(2,6)"});
  h.RunFrames(119);
  EXPECT_EQ(h.CallsNamed("LoadImageFile").size(), 1u);
  h.RunFrames(1);
  EXPECT_EQ(h.CallsNamed("LoadImageFile"), (std::vector<std::string>{"LoadImageFile(397)", "LoadImageFile(398)"}));
  EXPECT_EQ(h.CallsNamed("FadeScreenIn").back(), "FadeScreenIn(2,4)");
  h.RunFrames(689);
  EXPECT_TRUE(h.CallsNamed("IssueSoundCommand").empty());
  h.RunFrames(1);
  EXPECT_EQ(h.CallsNamed("IssueSoundCommand"), std::vector<std::string>{"IssueSoundCommand(870)"});
  EXPECT_EQ(gState.primary, 14u);
}

TEST(KS_EDITION_NAME(EndingPictures), OtherWeaponsRestOnOnePicture) {
  ScreenHarness h;
  h.Reset();
  // With weapon 83 the ending shows picture 304 only: cross after 130 frames brings no fade, and
  // input stays locked.
  PartyRoster[1].equipment[SLOT_WEAPON] = 83;
  h.Enter(14);
  h.RunFrames(130);
  h.Press(PAD_CROSS);
  h.RunFrames(5);
  EXPECT_EQ(h.CallsNamed("LoadImageFile"), std::vector<std::string>{"LoadImageFile(304)"});
  EXPECT_TRUE(h.CallsNamed("FadeScreenOut").empty());
  EXPECT_EQ(gState.secondary, 1u);
  EXPECT_EQ(gState.fieldDis, 1);
  EXPECT_EQ(gInputLocked, 1);
}

}  // namespace
}  // namespace KS_EDITION_NS
