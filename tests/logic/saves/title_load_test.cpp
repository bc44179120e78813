// The title screen and the load screen run headless through the main loop,
// on the demo save file or a card in some other state, with injected answers.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "base/edition.h"
#include "host/start/pad.h"
#include "logic/core/battle_units.h"
#include "logic/core/game_state.h"
#include "logic/flow/main_loop.h"
#include "logic/saves/card_layer.h"
#include "logic/saves/battle_save.h"
#include "logic/saves/load_screen.h"
#include "logic/saves/title_menu.h"
#include "logic/stage/battle_maps.h"
#include "logic/stage/turn_words.h"
#include "logic/text/windows.h"
#include "logic/town/camp_menu.h"
#include "logic/town/destination_menu.h"
#include "logic/units/party_roster.h"
#include "logic/units/save_file.h"
#include "tests/logic/saves/save_fixture.h"
#include "tests/support/screen_harness.h"
#include "tools/discbuilder/demo_saves.h"

#define TitleScreen KS_EDITION_NAME(TitleScreen)
#define LoadScreen KS_EDITION_NAME(LoadScreen)
#define DemoSaveSlots KS_EDITION_NAME(DemoSaveSlots)

namespace KS_EDITION_NS {
namespace {

constexpr int kMenuWindow = 60;
constexpr int kListWindow = 61;
constexpr u32 kTitle = 51;
constexpr u32 kLoadState = 24;
constexpr u32 kReturnState = 90;     // left empty by the game
constexpr u32 kBattleMenuState = 43;  // stands in for the battle system menu

std::string DemoSaveBytes() {
  const std::vector<std::uint8_t> b = KS_EDITION_NS::DemoSaveFileBytes();
  return std::string(b.begin(), b.end());
}

// Shared steps of both screens' tests.
class ScreenTest : public ::testing::Test {
 protected:
  // With `movieFrames` above 0 the disc carries the movies, that many frames each.
  explicit ScreenTest(int movieFrames = 0)
      : h(kJapanese ? ksdisc::Release::Japan : ksdisc::Release::Usa, movieFrames) {}

  savetest::SaveFolder folder;  // before the harness: the boot resolves the save folder
  ScreenHarness h;

  void SetUp() override { h.Reset(); }

  void WriteSave(const std::string& bytes) {
    std::filesystem::create_directories(folder.dir());
    kstest::WriteFile(folder.file(), bytes);
  }
  int Opened(const std::string& prefix) {
    int n = 0;
    for (const std::string& c : h.CallsNamed("OpenWindow")) n += c.compare(0, prefix.size(), prefix) == 0;
    return n;
  }
  std::string LastOpened(int window) {
    std::string last;
    const std::string prefix = "OpenWindow(" + std::to_string(window) + ",";
    for (const std::string& c : h.CallsNamed("OpenWindow"))
      if (c.compare(0, prefix.size(), prefix) == 0) last = c;
    return last;
  }
  // Runs until list window `window` opens for the `nth` time, and one frame
  // more, so that its focus is published before an answer is given.
  bool RunUntilList(int window, int nth = 1, int maxFrames = 300) {
    const std::string prefix = "OpenWindow(" + std::to_string(window) + ",";
    if (!h.RunUntil([&] { return Opened(prefix) >= nth; }, maxFrames)) return false;
    h.RunFrames(1);
    return true;
  }
  int Printed(const std::string& text, int colour = -1) {
    int n = 0;
    for (const std::string& c : h.CallsNamed("PrintWindowText")) {
      if (c.find("\"" + text + "\"") == std::string::npos) continue;
      n += colour < 0 || c.find("," + std::to_string(colour) + ",\"") != std::string::npos;
    }
    return n;
  }
  bool RunUntilState(u32 primary, int maxFrames = 300) {
    return h.RunUntil([primary] { return gState.primary == primary; }, maxFrames);
  }
};

class TitleScreen : public ScreenTest {};

// The idle timer takes turns: the demonstration battle, then the attract
// movie. The demonstration plays by itself, input locked, and with no key
// pressed comes back to the title, whose next idle turn is the movie (which
// this test's disc does not carry).
TEST_F(TitleScreen, AttractStartsAfterIdleFramesWhileNoButtonIsHeld) {
  constexpr int kBackWithin = 6000;  // frames; the demonstration is back after 1,590
  struct Case {
    u32 state7;
    u32 primary;
    u8 mapNum, movieIdx;
    bool playedHere;
  } cases[] = {{0, 27, 8, 0, true}, {1, 10, 0, 1, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state7);
    gState.state7 = c.state7;
    gState.mapNum = gState.movieIdx = 0;
    h.Enter(kTitle);
    ASSERT_TRUE(RunUntilList(kMenuWindow, 1, 60));
    EXPECT_EQ(h.CallsNamed("LoadImageFile").back(), "LoadImageFile(355)");
    h.Hold(PAD_SQUARE);
    h.RunFrames(5);
    EXPECT_EQ(gState.state3, 0u);
    h.Release(PAD_SQUARE);
    h.RunFrames(10);
    EXPECT_EQ(gState.state3, 9u);  // the state sees the release a frame late
    gState.state3 = ATTRACT_IDLE_FRAMES - 3;
    h.RunFrames(2);
    EXPECT_EQ(gState.primary, kTitle);  // 1,499 idle frames
    h.RunFrames(1);
    EXPECT_EQ(gState.primary, c.primary);
    EXPECT_EQ(gState.mapNum, c.mapNum);
    EXPECT_EQ(gState.movieIdx, c.movieIdx);
    EXPECT_EQ(gState.state3, 0u);
    if (c.playedHere) {
      int frames = 0;
      for (; frames < kBackWithin && gState.primary == c.primary; ++frames) {
        h.RunFrames(1);
        if (frames == 60) {
          EXPECT_EQ(gInputLocked, 1);
        }
      }
      EXPECT_EQ(gState.primary, kTitle) << "not back at the title after " << frames << " frames";
      EXPECT_EQ(gState.state7, 1 - c.state7);
    }
    h.Clear();
  }
}

TEST_F(TitleScreen, OptionsSetTheirValuesAndTheMenuReopensOnTheLastLine) {
  lastTitleChoice = 0;
  gState.textSpeed = 1;
  h.Enter(kTitle);
  ASSERT_TRUE(RunUntilList(kMenuWindow, 1, 60));
  EXPECT_EQ(LastOpened(kMenuWindow), "OpenWindow(60,0,0,0,0,3,0)");
  if (!kJapanese) EXPECT_EQ(Printed("Load Game", 0), 1);
  h.Answer(kMenuWindow, 3);
  ASSERT_TRUE(RunUntilList(kMenuWindow, 2));
  EXPECT_EQ(LastOpened(kMenuWindow), "OpenWindow(60,0,0,0,0,2,0)");  // "Text speed" / "Sound"
  gState.state3 = 700;
  h.Answer(kMenuWindow, 1);
  ASSERT_TRUE(RunUntilList(kMenuWindow, 3));
  EXPECT_EQ(gState.state3, 0u);  // no attract while the options are up
  EXPECT_EQ(LastOpened(kMenuWindow), "OpenWindow(60,0,0,0,0,3,1)");  // on "Normal"
  h.Answer(kMenuWindow, 3);  // "Slow"
  ASSERT_TRUE(RunUntilList(kMenuWindow, 4));
  EXPECT_EQ(gState.textSpeed, 0);
  h.Answer(kMenuWindow, 2);
  ASSERT_TRUE(RunUntilList(kMenuWindow, 5));
  EXPECT_EQ(LastOpened(kMenuWindow), "OpenWindow(60,0,0,0,0,2,0)");  // on "Stereo"
  h.Answer(kMenuWindow, 2);  // "Mono"
  ASSERT_TRUE(RunUntilList(kMenuWindow, 6));
  EXPECT_EQ(gState.soundMode, 1);
  EXPECT_EQ(h.CallsNamed("IssueSoundCommand").back(), "IssueSoundCommand(1)");
  EXPECT_EQ(LastOpened(kMenuWindow), "OpenWindow(60,0,0,0,0,2,1)");  // the options list on "Sound"
  h.Cancel(kMenuWindow);
  ASSERT_TRUE(RunUntilList(kMenuWindow, 7));
  EXPECT_EQ(LastOpened(kMenuWindow), "OpenWindow(60,0,0,0,0,3,2)");  // the main menu on "Options"
  // And so it opens when the title is entered again.
  h.Clear();
  h.Enter(kTitle);
  ASSERT_TRUE(RunUntilList(kMenuWindow, 1, 60));
  EXPECT_EQ(LastOpened(kMenuWindow), "OpenWindow(60,0,0,0,0,3,2)");
}

TEST_F(TitleScreen, NewGameChecksTheCardClearsTheRosterAndPlaysMovieTwo) {
  WriteSave(DemoSaveBytes());
  std::memset(PartyRoster, 0xAA, sizeof PartyRoster);
  gState.gold = 77;
  gState.frameCounter = 99;
  h.Enter(kTitle);
  ASSERT_TRUE(RunUntilList(kMenuWindow, 1, 60));
  h.Answer(kMenuWindow, 1);
  h.RunFrames(50);
  EXPECT_EQ(gState.primary, kTitle);  // "Checking memory card..." for 60 frames
  if (!kJapanese) EXPECT_EQ(Printed("Checking memory card..."), 1);
  ASSERT_TRUE(RunUntilState(10, 20));
  EXPECT_EQ(gState.movieIdx, 2);
  for (const PartyMember& m : PartyRoster)
    EXPECT_EQ(std::vector<u8>(reinterpret_cast<const u8*>(&m), reinterpret_cast<const u8*>(&m) + 4),
              std::vector<u8>(4, 0));
  EXPECT_EQ(gState.gold, 0);
  EXPECT_EQ(gState.frameCounter, 0u);
  EXPECT_EQ(lastTitleChoice, 0);
}

// The card prompts of a new game: each card verdict leads to its box, and
// the answers end at the new game (movie state) or back at the main menu.
TEST_F(TitleScreen, NewGameCardPromptsLeadToTheGameOrBackToTheMenu) {
  struct Case {
    const char* name;
    s16 verdict;          // repeated by every card check; 0: no save file, an empty card
    const char* box;      // USA/Asia text of the box shown
    std::vector<std::function<void(ScreenHarness&)>> answers;
    bool starts;
  };
  const auto press = [](u32 b) { return [b](ScreenHarness& hh) { hh.Press(b); }; };
  const auto answer = [](int line) { return [line](ScreenHarness& hh) { hh.Answer(kListWindow, line); }; };
  const Case cases[] = {
      {"empty card", 0, nullptr, {}, true},
      {"no card, cross", CARD_NONE, "Put the memory card", {press(PAD_CROSS)}, false},
      {"no card, then without", CARD_NONE, "Memory card not present.",
       {press(PAD_CIRCLE), press(PAD_CIRCLE), answer(1)}, true},
      {"card error, no", CARD_ERROR, "Cannot read memory card.", {press(PAD_CIRCLE), answer(2)}, false},
      // Formatting always fails on this card: the no-card question follows.
      {"new card", CARD_NEW, "Formatting unsuccessful.", {answer(1), press(PAD_CROSS), answer(1)}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    h.Clear();
    cardError = c.verdict;
    lastCardEvent = 0;
    h.Enter(kTitle);
    ASSERT_TRUE(RunUntilList(kMenuWindow, 1, 60));
    h.Answer(kMenuWindow, 1);
    // Frames until the title is left (the movie state then runs on).
    const auto run = [&](int frames) {
      for (int i = 0; i < frames && gState.primary == kTitle; ++i) h.RunFrames(1);
    };
    run(70);
    for (const auto& a : c.answers) {
      a(h);
      run(8);
    }
    if (c.box && !kJapanese) EXPECT_GE(Printed(c.box), 1);
    if (c.starts) {
      EXPECT_EQ(gState.primary, 10u);
      EXPECT_EQ(gState.movieIdx, 2);
    } else {
      EXPECT_EQ(gState.primary, kTitle);
      EXPECT_EQ(Opened("OpenWindow(60,0,0,0,0,3,"), 2);  // the main menu again
    }
  }
}

TEST_F(TitleScreen, LoadGameGoesToTheLoadScreenAndBackToTheTitle) {
  h.Enter(kTitle);
  ASSERT_TRUE(RunUntilList(kMenuWindow, 1, 60));
  h.Answer(kMenuWindow, 2);
  ASSERT_TRUE(RunUntilState(52, 40));
  EXPECT_EQ(lastTitleChoice, 1);
  h.Clear();
  // No save file: "No saved data."; cross gives up, back to the title with
  // no loading animation.
  ASSERT_TRUE(h.RunUntil([&] { return !LastOpened(kMenuWindow).empty(); }, 60));
  h.RunFrames(1);
  EXPECT_EQ(h.CallsNamed("LoadImageFile").front(), "LoadImageFile(308)");
  if (!kJapanese) EXPECT_EQ(Printed("No saved data."), 1);
  h.Press(PAD_CROSS);
  ASSERT_TRUE(RunUntilState(kTitle, 80));
  EXPECT_EQ(gState.noLoadAnim, 1);
  EXPECT_EQ(gState.screenDone, 1);
}

// ---- the load screen ---------------------------------------------------------

u16 gLoadKind;

void SpawnLoadScreen() {
  if (gState.secondary == 0) {
    gState.screenDone = 0;
    SpawnObject()->kind = gLoadKind;
    gState.secondary = 1;
  }
}

class LoadScreen : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    h.UseState(kBattleMenuState, SpawnLoadScreen);
  }
  void Spawn(u16 kind) {
    gLoadKind = kind;
    h.Enter(kBattleMenuState);
  }
  // The save file with its directory changed by `edit`, check word renewed.
  void WriteEditedSave(const std::function<void(SaveDirectory*)>& edit) {
    std::string bytes = DemoSaveBytes();
    auto* d = reinterpret_cast<SaveDirectory*>(&bytes[savetest::At(DIRECTORY_OFFSET)]);
    edit(d);
    StoreCheckWord(reinterpret_cast<u8*>(d), DIRECTORY_BYTES);
    WriteSave(bytes);
  }
};

// Each entry chosen with the cursor: while "Loading..." shows, the list's
// highlight stays on that entry's line (it once stood lines lower, on a
// later entry or below the list); then the load continues where the save
// was made.
TEST_F(LoadScreen, ChosenSaveContinuesWhereItWasMade) {
  struct Case {
    int entry;
    u32 primary;  // slots follow their resume state; the in-battle save enters 23
  } cases[] = {{1, 7}, {2, 6}, {3, 10}, {4, 23}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    WriteSave(DemoSaveBytes());
    h.Clear();
    gState.state6 = kReturnState;
    gState.mapEventBytes[0] = gState.mapEventBytes[24] = 5;
    h.Enter(kLoadState);
    ASSERT_TRUE(RunUntilList(kListWindow));
    EXPECT_EQ(LastOpened(kListWindow), "OpenWindow(61,0,0,0,0,4,0)");
    // The cursor down to the entry, as a player moves it; the strip's line
    // in the list's picture there.
    for (int k = 1; k < c.entry; ++k) {
      h.Press(PAD_DOWN);
      h.RunFrames(2);
    }
    const ListWindow* list = FindListWindow(kListWindow);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->line, c.entry - 1);
    const int chosenAt = list->cursorTargetY >> 16;
    h.Clear();  // the cursor's sounds
    h.Answer(kListWindow, c.entry);
    // "Loading...": the list shown again, its strip on the chosen entry's
    // line, inside the list.
    ASSERT_TRUE(RunUntilList(kListWindow, 1, 60));
    list = FindListWindow(kListWindow);
    ASSERT_NE(list, nullptr);
    const int shownAt = list->cursorTargetY >> 16;
    EXPECT_EQ(shownAt, chosenAt) << "the strip stands on another line";
    EXPECT_LE(shownAt + list->lineHeight, 2 * list->halfHeight) << "the strip lies below the list";
    ASSERT_TRUE(RunUntilState(c.primary, 60));
    EXPECT_EQ(h.CallsNamed("IssueSoundCommand").front(), "IssueSoundCommand(32)");  // the music fades first
    if (c.entry < 4) {
      EXPECT_EQ(gState.mapEventBytes[0], 0);  // the first 20 cleared
      EXPECT_EQ(gState.mapEventBytes[24], 5);
    }
  }
}

// The demo's save file loaded from the title, on a disc with its movies.
class DemoSaveSlots : public ScreenTest {
 protected:
  DemoSaveSlots() : ScreenTest(8) {}
};

// Each slot of the demo's save file, loaded from the title as a player
// loads it, reaches a screen the player plays on: the town, the destination
// menu, the story scene after the slot's movie, the battle's own turn. A
// movie waiting at its end is answered as a player would; the title is never
// seen again. Left alone there, with no key pressed, the game stays on that
// screen: it waits for the player, it does not play by itself (the in-battle
// save is the player's battle, not the demonstration of map 8).
TEST_F(DemoSaveSlots, EachLoadsFromTheTitleIntoPlay) {
  struct Case {
    int entry;
    const char* play;
    bool (*reached)();
  } cases[] = {
      {1, "town 1's camp menu",
       [] { return gState.primary == 7 && gState.townIndex == 1 && focusWindow == CAMP_WINDOW; }},
      {2, "the destination menu of scene 74",
       [] { return gState.destinationScene == 74 && focusWindow == DESTINATION_WINDOW; }},
      {3, "story step 1's scene, after its movie", [] { return gState.scene == 1 && gState.inEvent == 1; }},
      {4, "the saved battle on turn 2, the player's phase waiting for a command",
       [] {
         return gState.primary == 23 && gState.turnNumber == 2 && !gInputLocked && !uiBusy && !enemyPhase &&
                !battleEventBusy;
       }},
  };
  constexpr int kPlayWithin = 1000;  // frames after the load; each slot needs fewer than 100
  constexpr int kStaysFor = 600;     // frames left alone; a save on map 8 was back at the title after 158
  for (const Case& c : cases) {
    SCOPED_TRACE(c.play);
    WriteSave(DemoSaveBytes());
    h.Clear();
    h.Enter(kTitle);
    ASSERT_TRUE(RunUntilList(kMenuWindow, 1, 60));
    h.Answer(kMenuWindow, 2);
    ASSERT_TRUE(RunUntilList(kListWindow, 1, 200));
    h.Answer(kListWindow, c.entry);
    ASSERT_TRUE(h.RunUntil([] { return gState.primary != 52 && gState.primary != kTitle; }, 200));
    bool titleAgain = false;
    int frames = 0;
    for (; frames < kPlayWithin && !c.reached(); ++frames) {
      if (gState.primary == 10 && gState.secondary == 12) h.Press(PAD_CIRCLE);  // a movie's end waits for a confirm
      h.RunFrames(1);
      if (gState.primary == kTitle) {
        titleAgain = true;
        break;
      }
    }
    EXPECT_FALSE(titleAgain) << "back at the title after " << frames << " frames (movie " << int{gState.movieIdx} << ")";
    ASSERT_TRUE(c.reached()) << "not in play after " << frames << " frames (primary " << gState.primary << ")";
    const u32 primary = gState.primary;
    int alone = 0;
    for (; alone < kStaysFor && gState.primary == primary; ++alone) h.RunFrames(1);
    EXPECT_EQ(gState.primary, primary) << "state " << primary << " left after " << alone << " frames with no key";
    EXPECT_TRUE(c.reached()) << "out of play after " << alone << " frames with no key: primary " << gState.primary
                             << ", map " << int{gState.mapNum} << ", enemy phase " << int{enemyPhase}
                             << ", input locked " << int{gInputLocked};
  }
}

// The demo's in-battle save holds what its battle, a story battle of the
// demo (not the demonstration of map 8), starts with: the units it deploys,
// but for the tiles they have moved to by turn 2, and the map's chests, box
// and blocks, its tally and the camera where the intro leaves it.
TEST_F(DemoSaveSlots, TheInBattleSaveHoldsTheUnitsItsBattleDeploys) {
  const std::string bytes = DemoSaveBytes();
  static BattleSaveRecord saved;
  DecodeBattleBlock(reinterpret_cast<const u8*>(&bytes[savetest::At(BATTLE_BLOCK_OFFSET)]), &saved);
  const BattleSaveTail& t = saved.tail;
  ASSERT_NE(int{t.mapNum}, int{kDemoMap}) << "the demonstration's map";
  ASSERT_LT(t.mapNum, BATTLE_MAP_COUNT);

  std::memcpy(PartyRoster, saved.roster, sizeof PartyRoster);
  std::memset(static_cast<void*>(gBattleUnits), 0, sizeof gBattleUnits);
  gState.mapNum = t.mapNum;
  h.Enter(3);
  ASSERT_TRUE(h.RunUntil([] { return gState.secondary >= 1; }, 60));
  // The bytes of each record that differ, as "offset: saved/deployed", but
  // what the battle changes as it goes on: where a unit stands, and the
  // objects that stand for it.
  const auto differences = [](BattleUnit a, BattleUnit b) {
    std::string out;
    for (BattleUnit* u : {&a, &b}) {
      u->mapObject = u->spriteObject = nullptr;
      u->savedColumn = u->savedRow = 0;
    }
    const auto* x = reinterpret_cast<const u8*>(&a);
    const auto* y = reinterpret_cast<const u8*>(&b);
    for (std::size_t i = 0; i < sizeof a; ++i)
      if (x[i] != y[i]) out += " " + std::to_string(i) + ": " + std::to_string(x[i]) + "/" + std::to_string(y[i]);
    return out;
  };
  int units = 0;
  for (int id = 1; id < BATTLE_UNIT_COUNT; ++id) {
    units += gBattleUnits[id].id != 0;
    EXPECT_EQ(differences(saved.units[id], gBattleUnits[id]), "") << "unit " << id;
  }
  EXPECT_EQ(units, 6) << "three of the party, three guards";
  // Saved as the intro hands the battle to the player: the same chests, box
  // and blocks, tally and camera.
  ASSERT_TRUE(h.RunUntil([] { return !uiBusy && !gInputLocked; }, 600)) << "the intro's end";
  PackBattleBlock();
  const BattleSaveTail& now = BattleRecordArea()->tail;
  EXPECT_EQ(std::memcmp(&t, &now, offsetof(BattleSaveTail, destinationScene)), 0) << "chests, boxes and blocks";
  EXPECT_EQ(std::memcmp(t.defeatTally, now.defeatTally, sizeof t.defeatTally), 0);
  EXPECT_EQ(t.cameraPitch, now.cameraPitch);
  EXPECT_EQ(t.cameraYaw, now.cameraYaw & 4095);
}

// The card replaced under the open list (a restore from the options overlay
// or another program): first slot and second swapped, games and captions.
// While the list waits it is shown again with the new captions; between the
// choice and the load (the music's fade) the list comes back instead of a
// game the chosen caption did not name. The first entry then loads the
// replacement's first game, the late one (the destination menu).
TEST_F(LoadScreen, ACardReplacedUnderTheListIsListedAgainBeforeAnyLoad) {
  std::string swapped = DemoSaveBytes();
  const std::size_t a = savetest::At(SlotOffset(0)), b = savetest::At(SlotOffset(1));
  for (std::size_t i = 0; i < STORY_BLOCK_WRITE; ++i) std::swap(swapped[a + i], swapped[b + i]);
  auto* d = reinterpret_cast<SaveDirectory*>(&swapped[savetest::At(DIRECTORY_OFFSET)]);
  std::swap(d->captions[0], d->captions[1]);
  StoreCheckWord(reinterpret_cast<u8*>(d), DIRECTORY_BYTES);
  ASSERT_EQ(savetest::CaptionFaults(swapped), "");
  const std::string late(d->captions[0], strnlen(d->captions[0], CAPTION_SIZE));
  struct Case {
    const char* when;
    bool chosen;  // replaced after the first entry was chosen
  } cases[] = {{"while the list waits", false}, {"while the chosen save loads", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.when);
    WriteSave(DemoSaveBytes());
    h.Clear();
    gState.state6 = kReturnState;
    h.Enter(kLoadState);
    ASSERT_TRUE(RunUntilList(kListWindow));
    int opened = 1;
    if (c.chosen) {
      h.Answer(kListWindow, 1);
      ASSERT_TRUE(RunUntilList(kListWindow, ++opened, 10));  // again with "Loading..."
    }
    // As a restore writes it: a new file renamed over the card's.
    kstest::WriteFile(folder.dir() + "/replacement", swapped);
    std::filesystem::rename(folder.dir() + "/replacement", folder.file());
    if (!RunUntilList(kListWindow, ++opened, 60)) continue;  // the harness said what it waited for
    EXPECT_EQ(gState.primary, kLoadState);
    // The list's first line, as composed last: the late game's caption.
    std::string first;
    for (const std::string& call : h.CallTexts()) {
      if (call.rfind("OpenTextBox(61,", 0) == 0) first.clear();
      const bool print = call.rfind("PrintWindowText(", 0) == 0 || call.rfind("PrintWindowSjisText(", 0) == 0;
      if (print && first.empty()) first = call.substr(call.find('"') + 1, call.rfind('"') - call.find('"') - 1);
    }
    EXPECT_EQ(first, FormatSlotCaption(late.c_str()));
    h.Answer(kListWindow, 1);
    ASSERT_TRUE(RunUntilState(6, 80));
    EXPECT_EQ(gState.gold, 5000);
  }
}

TEST_F(LoadScreen, FailedInBattleLoadKeepsTheBlockAndOffersTheListAgain) {
  std::string bytes = DemoSaveBytes();
  bytes[savetest::At(BATTLE_BLOCK_OFFSET) + 100] ^= 0x5A;  // the battle block fails its check word
  WriteSave(bytes);
  std::memset(gSaveBlock, 0x3C, STORY_BLOCK_BYTES);
  gState.state6 = kReturnState;
  h.Enter(kLoadState);
  ASSERT_TRUE(RunUntilList(kListWindow));
  h.Answer(kListWindow, 4);
  h.RunFrames(40);
  if (!kJapanese) EXPECT_EQ(Printed("Load unsuccessful."), 1);
  EXPECT_EQ(std::vector<u8>(gSaveBlock, gSaveBlock + STORY_BLOCK_BYTES), std::vector<u8>(STORY_BLOCK_BYTES, 0x3C));
  EXPECT_EQ(gState.primary, kLoadState);
  h.Press(PAD_CIRCLE);
  ASSERT_TRUE(RunUntilList(kListWindow, 3));  // the list again
  EXPECT_EQ(gState.screenDone, 0);
}

TEST_F(LoadScreen, UnusedEntriesAreGreyAndCannotBeChosen) {
  WriteEditedSave([](SaveDirectory* d) {
    d->slotUsed[1] = 0;
    d->inBattle = 0;
  });
  gState.state6 = kReturnState;
  h.Enter(kLoadState);
  ASSERT_TRUE(RunUntilList(kListWindow));
  if (!kJapanese) {
    EXPECT_EQ(Printed(kBlankCaption, 1), 1);
    EXPECT_EQ(Printed("In-battle save", 1), 1);
  }
  for (int entry : {2, 4}) {
    h.Answer(kListWindow, entry);
    h.RunFrames(40);
    EXPECT_EQ(Opened("OpenWindow(61,"), 1);  // not reopened for "Loading..."
    EXPECT_EQ(gState.primary, kLoadState);
  }
  h.Cancel(kListWindow);
  ASSERT_TRUE(RunUntilState(kReturnState, 80));
  EXPECT_EQ(gState.screenDone, 1);
  EXPECT_EQ(gInputLocked, 0);
  EXPECT_EQ(h.CallsNamed("IssueSoundCommand"), std::vector<std::string>{});  // nothing was loaded
}

TEST_F(LoadScreen, NoSavedDataIsShownAgainOnCircleAndCrossReturns) {
  gState.state6 = kReturnState;
  h.Enter(kLoadState);
  h.RunFrames(40);
  if (!kJapanese) EXPECT_EQ(Printed("No saved data."), 1);
  h.Press(PAD_CIRCLE);
  h.RunFrames(6);
  if (!kJapanese) EXPECT_EQ(Printed("No saved data."), 2);
  EXPECT_EQ(Opened("OpenWindow(60,"), 2);
  h.Press(PAD_CROSS);
  ASSERT_TRUE(RunUntilState(kReturnState, 80));
  EXPECT_EQ(gState.screenDone, 1);
}

TEST_F(LoadScreen, FromBeginningOfMapRestartsTheBattleWithoutTheCard) {
  gState.resumeState = 0;  // a story block packed as the battle began
  gState.chapter = 4;
  PackSaveData();
  gState.chapter = 9;
  Spawn(KIND_LOAD_IN_BATTLE);
  ASSERT_TRUE(RunUntilList(kMenuWindow, 1, 10));
  EXPECT_EQ(LastOpened(kMenuWindow), "OpenWindow(60,0,0,0,0,2,0)");
  if (!kJapanese) EXPECT_EQ(Printed("From beginning of map"), 1);
  h.Answer(kMenuWindow, 2);
  ASSERT_TRUE(RunUntilState(31, 10));
  EXPECT_EQ(gState.chapter, 4);
  EXPECT_FALSE(std::filesystem::exists(folder.file()));
  EXPECT_EQ(gState.screenDone, 0);
}

TEST_F(LoadScreen, InBattleChoiceCancelDependsOnTheKind) {
  for (u16 kind : {KIND_LOAD_IN_BATTLE, KIND_LOAD_BATTLE_END}) {
    SCOPED_TRACE(kind);
    h.Clear();
    Spawn(kind);
    ASSERT_TRUE(RunUntilList(kMenuWindow, 1, 10));
    h.Cancel(kMenuWindow);
    h.RunFrames(3);
    // The battle system menu's load ends; the battle end's ignores it.
    EXPECT_EQ(gState.screenDone, kind == KIND_LOAD_IN_BATTLE ? 1 : 0);
    if (kind == KIND_LOAD_BATTLE_END) KillKind(kind);
  }
}

}  // namespace
}  // namespace KS_EDITION_NS
