// The demo font sheet draws every window frame style whole: a box of each
// style, laid out as the box writer lays it out, shows one closed outline of
// frame ink, the window's background inside it, and no cell left blank. The
// status view's paging arrows, drawn from the demo's arrow where the view
// draws them, leave the status window's captions and the menu's words clear.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "tools/discbuilder/demo.h"
#include "tools/discbuilder/demo_text.h"

namespace {

constexpr int kFrameInk = ksdisc::kDemoSheetFrameInk, kOrnamentInk = ksdisc::kDemoSheetOrnamentInk,
              kEmpty = ksdisc::kDemoSheetEmptyInk;

using Grid = std::vector<std::vector<int>>;

// A plain-form box of `pieces` (top-left, top, top-right, left, right,
// bottom-left, bottom, bottom-right, inside), `cols` x `rows` cells.
Grid PlainBox(const int pieces[9], int cols, int rows) {
  Grid g(static_cast<size_t>(rows), std::vector<int>(static_cast<size_t>(cols)));
  for (int r = 0; r < rows; ++r) {
    const int left = r == 0 ? 0 : r == rows - 1 ? 5 : 3, mid = r == 0 ? 1 : r == rows - 1 ? 6 : 8,
              right = r == 0 ? 2 : r == rows - 1 ? 7 : 4;
    g[r][0] = pieces[left];
    for (int c = 1; c < cols - 1; ++c) g[r][c] = pieces[mid];
    g[r][cols - 1] = pieces[right];
  }
  return g;
}

int SheetPixel(const std::vector<std::uint8_t>& sheet, int code, int x, int y) {
  const int sx = 8 * (code & 31) + x, sy = 9 * (code >> 5) + y;
  const std::uint8_t b = sheet[static_cast<size_t>(sy) * 128 + sx / 2];
  return sx % 2 ? b >> 4 : b & 15;
}

// The box's pixels; cell code 0 is the sheet's empty cell.
Grid Render(const std::vector<std::uint8_t>& sheet, const Grid& cells) {
  Grid px(cells.size() * 9, std::vector<int>(cells[0].size() * 8));
  for (size_t y = 0; y < px.size(); ++y)
    for (size_t x = 0; x < px[0].size(); ++x)
      px[y][x] = SheetPixel(sheet, cells[y / 9][x / 8], static_cast<int>(x % 8), static_cast<int>(y % 9));
  return px;
}

// The outline's box: the first and last rows and columns holding frame ink.
struct Outline {
  int top = -1, bottom = -1, left = -1, right = -1;
};

Outline FindOutline(const Grid& px) {
  Outline o;
  for (int y = 0; y < static_cast<int>(px.size()); ++y)
    for (int x = 0; x < static_cast<int>(px[0].size()); ++x)
      if (px[y][x] == kFrameInk) {
        if (o.top < 0) o.top = y;
        o.bottom = y;
        if (o.left < 0 || x < o.left) o.left = x;
        if (x > o.right) o.right = x;
      }
  return o;
}

void WritePpm(const std::string& path, const Grid& px) {
  FILE* f = fopen(path.c_str(), "wb");
  if (!f) return;
  fprintf(f, "P6 %zu %zu 255\n", px[0].size(), px.size());
  unsigned char inks[16][3] = {};
  const unsigned char background[3] = {16, 24, 80}, frame[3] = {160, 176, 224}, ornament[3] = {224, 192, 96},
                      text[3] = {248, 248, 248}, empty[3] = {96, 96, 96};
  for (int k = 0; k < 3; ++k) {
    inks[0][k] = background[k];
    inks[kFrameInk][k] = frame[k];
    inks[kOrnamentInk][k] = ornament[k];
    inks[ksdisc::kDemoSheetTextInk][k] = text[k];
    inks[kEmpty][k] = empty[k];
  }
  for (const auto& row : px)
    for (int v : row) fwrite(inks[v], 1, 3, f);
  fclose(f);
}

TEST(DemoFrames, EveryFrameStyleIsOneClosedOutlineWithNoBlankCell) {
  const std::vector<std::uint8_t> sheet = ksdisc::DemoFontSheet();
  const int plain[9] = {0x9C, 0x9D, 0x9E, 0x9F, 0xA0, 0xA1, 0xA2, 0xA3, 0x01};
  const int alternative[9] = {0x67, 0x68, 0x69, 0x6A, 0x6B, 0x6C, 0x6D, 0x6E, 0x01};
  // The ornate form: the plain frame a cell in, flourishes at two corners.
  const Grid ornate = {{0xA4, 0xA5, 0xA6, 0, 0, 0, 0, 0},        {0xA7, 0xA8, 0xA9, 0x9D, 0x9D, 0x9D, 0x9E, 0},
                       {0, 0xAA, 1, 1, 1, 1, 0xA0, 0},           {0, 0xAB, 1, 1, 1, 1, 0xA0, 0},
                       {0, 0x9F, 1, 1, 1, 1, 0xAC, 0},           {0, 0x9F, 1, 1, 1, 1, 0xAD, 0},
                       {0, 0xA1, 0xA2, 0xA2, 0xA2, 0xAE, 0xAF, 0xB0}, {0, 0, 0, 0, 0, 0xB1, 0xB2, 0xB3}};
  struct Style {
    const char* name;
    Grid cells;
    int ink;  // the outline's ink
  };
  const Style styles[] = {{"plain", PlainBox(plain, 6, 5), kFrameInk},
                          {"alternative", PlainBox(alternative, 6, 5), kOrnamentInk},
                          {"ornate", ornate, kFrameInk}};
  for (const Style& s : styles) {
    Grid px = Render(sheet, s.cells);
    if (const char* dir = getenv("KS_FRAME_DUMP_DIR")) WritePpm(std::string(dir) + "/" + s.name + ".ppm", px);
    // Every cell the layout names draws something.
    for (size_t r = 0; r < s.cells.size(); ++r)
      for (size_t c = 0; c < s.cells[r].size(); ++c) {
        if (!s.cells[r][c]) continue;
        bool drawn = false;
        for (int y = 0; y < 9; ++y)
          for (int x = 0; x < 8; ++x) drawn |= SheetPixel(sheet, s.cells[r][c], x, y) != kEmpty;
        EXPECT_TRUE(drawn) << s.name << ": cell " << r << "," << c << " (code " << s.cells[r][c] << ") is blank";
      }
    // Count the outline in the style's own ink.
    if (s.ink != kFrameInk)
      for (auto& row : px)
        for (int& v : row) v = v == s.ink ? kFrameInk : v == kFrameInk ? 0 : v;
    const Outline o = FindOutline(px);
    ASSERT_GE(o.top, 0) << s.name;
    for (int x = o.left; x <= o.right; ++x) {
      EXPECT_EQ(px[o.top][x], kFrameInk) << s.name << ": top line broken at x " << x;
      EXPECT_EQ(px[o.bottom][x], kFrameInk) << s.name << ": bottom line broken at x " << x;
    }
    for (int y = o.top; y <= o.bottom; ++y) {
      EXPECT_EQ(px[y][o.left], kFrameInk) << s.name << ": left line broken at y " << y;
      EXPECT_EQ(px[y][o.right], kFrameInk) << s.name << ": right line broken at y " << y;
    }
    // Inside, away from the corners' flourish: the window's background only.
    for (int y = o.top + 1; y < o.bottom; ++y)
      for (int x = o.left + 1; x < o.right; ++x)
        if (y > o.top + 8 && y < o.bottom - 8 && x > o.left + 8 && x < o.right - 8)
          EXPECT_EQ(px[y][x], 0) << s.name << ": inside at " << x << "," << y;
  }
}

// The view draws sprite 65 at (p + 30, 126 - p)..(10 - p, p + 146), mirrored,
// on the left and (290 - p, 126 - p)..(p + 310, p + 146) on the right, p
// pulsing from -3 to 3. Beside them: the status window (screen x 14) has its
// captions ("HP", "MP", "EX", "NX", ...) in its third and fourth 8-pixel
// cells, ink from x 31; the menu's words ("SPELL", "ITEMS") end at x 290.
TEST(DemoFrames, ThePagingArrowsLeaveTheLettersBesideThemClear) {
  constexpr int kArrow = 65, kCaptionInk = 31, kMenuInkEnd = 290;
  // As the data file holds them; the interface pictures' first rectangle,
  // at (512, 256), has rows of 64 words (128 bytes), as a page has.
  const std::vector<std::uint8_t> page = ksdisc::DemoRecord("gUiTextures", 1);
  const std::vector<std::uint8_t> rects = ksdisc::DemoRecord("SpriteRect", 1);
  const std::vector<std::uint8_t> pages = ksdisc::DemoRecord("gSpriteTpageIndex", 1);
  ASSERT_EQ(pages[2 * kArrow], 24) << "the arrow is read from the interface pictures it is painted in";
  const int u = rects[4 * kArrow], v = rects[4 * kArrow + 1], w = rects[4 * kArrow + 2] + 1,
            h = rects[4 * kArrow + 3] + 1;
  // The texel columns with ink, counted from the arrow's base side (u).
  int first = w, last = -1;
  for (int x = 0; x < w; ++x)
    for (int y = 0; y < h; ++y) {
      const std::uint8_t b = page[static_cast<size_t>(v + y) * 128 + (u + x) / 2];
      if (((u + x) % 2 ? b >> 4 : b & 15) == 0) continue;
      first = std::min(first, x);
      last = std::max(last, x);
    }
  ASSERT_LE(first, last) << "the arrow has ink";
  for (int p = -3; p <= 3; ++p) {
    // Texel column t spans [x0 + t * (x1 - x0) / w, x0 + (t + 1) * (x1 - x0) / w).
    const double leftX0 = p + 30, leftX1 = 10 - p, rightX0 = 290 - p, rightX1 = p + 310;
    const double leftInkRight = leftX0 + first * (leftX1 - leftX0) / w;  // mirrored: the base is on the right
    const double rightInkLeft = rightX0 + first * (rightX1 - rightX0) / w;
    EXPECT_LE(leftInkRight, kCaptionInk) << "p " << p << ": the left arrow over the captions";
    EXPECT_GE(rightInkLeft, kMenuInkEnd + 1) << "p " << p << ": the right arrow over the menu's words";
    EXPECT_GT(leftX0 + (last + 1) * (leftX1 - leftX0) / w, 0) << "p " << p << ": the left arrow off the screen";
    EXPECT_LT(rightX0 + (last + 1) * (rightX1 - rightX0) / w, 320) << "p " << p << ": the right arrow off the screen";
  }
}

}  // namespace
