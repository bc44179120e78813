// The options lists driven by an owner of the test's own, as the camp menu
// and the battle system menu drive them: values and cancels, the line each
// list opens on (saved values outside a list included), and the options
// list's remembered line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/edition.h"
#include "host/start/pad.h"
#include "logic/core/game_object.h"
#include "logic/core/game_state.h"
#include "logic/town/option_lists.h"
#include "tests/logic/town/town_screen_test.h"

#define OptionLists KS_EDITION_NAME(OptionLists)

namespace KS_EDITION_NS {
namespace {

constexpr u32 kOwnerState = 40;  // left empty by the game
GameObject gOwner;               // the owner; not in the pool, run by the test state

void OwnerState() { RunOptionLists(&gOwner); }

class OptionLists : public towntest::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    h.UseState(kOwnerState, OwnerState);
  }
  void Start(u16 step) {
    gOwner = {};
    gOwner.step = step;
    h.Enter(kOwnerState);
  }
  std::vector<std::string> Sounds() const {
    std::vector<std::string> out;
    for (const std::string& c : h.CallsNamed("IssueSoundCommand"))
      if (c != "IssueSoundCommand(1517)") out.push_back(c);  // the cursor's own sound
    return out;
  }
};

TEST_F(OptionLists, AValueListSetsTheChosenValueOrKeepsItOnACancelThenReopensTheOptions) {
  struct Case {
    u16 step;
    u8 before;
    int answer;  // 255 a cancel
    u8 after;
    const char* sound;  // "" none
  } cases[] = {
      {TEXT_SPEED_LIST_STEP, 1, 1, 2, ""},   {TEXT_SPEED_LIST_STEP, 1, 3, 0, ""},
      {TEXT_SPEED_LIST_STEP, 2, 2, 1, ""},   {TEXT_SPEED_LIST_STEP, 0, 255, 0, ""},
      {SOUND_LIST_STEP, 0, 1, 0, "IssueSoundCommand(2)"},  // stereo again: the command all the same
      {SOUND_LIST_STEP, 0, 2, 1, "IssueSoundCommand(1)"}, {SOUND_LIST_STEP, 1, 255, 1, ""},
      {CAMERA_LIST_STEP, 0, 2, 1, ""},       {CAMERA_LIST_STEP, 1, 1, 0, ""},
      {CAMERA_LIST_STEP, 1, 255, 1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "step " << c.step << " answer " << c.answer);
    u8* field = c.step == TEXT_SPEED_LIST_STEP ? &gState.textSpeed
                : c.step == SOUND_LIST_STEP    ? &gState.soundMode
                                               : &gState.cameraMode;
    *field = c.before;
    h.Clear();
    Start(c.step);
    ASSERT_TRUE(RunUntilList(OPTIONS_WINDOW));
    h.Answer(OPTIONS_WINDOW, c.answer);
    h.RunFrames(3);  // published, seen by the owner's state, the options list opened
    EXPECT_EQ(*field, c.after);
    EXPECT_EQ(Sounds(), c.sound[0] ? std::vector<std::string>{c.sound} : std::vector<std::string>{});
    EXPECT_EQ(Count("CloseWindow(52)"), 1);
    EXPECT_EQ(gOwner.step, OPTIONS_LIST_STEP);
    EXPECT_EQ(LastOpened(OPTIONS_WINDOW), "OpenWindow(52,0,1,0,0,0," + std::to_string(optionsLine) + ")")
        << "the options list again";
  }
}

TEST_F(OptionLists, EachListOpensOnTheCurrentValueAndASavedValueOutsideItOnTheLineThatActsLikeIt) {
  struct Case {
    u16 step;
    u8 value;
    int line;
  } cases[] = {
      {TEXT_SPEED_LIST_STEP, 0, 2}, {TEXT_SPEED_LIST_STEP, 1, 1}, {TEXT_SPEED_LIST_STEP, 2, 0},
      {TEXT_SPEED_LIST_STEP, 5, 0},  // prints at the fast rate
      {TEXT_SPEED_LIST_STEP, 8, 2},  // only the low three bits count: slow
      {SOUND_LIST_STEP, 0, 0},       {SOUND_LIST_STEP, 1, 1},       {SOUND_LIST_STEP, 9, 1},
      {CAMERA_LIST_STEP, 0, 0},      {CAMERA_LIST_STEP, 1, 1},      {CAMERA_LIST_STEP, 200, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "step " << c.step << " value " << int(c.value));
    gState.textSpeed = gState.soundMode = gState.cameraMode = c.value;
    h.Clear();
    Start(c.step);
    ASSERT_TRUE(RunUntilList(OPTIONS_WINDOW));
    EXPECT_EQ(LastOpened(OPTIONS_WINDOW), "OpenWindow(52,0,1,0,0,0," + std::to_string(c.line) + ")");
    EXPECT_EQ(ActiveWindowLine(OPTIONS_WINDOW), c.line + 1);
  }
  const std::string speedBox = kJapanese ? "OpenTextBox(52,256,0,48,74,120,80,0,3)" : "OpenTextBox(52,256,0,80,74,112,80,0,3)";
  gState.textSpeed = 1;
  h.Clear();
  Start(TEXT_SPEED_LIST_STEP);
  h.RunFrames(1);
  EXPECT_EQ(h.CallsNamed("OpenTextBox"), std::vector<std::string>{speedBox});
  EXPECT_EQ(h.CallsNamed("PrintWindowText"),
            std::vector<std::string>{kJapanese ? "PrintWindowText(260,11,10,2,0,\"\x91\xac\x82\xa2\n\x95\x81\x92\xca\n"
                                                 "\x92\x78\x82\xa2\")"
                                               : "PrintWindowText(260,11,10,2,0,\"Fast\nNormal\nSlow\")"});
}

TEST_F(OptionLists, TheOptionsListRemembersItsLineAcrossOwners) {
  optionsLine = 0;
  Start(OPTIONS_LIST_STEP);
  ASSERT_TRUE(RunUntilList(OPTIONS_WINDOW));
  EXPECT_EQ(h.CallsNamed("PrintWindowText").back(),
            kJapanese ? "PrintWindowText(260,11,10,2,0,\"\x95\xb6\x8e\x9a\x83\x58\x83\x73\x81\x5b\x83\x68\n\x83\x54\x83"
                        "\x45\x83\x93\x83\x68\n\x83\x4a\x83\x81\x83\x89\")"
                      : "PrintWindowText(256,10,20,2,0,\"Text Speed\nSound\nCamera\n\")");
  h.Answer(OPTIONS_WINDOW, 2);  // "Sound"
  h.RunFrames(2);
  EXPECT_EQ(gOwner.step, SOUND_LIST_STEP);
  EXPECT_EQ(optionsLine, 1);
  ASSERT_TRUE(RunUntilList(OPTIONS_WINDOW));
  h.Cancel(OPTIONS_WINDOW);
  h.RunFrames(2);
  ASSERT_TRUE(RunUntilList(OPTIONS_WINDOW));
  EXPECT_EQ(LastOpened(OPTIONS_WINDOW), "OpenWindow(52,0,1,0,0,0,1)") << "back on \"Sound\"";

  // The cursor moved to "Camera", then a cancel: back to the owner's list.
  h.Press(PAD_DOWN);
  h.RunFrames(1);
  EXPECT_EQ(ActiveWindowLine(OPTIONS_WINDOW), 3);
  h.Cancel(OPTIONS_WINDOW);
  h.RunFrames(2);
  EXPECT_EQ(gOwner.step, OWNER_MAIN_LIST_STEP);
  EXPECT_EQ(optionsLine, 2);

  // Another owner's options list starts there.
  h.Clear();
  Start(OPTIONS_LIST_STEP);
  ASSERT_TRUE(RunUntilList(OPTIONS_WINDOW));
  EXPECT_EQ(LastOpened(OPTIONS_WINDOW), "OpenWindow(52,0,1,0,0,0,2)");
}

}  // namespace
}  // namespace KS_EDITION_NS
