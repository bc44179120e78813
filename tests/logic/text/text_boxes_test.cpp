#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "base/edition.h"
#include "host/gpu/libgpu.h"
#include "logic/render/sprite_tables.h"
#include "logic/text/text_boxes.h"
#include "logic/text/windows.h"

#define TextBoxes KS_EDITION_NAME(TextBoxes)

namespace KS_EDITION_NS {
namespace {

u16 VramWord(int x, int y) { return gVram[y * 1024 + x]; }

// The cells of a glyph row, without its flag and end.
std::vector<u8> Cells(const u8* row) {
  std::vector<u8> out;
  for (int i = 1; row[i] != GLYPH_ROW_END; ++i) out.push_back(row[i]);
  return out;
}

// The box's grid as its row list composes it.
std::vector<std::vector<u8>> Grid(const u8* list) {
  std::vector<std::vector<u8>> out;
  for (int i = 1; list[i]; ++i) out.push_back(Cells(gGlyphRows[list[i]]));
  return out;
}

class TextBoxes : public ::testing::Test {
 protected:
  void SetUp() override {
    for (int p = 0; p < TPAGE_COLUMNS; ++p) gBlendTpages[0][p] = static_cast<s16>(0x100 + p);
    // Every font-sheet word tells its cell and line: line << 8 | code.
    for (int c = 0; c < 256; ++c)
      for (int line = 0; line < 9; ++line)
        for (int k = 0; k < 2; ++k)
          gVram[(FONT_SHEET_Y + 9 * (c >> 5) + line) * 1024 + FONT_SHEET_X + 2 * (c & 31) + k] =
              static_cast<u16>(line << 8 | c);
  }
};

TEST_F(TextBoxes, OrnateGrid) {
  OpenTextBox(50, 0, 0, 64, 72, 10, 20, 1, 0);
  const std::vector<std::vector<u8>> want = {
      {0xA4, 0xA5, 0xA6, 0, 0, 0, 0, 0},          {0xA7, 0xA8, 0xA9, 0x9D, 0x9D, 0x9D, 0x9E, 0},
      {0, 0xAA, 1, 1, 1, 1, 0xA0, 0},             {0, 0xAB, 1, 1, 1, 1, 0xA0, 0},
      {0, 0x9F, 1, 1, 1, 1, 0xAC, 0},             {0, 0x9F, 1, 1, 1, 1, 0xAD, 0},
      {0, 0xA1, 0xA2, 0xA2, 0xA2, 0xAE, 0xAF, 0xB0}, {0, 0, 0, 0, 0, 0xB1, 0xB2, 0xB3}};
  EXPECT_EQ(Grid(gBoxLists[0]), want);
  // Fewer than 6 rows: composed 6 high, without the right-edge ornaments.
  OpenTextBox(50, 0, 0, 64, 27, 10, 20, 1, 0);
  const auto small = Grid(gBoxLists[0]);
  ASSERT_EQ(small.size(), 6u);
  EXPECT_EQ(small[3][6], 0xA0);
  EXPECT_EQ(SpriteRect[WINDOW_SPRITE_BASE + 50].h, 27);
}

TEST_F(TextBoxes, PlainSizes) {
  struct Case {
    int width, height;
    std::size_t cells, rows;
    int spriteW;
  };
  const std::vector<Case> cases = {{8, 9, 2, 2, 8}, {16, 40, 2, 4, 16}, {144, 26, 18, 2, 144}, {144, 28, 18, 3, 144}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    OpenTextBox(52, 0, 0, c.width, c.height, 10, 20, 0, 2);
    const auto grid = Grid(gBoxLists[0]);
    ASSERT_EQ(grid.size(), c.rows);
    EXPECT_EQ(grid[0].size(), c.cells);
    EXPECT_EQ(grid[0].front(), 0x9C);
    EXPECT_EQ(grid.back().back(), 0xA3);
    EXPECT_EQ(SpriteRect[WINDOW_SPRITE_BASE + 52].w, c.spriteW);
    EXPECT_EQ(SpriteRect[WINDOW_SPRITE_BASE + 52].h, c.height);
  }
  EXPECT_EQ(gWindowLineCount, 2);
}

TEST_F(TextBoxes, SplitsAndPositions) {
  struct Case {
    int style, width;
    int firstW, secondW, secondX;
  };
  const std::vector<Case> cases = {{1, 312, 248, 64, 248}, {1, 320, 248, 72, 248}, {0, 320, 240, 80, 240}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.style) + "/" + std::to_string(c.width));
    OpenTextBox(60, 0, 100, c.width, 54, 5, 90, c.style, 0);
    EXPECT_EQ(SpriteRect[WINDOW_SPRITE_BASE + 60].w, c.firstW);
    EXPECT_EQ(SpriteRect[WINDOW_SPRITE_BASE + 61].w, c.secondW);
    EXPECT_EQ(SpriteRect[WINDOW_SPRITE_BASE + 61].u, 0);
    EXPECT_EQ(gSpriteTpageIndex[WINDOW_SPRITE_BASE + 60], 8);
    EXPECT_EQ(gSpriteTpageIndex[WINDOW_SPRITE_BASE + 61], 9);
    EXPECT_EQ(gWindowPosX[61], 5 + c.secondX);
    EXPECT_EQ(gWindowPosY[61], 90);
    // The second part is composed at page 9's start (word 576), its last
    // cell the right-hand frame piece.
    const auto second = Grid(gBoxLists[1]);
    EXPECT_EQ(second[0].size() * 8, static_cast<std::size_t>(c.secondW));
    EXPECT_EQ(VramWord(576 + 2 * (second[0].size() - 1), 100) & 0xFF, second[0].back());
  }
  // A zero screen position keeps the one recorded.
  OpenTextBox(55, 0, 0, 64, 36, 0, 0, 0, 0);
  EXPECT_EQ(gWindowPosX[55], 0);
  OpenTextBox(55, 0, 0, 64, 36, 33, 44, 0, 0);
  OpenTextBox(55, 0, 0, 64, 36, 0, 0, 0, 0);
  EXPECT_EQ(gWindowPosX[55], 33);
  EXPECT_EQ(gWindowPosY[55], 44);
}

TEST_F(TextBoxes, RefusedBoxesWriteNothing) {
  struct Case {
    int id, textX, textY, width, height;
    const char* what;
  };
  const std::vector<Case> cases = {
      {70, 0, 0, 320, 36, "a split of window 70"},
      {49, 0, 0, 64, 36, "below the box windows"},
      {71, 0, 0, 64, 36, "above the box windows"},
      {60, 600, 0, 64, 36, "a text place on page 10"},
      {60, 300, 0, 320, 36, "a split off page 8"},
      {60, 400, 290, 64, 63, "a text row past 255 (as a byte, row 34)"},
      {60, 0, -1, 64, 36, "a text row above 0"},
      {60, 0, 220, 104, 36, "its filled lines past row 255"},
      {60, 0, 200, 64, 60, "its height past row 255"},
  };
  gWindowLineCount = 7;
  const RECT pages = {512, 0, 128, 256};
  ClearImage(&pages, 0x55, 0x55, 0x55);
  const std::vector<u16> before(gVram, gVram + 256 * 1024);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SpriteRectEntry sprites[2];
    const int sprite = WINDOW_SPRITE_BASE + (c.id < 50 || c.id > 69 ? 70 : c.id);
    std::memcpy(sprites, &SpriteRect[sprite], sizeof sprites);
    testing::internal::CaptureStderr();
    OpenTextBox(c.id, c.textX, c.textY, c.width, c.height, 8, 8, 0, 3);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("OpenTextBox: "), std::string::npos);
    EXPECT_EQ(gWindowLineCount, 7);
    EXPECT_EQ(std::memcmp(sprites, &SpriteRect[sprite], sizeof sprites), 0);
    EXPECT_TRUE(std::equal(before.begin(), before.end(), gVram)) << "video memory rows 0-255 changed";
  }
  // The last place that fits: four rows and the two filled lines end on
  // row 255.
  testing::internal::CaptureStderr();
  OpenTextBox(60, 0, 218, 104, 36, 8, 8, 0, 0);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(SpriteRect[WINDOW_SPRITE_BASE + 60].v, 218);
}

TEST_F(TextBoxes, ComposeCopiesCellsAndFillsBelow) {
  RECT area = {512, 0, 512, 256};
  ClearImage(&area, 0x77, 0x77, 0x77);
  const u16 before = VramWord(898, 113);
  // Window 1's list starts with a full row (1) and a half row (2).
  SpriteRect[WINDOW_SPRITE_BASE + 1] = {8, 100, 96, 84};
  gSpriteTpageIndex[WINDOW_SPRITE_BASE + 1] = 14;  // page base 896, + 8 / 4
  const u8 list[] = {1, 1, 2, 3, 0};
  ComposeWindowText(list, WINDOW_SPRITE_BASE + 1);
  EXPECT_EQ(VramWord(898, 100), 0x9C);             // row 1, line 0 of 0x9C
  EXPECT_EQ(VramWord(900, 108), 8 << 8 | 0x9D);    // its last line
  EXPECT_EQ(VramWord(898, 109), 5 << 8 | 0x9F);    // row 2 is half: lines 5..8
  EXPECT_EQ(VramWord(898, 112), 8 << 8 | 0x9F);
  EXPECT_EQ(VramWord(898, 113), 0x9F);             // row 3 starts 4 lines lower
  EXPECT_EQ(VramWord(920, 121), 8 << 8 | 0xA0);    // 12 cells: the last at 898 + 22
  // Two lines below the last row from the sheet's first line, cell 0's
  // under every cell, and nothing past the row's last cell.
  EXPECT_NE(before, 0);
  EXPECT_EQ(VramWord(898, 122), 0);
  EXPECT_EQ(VramWord(920, 123), 0);
  EXPECT_EQ(VramWord(921, 123), 0);
  EXPECT_EQ(VramWord(922, 123), VramWord(926, 50));
  EXPECT_EQ(VramWord(923, 123), VramWord(926, 50));
}

// A box writes its rows and the two lines below them and nothing else: the
// pictures beside its place stay whole. The terrain label's box ends at its
// page's right edge, beside the first face cell of the next page; the
// filled lines under its last cell once reached two words into that cell.
TEST_F(TextBoxes, ABoxWritesOnlyItsOwnPlace) {
  struct Case {
    const char* what;
    int id, textX, textY, width, height, style;
  };
  const Case cases[] = {
      {"the terrain label at its page's edge", 57, 396, 0, 112, 36, 0},
      {"an ornate box", 60, 0, 100, 64, 72, 1},
      {"a box split over two pages", 52, 0, 20, 320, 36, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const RECT area = {512, 0, 512, 256};
    ClearImage(&area, 0x55, 0x55, 0x55);
    const std::vector<u16> before(gVram, gVram + 256 * 1024);
    OpenTextBox(c.id, c.textX, c.textY, c.width, c.height, 8, 8, c.style, 0);
    // Its place: from its text place on, the rows and two more lines; a
    // split box's second part from the next page's left edge.
    const int x0 = 512 + c.textX / 4, cells = c.width / 8;
    const int rows = c.style == 1 ? std::max(c.height / 9, 6) : std::max(c.height / 9, 2);
    const int split = c.style == 1 ? 31 : 30;
    auto inside = [&](int x, int y) {
      if (y < c.textY || y >= c.textY + 9 * rows + 2) return false;
      if (cells <= split) return x >= x0 && x < x0 + 2 * cells;
      return (x >= x0 && x < x0 + 2 * split) || (x >= 576 && x < 576 + 2 * (cells - split));
    };
    int changed = 0, outside = 0;
    for (int y = 0; y < 256; ++y)
      for (int x = 512; x < 1024; ++x) {
        if (gVram[y * 1024 + x] == before[static_cast<std::size_t>(y) * 1024 + x]) continue;
        ++changed;
        if (!inside(x, y) && outside++ == 0) ADD_FAILURE() << "the word at (" << x << ", " << y << ") changed";
      }
    EXPECT_GT(changed, 0);
    EXPECT_EQ(outside, 0) << "words written outside the box's place";
  }
}

TEST_F(TextBoxes, StatusRowsNarrowInTheJapaneseEdition) {
  const std::size_t width = kJapanese ? 28 : 29;
  for (int row : {90, 91, 92, 93, 94, 95, 96, 97, 98, 99, 100, 101, 102, 103, 104}) {
    SCOPED_TRACE(row);
    const auto cells = Cells(gGlyphRows[row]);
    EXPECT_EQ(cells.size(), width);
    EXPECT_TRUE(cells.back() == 0xA0 || cells.back() == 0x9E || cells.back() == 0xA3);
  }
  for (int row : {95, 97, 99}) {
    const auto cells = Cells(gGlyphRows[row]);
    EXPECT_EQ(cells[kJapanese ? 14 : 11], row == 95 ? 0xD9 : row == 97 ? 0xDA : 0xDB);
  }
  EXPECT_EQ(Cells(gGlyphRows[80]).size(), 7u);
  // Rows 4..11 repeat rows 2 and 3 but are rows of their own: the member
  // panel writes a different item into each.
  EXPECT_EQ(Cells(gGlyphRows[4]), Cells(gGlyphRows[2]));
  EXPECT_EQ(Cells(gGlyphRows[11]), Cells(gGlyphRows[3]));
  EXPECT_NE(gGlyphRows[5], gGlyphRows[3]);
}

}  // namespace
}  // namespace KS_EDITION_NS
