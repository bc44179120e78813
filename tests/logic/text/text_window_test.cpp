#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/edition.h"
#include "host/gpu/libgpu.h"
#include "host/start/pad.h"
#include "logic/core/display_buffers.h"
#include "logic/core/game_object.h"
#include "logic/core/game_state.h"
#include "logic/text/messages.h"
#include "logic/text/printing.h"
#include "logic/text/text_tables.h"
#include "logic/text/text_window.h"
#include "tests/logic/render/ot_capture.h"
#include "tools/discbuilder/demo_battle.h"

#define TextWindowTest KS_EDITION_NAME(TextWindow)

namespace KS_EDITION_NS {
namespace {


struct TypedGlyph {
  int slot, vx, vy, frame;
};
std::vector<TypedGlyph> gTyped;  // one-byte glyphs, in order
std::vector<std::pair<int, int>> gCells;  // every character drawn: column, line
int gTypeFrame;

void RecordTyped(int slot, int vx, int vy, const u16*) { gTyped.push_back({slot, vx, vy, gTypeFrame}); }
void RecordCell(int column, int line) { gCells.emplace_back(column, line); }

class TextWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ClearAllObjects();
    std::memset(&gState, 0, sizeof gState);
    std::memset(&gMessageTable, 0, sizeof gMessageTable);
    gTyped.clear();
    gCells.clear();
    gTypeFrame = 0;
    gFontGlyphObserver = RecordTyped;
    gTextWindowGlyphObserver = RecordCell;
  }
  void TearDown() override {
    gFontGlyphObserver = nullptr;
    gTextWindowGlyphObserver = nullptr;
  }

  // Message 0 through the table's entry 0, in a window of `layout`.
  static GameObject* Say(const char* text, int layout = 1) {
    gMessageTable.entry[0] = text;
    gState.messageTable = gMessageTable.entry;
    return OpenTextWindow(layout, 0, 256);
  }
  // One frame of the object pass; `held` defaults to the pressed buttons.
  static void Frame(u32 pressed = 0, u32 held = ~0u) {
    ++gTypeFrame;
    gPadPressed = pressed;
    gPadHeld = held == ~0u ? pressed : held;
    StartCaptureFrame();
    RunObjects();
  }
  static void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  static TextWindow* Window() {
    GameObject* o = FindKind(KIND_TEXT_WINDOW);
    return IsDummyObject(o) ? nullptr : ObjectView<TextWindow>(o);
  }
  static int Step() { return Window() ? Window()->step : -1; }
  // The slots typed so far as text: letters and digits by their glyphs.
  static std::string Typed() {
    std::string s;
    for (const TypedGlyph& g : gTyped) {
      if (g.slot >= 68 && g.slot <= 93) s += static_cast<char>('A' + g.slot - 68);
      else if (g.slot >= 2 && g.slot <= 11) s += static_cast<char>('0' + g.slot - 2);
      else if (g.slot == 42) s += '#';
      else s += '?';
    }
    return s;
  }
};

TEST_F(TextWindowTest, PacesByTextSpeedAndFrameRateAndHurriesOnButtons) {
  if (kJapanese) GTEST_SKIP() << "one-byte text";
  struct Case {
    const char* what;
    int speed;
    bool thirty;
    int pressFrame;
    u32 button;
    bool hold;  // keep the button held from its press on
    int first, last, end;  // frames of the first and tenth glyph and of the end wait
  };
  const Case cases[] = {
      {"speed 0", 0, false, 0, 0, false, 5, 41, 45},
      {"speed 0 at 30 fps", 0, true, 0, 0, false, 3, 21, 23},
      {"speed 1", 1, false, 0, 0, false, 3, 21, 23},
      {"speed 2: two a frame", 2, false, 0, 0, false, 2, 6, 7},
      {"speed 2 at 30 fps: four a frame", 2, true, 0, 0, false, 2, 4, 4},
      {"only the low 3 bits count", 10, false, 0, 0, false, 2, 6, 7},
      {"cross prints 64 at once", 0, false, 3, PAD_CROSS, false, 3, 3, 3},
      {"circle pressed and held: two a frame", 0, false, 2, PAD_CIRCLE, true, 2, 6, 7},
      {"circle pressed, then let go: two, then back to the rate", 0, false, 2, PAD_CIRCLE, false, 2, 34, 38},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    gState.textSpeed = static_cast<u8>(c.speed);
    gState.frameRateMode = c.thirty ? 2 : 0;
    Say("ABCDEFGHIJ");
    int end = 0;
    for (int f = 1; f <= 60 && !end; ++f) {
      const bool pressed = f == c.pressFrame;
      const bool held = c.hold && f >= c.pressFrame && c.pressFrame > 0;
      Frame(pressed ? c.button : 0, pressed || held ? c.button : 0);
      if (Step() == 5) end = f;
    }
    ASSERT_EQ(Typed(), "ABCDEFGHIJ");
    EXPECT_EQ(gTyped.front().frame, c.first);
    EXPECT_EQ(gTyped.back().frame, c.last);
    EXPECT_EQ(end, c.end);
    EXPECT_EQ(gState.textWindowFlags[1], 1) << "the end of the message signals";
  }
}

TEST_F(TextWindowTest, HeldCircleFromBeforeTheWindowDoesNotHurryIt) {
  if (kJapanese) GTEST_SKIP() << "one-byte text";
  Say("ABC");
  for (int f = 1; f <= 5; ++f) Frame(0, PAD_CIRCLE);
  EXPECT_EQ(Typed(), "A") << "64 a frame at speed 0: the first on frame 5";
}

TEST_F(TextWindowTest, ControlCodesAndSubstitutions) {
  if (kJapanese) GTEST_SKIP() << "the Japanese codes are bare letters";
  static char entry5[] = "FIVE";
  static char entry6[] = "S#7T";
  static char entry7[] = "U";
  gStringTable[5] = entry5;
  gStringTable[6] = entry6;
  gStringTable[7] = entry7;
  struct Case {
    const char* text;
    const char* typed;
  };
  const Case cases[] = {
      {"A##B", "A#B"},
      {"#5X", "FIVEX"},
      {"#Y", "Y"},                   // entry 0 is empty
      {"#150Z", "Z"},                // past the table: the empty entry 100
      {"#6Z", "SUT"},                // a "#" inside an entry loses the rest of the outer text
      {"$QA$", "QA"},                // an unknown letter prints; a last "$" is dropped
      {"A$o$fB", "AB"},              // codes in either case
      {"1$S512X2", "1X2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    SetUp();
    gState.textSpeed = 2;
    Say(c.text);
    for (int f = 0; f < 40 && Step() != 5; ++f) Frame();
    EXPECT_EQ(Step(), 5);
    EXPECT_EQ(Typed(), c.typed);
  }
}

TEST_F(TextWindowTest, WaitCodesHoldThePrinting) {
  if (kJapanese) GTEST_SKIP() << "the Japanese codes are bare letters";
  gState.textSpeed = 2;  // two a frame

  // "$S0": nothing more until cross, or a held circle after a circle press.
  Say("A$S0BCDEFGH");
  Frames(2);
  EXPECT_EQ(Typed(), "AB");
  Frames(20);
  EXPECT_EQ(Typed(), "AB");
  Frame(0, PAD_CIRCLE);
  EXPECT_EQ(Typed(), "AB") << "a held circle without its press";
  Frame(PAD_CIRCLE);
  Frame(0, PAD_CIRCLE);
  EXPECT_EQ(Typed(), "ABCDEF");
  Frame(PAD_CROSS);
  EXPECT_EQ(Typed(), "ABCDEFGH");

  // "$T" without digits holds for one frame; "$T9" until a press.
  SetUp();
  gState.textSpeed = 2;
  Say("A$TB$T9CD");
  Frame();
  Frame();  // A, then the pause
  EXPECT_EQ(Step(), 3);
  Frame();  // the pause ends
  EXPECT_EQ(Typed(), "A");
  Frame();
  EXPECT_EQ(Typed(), "AB");
  Frame();
  Frame(PAD_CROSS);  // ends the nine-frame pause early
  EXPECT_EQ(Step(), 2);
  Frame();
  EXPECT_EQ(Typed(), "ABCD");

  // "$F" signals and goes on in the next frame.
  SetUp();
  gState.textSpeed = 2;
  Say("A$FBC");
  Frames(2);
  EXPECT_EQ(Typed(), "A");
  EXPECT_EQ(gState.textWindowFlags[1], 1);
  EXPECT_EQ(TakeScriptSignal(), 1);
  EXPECT_EQ(TakeScriptSignal(), 0) << "taken once";
  Frame();
  EXPECT_EQ(Typed(), "ABC");

  // "$P" closes on the next frame without a press.
  SetUp();
  gState.textSpeed = 2;
  Say("A$PB");
  Frames(2);
  EXPECT_EQ(Step(), 6);
  Frame();
  EXPECT_EQ(Window(), nullptr);
  EXPECT_EQ(IsTextDone(), 1);
  EXPECT_EQ(Typed(), "A");
}

TEST_F(TextWindowTest, ASecondCrossWhileMoreThan64AreOwedStallsThePrinting) {
  if (kJapanese) GTEST_SKIP() << "one-byte text";
  const std::string text = "$F" + std::string(120, 'A');
  for (bool twice : {false, true}) {
    SCOPED_TRACE(twice ? "two crosses" : "one cross");
    SetUp();
    Say(text.c_str());
    Frame();
    Frame(PAD_CROSS);  // 64 owed, but "$F" stops the frame
    EXPECT_EQ(Window()->column, 0);
    Frame(twice ? PAD_CROSS : 0);
    Frames(100);
    // One cross: the 64 print at once. A second one wraps the budget negative.
    EXPECT_EQ(Window()->column, twice ? 0 : 64 + 100 / 4);
  }
}

TEST_F(TextWindowTest, PagesTurnOnAPressAndTheLastNewlineEndsTheMessage) {
  if (kJapanese) GTEST_SKIP() << "one-byte text";
  gState.textSpeed = 2;
  Say("A\nB\nC\n");
  Frames(3);
  EXPECT_EQ(Step(), 5) << "a full page as the message's end waits for the end press only";

  SetUp();
  gState.textSpeed = 2;
  Say("A\nB\nC\nD$W\nE");
  Frames(3);
  ASSERT_EQ(Step(), 4);
  EXPECT_EQ(gState.textWindowFlags[1], 1);
  // The cursor blinks in the box's corner while the page waits.
  auto cursorQuads = [] {
    int n = 0;
    for (const LinkedQuad& q : CaptureOt(PrimBuffer[0].ot)) n += q.quad->x0 == 289 && q.quad->y0 == 58;
    return n;
  };
  Frame();
  EXPECT_EQ(cursorQuads(), 1);
  // The text area is cleared again for the next page.
  gVram[(8 + 20) * 1024 + 530] = 0x1234;
  gState.textWindowFlags[1] = 0;
  Frame(PAD_CIRCLE);
  EXPECT_EQ(Step(), 1);
  EXPECT_EQ(gVram[(8 + 20) * 1024 + 530], 0);
  EXPECT_EQ(gState.textWindowFlags[1], 1) << "a new page signals";
  Frames(2);
  EXPECT_EQ(Typed(), "ABCD");
  EXPECT_EQ(gTyped.back().vy, 8) << "D starts the new page";
  EXPECT_EQ(Step(), 4) << "$W waits";
  Frame(PAD_CROSS);
  Frames(2);
  EXPECT_EQ(Typed(), "ABCDE");
  EXPECT_EQ(gTyped.back().vy, 8) << "the newline after $W is taken with it";
  EXPECT_EQ(cursorQuads(), 0) << "no cursor at the end wait";
  EXPECT_EQ(Step(), 5);
  Frame(PAD_CIRCLE);
  EXPECT_EQ(Step(), 6);
  EXPECT_EQ(IsTextDone(), 0);
  Frame();
  EXPECT_EQ(IsTextDone(), 1);
  EXPECT_EQ(Window(), nullptr);
  for (const GameObject& o : ObjectPool) EXPECT_NE(o.kind, KIND_SPRITE_OBJECT) << "the cursor is freed";
}

TEST_F(TextWindowTest, CharactersLandInTheCellsOfTheirLayout) {
  if (kJapanese) GTEST_SKIP() << "one-byte text";
  struct Case {
    int layout;
    int x0, ySecondLine, xSplit;  // column 0's word, line 1's video line, the first word of the second strip
    int split;
  };
  const Case cases[] = {
      {1, 528, 24, 576, 22},   // the top box
      {2, 515, 124, 0, 26},    // the bottom box: no second strip
      {3, 532, 38, 576, 21},   // camp boxes draw in the top box's rows
      {4, 518, 138, 0, 26},    // ... or the bottom box's
  };
  const std::string line = "ABCDEFGHIJKLMNOPQRSTUVWXYZ12";  // 28: the last two fall outside
  const std::string text = "A\n" + line;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.layout);
    SetUp();
    gState.textSpeed = 2;
    Say(text.c_str(), c.layout);
    Frame();
    Frame(PAD_CROSS);
    ASSERT_EQ(gTyped.size(), 27u) << "A, then 26 columns of the second line";
    EXPECT_EQ(gTyped[0].vx, c.x0);
    EXPECT_EQ(gTyped[1].vx, c.x0);
    EXPECT_EQ(gTyped[1].vy, c.ySecondLine);
    if (c.xSplit) EXPECT_EQ(gTyped[1 + c.split].vx, c.xSplit);
    EXPECT_EQ(gTyped[1 + c.split - 1].vx, c.x0 + 2 * (c.split - 1));
    EXPECT_EQ(Window()->column, 28) << "the characters past the last column count";
  }
}

TEST_F(TextWindowTest, PrintingKeepsTheSpeakersMouthMoving) {
  struct Case {
    const char* text;
    int layout;
    bool thirty;
    int box;
    u8 frames;
  };
  const Case cases[] = {
      {"\x82\x60", 1, false, 0, 6},     // a full-width letter
      {"\x82\x60", 2, true, 1, 3},      // the bottom box, at 30 fps
      {"\x81\x40", 1, false, 0, 0},     // a full-width space does not talk
      {"$O\x82\x60", 1, false, 0, 0},   // mouth off
      {"O\x82\x60", 1, false, 0, 0},    // the bare-letter code (Japanese) or an "O" (USA/Asia, which talks)
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    SetUp();
    gState.frameRateMode = c.thirty ? 2 : 0;
    Say(c.text, c.layout);
    Frame();
    Frame(PAD_CROSS);
    const bool usLetterO = !kJapanese && c.text[0] == 'O';
    const bool japaneseDollar = kJapanese && c.text[0] == '$';  // "$" is skipped, "O" toggles
    EXPECT_EQ(gState.portraitFlag[c.box], usLetterO ? 6 : japaneseDollar ? 0 : c.frames);
    EXPECT_EQ(gState.portraitFlag[1 - c.box], 0);
  }
  if (kJapanese) return;
  SetUp();
  gState.textSpeed = 2;
  Say("1.", 1);
  Frames(2);
  EXPECT_EQ(gState.portraitFlag[0], 0) << "digits and signs do not talk";
  Say("a", 2);
  Frames(2);
  EXPECT_EQ(gState.portraitFlag[1], 6) << "letters do";
}

TEST_F(TextWindowTest, OpeningAnotherClosesTheFirstAtOnce) {
  Say("AAAA");
  Frames(2);
  ASSERT_NE(Window(), nullptr);
  EXPECT_EQ(IsTextDone(), 0);
  GameObject* second = OpenTextWindowTop(2, 0, 128);
  int windows = 0, sprites = 0;
  for (const GameObject& o : ObjectPool) {
    windows += o.kind == KIND_TEXT_WINDOW;
    sprites += o.kind == KIND_SPRITE_OBJECT;
  }
  EXPECT_EQ(windows, 1);
  EXPECT_EQ(sprites, 0) << "the first window's cursor went with it";
  EXPECT_EQ(IsTextDone(), 1);
  EXPECT_EQ(second, &ObjectPool[OBJECT_POOL_SIZE - 1]) << "the top variant takes the highest slot";
  Frame();
  EXPECT_EQ(IsTextDone(), 0) << "the new window's first frame clears the flags";
}

TEST_F(TextWindowTest, NothingToShowNeverLeavesACallerWaiting) {
  // A message number without text: an empty message.
  gMessageTable.entry[1] = "A";
  gState.messageTable = &gMessageTable.entry[1];
  struct Case {
    int number;
    bool empty;
  };
  for (const Case& c : {Case{0, false}, Case{99, true}, Case{100, true}, Case{-2, true}, Case{5000, true}}) {
    SCOPED_TRACE(c.number);
    EXPECT_EQ(MessageText(c.number)[0] == 0, c.empty);
  }
  gState.messageTable = nullptr;
  EXPECT_STREQ(MessageText(0), "");
  gState.messageTable = gMessageTable.entry;
  OpenTextWindow(1, 77, 256);
  gState.textSpeed = 2;
  Frames(2);
  EXPECT_EQ(Step(), 5);
  EXPECT_TRUE(gTyped.empty());

  // A layout without a text area closes on its first frame.
  SetUp();
  testing::internal::CaptureStderr();
  Say("A", 7);
  Frame();
  EXPECT_NE(testing::internal::GetCapturedStderr().find("layout 7"), std::string::npos);
  EXPECT_EQ(Window(), nullptr);
  EXPECT_EQ(IsTextDone(), 1);

  // A full pool: nothing opens and the window counts as closed.
  SetUp();
  for (int i = FIRST_SPAWN_SLOT; i < OBJECT_POOL_SIZE; ++i) ObjectPool[i].kind = KIND_SPRITE_OBJECT;
  testing::internal::CaptureStderr();
  EXPECT_TRUE(IsDummyObject(Say("A")));
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(IsTextDone(), 1);
}

TEST_F(TextWindowTest, ALeadByteAtTheTextsEndIsNotReadPast) {
  // Exactly sized, so a read past the zero would leave the buffer.
  const std::vector<char> text = {'A', '\x82', '\0'};
  gState.textSpeed = 2;
  Say(text.data());
  Frames(3);
  EXPECT_EQ(Step(), 5);
  EXPECT_EQ(gCells.size(), kJapanese ? 0u : 1u);
}

TEST_F(TextWindowTest, AnEntryThatNamesItselfEndsTheMessageInsteadOfLoopingForEver) {
  static char loop[] = "#9";  // a language pack's entry 9 that names itself
  gStringTable[9] = loop;
  gState.textSpeed = 2;
  Say(kJapanese ? "\x82\x60#9" : "A#9");
  testing::internal::CaptureStderr();
  Frames(2);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("steps in a frame"), std::string::npos);
  EXPECT_EQ(Step(), 5);
  EXPECT_EQ(gCells.size(), 1u);
  Frame(PAD_CROSS);
  Frame();
  EXPECT_EQ(IsTextDone(), 1);
}

// Two-byte text wraps by itself. A character with no column left on its line
// goes to the next one whole: none is counted without a cell (a line that ran
// on used to lose its twentieth character in the Japanese edition).
TEST_F(TextWindowTest, TwoByteTextWrapsWithEveryCharacterDrawn) {
  const int columns = kJapanese ? 19 : 26;
  auto run = [](int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += "\x82\x60";
    return s;
  };
  using Cell = std::pair<int, int>;
  struct Case {
    const char* what;
    std::string text;
    std::vector<std::pair<std::size_t, Cell>> cells;  // index in drawing order, column and line
    std::size_t drawn;
  };
  const std::size_t c = static_cast<std::size_t>(columns);
  const Case cases[] = {
      {"a run past the line", run(columns + 3),
       {{c - 1, {columns - 1, 0}}, {c, {0, 1}}, {c + 2, {2, 1}}},
       c + 3},
      {"a full line and its newline break once", run(columns) + "\n" + run(1),
       {{c - 1, {columns - 1, 0}}, {c, {0, 1}}},
       c + 1},
      {"a full page keeps the next character", run(3 * columns + 1),
       {{3 * c - 1, {columns - 1, 2}}},
       3 * c},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    SetUp();
    gState.textSpeed = 2;  // two characters a frame, no press
    Say(k.text.c_str());
    Frames(60);
    ASSERT_EQ(gCells.size(), k.drawn);
    for (const auto& [at, cell] : k.cells) EXPECT_EQ(gCells[at], cell) << "character " << at;
  }
  // The kept character opens the next page.
  EXPECT_EQ(Step(), 4);
  Frame(PAD_CIRCLE);
  Frames(4);
  ASSERT_EQ(gCells.size(), 3 * c + 1);
  EXPECT_EQ(gCells.back(), Cell(0, 0));
}

TEST_F(TextWindowTest, JapaneseCodesAreBareLettersAndOnlyFSignals) {
  if (!kJapanese) GTEST_SKIP() << "the Japanese edition's codes";
  gState.textSpeed = 2;
  Say("\x82\x60W\x82\x61");
  Frames(2);
  EXPECT_EQ(Step(), 4) << "W waits for the page";
  EXPECT_EQ(gState.textWindowFlags[1], 0) << "without a signal";
  Frame(PAD_CIRCLE);
  EXPECT_EQ(gState.textWindowFlags[1], 0) << "a new page does not signal";
  Frames(2);
  EXPECT_EQ(Step(), 5);
  EXPECT_EQ(gState.textWindowFlags[1], 0) << "nor the end";
  SetUp();
  gState.textSpeed = 2;
  Say("xf\x82\x60");
  Frames(2);
  EXPECT_EQ(gState.textWindowFlags[1], 1) << "f signals";
  EXPECT_EQ(gCells.size(), 0u) << "and stops the frame; x is skipped";
  Frame();
  EXPECT_EQ(gCells.size(), 1u);
}

TEST_F(TextWindowTest, ClearPadEdgesHidesTheButtonsFromLaterObjects) {
  GameObject* clear = SpawnObject();
  clear->kind = KIND_CLEAR_PAD_EDGES;
  Say("ABC");
  Frame();
  Frame(PAD_CROSS);
  EXPECT_TRUE(gCells.empty()) << "the window runs after the clearing object";
  EXPECT_EQ(gPadPressed, 0u);
  EXPECT_EQ(gPadHeld, 0u);
}

TEST_F(TextWindowTest, TheDemoBattlesCarryTalkLinesThatFitThePortraitBoxes) {
  for (const ksdisc::StageFile& f : ksdisc::DemoBattleFiles(kJapanese ? 2 : 1)) {
    if (f.row != 608 && f.row != 610) continue;
    SCOPED_TRACE(f.row);
    DecodeMessageFile(f.bytes.data(), f.bytes.size(), gMessageText, MESSAGE_TEXT_SIZE, &gMessageTable);
    gState.messageTable = &gMessageTable.entry[1];  // as the battle entry points it
    const std::string map = std::to_string(f.row - 600);
    EXPECT_NE(std::string(MessageText(0)), "") << "the stage's name";
    for (int n = 1; n <= 35; ++n) {  // message 0 is the stage name of the intro's own box
      const std::string text = MessageText(n);
      EXPECT_NE(text, "") << "message " << n;
      // Every line fits the window's columns (a two-byte character is two bytes).
      std::size_t start = 0;
      for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        EXPECT_LE((end - start) / (kJapanese ? 2 : 1), static_cast<std::size_t>(TEXT_WINDOW_COLUMNS)) << "message " << n;
    }
  }
}

}  // namespace
}  // namespace KS_EDITION_NS
