#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/edition.h"
#include "host/start/pad.h"
#include "logic/core/display_buffers.h"
#include "logic/core/game_object.h"
#include "logic/core/game_state.h"
#include "logic/core/object_views.h"
#include "logic/core/service_trace.h"
#include "logic/render/sprite_tables.h"
#include "logic/text/text_boxes.h"
#include "logic/text/window_answer.h"
#include "logic/text/windows.h"

#define Windows KS_EDITION_NAME(Windows)

namespace KS_EDITION_NS {
namespace {

constexpr u32 kDown = 0x4000, kUp = 0x1000, kCircle = 0x20, kCross = 0x40;
constexpr int kBox = 56;

int gCursorSounds;
void CountCursorSounds(const ServiceCall& c) {
  gCursorSounds += std::strcmp(c.name, "IssueSoundCommand") == 0 && c.args[0] == 0x05ED;
}

ListWindow* Find(int id) {
  for (GameObject& o : ObjectPool)
    if ((o.kind == KIND_LIST_WINDOW || o.kind == KIND_OWNED_WINDOW) && ObjectView<ListWindow>(&o)->windowId == id)
      return ObjectView<ListWindow>(&o);
  return nullptr;
}

int LiveOfKind(u16 kind) {
  int n = 0;
  for (const GameObject& o : ObjectPool) n += o.kind == kind;
  return n;
}

class Windows : public ::testing::Test {
 protected:
  void SetUp() override {
    ClearAllObjects();
    std::memset(&gState, 0, sizeof gState);
    focusWindow = 0;
    WindowAnswer = pendingWindowAnswer = 0;
    gPrimBuffer = &PrimBuffer[0];
    gCursorSounds = 0;
    gServiceListener = CountCursorSounds;
    // Box window 56: 160 x 60 at (40, 100), 3 lines 17 apart.
    SpriteRect[WINDOW_SPRITE_BASE + kBox] = {0, 0, 160, 60};
    gWindowPosX[kBox] = 40;
    gWindowPosY[kBox] = 100;
    gWindowLineCount = 3;
    gWindowLinePitch = 17;
    gWindowCursorTop = 10;
  }
  void TearDown() override { gServiceListener = nullptr; }

  // One frame: the publisher first, then every live object, as the frame
  // driver runs them; `pressed` is this frame's newly pressed buttons.
  static void Frame(u32 pressed = 0) {
    gPrimCount = 0;
    gPadPressed = pressed;
    PublishWindowAnswer(nullptr);
    RunObjects();
  }
};

TEST_F(Windows, AnswersReachTheMenusOneFrameLater) {
  OpenWindowAt(kBox, 1);
  focusWindow = kBox;
  Frame();  // the focus change is taken: the word starts afresh
  EXPECT_EQ(WindowAnswer, kBox << 8);
  Frame(kCircle);  // answered in frame n ...
  EXPECT_EQ(WindowAnswer, kBox << 8);
  Frame();  // ... seen throughout frame n + 1 ...
  EXPECT_EQ(WindowAnswer, kBox << 8 | 2);
  EXPECT_EQ(focusWindowLine, 2);
  Frame();  // ... and gone in frame n + 2
  EXPECT_EQ(WindowAnswer, kBox << 8);
  // Confirm and cancel together: cancel wins.
  Frame(kCircle | kCross);
  Frame();
  EXPECT_EQ(WindowAnswer, kBox << 8 | 0xFF);
  // An answer made as the focus moves is lost.
  Frame(kCircle);
  focusWindow = 57;
  Frame();
  EXPECT_EQ(WindowAnswer, 57 << 8);
  Frame();
  EXPECT_EQ(WindowAnswer, 57 << 8);
}

TEST_F(Windows, ClosingWithdrawsTheAnswer) {
  OpenWindowAt(kBox, 0);
  focusWindow = kBox;
  Frame();
  Frame(kCircle);
  ASSERT_EQ(pendingWindowAnswer, kBox << 8 | 1);
  CloseWindow(kBox);
  EXPECT_EQ(pendingWindowAnswer, 0);
  EXPECT_EQ(WindowAnswer, 0);
  EXPECT_EQ(Find(kBox), nullptr);
  EXPECT_EQ(WindowLine(kBox), 1);
  // A second open of an id closes the first.
  OpenWindowAt(kBox, 0);
  Frame();
  OpenWindowAt(kBox, 2);
  EXPECT_EQ(LiveOfKind(KIND_OWNED_WINDOW), 1);
  EXPECT_EQ(WindowLine(kBox), 3);
}

TEST_F(Windows, CursorMovesWrapsAndClamps) {
  struct Case {
    const char* name;
    int lineCount, noWrap, startLine;
    std::vector<u32> presses;
    std::vector<int> lines;  // WindowLine after each press
    int sounds;
  };
  const std::vector<Case> cases = {
      {"down wraps", 3, 0, 1, {kDown, kDown, kUp}, {3, 1, 3}, 3},
      {"no wrap stops", 3, 1, 1, {kDown, kDown, kUp, kUp, kUp}, {3, 3, 2, 1, 1}, 5},
      {"one line: no sound", 1, 0, 0, {kDown, kUp}, {1, 1}, 0},
      {"one line without wrap", 1, 1, 0, {kDown}, {1}, 0},
      {"no lines: down is -1 for a frame", 0, 0, 0, {kDown, 0, kUp}, {0, 1, 1}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClearAllObjects();
    gCursorSounds = 0;
    gWindowLineCount = static_cast<u16>(c.lineCount);
    OpenWindow(kBox, 0, 1, 0, c.noWrap, 0, c.startLine);
    focusWindow = kBox;
    Frame();
    for (std::size_t i = 0; i < c.presses.size(); ++i) {
      Frame(c.presses[i]);
      EXPECT_EQ(WindowLine(kBox), c.lines[i]) << i;
    }
    EXPECT_EQ(gCursorSounds, c.sounds);
  }
  // Off screen the cursor moves silently; without the focus it keeps its line.
  ClearAllObjects();
  gCursorSounds = 0;
  gWindowLineCount = 3;
  gWindowPosX[kBox] = 400;
  OpenWindowAt(kBox, 0);
  Frame(kDown);
  EXPECT_EQ(WindowLine(kBox), 2);
  EXPECT_EQ(gCursorSounds, 0);
  focusWindow = 0;
  Frame(kDown);
  EXPECT_EQ(WindowLine(kBox), 2);
}

TEST_F(Windows, FramesPerStyle) {
  struct Case {
    int style;
    int openFrames;   // frames until ActiveWindowLine answers
    int closeFrames;  // frames after CloseWindow until every object is gone
  };
  // Styles 6 and 8 have no closing animation: they close as style 0.
  const std::vector<Case> cases = {{0, 1, 1},   {1, 8, 9}, {2, 8, 9}, {3, 16, 17}, {5, 16, 17},
                                   {6, 9, 1},   {7, 9, 10}, {8, 1, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.style);
    ClearAllObjects();
    OpenWindowEx(kBox, c.style, 1, 0, 0, 0);
    int frames = 0;
    while (ActiveWindowLine(kBox) == 0 && frames < 100) {
      Frame();
      ++frames;
    }
    EXPECT_EQ(frames, c.openFrames);
    const ListWindow* w = Find(kBox);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->corners[3][0], 80);  // open: the full half sizes
    EXPECT_EQ(w->corners[3][1], 30);
    EXPECT_EQ(LiveOfKind(KIND_SPRITE_OBJECT), 2);
    CloseWindow(kBox);
    frames = 0;
    while ((LiveOfKind(KIND_CLOSING_WINDOW) || LiveOfKind(KIND_SPRITE_OBJECT)) && frames < 100) {
      Frame();
      ++frames;
    }
    EXPECT_EQ(frames, c.closeFrames);
  }
}

TEST_F(Windows, ClosedBeforeItsFirstFrame) {
  for (int style : {0, 1, 3, 7}) {
    SCOPED_TRACE(style);
    ClearAllObjects();
    OpenWindowEx(kBox, style, 1, 0, 0, 0);
    CloseWindow(kBox);
    for (int i = 0; i < 40; ++i) Frame();
    EXPECT_EQ(LiveOfKind(KIND_CLOSING_WINDOW), 0);
    EXPECT_EQ(LiveOfKind(KIND_SPRITE_OBJECT), 0);
  }
}

TEST_F(Windows, PlacementGlideAndStrip) {
  OpenWindowAt(kBox, 1);
  MoveWindow(kBox, 60, 100);  // before the first frame: opens at the preset, glides
  focusWindow = kBox;
  Frame();
  const ListWindow* w = Find(kBox);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->x, 120 + (140 - 120) / 4);
  for (int i = 0; i < 30; ++i) Frame();
  EXPECT_EQ(w->x, 137);  // a quarter of the rest a frame: it stops 3 short
  EXPECT_EQ(w->y, 130);
  // The strip shows line 1 of the window's own texture, 17 lines down.
  const SpriteDrawFields* s = Drawn(w->cursorSprite);
  EXPECT_EQ(s->y, 100 + 10 + 17);
  EXPECT_EQ(s->bottom - s->y, 17);
  EXPECT_EQ(SpriteRect[WINDOW_SPRITE_BASE].v, 27);
  EXPECT_EQ(s->palette, 0);
  focusWindow = 0;
  Frame();
  EXPECT_EQ(s->palette, 19);
  // Kind-4 ids without a text list open and compose nothing.
  for (int id : {LAST_BOX_WINDOW + 1, 100, -3}) OpenWindowDefault(id);
  Frame();
  EXPECT_EQ(ActiveWindowLine(100), 1);
  EXPECT_EQ(ActiveWindowLine(-3), 1);
}

}  // namespace
}  // namespace KS_EDITION_NS
