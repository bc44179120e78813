// The save screen run headless through the main loop: the camp menu's save
// screen saving a slot, the in-battle save, the prompt that asks again until
// the answer is no, the yes/no highlight on the cursor's answer, and a failed
// slot write that puts the directory back.
#include <sys/resource.h>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>

#include "base/edition.h"
#include "host/start/pad.h"
#include "logic/core/game_state.h"
#include "logic/saves/card_layer.h"
#include "logic/saves/save_screen.h"
#include "logic/text/windows.h"
#include "tests/logic/saves/save_fixture.h"
#include "tests/support/screen_harness.h"

#define SaveScreen KS_EDITION_NAME(SaveScreen)

namespace KS_EDITION_NS {
namespace {

constexpr u32 kSpawnerState = 41;
constexpr u32 kReturnState = 90;  // where the camp menu's save returns; left empty by the game
constexpr int kChoice = 61;

u16 gKindToSpawn;

// Stands in for the battle system menu: spawns the save object once and
// waits for its answer.
void SpawnerState() {
  if (gState.secondary == 0) {
    gState.screenDone = 0;
    SpawnObject()->kind = gKindToSpawn;
    gState.secondary = 1;
  }
}

class SaveScreen : public ::testing::Test {
 protected:
  savetest::SaveFolder folder;  // before the harness: the boot resolves the save folder
  ScreenHarness h;

  void SetUp() override {
    h.Reset();
    h.UseState(kSpawnerState, SpawnerState);
  }

  int Opened(const std::string& window) {
    int n = 0;
    for (const std::string& c : h.CallsNamed("OpenWindow"))
      n += c.compare(0, window.size(), window) == 0;
    return n;
  }
  // Runs until list window 61 opens with `style` for the `nth` time, and one
  // frame more: opening a window clears the answer word, and the next frame
  // publishes the new focus, dropping any answer made before.
  bool RunUntilChoice(int style, int nth = 1, int maxFrames = 400) {
    const std::string prefix = "OpenWindow(" + std::to_string(kChoice) + ",0,0,0,0," + std::to_string(style) + ",";
    if (!h.RunUntil([&] { return Opened(prefix) >= nth; }, maxFrames)) return false;
    h.RunFrames(1);
    return true;
  }
  // The kinds spawned, without the windows and their sprites.
  std::vector<u16> ScreenKinds() {
    std::vector<u16> out;
    for (u16 k : h.SpawnedKinds())
      if (k != KIND_SPRITE_OBJECT && k != KIND_LIST_WINDOW && k != KIND_OWNED_WINDOW) out.push_back(k);
    return out;
  }
  bool Printed(const char* text) {
    for (const std::string& c : h.CallsNamed("PrintWindowText"))
      if (c.find(std::string("\"") + text + "\"") != std::string::npos) return true;
    return false;
  }
  void Spawn(u16 kind) {
    gKindToSpawn = kind;
    h.Enter(kSpawnerState);
  }
  SaveDirectory CardDirectory() {
    SaveDirectory d{};
    EXPECT_EQ(ReadSaveDirectory(&d), CARD_OK);
    return d;
  }
};

TEST_F(SaveScreen, CampSaveWritesTheChosenSlotAndReturns) {
  gState.state6 = kReturnState;
  gState.chapter = 3;
  gState.frameCounter = 216000;
  h.Enter(22);
  ASSERT_TRUE(RunUntilChoice(3));
  EXPECT_EQ(h.CallsNamed("LoadImageFile"), std::vector<std::string>{"LoadImageFile(308)"});
  EXPECT_EQ(ScreenKinds(), (std::vector<u16>{387, KIND_SAVE_SCREEN}));
  if (!kJapanese) {
    EXPECT_TRUE(Printed("Select save location."));
    EXPECT_TRUE(Printed("Empty                     "));  // no file yet: three empty slots
  }
  h.Answer(kChoice, 3);
  h.RunFrames(10);
  EXPECT_EQ(gState.screenDone, 0);  // the result shows until circle or cross
  if (!kJapanese) EXPECT_TRUE(Printed("Save completed."));
  h.Press(PAD_CIRCLE);
  ASSERT_TRUE(h.RunUntil([] { return gState.primary == kReturnState; }, 100));
  EXPECT_EQ(gState.screenDone, 2);
  EXPECT_EQ(gInputLocked, 0);

  const SaveDirectory d = CardDirectory();
  EXPECT_EQ(d.slotUsed[0] + d.slotUsed[1], 0);
  EXPECT_EQ(d.slotUsed[2], 1);
  char caption[CAPTION_SIZE];
  BuildSlotCaption(caption, 3, 0, 1, 216000);
  EXPECT_STREQ(d.captions[2], caption);
  u8 slot[STORY_BLOCK_BYTES];
  ASSERT_EQ(ReadSaveSlot(2, slot), CARD_OK);
  EXPECT_EQ(slot[SB_CHAPTER], 3);
}

TEST_F(SaveScreen, CancelledCampSaveWritesNothing) {
  gState.state6 = kReturnState;
  h.Enter(22);
  ASSERT_TRUE(RunUntilChoice(3));
  h.Cancel(kChoice);
  ASSERT_TRUE(h.RunUntil([] { return gState.primary == kReturnState; }, 100));
  EXPECT_EQ(gState.screenDone, 1);
  EXPECT_FALSE(kstest::FileExists(folder.file()));
}

TEST_F(SaveScreen, InBattleSaveStoresSlotThreeAndTheBattle) {
  gState.turnNumber = 4;
  PackSaveData();  // as the battle entry does
  Spawn(KIND_BATTLE_SAVE);
  ASSERT_TRUE(RunUntilChoice(2));
  if (!kJapanese) EXPECT_TRUE(Printed("Do in-battle save?"));
  h.Answer(kChoice, 1);
  h.RunFrames(3);
  if (!kJapanese) EXPECT_TRUE(Printed("Save completed."));
  h.Press(PAD_CROSS);
  ASSERT_TRUE(h.RunUntil([] { return gState.screenDone != 0; }, 20));
  EXPECT_EQ(gState.screenDone, 2);
  EXPECT_EQ(CardDirectory().inBattle, 1);
  ASSERT_EQ(ReadBattleBlock(BattleRecordArea()), CARD_OK);
  EXPECT_EQ(BattleRecordArea()->tail.turnNumber, 4);
}

// The lines of the choice box as printed: the y of each text line inside
// the box, from the last opening of the box and the prints after it.
std::vector<int> ChoiceLineTops(const std::vector<std::string>& calls) {
  std::vector<int> tops;
  int textY = 0;
  for (const std::string& c : calls) {
    int args[3] = {};
    const std::size_t open = c.find('(');
    if (open == std::string::npos) continue;
    std::sscanf(c.c_str() + open + 1, "%d,%d,%d", &args[0], &args[1], &args[2]);
    const std::string name = c.substr(0, open);
    if (name == "OpenTextBox") {
      if (args[0] == kChoice) {
        textY = args[2];
        tops.clear();
      } else {
        textY = -1;  // another box's prints follow
      }
    } else if ((name == "PrintWindowText" || name == "PrintWindowSjisText") && textY >= 0) {
      tops.push_back(args[1] - textY);
    }
  }
  return tops;
}

// The printed lines that the choice box's highlight strip covers.
std::vector<int> HighlightedLines(const std::vector<std::string>& calls) {
  const ListWindow* w = FindListWindow(kChoice);
  std::vector<int> lines;
  if (!w) return lines;
  const int top = w->cursorY >> 16;
  const std::vector<int> tops = ChoiceLineTops(calls);
  for (std::size_t i = 0; i < tops.size(); ++i)
    if (tops[i] >= top && tops[i] < top + w->lineHeight) lines.push_back(static_cast<int>(i));
  return lines;
}

// Each yes/no question of the save screen: the highlight covers the line of
// the answer under the cursor, on opening and after Down; circle answers
// what is highlighted.
TEST_F(SaveScreen, YesNoHighlightFollowsTheCursorAndCircleAnswersIt) {
  struct Case {
    const char* name;
    u16 kind;
    int downs;        // before circle
    u8 screenDone;    // 2 saved, 1 not
  } cases[] = {
      {"in-battle save, yes", KIND_BATTLE_SAVE, 0, 2},
      {"in-battle save, no", KIND_BATTLE_SAVE, 1, 1},
      {"save prompt, no", KIND_SAVE_PROMPT, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    h.Clear();
    PackSaveData();
    Spawn(c.kind);
    ASSERT_TRUE(RunUntilChoice(2));
    h.RunFrames(8);  // the highlight glides to its line
    ASSERT_EQ(ChoiceLineTops(h.CallTexts()).size(), 2u);
    EXPECT_EQ(FindListWindow(kChoice)->line, 0);
    EXPECT_EQ(HighlightedLines(h.CallTexts()), std::vector<int>{0});
    for (int d = 0; d < c.downs; ++d) {
      h.Press(PAD_DOWN);
      h.RunFrames(8);
      EXPECT_EQ(FindListWindow(kChoice)->line, d + 1);
      EXPECT_EQ(HighlightedLines(h.CallTexts()), std::vector<int>{d + 1});
    }
    h.Press(PAD_CIRCLE);
    if (c.screenDone == 2) {
      ASSERT_TRUE(h.RunUntil([] { return !FindListWindow(kChoice); }, 30));
      h.RunFrames(3);
      h.Press(PAD_CROSS);  // past "Save completed."
    }
    ASSERT_TRUE(h.RunUntil([] { return gState.screenDone != 0; }, 60));
    EXPECT_EQ(gState.screenDone, c.screenDone);
  }
  EXPECT_EQ(CardDirectory().inBattle, 1);
}

TEST_F(SaveScreen, PromptAsksAgainUntilTheAnswerIsNo) {
  Spawn(KIND_SAVE_PROMPT);
  h.RunFrames(100);
  EXPECT_EQ(Opened("OpenWindow(61"), 0);  // it waits 128 frames first
  ASSERT_TRUE(RunUntilChoice(2));
  h.Answer(kChoice, 1);
  ASSERT_TRUE(RunUntilChoice(3));
  h.Answer(kChoice, 1);
  h.RunFrames(10);
  h.Press(PAD_CIRCLE);
  ASSERT_TRUE(RunUntilChoice(2, 2, 20));  // "Save data?" again
  EXPECT_EQ(gState.screenDone, 0);
  h.Answer(kChoice, 2);
  ASSERT_TRUE(h.RunUntil([] { return gState.screenDone != 0; }, 20));
  EXPECT_EQ(gState.screenDone, 1);  // even though a save was made
  EXPECT_EQ(CardDirectory().slotUsed[0], 1);
  EXPECT_EQ(h.CallsNamed("StartDialogShade").size(), 2u);
  EXPECT_EQ(h.CallsNamed("EndDialogShade").size(), 1u);
}

TEST_F(SaveScreen, FailedSlotWritePutsThePreviousDirectoryBack) {
  // A save in slot 0 first; then the file may not grow to reach slot 2.
  ASSERT_EQ(LoadSaveDirectory(), CARD_NO_FILE);
  ResetSaveSlots();
  SaveSlotCaption(0);
  DirectoryArea()->slotUsed[0] = 1;
  ASSERT_EQ(StoreSaveDirectory(), CARD_OK);
  ASSERT_EQ(SaveToSlot(0), CARD_OK);
  const std::string before = kstest::ReadFile(folder.file());
  signal(SIGXFSZ, SIG_IGN);
  rlimit limit{before.size() + 200, RLIM_INFINITY};
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);

  gState.state6 = kReturnState;
  h.Enter(22);
  ASSERT_TRUE(RunUntilChoice(3));
  h.Answer(kChoice, 3);
  h.RunFrames(10);
  if (!kJapanese) EXPECT_TRUE(Printed("Save unsuccessful."));
  h.Press(PAD_CIRCLE);
  ASSERT_TRUE(h.RunUntil([] { return gState.primary == kReturnState; }, 100));
  EXPECT_EQ(gState.screenDone, 1);

  rlimit unlimited{RLIM_INFINITY, RLIM_INFINITY};
  setrlimit(RLIMIT_FSIZE, &unlimited);
  EXPECT_EQ(kstest::ReadFile(folder.file()), before);
  EXPECT_EQ(DirectoryArea()->slotUsed[2], 0);
  EXPECT_STREQ(DirectoryArea()->captions[2], kBlankCaption);
}

}  // namespace
}  // namespace KS_EDITION_NS
