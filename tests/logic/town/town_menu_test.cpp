// The town screen on the demo disc: its music, picture and people by town,
// the lines that talk, leave or keep the music, the remembered line, the
// arrival conversations with their timing and page stops, and the Japanese
// edition's name box.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/edition.h"
#include "host/start/pad.h"
#include "logic/core/game_object.h"
#include "logic/core/game_state.h"
#include "logic/text/messages.h"
#include "logic/text/windows.h"
#include "logic/town/camp_menu.h"
#include "logic/town/speech_panels.h"
#include "logic/town/town_menu.h"
#include "tests/logic/town/town_screen_test.h"
#include "tools/discbuilder/demo_town.h"

// Every later use of TownMenu, the fixture class and each TEST_F below, takes the name
// KS_EDITION_NAME gives it.
#define TownMenu KS_EDITION_NAME(TownMenu)

namespace KS_EDITION_NS {
namespace {

// The x position the town list, window 61, moves to while a talk plays. It depends on the edition,
// and the list comes back to (10,10) afterwards.
constexpr int kAwayX = kJapanese ? -150 : -200;

// Builds the recorded text of a call, such as Call("MoveWindow", {61, -200, 10}) giving
// "MoveWindow(61,-200,10)". The `first` flag keeps a comma from coming before the first argument,
// and no arguments give "name()".
std::string Call(const char* name, std::initializer_list<int> args) {
  std::string s = std::string(name) + "(";
  bool first = true;
  for (int a : args) {
    s += (first ? "" : ",") + std::to_string(a);
    first = false;
  }
  return s + ")";
}

class TownMenu : public towntest::ScreenTest {
 protected:
  // Into the town, through the camp menu's "Move", to the town list.
  void EnterTownList(int townIndex) {
    // The town is set before state 7 is entered, and the answer waits for RunUntilList because an
    // answer handed over before the camp window takes the focus is dropped.
    gState.townIndex = static_cast<u8>(townIndex);
    h.Enter(7);
    ASSERT_TRUE(RunUntilList(CAMP_WINDOW));
    h.Answer(CAMP_WINDOW, 1);
    ASSERT_TRUE(RunUntilList(TOWN_MENU_WINDOW));
  }
  // True once any IssueSoundCommand(32) is in the record since the last Clear or Reset.
  bool MusicFaded() const { return FrameOf("IssueSoundCommand(32)") >= 0; }
  // Frames of the conversation's calls, in order: the portraits, texts and moves.
  std::vector<std::string> TalkCalls() const {
    std::vector<std::string> out;
    for (const ScreenHarness::Call& c : h.calls())
      for (const char* name : {"OpenPortraitBox(", "OpenTextWindow(", "MoveWindow("})
        if (c.text.rfind(name, 0) == 0) out.push_back(c.text);
    return out;
  }
};

// Each town gives its track, sound word and picture row. In every row the word is 0x200 plus the
// track, and the image is 340 plus the row, so town 17 gives track 14, word 0x20E and image 344.
TEST_F(TownMenu, State7PlaysTheTownsMusicAndState20LeavesItShowingTheTownsPictureAndPeople) {
  struct Case {
    int town;
    int track, word, row;
  } cases[] = {
      {5, 16, 0x210, 0}, {6, 21, 0x215, 1},  {12, 14, 0x20E, 2}, {17, 14, 0x20E, 4}, {16, 19, 0x213, 3},
      {19, 15, 0x20F, 5}, {24, 17, 0x211, 6}, {26, 18, 0x212, 7}, {31, 20, 0x214, 8}, {32, 15, 0x20F, 9},
      {40, 15, 0x20F, 9},  // a saved value past the last town reads as the last town
  };
  for (const Case& c : cases) {
    for (u32 state : {7u, 20u}) {
      SCOPED_TRACE(testing::Message() << "town " << c.town << " state " << state);
      h.Reset();
      // Filling the slots with 7 first means the zero check below proves that slots 37..49 were
      // cleared, and the row check proves that 24..36 were written.
      std::fill(std::begin(gState.spriteSlots), std::end(gState.spriteSlots), 7);
      gState.townIndex = static_cast<u8>(c.town);
      h.Enter(state);
      h.RunFrames(1);
      const std::vector<std::string> want = {"LoadMessageFile(644)", "IssueSoundCommand(3)",
                                             Call("SetMusicTrack", {c.track}), Call("IssueSoundCommand", {c.word}),
                                             Call("LoadImageFile", {340 + c.row})};
      std::vector<std::string> got;
      // Keeps the first recorded copy of each wanted call in recorded order and drops the rest, so
      // that the comparison also checks the order.
      for (const std::string& s : h.CallTexts())
        if (std::find(want.begin(), want.end(), s) != want.end() && std::find(got.begin(), got.end(), s) == got.end())
          got.push_back(s);
      if (state == 7) {
        EXPECT_EQ(got, want);
      } else {
        // State 20 loads the same message file and picture but sets no track and issues none of
        // the sound commands.
        EXPECT_EQ(got, (std::vector<std::string>{"LoadMessageFile(644)", Call("LoadImageFile", {340 + c.row})}));
        EXPECT_EQ(h.CallsNamed("SetMusicTrack").size(), 0u);
      }
      // Both entry states leave the game in state 7.
      EXPECT_EQ(gState.primary, 7u);
      for (int s = 0; s < 13; ++s) EXPECT_EQ(gState.spriteSlots[24 + s], TownRecord[c.row][s]) << "slot " << 24 + s;
      for (int s = 37; s < 50; ++s) EXPECT_EQ(gState.spriteSlots[s], 0) << "slot " << s;
      // Line n of the screen is message n + 1 of the file.
      EXPECT_EQ(gState.messageTable, &gMessageTable.entry[1]);
      // The demo disc line passed to DemoTownLine depends on the edition.
      EXPECT_EQ(std::string(MessageText(0)), ksdisc::DemoTownLine(kJapanese ? 2 : 1, 0) + "\n");
    }
  }
}

TEST_F(TownMenu, TalkLinesShowTheirSpeakerAndLineThenBringTheListBack) {
  struct Case {
    int town, line;
    int message, speaker;
  } cases[] = {
      {4, 1, 5, 1}, {4, 2, 5, 1}, {4, 3, 5, 1}, {4, 6, 5, 1},  // the shop, dojo, tavern and leave lines of town 4
      {23, 3, 43, 4}, {23, 6, 43, 4},                           // town 23 leaves the town by a talk
      {16, 3, 29, 71}, {1, 5, 2, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "town " << c.town << " line " << c.line);
    h.Reset();
    h.ReadInstantly();
    EnterTownList(c.town);
    h.Clear();
    h.Answer(TOWN_MENU_WINDOW, c.line);
    // The conversation is over when the list is moved back to (10,10).
    ASSERT_TRUE(RunUntilCall("MoveWindow(61,10,10)"));
    EXPECT_EQ(TalkCalls(), (std::vector<std::string>{
                               Call("MoveWindow", {61, kAwayX, 10}), Call("OpenPortraitBox", {c.speaker, 0}),
                               "MoveWindow(65,4,75)", "MoveWindow(66,252,75)",
                               Call("OpenTextWindow", {3, c.message, 128}), "MoveWindow(65,4,-90)",
                               "MoveWindow(66,252,-90)", "MoveWindow(61,10,10)"}));
    // Timing from the moment the list moves away: the portrait opens 29 frames later and the text
    // 59 frames later, and the list returns 30 frames after the panels move off.
    const int away = FrameOf(Call("MoveWindow", {61, kAwayX, 10}));
    EXPECT_EQ(FrameOf(Call("OpenPortraitBox", {c.speaker, 0})), away + 29);
    EXPECT_EQ(FrameOf(Call("OpenTextWindow", {3, c.message, 128})), away + 59);
    EXPECT_EQ(FrameOf("MoveWindow(61,10,10)"), FrameOf("MoveWindow(65,4,-90)") + 30);
    EXPECT_EQ(gState.primary, 7u);
    EXPECT_EQ(focusWindow, TOWN_MENU_WINDOW);
    h.RunFrames(1);
    // One more frame passes before the list shows an active line again.
    EXPECT_NE(ActiveWindowLine(TOWN_MENU_WINDOW), 0) << "the list answers again";
  }
}

TEST_F(TownMenu, LinesLeave49FramesAfterTheFadeAndOnlySomeKeepTheMusic) {
  struct Case {
    int town;
    u8 sceneBefore;  // destinationScene
    int line;
    u32 next;
    int scene, tavernSet, destination, destinationScene;
    bool fades;
  } cases[] = {
      {21, 0, 4, 26, 57, -1, -1, -1, false},  // story steps that keep the town's music
      {8, 0, 4, 26, 14, -1, -1, -1, false},
      {22, 0, 5, 26, 60, -1, -1, -1, true},
      {1, 0, 4, 12, 3, -1, -1, -1, true},
      {5, 0, 1, 5, -1, -1, -1, -1, false},  // shop
      {5, 0, 2, 9, -1, -1, -1, -1, false},  // dojo
      {5, 0, 3, 8, -1, 1, -1, -1, false},   // tavern
      {5, 0, 5, 6, -1, -1, 1, 12, true},    // "at least" raises ...
      {5, 30, 5, 6, -1, -1, 1, 30, true},   // ... and never lowers
      {32, 72, 4, 6, -1, -1, 29, 72, true},
      {40, 10, 4, 6, -1, -1, 29, 71, true},  // past the last town: the last town's list
      {9, 99, 5, 6, -1, -1, 4, 15, true},    // a plain destination is set as it is
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "town " << c.town << " line " << c.line);
    h.Reset();
    gState.destinationScene = c.sceneBefore;
    // Sets 77 in these three fields, so that a field the line leaves alone still reads 77, which
    // is a case value of -1.
    gState.scene = gState.tavernSet = gState.destination = 77;
    EnterTownList(c.town);
    h.Clear();
    h.Answer(TOWN_MENU_WINDOW, c.line);
    // Every line, the shop's included, fades the screen within 3 frames. Only `fades` says whether
    // the music goes too.
    ASSERT_TRUE(RunUntilCall("FadeScreenOut(2,6)", 3));
    const int fade = FrameOf("FadeScreenOut(2,6)");
    // The primary state changes 49 frames after the fade: 5 for the shop, 9 for the dojo, 8 for
    // the tavern, 6 for leaving and 26 for the story steps.
    EXPECT_EQ(RunWhileState(7), fade + 49);
    EXPECT_EQ(gState.primary, c.next);
    EXPECT_EQ(MusicFaded(), c.fades);
    EXPECT_EQ(gState.scene, c.scene < 0 ? 77 : c.scene);
    EXPECT_EQ(gState.tavernSet, c.tavernSet < 0 ? 77 : c.tavernSet);
    EXPECT_EQ(gState.destination, c.destination < 0 ? 77 : c.destination);
    EXPECT_EQ(gState.destinationScene, c.destinationScene < 0 ? c.sceneBefore : c.destinationScene);
    EXPECT_EQ(focusWindow, 0);
  }
}

TEST_F(TownMenu, ACancelOpensTheCampMenuThenTheListOnTheSameLine) {
  EnterTownList(5);
  EXPECT_EQ(LastOpened(TOWN_MENU_WINDOW), "OpenWindow(61,0,1,0,0,0,0)");
  // The edition chooses the list box's x position and width. Both editions print the same five
  // message references.
  EXPECT_EQ(h.CallsNamed("OpenTextBox").back(),
            kJapanese ? "OpenTextBox(61,400,0,104,108,10,10,0,5)" : "OpenTextBox(61,328,0,176,108,10,10,0,5)");
  EXPECT_EQ(h.CallsNamed("PrintWindowText").back(),
            kJapanese ? "PrintWindowText(404,11,10,2,0,\"#63\n#64\n#65\n#70\n#66\")"
                      : "PrintWindowText(328,11,20,2,0,\"#63\n#64\n#65\n#70\n#66\")");
  h.Press(PAD_DOWN);
  h.RunFrames(1);
  h.Press(PAD_DOWN);
  h.RunFrames(1);
  h.Cancel(TOWN_MENU_WINDOW);
  ASSERT_TRUE(RunUntilList(CAMP_WINDOW));
  // The cancel closes the list once before the camp menu takes the focus.
  EXPECT_EQ(Count("CloseWindow(61)"), 1);
  h.Answer(CAMP_WINDOW, 1);
  ASSERT_TRUE(RunUntilList(TOWN_MENU_WINDOW));
  EXPECT_EQ(LastOpened(TOWN_MENU_WINDOW), "OpenWindow(61,0,1,0,0,0,2)");
  // The remembered line is kept in townMenuState[0].
  EXPECT_EQ(gState.townMenuState[0], 2);
}

TEST_F(TownMenu, AnArrivalPlaysOnItsTimingMovesTheTownOnAndIsNotPlayedAgain) {
  h.ReadInstantly();
  // Town 0 has an arrival conversation that plays when state 7 is entered.
  gState.townIndex = 0;
  h.Enter(7);
  ASSERT_TRUE(RunUntilList(CAMP_WINDOW));
  // The arrival's timing is measured from the fade-in.
  const int start = FrameOf("FadeScreenIn(2,10)");
  EXPECT_EQ(TalkCalls(), (std::vector<std::string>{"OpenPortraitBox(1,0)", "MoveWindow(65,4,75)",
                                                   "MoveWindow(66,252,75)", "OpenTextWindow(3,0,128)",
                                                   "MoveWindow(65,4,-90)", "MoveWindow(66,252,-90)"}));
  EXPECT_EQ(FrameOf("OpenPortraitBox(1,0)"), start + 29);
  EXPECT_EQ(FrameOf("OpenTextWindow(3,0,128)"), start + 59);
  // The panels move off one frame after the text, once it has closed.
  EXPECT_EQ(FrameOf("MoveWindow(65,4,-90)"), start + 60) << "the text has closed";
  // The arrival moves town 0 on to town 1.
  EXPECT_EQ(gState.townIndex, 1);
  int campAt = -1;
  for (const ScreenHarness::Spawn& s : h.spawned())
    if (s.kind == KIND_CAMP_MENU && campAt < 0) campAt = s.frame;
  EXPECT_EQ(campAt, start + 91);

  h.Clear();
  h.Enter(20);
  ASSERT_TRUE(RunUntilList(CAMP_WINDOW));
  // Entering state 20 after the arrival opens no portrait, so the arrival does not play again.
  EXPECT_TRUE(h.CallsNamed("OpenPortraitBox").empty());
}

// The Japanese edition's messages stop for fewer pages: the conversations
// wait for fewer page signals before their next speaker.
TEST_F(TownMenu, ConversationsWaitForTheirEditionsPageSignals) {
  struct Case {
    int town;
    bool leaving;  // the town's leave conversation (line 4), else its arrival
    int line;      // the message read page by page
    int layout;    // its text window's layout
    const char* speaker;
    int signals, signalsJp;
    const char* firstJp;  // a speaker only the Japanese edition shows first, or ""
  } cases[] = {
      {15, false, 28, 4, "OpenPortraitBox(73,1)", 4, 1, ""},
      {20, false, 37, 6, "OpenPortraitBox(17,0)", 2, 1, ""},
      {29, false, 56, 4, "OpenPortraitBox(28,1)", 2, 2, "OpenPortraitBox(25,1)"},
      {12, true, 15, 4, "OpenPortraitBox(67,1)", 2, 1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "town " << c.town << (c.leaving ? " leaving" : " arriving"));
    h.Reset();
    h.ReadInstantly();
    if (c.leaving) {
      EnterTownList(c.town);
      h.Answer(TOWN_MENU_WINDOW, 4);
    } else {
      gState.townIndex = static_cast<u8>(c.town);
      h.Enter(7);
    }
    ASSERT_TRUE(RunUntilCall(Call("OpenTextWindow", {c.layout, c.line, 128}), 900));
    // From here the test is the reader: one page signal a frame, never closed.
    h.ReadInstantly(false);
    int signals = 0;
    // Each frame, this kills the text window objects and sets flags [0]=0 and [1]=1 as one page
    // signal, and counts them until the next speaker appears. The limit of 10 ends the loop if the
    // speaker never shows.
    while (FrameOf(c.speaker) < 0 && signals < 10) {
      KillKind(KIND_TEXT_WINDOW);
      gState.textWindowFlags[0] = 0;
      gState.textWindowFlags[1] = 1;
      ++signals;
      h.RunFrames(1);
    }
    // For example, town 15's arrival needs 4 signals in the USA edition but 1 in the Japanese one.
    EXPECT_EQ(signals, kJapanese ? c.signalsJp : c.signals);
    // Only town 29 has such a speaker: portrait 25 on panel 1 shows up in the Japanese edition and
    // in no other.
    if (c.firstJp[0]) EXPECT_EQ(FrameOf(c.firstJp) >= 0, kJapanese);
  }
}

TEST_F(TownMenu, TheJapaneseEditionNamesTheTownInABoxOfItsOwn) {
  struct Case {
    int town;
    const char* name;
    int width, x;
  } cases[] = {{3, "#34", 120, 178}, {8, "#37", 96, 204}, {17, "#44", 88, 208}, {21, "#50", 120, 178},
               {32, "#60", 120, 178}, {40, "#60", 120, 178}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.town);
    h.Reset();
    gState.townIndex = static_cast<u8>(c.town);
    h.Enter(20);
    // The name box is recorded within two frames of entering state 20.
    h.RunFrames(2);
    const std::vector<std::string> name = {Call("OpenTextBox", {64, 256, 200, c.width, 36, c.x, 16, 0, 0}),
                                           "PrintWindowText(264,211,20,2,0,\"" + std::string(c.name) + "\")",
                                           "OpenWindow(64,0,1,100,0,0,0)"};
    std::vector<std::string> got;
    for (const std::string& s : h.CallTexts())
      if (s.find("(64,") != std::string::npos || s.find("(264,211") != std::string::npos) got.push_back(s);
    // The Japanese edition expects the box, the print and the opening in that order, and every
    // other edition expects none. Town 40 shows town 32's name and box.
    EXPECT_EQ(got, kJapanese ? name : std::vector<std::string>{});
  }
}

}  // namespace
}  // namespace KS_EDITION_NS
