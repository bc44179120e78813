// The unit pop-up's hit points as a player reads them: window 28, which the
// game shows at half its picture's width, opened over a unit of each side
// with the demo disc's font sheet, drawn at internal scales 1 and 2 and read
// back from the frame cell by cell. A digit whose strokes lie on texels the
// narrowed window skips shows as scattered dots and matches no glyph.
#include <gtest/gtest.h>

#include <string>

#include "base/edition.h"
#include "host/gpu/hires_vram.h"
#include "host/gpu/libgpu.h"
#include "logic/core/display_buffers.h"
#include "logic/core/game_object.h"
#include "logic/core/game_state.h"
#include "logic/core/stash_values.h"
#include "logic/render/sprite_tables.h"
#include "logic/text/text_boxes.h"
#include "logic/text/windows.h"
#include "tests/support/screen_harness.h"
#include "tools/discbuilder/demo_text.h"

namespace KS_EDITION_NS {
namespace {

constexpr int kNumberWindow = 28;
constexpr u32 kQuietState = 90;  // left empty by the game
constexpr int kCell = 4, kCellLines = 9;  // a glyph cell at half width, in pixels

// The pixel (x, y) of the frame just drawn, at internal scale `scale`: the
// colour of its block, or -1 when the block's pixels differ.
int FramePixel(int x, int y, int scale) {
  const RECT& clip = gPrimBuffer->draw.clip;
  const u16* memory = scale == 1 ? gVram : gHiresVram;
  const int pitch = 1024 * scale;
  const u16 first = memory[((clip.y + y) * scale) * pitch + (clip.x + x) * scale] & 0x7FFF;
  for (int j = 0; j < scale; ++j)
    for (int i = 0; i < scale; ++i)
      if ((memory[((clip.y + y) * scale + j) * pitch + (clip.x + x) * scale + i] & 0x7FFF) != first) return -1;
  return first;
}

// The characters of window 28 as drawn: each cell the pixels in `ink`
// against the pop-up glyphs ('0'..'9', '/', ' ' for an empty cell), '?'
// for a cell that is none of them.
std::string ReadNumbers(int left, int top, int cells, int scale, int ink) {
  std::string read;
  for (int k = 0; k < cells; ++k) {
    int rows[kCellLines] = {};
    bool torn = false;
    for (int y = 0; y < kCellLines; ++y)
      for (int x = 0; x < kCell; ++x) {
        const int p = FramePixel(left + kCell * k + x, top + y, scale);
        torn |= p < 0;
        if (p == ink) rows[y] |= 8 >> x;
      }
    char match = '?';
    for (const char c : std::string(" 0123456789/")) {
      bool same = !torn;
      for (int y = 0; y < kCellLines; ++y)
        same &= rows[y] == ksdisc::DemoPopUpGlyphRow(c, y - ksdisc::kDemoPopUpGlyphTop) << 1;
      if (same) match = c;
    }
    read += match;
  }
  return read;
}

ListWindow* NumberWindowAtRest() {
  ListWindow* w = FindListWindow(kNumberWindow);
  return w && w->step == 2 && w->x == w->targetX && w->y == w->targetY ? w : nullptr;
}

TEST(KS_EDITION_NAME(DemoPopUpDigits), TheHitPointsReadAtScalesOneAndTwo) {
  ScreenHarness h;
  h.Reset();
  h.UseState(kQuietState, [] {});
  h.Enter(kQuietState);
  gState.fieldDis = 1;  // no map under the window
  struct Case {
    int scale;
    int palette;  // 0: a unit of the player's side; 23: the other side's red
    s16 value;
    u16 maximum;
    const char* shown;
  };
  const Case cases[] = {{1, 0, 9, 14, "  9/ 14"},       {2, 0, 9, 14, "  9/ 14"},
                        {1, 23, 250, 368, "250/368"},  {2, 23, 107, 999, "107/999"},
                        {1, 0, 0, 40, "  0/ 40"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "scale " << c.scale << ", " << c.value << "/" << c.maximum);
    PC_SetInternalScale(c.scale);
    s16 sx = 120, sy = 100;
    StashTwoValuesB(&sx, &sy, 0);
    u16 maximum = c.maximum, after = 0;
    s16 value = c.value;
    StashThreeValues(&maximum, &value, &after, 0);
    OpenWindowEx(kNumberWindow, 0, 1, 0, 0, c.palette);
    ASSERT_TRUE(h.RunUntil([] { return NumberWindowAtRest() != nullptr; }, 60));
    h.RunFrames(1);
    const ListWindow* w = NumberWindowAtRest();
    ASSERT_NE(w, nullptr);
    const SpriteDrawFields* f = Drawn(w->frameSprite);
    const int body = WINDOW_SPRITE_BASE + kNumberWindow;
    const u16 clut = static_cast<u16>(f->palette ? gPaletteCluts[f->palette] : gSpriteCluts[body]);
    const int ink = gVram[(clut >> 6) * 1024 + (clut & 0x3F) * 16 + ksdisc::kDemoSheetTextInk] & 0x7FFF;
    const int width = f->corners[6] - f->corners[0], height = f->corners[7] - f->corners[1];
    ASSERT_EQ(width, kCell * 7) << "half its picture's seven cells";
    ASSERT_GE(height, kCellLines);
    EXPECT_EQ(ReadNumbers(f->corners[0], f->corners[1], 7, c.scale, ink), c.shown);
    CloseWindow(kNumberWindow);
    ASSERT_TRUE(h.RunUntil([] { return FindListWindow(kNumberWindow) == nullptr; }, 60));
  }
  PC_SetInternalScale(1);
}

}  // namespace
}  // namespace KS_EDITION_NS
