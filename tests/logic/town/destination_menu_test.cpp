// The destination menu on the demo disc: the travel music by state, the map
// picture and list by scene, the marker following the cursor, the list's
// jump to the left, lines with and without outcomes, grouped names, the
// remembered place and the Japanese edition's narrower box.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/edition.h"
#include "host/start/pad.h"
#include "logic/core/game_state.h"
#include "logic/text/windows.h"
#include "logic/town/camp_menu.h"
#include "logic/town/destination_menu.h"
#include "tests/logic/town/town_screen_test.h"

// The macro gives the fixture the edition's own suite name.
#define DestinationMenu KS_EDITION_NAME(DestinationMenu)

namespace KS_EDITION_NS {
namespace {

// This is the box's x when it stands on the right. The Japanese box is narrower, so it sits
// further right, at 180 instead of 124.
constexpr int kRight = kJapanese ? 180 : 124;

class DestinationMenu : public towntest::ScreenTest {
 protected:
  // Into the menu, through the camp menu's "Move", to the place list.
  void EnterList(int scene, int destination, u32 state = 6) {
    // The scene and the remembered place are set before entering because the menu reads them when
    // it sets up.
    gState.destinationScene = static_cast<u8>(scene);
    gState.destination = static_cast<u8>(destination);
    h.Enter(state);
    ASSERT_TRUE(RunUntilList(CAMP_WINDOW));
    h.Answer(CAMP_WINDOW, 1);
    ASSERT_TRUE(RunUntilPlaceList());
  }
  // The camp menu's list is window 52 too: until the place list (no wrap) is open.
  bool RunUntilPlaceList() {
    // Both lists open window 52. Only the place list passes 1 as the fifth argument, so the wait
    // is for an OpenWindow with that prefix. rfind at position 0 acts as a starts-with test, and
    // the wait lasts at most 300 frames.
    if (!h.RunUntil([this] { return LastOpened(DESTINATION_WINDOW).rfind("OpenWindow(52,0,1,0,1,", 0) == 0; }, 300))
      return false;
    return RunUntilList(DESTINATION_WINDOW);
  }
  std::string LastMarker() const {
    const std::vector<std::string> m = h.CallsNamed("DrawDestinationMarker");
    // An empty string means no marker was drawn since the last Clear.
    return m.empty() ? "" : m.back();
  }
  // The marker is a 30-pixel square centred on the point. For example, (201,118) gives
  // DrawDestinationMarker(227,186,103,216,133).
  static std::string Marker(int x, int y) {
    return "DrawDestinationMarker(227," + std::to_string(x - 15) + "," + std::to_string(y - 15) + "," +
           std::to_string(x + 15) + "," + std::to_string(y + 15) + ")";
  }
  void Down() {
    h.Press(PAD_DOWN);
    h.RunFrames(2);
  }
};

TEST_F(DestinationMenu, State6PlaysTheTravelMusicState28KeepsItAndEachSceneLoadsItsMap) {
  struct Case {
    int scene, picture;
  } cases[] = {{11, 310}, {14, 313}, {17, 313}, {25, 318}, {32, 319}, {66, 330}, {74, 334},
               {18, 0},   {26, 0},   {44, 0},   {70, 0},   {200, 0}};
  for (const Case& c : cases) {
    // Each scene is entered both as state 6 and as state 28. Either way the game is expected to
    // end up in state 6.
    for (u32 state : {6u, 28u}) {
      SCOPED_TRACE(testing::Message() << "scene " << c.scene << " state " << state);
      h.Reset();
      gState.destinationScene = static_cast<u8>(c.scene);
      h.Enter(state);
      h.RunFrames(1);
      const std::vector<std::string> music = {"IssueSoundCommand(3)", "SetMusicTrack(0)", "IssueSoundCommand(534)"};
      std::vector<std::string> got;
      // Only the first appearance of each music call is kept, so repeats do not matter but the
      // order of first calls does.
      for (const std::string& s : h.CallTexts())
        if (std::find(music.begin(), music.end(), s) != music.end() && std::find(got.begin(), got.end(), s) == got.end())
          got.push_back(s);
      EXPECT_EQ(got, state == 6 ? music : std::vector<std::string>{});
      const std::vector<std::string> pictures = h.CallsNamed("LoadImageFile");
      // A picture of 0 in the table means that scene loads no map picture at all.
      EXPECT_EQ(pictures, c.picture ? std::vector<std::string>{"LoadImageFile(" + std::to_string(c.picture) + ")"}
                                    : std::vector<std::string>{});
      EXPECT_EQ(gState.primary, 6u);
    }
  }
}

TEST_F(DestinationMenu, ASceneWithoutAListShowsOnlyTheCampMenu) {
  gState.destinationScene = 44;
  h.Enter(6);
  ASSERT_TRUE(RunUntilList(CAMP_WINDOW));
  h.Clear();
  h.Answer(CAMP_WINDOW, 1);
  h.RunFrames(20);
  // Scene 44 has no place list, so after "Move" no window with the place list's arguments may
  // open.
  EXPECT_EQ(Count("OpenWindow(52,0,1,0,1,0,0)"), 0);
  EXPECT_TRUE(h.CallsNamed("DrawDestinationMarker").empty());
  EXPECT_EQ(gState.primary, 6u);
}

TEST_F(DestinationMenu, TheListPrintsItsGroupsAndOpensOnTheRememberedPlace) {
  EnterList(15, 3);
  EXPECT_EQ(h.CallsNamed("OpenTextBox").back(), "OpenTextBox(52,0,0," + std::to_string(kJapanese ? 120 : 176) +
                                                    ",126," + std::to_string(kRight) + ",16,0,6)");
  const int cols = kJapanese ? 10 : 20;
  const auto print = [cols](int y, int colour, const char* text) {
    return "PrintWindowText(12," + std::to_string(y) + "," + std::to_string(cols) + ",3," + std::to_string(colour) +
           ",\"" + text + "\")";
  };
  std::vector<std::string> prints;
  // Only the place names are kept, which are the print calls whose text begins with '#'.
  for (const std::string& p : h.CallsNamed("PrintWindowText"))
    if (p.find("\"#") != std::string::npos) prints.push_back(p);
  // Each print starts 18 rows below the one before, and its colour alternates between 1 and 0. The
  // third print holds two names, so the fourth starts 36 rows lower, at 47 + 36 = 83.
  EXPECT_EQ(prints, (std::vector<std::string>{print(11, 1, "#33"), print(29, 0, "#34"), print(47, 1, "#35\n#36"),
                                              print(83, 0, "#37\n#68")}));
  EXPECT_EQ(LastOpened(DESTINATION_WINDOW), "OpenWindow(52,0,1,0,1,0,3)");
  EXPECT_EQ(LastMarker(), Marker(201, 118));
}

TEST_F(DestinationMenu, TheMarkerFollowsTheCursorAndTheListJumpsLeftFromLine4) {
  EnterList(14, 0);
  EXPECT_EQ(LastMarker(), Marker(37, 147));
  const struct {
    int destination, x, y, boxX;
  } steps[] = {{1, 39, 102, kRight}, {2, 115, 108, kRight}, {3, 201, 118, 10}, {4, 236, 157, 10}};
  for (const auto& s : steps) {
    h.Clear();
    Down();
    SCOPED_TRACE(s.destination);
    EXPECT_EQ(gState.destination, s.destination);
    EXPECT_EQ(LastMarker(), Marker(s.x, s.y));
    EXPECT_EQ(h.CallsNamed("MoveWindow").back(), "MoveWindow(52," + std::to_string(s.boxX) + ",16)");
  }
}

TEST_F(DestinationMenu, ASavedPlaceOutsideTheListOpensOnTheFirstLineWithTheMarkerCentredOnce) {
  // The harness is cleared before entering, so the first marker drawn is also the first one kept.
  h.Clear();
  EnterList(21, 40);  // scene 21's places are 7 and 8
  EXPECT_EQ(LastOpened(DESTINATION_WINDOW), "OpenWindow(52,0,1,0,1,0,0)");
  const std::vector<std::string> markers = h.CallsNamed("DrawDestinationMarker");
  ASSERT_GE(markers.size(), 2u);
  // The first marker is the square centred on (0,0), drawn before the list has chosen a place.
  EXPECT_EQ(markers.front(), "DrawDestinationMarker(227,-15,-15,15,15)");
  EXPECT_EQ(markers.back(), Marker(160, 49));
  EXPECT_EQ(gState.destination, 7);
}

TEST_F(DestinationMenu, LinesWithAnOutcomeLeaveAfterTheFadeAndOthersChangeNothing) {
  struct Case {
    int scene, line;
    u32 next;
    int townIndex, story;
  } cases[] = {
      {15, 5, 7, 9, -1},   // the first name of a group
      {15, 6, 26, -1, 15},  // the second name of the same print call
      {12, 3, 26, -1, 8},  {32, 1, 26, -1, 38}, {53, 3, 7, 24, -1}, {67, 7, 26, -1, 82}, {71, 1, 7, 32, -1},
      {15, 1, 6, -1, -1},  {15, 3, 6, -1, -1},  {67, 5, 6, -1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "scene " << c.scene << " line " << c.line);
    h.Reset();
    // Setting both fields to 77 shows which of them a chosen line changes. A -1 in a case means
    // that field must stay 77.
    gState.townIndex = gState.scene = 77;
    EnterList(c.scene, 0);
    h.Clear();
    h.Answer(DESTINATION_WINDOW, c.line);
    // A next state of 6 marks a line with no outcome. Such a line starts no fade and leaves the
    // focus on the place list.
    if (c.next == 6) {
      h.RunFrames(60);
      EXPECT_EQ(gState.primary, 6u);
      EXPECT_EQ(Count("FadeScreenOut(2,6)"), 0);
      EXPECT_EQ(focusWindow, DESTINATION_WINDOW);
      EXPECT_EQ(gState.townIndex, 77);
      EXPECT_EQ(gState.scene, 77);
      continue;
    }
    ASSERT_TRUE(RunUntilCall("FadeScreenOut(2,6)", 3));
    const int fade = FrameOf("FadeScreenOut(2,6)");
    // The sound command is issued on the same frame as the fade.
    EXPECT_EQ(FrameOf("IssueSoundCommand(32)"), fade);
    // RunWhileState returns the frame on which the state changes, which is 49 frames after the
    // fade.
    EXPECT_EQ(RunWhileState(6), fade + 49);
    EXPECT_EQ(gState.primary, c.next);
    EXPECT_EQ(gState.townIndex, c.townIndex < 0 ? 77 : c.townIndex);
    EXPECT_EQ(gState.scene, c.story < 0 ? 77 : c.story);
  }
}

TEST_F(DestinationMenu, ACancelOpensTheCampMenuThenTheListOnTheSamePlace) {
  EnterList(13, 0);
  // Two presses move the cursor from place 0 to place 2.
  Down();
  Down();
  h.Cancel(DESTINATION_WINDOW);
  // This waits for the camp list, the window-52 opening whose fifth argument is 0.
  ASSERT_TRUE(h.RunUntil([this] { return LastOpened(CAMP_WINDOW).rfind("OpenWindow(52,0,1,0,0,", 0) == 0; }, 60));
  ASSERT_TRUE(RunUntilList(CAMP_WINDOW));
  // townMenuState[0] holds 2 here, the line the place list was left on. The reopened list starts
  // from it.
  EXPECT_EQ(gState.townMenuState[0], 2);
  h.Answer(CAMP_WINDOW, 1);
  ASSERT_TRUE(RunUntilPlaceList());
  EXPECT_EQ(LastOpened(DESTINATION_WINDOW), "OpenWindow(52,0,1,0,1,0,2)");
  EXPECT_EQ(gState.destination, 2);
}

}  // namespace
}  // namespace KS_EDITION_NS
