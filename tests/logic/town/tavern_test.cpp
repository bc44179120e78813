// The tavern on the demo disc: the menus and people lists, the reminders of
// the taverns that want every talk, the conversations before leaving and
// the bartender's, the four gifts' item tests, the townIndex each tavern
// leaves behind and the remembered line of the people list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/edition.h"
#include "host/start/pad.h"
#include "logic/units/party_roster.h"
#include "logic/core/game_state.h"
#include "logic/text/windows.h"
#include "logic/town/tavern.h"
#include "tests/logic/town/town_screen_test.h"

// Every later use of Tavern, the fixture class and each TEST_F below, takes the name
// KS_EDITION_NAME gives it.
#define Tavern KS_EDITION_NAME(Tavern)

namespace KS_EDITION_NS {
namespace {

class Tavern : public towntest::ScreenTest {
 protected:
  // The base SetUp resets the harness first, so ReadInstantly applies to the fresh harness of each
  // test.
  void SetUp() override {
    ScreenTest::SetUp();
    h.ReadInstantly();
  }
  // Both fields are written before h.Enter(8) so that state 8 starts with them; each value is
  // truncated to u8.
  void EnterTavern(int set, int townIndex) {
    gState.tavernSet = static_cast<u8>(set);
    gState.townIndex = static_cast<u8>(townIndex);
    h.Enter(8);
  }
  // The texts typed (layout, line) and portraits opened, in order.
  std::vector<std::string> Shown() const {
    // Keeps only the recorded calls whose text starts with one of the two prefixes (rfind at
    // position 0 tests a prefix), in the order they were recorded.
    std::vector<std::string> out;
    for (const ScreenHarness::Call& c : h.calls())
      if (c.text.rfind("OpenTextWindow(", 0) == 0 || c.text.rfind("OpenPortraitBox(", 0) == 0) out.push_back(c.text);
    return out;
  }
  // Builds the exact text a text window call is recorded with; the last argument is 128 in every
  // expectation here.
  static std::string Text(int layout, int line) {
    return "OpenTextWindow(" + std::to_string(layout) + "," + std::to_string(line) + ",128)";
  }
  // The panel defaults to 0, as in the reminders; the conversations put their speakers on panel 1,
  // as in Face(4, 1).
  static std::string Face(int portrait, int panel = 0) {
    return "OpenPortraitBox(" + std::to_string(portrait) + "," + std::to_string(panel) + ")";
  }
  // Talks to person `line` and waits until the menu takes answers again.
  void TalkTo(int line) {
    ASSERT_TRUE(Choose(TAVERN_MENU_WINDOW, 1));
    ASSERT_TRUE(Choose(TAVERN_PEOPLE_WINDOW, line));
    ASSERT_TRUE(RunUntilList(TAVERN_MENU_WINDOW));
  }
};

// Set 2 in town 7 loads image 367 once, loads message file 268 in the same frame, and gives its
// menu box a width that depends on the edition.
TEST_F(Tavern, TheTavernShowsItsPictureMenuAndPeople) {
  EnterTavern(2, 7);
  ASSERT_TRUE(RunUntilList(TAVERN_MENU_WINDOW));
  EXPECT_EQ(h.CallsNamed("LoadImageFile"), std::vector<std::string>{"LoadImageFile(367)"});
  EXPECT_EQ(FrameOf("LoadMessageFile(268)"), FrameOf("LoadImageFile(367)"));
  EXPECT_GE(FrameOf(kJapanese ? "OpenTextBox(56,0,200,88,54,366,93,0,2)" : "OpenTextBox(56,0,200,104,54,366,93,0,2)"),
            0);
  EXPECT_GE(FrameOf(kJapanese ? "PrintWindowText(12,211,10,3,0,\"\x98\x62\x82\xb5\x82\xa9\x82\xaf\x82\xe9\n\x8e\xf0"
                                "\x8f\xea\x82\xf0\x8f\x6f\x82\xe9\")"
                              : "PrintWindowText(12,211,20,3,0,\"#79\n#80\")"),
            0);
  // Clears the record so that back() below is the people list's box and not the menu's.
  h.Clear();
  ASSERT_TRUE(Choose(TAVERN_MENU_WINDOW, 1));
  EXPECT_EQ(h.CallsNamed("OpenTextBox").back(), kJapanese ? "OpenTextBox(57,416,0,72,90,424,75,0,4)"
                                                          : "OpenTextBox(57,368,0,104,90,424,75,0,4)");
  EXPECT_GE(FrameOf("MoveWindow(57,124,75)"), 0);
  EXPECT_GE(FrameOf("MoveWindow(56,20,20)"), 0);
  // Opening the people list keeps the game in tavern state 8.
  EXPECT_EQ(gState.primary, 8u);
}

TEST_F(Tavern, TavernsWantingEveryTalkRemindTheParty) {
  struct Case {
    int set, town, portrait, line;
  } cases[] = {{0, 3, 15, 4}, {2, 7, 8, 20}, {5, 14, 1, 37}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.set);
    h.Reset();
    h.ReadInstantly();
    EnterTavern(c.set, c.town);
    ASSERT_TRUE(Choose(TAVERN_MENU_WINDOW, 2));
    ASSERT_TRUE(RunUntilList(TAVERN_MENU_WINDOW));
    EXPECT_EQ(Shown(), (std::vector<std::string>{Face(c.portrait), Text(5, c.line)}));
    // Every talk but one still reminds.
    const int people = c.set == 2 ? 3 : 4;
    for (int p = 1; p < people; ++p) TalkTo(c.set == 5 ? p + 1 : p);
    if (c.set == 5) TalkTo(2);  // talking twice to the same person changes nothing
    h.Clear();
    ASSERT_TRUE(Choose(TAVERN_MENU_WINDOW, 0xFF));
    ASSERT_TRUE(RunUntilList(TAVERN_MENU_WINDOW));
    EXPECT_EQ(Shown(), (std::vector<std::string>{Face(c.portrait), Text(5, c.line)}));
    EXPECT_EQ(gState.primary, 8u);
  }
}

TEST_F(Tavern, AfterEveryTalkTheLeavingConversationPlaysThenTheTownComesBack) {
  struct Case {
    int set, town, people;
    std::vector<std::string> talk;
    int townAfter;
  } cases[] = {
      {0, 3, 4,
       {Face(595), Text(5, 5), Face(4, 1), Text(4, 6), Face(8, 1), Text(4, 7), Text(6, 8), Face(15, 1), Text(4, 9),
        Text(3, 10), Face(12, 1), Text(4, 11), Face(1, 1), Text(4, 12)},
       4},
      {2, 7, 3, {Face(599), Text(5, 21), Face(1, 1), Text(4, 22), Text(3, 23), Text(4, 24)}, 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.set);
    h.Reset();
    h.ReadInstantly();
    EnterTavern(c.set, c.town);
    // Talks to every person on the list before asking to leave.
    for (int p = 1; p <= c.people; ++p) TalkTo(p);
    // Clears the record so that Shown() holds only the leaving conversation.
    h.Clear();
    ASSERT_TRUE(Choose(TAVERN_MENU_WINDOW, 2));
    // The 900-frame limit gives the conversation time to finish before the state leaves 8.
    RunWhileState(8, 900);
    EXPECT_EQ(Shown(), c.talk);
    EXPECT_EQ(gState.primary, 20u);
    // Set 0 moves town 3 on to 4, and set 2 moves town 7 on to 8.
    EXPECT_EQ(gState.townIndex, c.townAfter);
    // Only set 0 starts track 16 and issues sound command 541 while it leaves.
    EXPECT_EQ(Count("SetMusicTrack(16)"), c.set == 0 ? 1 : 0);
    EXPECT_EQ(Count("IssueSoundCommand(541)"), c.set == 0 ? 1 : 0);
  }
}

TEST_F(Tavern, TheBartenderOfTavern5HasAConversationAndLeavingNeedsTheOthersToo) {
  EnterTavern(5, 14);
  h.Clear();
  TalkTo(1);
  EXPECT_EQ(Shown(), (std::vector<std::string>{Face(609), Text(5, 31), Face(1, 1), Text(4, 32), Text(3, 33)}));
  EXPECT_GE(FrameOf("MoveWindow(67,4,250)"), 0) << "the bottom panel hides";
  for (int p = 2; p <= 3; ++p) TalkTo(p);
  h.Clear();
  ASSERT_TRUE(Choose(TAVERN_MENU_WINDOW, 2));
  ASSERT_TRUE(RunUntilList(TAVERN_MENU_WINDOW));
  // With person 4 still not talked to, leaving gives the same reminder as set 5's case in the
  // reminder test.
  EXPECT_EQ(Shown(), (std::vector<std::string>{Face(1), Text(5, 37)}));
  TalkTo(4);
  h.Clear();
  ASSERT_TRUE(Choose(TAVERN_MENU_WINDOW, 2));
  // The comma operator runs the frames until the fade is recorded, within 60 frames, and then
  // takes the frame of the first one.
  const int fade = (RunUntilCall("FadeScreenOut(2,6)", 60), FrameOf("FadeScreenOut(2,6)"));
  // The record was cleared just before, so both fades belong to this departure.
  EXPECT_EQ(Count("FadeScreenOut(2,6)"), 2);
  // The state leaves 8 fifty frames after the first fade, and town 14 becomes 15.
  EXPECT_EQ(RunWhileState(8), fade + 50);
  EXPECT_EQ(gState.townIndex, 15);
  EXPECT_TRUE(Shown().empty()) << "no conversation before leaving tavern 5";
}

TEST_F(Tavern, GiftsFollowTheirItemTests) {
  struct Case {
    const char* what;
    int set, town;
    std::vector<int> store;
    int carried;  // by member 1
    int portrait, line, given;  // given 0: nothing
  } cases[] = {
      {"G1 always", 3, 10, {}, 0, 687, 59, 70},
      {"G1 held", 3, 10, {76}, 0, 687, 61, 0},
      {"G2 without 97", 4, 11, {}, 0, 688, 62, 0},
      {"G2 with 97", 4, 11, {97}, 0, 682, 63, 71},
      {"G2 with 97 and 77", 4, 11, {97, 77}, 0, 688, 65, 0},
      {"G3", 8, 21, {98, 99, 100}, 0, 689, 67, 73},
      {"G3 short", 8, 21, {98, 100}, 0, 689, 66, 0},
      {"G4", 12, 32, {76, 77, 78, 79, 80}, 0, 639, 72, 75},
      {"G4 with 75", 12, 32, {75, 76, 77, 78, 79, 80}, 0, 639, 74, 0},
      {"G4 with 81 carried", 12, 32, {76, 77, 78, 79, 80}, 81, 639, 74, 0},
      {"G4 without 80", 12, 32, {76, 77, 78, 79}, 0, 639, 71, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    h.Reset();
    h.ReadInstantly();
    // Each listed item is put in the store with a count of 1, before the tavern is entered.
    for (int item : c.store) gState.itemTable[item] = 1;
    PartyRoster[1].present = 1;
    // Member 1 is present and carries c.carried in its first slot; 0 means nothing extra is
    // carried.
    PartyRoster[1].carriedItems[0] = static_cast<u8>(c.carried);
    EnterTavern(c.set, c.town);
    // Reads the count before the gift; a case that gives nothing never reads itemTable.
    const s16 before = c.given ? static_cast<s16>(gState.itemTable[c.given]) : 0;
    ASSERT_TRUE(Choose(TAVERN_MENU_WINDOW, 1));
    h.Clear();
    ASSERT_TRUE(Choose(TAVERN_PEOPLE_WINDOW, 4));
    if (c.given) {
      // Waits up to 120 frames for the gift window to take answers. For example, "G2 with 97"
      // raises itemTable[71] by one here, and PAD_CIRCLE then lets the talk end with portrait 682
      // and text 63.
      ASSERT_TRUE(h.RunUntil([] { return ActiveWindowLine(TAVERN_GIFT_WINDOW) != 0; }, 120));
      EXPECT_EQ(static_cast<s16>(gState.itemTable[c.given]), before + 1);
      h.Press(PAD_CIRCLE);
    }
    ASSERT_TRUE(RunUntilList(TAVERN_MENU_WINDOW));
    EXPECT_EQ(Shown(), (std::vector<std::string>{Face(c.portrait), Text(5, c.line)}));
    // CloseWindow(60) is recorded once in each case that gives an item and never in the others.
    EXPECT_EQ(Count("CloseWindow(60)"), c.given ? 1 : 0);
  }
}

TEST_F(Tavern, LeavingSetsTheTownByTheTavernAndItsLimit) {
  struct Case {
    int set, town, after;
  } cases[] = {{8, 24, 24}, {8, 19, 20}, {8, 21, 21}, {4, 10, 11}, {4, 12, 12}, {9, 26, 26},
               {9, 24, 25}, {1, 5, 5},   {12, 40, 32}, {3, 10, 10}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "tavern " << c.set << " town " << c.town);
    h.Reset();
    h.ReadInstantly();
    EnterTavern(c.set, c.town);
    ASSERT_TRUE(Choose(TAVERN_MENU_WINDOW, 2));
    RunWhileState(8);
    EXPECT_EQ(gState.primary, 20u);
    EXPECT_EQ(gState.townIndex, c.after);
    // IssueSoundCommand(32) is what the town tests count as the music fading.
    EXPECT_EQ(Count("IssueSoundCommand(32)"), 0) << "the music is left alone";
  }
}

TEST_F(Tavern, ThePeopleListReopensOnItsLastLine) {
  EnterTavern(1, 5);
  ASSERT_TRUE(Choose(TAVERN_MENU_WINDOW, 1));
  ASSERT_TRUE(RunUntilList(TAVERN_PEOPLE_WINDOW));
  EXPECT_EQ(LastOpened(TAVERN_PEOPLE_WINDOW), "OpenWindow(57,0,1,0,0,0,0)");
  h.Press(PAD_DOWN);
  // Each press gets two frames before the next input.
  h.RunFrames(2);
  h.Press(PAD_DOWN);
  h.RunFrames(2);
  ASSERT_TRUE(Choose(TAVERN_PEOPLE_WINDOW, 0xFF));
  ASSERT_TRUE(Choose(TAVERN_MENU_WINDOW, 1));
  ASSERT_TRUE(RunUntilList(TAVERN_PEOPLE_WINDOW));
  EXPECT_EQ(LastOpened(TAVERN_PEOPLE_WINDOW), "OpenWindow(57,0,1,0,0,0,2)");
}

}  // namespace
}  // namespace KS_EDITION_NS
