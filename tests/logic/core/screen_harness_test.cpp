// The screen harness driving a small screen of its own: a set-up that
// plays a sound, loads a picture from the demo disc and opens a list; a
// list answer that opens the party status screen under the dialog shade;
// a pad press that fades out and leaves for the town. On every demo disc of
// the edition.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "base/edition.h"
#include "host/start/pad.h"
#include "logic/battle/battle_entry.h"
#include "logic/units/unit_types.h"
#include "logic/core/disc_loader.h"
#include "logic/core/game_object.h"
#include "logic/core/game_state.h"
#include "logic/core/initial_data.h"
#include "logic/sound/sound_loaders.h"
#include "logic/effects/dialog_shade.h"
#include "logic/render/picture.h"
#include "logic/render/screen_fade.h"
#include "logic/sound/sound_driver.h"
#include "logic/text/messages.h"
#include "logic/text/status_screens.h"
#include "logic/text/text_tables.h"
#include "logic/text/window_answer.h"
#include "logic/text/windows.h"
#include "tests/support/screen_harness.h"

namespace KS_EDITION_NS {
namespace {

constexpr u32 kTestState = 40;
constexpr int kList = 56;
constexpr int kPicture = 275;  // four sectors on each demo disc
constexpr int kMessages = 646;

// Steps kept in gState.secondary, as the game's state entries do.
void TestScreen() {
  switch (gState.secondary) {
    case 0:
      IssueSoundCommand(0x20E);
      SetMusicTrack(4);
      LoadImageFile(kPicture);
      LoadMessageFile(kMessages, gMessageText, &gMessageTable);
      gState.messageTable = &gMessageTable.entry[1];
      gWindowLinePitch = 17;
      gWindowCursorTop = 10;
      OpenTextBox(kList, 0, 0, 136, 54, 70, 93, 0, 3);
      PrintWindowText(12, 11, 17, 2, 0, "BUY\nSELL\nLEAVE");
      OpenWindowAt(kList, 1);
      focusWindow = kList;
      SpawnObject()->kind = KIND_ICON_SPRITE;
      gState.secondary = 1;
      break;
    case 1:
      if (WindowAnswer == (kList << 8 | 2)) {
        CloseWindow(kList);
        StartDialogShade();
        actionDone = 0;
        SpawnObject()->kind = KIND_STATUS_MEMBERS;
        gState.secondary = 2;
      } else if (WindowAnswer == (kList << 8 | 0xFF)) {
        CloseWindow(kList);
        gState.secondary = 9;
      }
      break;
    case 2:
      if (actionDone == STATUS_MEMBERS_ENDED) {
        EndDialogShade();
        RemoveIconSprites();
        gState.secondary = 3;
      }
      break;
    case 3:
      if (PadAnswerPressed()) {
        FadeScreenOut(2, 6);
        gState.primary = 20;
        gState.secondary = 0;
      }
      break;
  }
}

std::vector<ksdisc::Release> DemoDiscs() {
  if (kJapanese) return {ksdisc::Release::Japan};
  return {ksdisc::Release::Usa, ksdisc::Release::Asia};
}

TEST(KS_EDITION_NAME(Harness), RunsAScreenThroughAnAnswerAStatusScreenAndAPress) {
  for (ksdisc::Release disc : DemoDiscs()) {
    SCOPED_TRACE(static_cast<int>(disc));
    ScreenHarness h(disc);
    h.Reset();
    gMusicRow = -1;  // as at start-up, for each disc
    ASSERT_EQ(ObjectPool[3].kind, KIND_WINDOW_ANSWER) << "the reset left the fixed objects";
    h.UseState(kTestState, TestScreen);
    h.Enter(kTestState);
    std::memset(gLoadBuffer, 0, 4 * 2048);

    h.RunFrames(1);
    EXPECT_EQ(h.CallTexts(), (std::vector<std::string>{
                                 "IssueSoundCommand(526)",
                                 "SetMusicTrack(4)",
                                 "IssueSoundCommand(3)",  // the old music stops
                                 "LoadDiscFile(49,0)",    // the track's file
                                 "LoadImageFile(275)",
                                 "LoadDiscFile(275,0)",
                                 "LoadMessageFile(646)",
                                 "LoadDiscFile(646,0)",
                                 "OpenTextBox(56,0,0,136,54,70,93,0,3)",
                                 "PrintWindowText(12,11,17,2,0,\"BUY\nSELL\nLEAVE\")",
                                 "OpenWindow(56,0,1,0,0,0,1)",
                             }));
    // The picture came from the mounted disc: the demo file's bytes are its
    // row number plus the offset; the next sector's first byte shows the
    // load was whole.
    EXPECT_EQ(gLoadBuffer[2048 + 5], static_cast<u8>(kPicture + 2048 + 5));
    EXPECT_EQ(gLoadBuffer[4 * 2048 - 1], static_cast<u8>(kPicture + 4 * 2048 - 1));
    // The icon, the list window and, in its first run, its two sprites.
    ASSERT_EQ(h.SpawnedKinds(),
              (std::vector<u16>{KIND_ICON_SPRITE, KIND_OWNED_WINDOW, KIND_SPRITE_OBJECT, KIND_SPRITE_OBJECT}));

    // Without an answer the list waits.
    h.Clear();
    h.RunFrames(5);
    EXPECT_EQ(gState.secondary, 1u);
    EXPECT_TRUE(h.calls().empty());

    // The answer is published in the next object pass and seen by the state
    // one frame later; the status screen ends in its first run.
    h.Answer(kList, 2);
    const int answeredAt = h.frame();
    h.RunFrames(1);
    EXPECT_EQ(gState.secondary, 1u) << "the state handler ran before the answer was published";
    h.RunFrames(1);
    EXPECT_EQ(gState.secondary, 2u);
    h.RunFrames(1);
    EXPECT_EQ(gState.secondary, 3u);
    EXPECT_EQ(h.CallTexts(), (std::vector<std::string>{"CloseWindow(56)", "StartDialogShade()", "EndDialogShade()"}));
    // The status screen, and the list window turned into a closing one.
    ASSERT_EQ(h.SpawnedKinds(), (std::vector<u16>{KIND_STATUS_MEMBERS, KIND_CLOSING_WINDOW}));
    EXPECT_EQ(h.spawned()[0].frame, answeredAt + 1);
    for (const GameObject& o : ObjectPool) EXPECT_NE(o.kind, KIND_ICON_SPRITE) << "icons removed";

    // A circle press reaches the state handler in the frame after it.
    h.Clear();
    h.Press(PAD_CIRCLE);
    h.RunFrames(1);
    EXPECT_EQ(gState.primary, kTestState);
    h.RunFrames(1);
    EXPECT_EQ(gState.primary, 20u);
    EXPECT_EQ(h.CallTexts(), (std::vector<std::string>{"FadeScreenOut(2,6)"}));
    h.RunFrames(3);  // the town sets itself up, as state 7
    EXPECT_EQ(gState.primary, 7u);
  }
}

TEST(KS_EDITION_NAME(Harness), ACancelIsSeenOnceAndAHeldButtonStaysUntilReleased) {
  ScreenHarness h;
  h.Reset();
  h.UseState(kTestState, TestScreen);
  h.Enter(kTestState);
  h.RunFrames(1);
  h.Cancel(kList);
  EXPECT_TRUE(h.RunUntil([] { return gState.secondary == 9; }, 3));
  h.RunFrames(1);
  EXPECT_EQ(WindowAnswer & 0xFF, 0) << "an answer is published for one frame";

  h.Hold(PAD_CROSS);
  h.RunFrames(3);
  EXPECT_EQ(gPadHeld & PAD_CROSS, PAD_CROSS);
  h.Release(PAD_CROSS);
  h.RunFrames(1);
  EXPECT_EQ(gPadHeld & PAD_CROSS, 0u);
}

// What later screens rely on: nothing they start leaves them waiting; the
// player's cross press ends each.
TEST(KS_EDITION_NAME(Harness), DefaultServicesNeverLeaveAScreenWaiting) {
  ScreenHarness h;
  h.Reset();
  h.UseState(kTestState, [] {});  // a quiet state: the movie state would clear the pool
  h.Enter(kTestState);
  struct Case {
    const char* what;
    std::function<void()> start;
    std::function<bool()> done;
  } cases[] = {
      {"the party status screen", [] { actionDone = 0; SpawnObject()->kind = KIND_STATUS_MEMBERS; },
       [] { return actionDone == STATUS_MEMBERS_ENDED; }},
      {"the status view", [] { actionDone = 0; SpawnObject()->kind = KIND_STATUS_CHOOSER; },
       [] { return actionDone == STATUS_CHOOSER_CLOSED; }},
      {"a text window", [] { gState.textWindowFlags[0] = 0; OpenTextWindow(3, 1, 0); }, [] { return IsTextDone() == 1; }},
  };
  for (const Case& c : cases) {
    c.start();
    bool done = false;
    for (int frame = 0; frame < 8 && !done; ++frame) {
      h.Press(PAD_CROSS);
      h.RunFrames(1);
      done = c.done();
    }
    EXPECT_TRUE(done) << c.what;
  }
  EXPECT_EQ(WindowLine(56), 1);
  // An answer whose window is closed before it is published is never seen.
  h.Answer(56, 1);
  CloseWindow(56);
  h.RunFrames(2);
  EXPECT_EQ(WindowAnswer, 0);
  // Another window's answer survives the close.
  h.Answer(57, 1);
  CloseWindow(56);
  h.RunFrames(1);
  EXPECT_EQ(WindowAnswer, 57 << 8 | 1);
}

// The demo data file's name tables and portraits, as the harness loads them.
TEST(KS_EDITION_NAME(Harness), DemoDataCarriesLabelledPlaceholders) {
  ScreenHarness h;
  // The Japanese records are the font's codes (capitals 68 + letter, digits
  // 2 + digit) ended by 0xFF.
  EXPECT_STREQ(gItemNames[7], kJapanese ? "\x4C\x57\x48\x50\x02\x09\xFF" : "ITEM07");
  EXPECT_STREQ(gItemNames[138], kJapanese ? "\x4C\x57\x48\x50\x03\x05\x0A\xFF" : "ITEM138");
  // ＩＴＥＭ０７ padded with full-width spaces to 16 bytes; item 0 all spaces.
  EXPECT_STREQ(gItemNamesSjis[7], "\x82\x68\x82\x73\x82\x64\x82\x6C\x82\x4F\x82\x56\x81\x40\x81\x40");
  EXPECT_STREQ(gItemNamesSjis[0], "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40");
  EXPECT_EQ(gItemNames[0][0], 0) << "entry 0 is no item";
  EXPECT_EQ(UnitPortraitTable[1], 1);
  EXPECT_EQ(UnitPortraitTable[13], 1) << "member 1 in its first advanced class";
  EXPECT_EQ(UnitPortraitTable[24], 78);
  EXPECT_EQ(UnitPortraitTable[61], 437) << "the first enemy type: a picture past the party's";
}

TEST(KS_EDITION_NAME(Harness), RefusesAStateTheGameUses) {
  ScreenHarness h;
  EXPECT_NONFATAL_FAILURE(h.UseState(5, TestScreen), "state 5 is not free");
  EXPECT_NE(PrimaryStateTable[5], &TestScreen);
}

}  // namespace
}  // namespace KS_EDITION_NS
