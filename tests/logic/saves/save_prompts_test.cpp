// The save screen's card prompts, which a ready card never shows: a verdict
// that the card check repeats (no card, card error, new card) leads to its
// box, and giving up there ends the screen with nothing saved.
#include <gtest/gtest.h>

#include <string>

#include "base/edition.h"
#include "host/start/pad.h"
#include "logic/core/game_state.h"
#include "logic/saves/card_layer.h"
#include "logic/saves/save_screen.h"
#include "tests/logic/saves/save_fixture.h"
#include "tests/support/screen_harness.h"

#define SavePrompts KS_EDITION_NAME(SavePrompts)

namespace KS_EDITION_NS {
namespace {

constexpr u32 kPromptSpawnerState = 42;

void SpawnBattleSave() {
  if (gState.secondary == 0) {
    gState.screenDone = 0;
    SpawnObject()->kind = KIND_BATTLE_SAVE;
    gState.secondary = 1;
  }
}

class SavePrompts : public ::testing::Test {
 protected:
  savetest::SaveFolder folder;
  ScreenHarness h;

  void SetUp() override {
    h.Reset();
    h.UseState(kPromptSpawnerState, SpawnBattleSave);
  }
  // The last list window 61 opened with `style`, or "" before one opened.
  std::string LastChoice(int style) {
    std::string last;
    const std::string prefix = "OpenWindow(61,0,0,0,0," + std::to_string(style) + ",";
    for (const std::string& c : h.CallsNamed("OpenWindow"))
      if (c.compare(0, prefix.size(), prefix) == 0) last = c;
    return last;
  }
  bool PrintedText(const std::string& text) {
    for (const std::string& c : h.CallsNamed("PrintWindowText"))
      if (c.find("\"" + text + "\"") != std::string::npos) return true;
    return false;
  }
};

TEST_F(SavePrompts, EachCardVerdictShowsItsBoxAndCrossGivesUp) {
  struct Case {
    s16 verdict;
    const char* firstLine;  // USA/Asia text of the box
    bool answerFormat;      // the format question comes first: answer yes
  } cases[] = {
      {CARD_NONE, "Put the memory card", false},
      {CARD_ERROR, "Cannot detect card.", false},
      {CARD_NEW, "Formatting unsuccessful.", true},  // formatting always fails here
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.firstLine);
    h.Clear();
    // A verdict the check repeats: the last check ended on I/O end with it.
    cardError = c.verdict;
    lastCardEvent = 0;
    h.Enter(kPromptSpawnerState);
    if (c.answerFormat) {
      ASSERT_TRUE(h.RunUntil([&] { return !LastChoice(2).empty(); }, 20));
      // The USA/Asia question opens on its second line, the Japanese one on the first.
      EXPECT_EQ(LastChoice(2), kJapanese ? "OpenWindow(61,0,0,0,0,2,0)" : "OpenWindow(61,0,0,0,0,2,1)");
      h.RunFrames(1);  // the new focus is published first; an earlier answer is dropped
      h.Answer(61, 1);
      ASSERT_TRUE(h.RunUntil([] { return cardError == 0; }, 20));
    }
    h.RunFrames(8);
    if (!kJapanese) EXPECT_TRUE(PrintedText(c.firstLine));
    EXPECT_EQ(gState.screenDone, 0);  // waiting on the box
    h.Press(PAD_CROSS);
    ASSERT_TRUE(h.RunUntil([] { return gState.screenDone != 0; }, 10));
    EXPECT_EQ(gState.screenDone, 1);
    EXPECT_FALSE(kstest::FileExists(folder.file()));
  }
}

TEST_F(SavePrompts, CircleChecksTheCardAgain) {
  cardError = CARD_NONE;
  lastCardEvent = 0;
  h.Enter(kPromptSpawnerState);
  h.RunFrames(8);
  cardError = 0;  // the card is back
  h.Press(PAD_CIRCLE);
  // The check passes now: the in-battle question follows.
  ASSERT_TRUE(h.RunUntil([&] { return !LastChoice(2).empty(); }, 20));
  if (!kJapanese) EXPECT_TRUE(PrintedText("Do in-battle save?"));
}

}  // namespace
}  // namespace KS_EDITION_NS
