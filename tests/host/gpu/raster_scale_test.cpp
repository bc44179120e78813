// Screen-aligned sprites at internal scales 2..4 show the native picture,
// every pixel grown to a block: stretched, shrunk, mirrored, clipped,
// offset, blended, tinted, dithered and windowed ones alike.
#include <algorithm>
#include <array>
#include <ostream>

#include "host/gpu/pixel.h"
#include "host/gpu/raster.h"
#include "tests/host/gpu/gpu_test.h"
#include "tools/discbuilder/demo.h"
#include "tools/discbuilder/demo_text.h"

namespace KS_EDITION_NS {
namespace {
using namespace gputest;

// The textures: a 15-bit page at (0, 256) and a 4-bit or 8-bit page at
// (256, 256) with its palette at (0, 500); every texel differs from its
// neighbours across and down, some are see-through and some
// semi-transparent.
const s32 kDirectPage = GetTPage(2, 1, 0, 256);
const s32 kIndexedPage = GetTPage(0, 1, 256, 256);
const s32 kEightBitPage = GetTPage(1, 1, 256, 256);
const s32 kPalette = GetClut(0, 500);

void FillTextures() {
  for (int y = 256; y < 500; y++)
    for (int x = 0; x < 256; x++) {
      const int n = x * 7 + y * 131;
      Vram(x, y) = n % 11 == 0 ? 0 : static_cast<u16>((n % 0x7FFF + 1) | (n % 5 == 0 ? kPixelMask : 0));
    }
  for (int y = 256; y < 500; y++)
    for (int x = 256; x < 384; x++) Vram(x, y) = static_cast<u16>((x * 5 + y * 3) * 0x1111 + y);
  for (int k = 0; k < 256; k++)
    Vram(k, 500) = k % 16 == 0 ? 0 : static_cast<u16>(k * 0x0C21 % 0x7FFF + (k % 4 == 0 ? kPixelMask : 0));
}

// Native rows 0..255 and columns 0..383 are the drawing area; the
// background under them is a pattern, grown to the scale in the
// high-resolution memory.
constexpr int kAreaW = 384, kAreaH = 256;
u16 Background(int x, int y) { return static_cast<u16>((x * 13 + y * 29) & 0x7FFF); }

struct SpriteCase {
  const char* what;
  s32 x, y, w, h;          // screen rectangle
  s32 u0, v0, u1, v1;      // texture values at the left/top and right/bottom corners
  s32 clipX, clipY, clipW, clipH, offsetX, offsetY;
  bool indexed, semi, rotated;  // rotated: u runs down the screen and v across
  // Draw mode and colour: dithering (at native scale, per native pixel: the
  // blocks repeat the native pattern), a texture window of 8 texels across
  // and down, the 8-bit page instead of the 4-bit one, the tint (128: none).
  bool dither = false, windowed = false, eightBit = false;
  s32 tint = 128;
};
void PrintTo(const SpriteCase& c, std::ostream* os) { *os << c.what; }

class KS_EDITION_NAME(ScaledSprite) : public testing::TestWithParam<SpriteCase> {};

void DrawCase(const SpriteCase& c, const RasterTarget& t) {
  const double x0 = c.x, y0 = c.y, x1 = c.x + c.w, y1 = c.y + c.h;
  RasterVertex a = {x0, y0, double(c.u0), double(c.v0)}, b = {x1, y0, double(c.u1), double(c.v0)},
               d = {x0, y1, double(c.u0), double(c.v1)}, e = {x1, y1, double(c.u1), double(c.v1)};
  if (c.rotated) {
    b.u = c.u0, b.v = c.v1;
    d.u = c.u1, d.v = c.v0;
  }
  const s32 page = c.indexed ? (c.eightBit ? kEightBitPage : kIndexedPage) : kDirectPage;
  PC_DrawPolygon(&t, &a, &b, &d, &e, c.tint, c.tint, c.tint, 1, page, c.indexed ? kPalette : 0, c.semi, 1);
}

TEST_P(KS_EDITION_NAME(ScaledSprite), EveryScaleGrowsTheNativePixels) {
  const SpriteCase& c = GetParam();
  FillTextures();
  HiresBlock hires;
  for (int y = 0; y < kAreaH; y++)
    for (int x = 0; x < kAreaW; x++) Vram(x, y) = Background(x, y);
  RasterTarget native = Native(c.clipX, c.clipY, c.clipW, c.clipH, c.offsetX, c.offsetY);
  native.dither = c.dither;
  if (c.windowed) native.windowMaskX = native.windowMaskY = 1;
  DrawCase(c, native);
  int drawn = 0;
  for (int y = 0; y < kAreaH; y++)
    for (int x = 0; x < kAreaW; x++) drawn += Vram(x, y) != Background(x, y);
  ASSERT_GT(drawn, 0) << "the case draws nothing natively";
  for (s32 s = 2; s <= 4; s++) {
    for (int y = 0; y < kAreaH * s; y++)
      for (int x = 0; x < kAreaW * s; x++) hires.pixels[static_cast<size_t>(y) * 1024 * s + x] = Background(x / s, y / s);
    RasterTarget high = native;
    high.hires = 1;
    high.scale = s;
    DrawCase(c, high);
    int wrong = 0, firstX = -1, firstY = -1;
    for (int y = 0; y < kAreaH * s; y++)
      for (int x = 0; x < kAreaW * s; x++)
        if (hires.At(s, x, y) != Vram(x / s, y / s) && wrong++ == 0) firstX = x, firstY = y;
    EXPECT_EQ(wrong, 0) << "scale " << s << ": first at (" << firstX << ", " << firstY << ")";
  }
}

KS_INSTANTIATE_TEST_SUITE_P(
    Cases, KS_EDITION_NAME(ScaledSprite),
    testing::Values(
        // The loading word: 48 x 8 texels (rectangle 47 x 7) over 128 x 32.
        SpriteCase{"stretched word", 156, 184, 128, 32, 0, 0, 47, 7, 0, 0, kAreaW, kAreaH, 0, 0, false, false, false},
        SpriteCase{"texel for texel", 10, 10, 16, 16, 32, 40, 48, 56, 0, 0, kAreaW, kAreaH, 0, 0, false, false, false},
        SpriteCase{"texel rectangle less one", 30, 12, 16, 16, 0, 0, 15, 15, 0, 0, kAreaW, kAreaH, 0, 0, false, false,
                   false},
        SpriteCase{"mirrored across", 40, 20, 16, 16, 16, 0, 0, 16, 0, 0, kAreaW, kAreaH, 0, 0, false, false, false},
        SpriteCase{"mirrored down", 70, 20, 24, 16, 0, 31, 24, 15, 0, 0, kAreaW, kAreaH, 0, 0, false, false, false},
        SpriteCase{"shrunk", 100, 30, 24, 24, 0, 0, 63, 63, 0, 0, kAreaW, kAreaH, 0, 0, false, false, false},
        SpriteCase{"stretched picture", 120, 95, 80, 50, 16, 48, 35, 59, 0, 0, kAreaW, kAreaH, 0, 0, false, false,
                   false},
        SpriteCase{"clipped", 20, 100, 90, 40, 0, 0, 30, 20, 40, 110, 50, 20, 0, 0, false, false, false},
        SpriteCase{"drawing offset", 10, 150, 33, 21, 5, 5, 16, 12, 0, 0, kAreaW, kAreaH, 7, 3, false, false, false},
        SpriteCase{"half off the screen", -9, 200, 40, 40, 0, 0, 20, 20, 0, 0, kAreaW, kAreaH, 0, 0, false, false,
                   false},
        SpriteCase{"semi-transparent", 200, 150, 48, 30, 3, 3, 40, 40, 0, 0, kAreaW, kAreaH, 0, 0, false, true, false},
        SpriteCase{"four-bit texels", 260, 10, 64, 40, 0, 0, 31, 15, 0, 0, kAreaW, kAreaH, 0, 0, true, false, false},
        SpriteCase{"four-bit texel for texel", 260, 60, 32, 32, 64, 0, 96, 32, 0, 0, kAreaW, kAreaH, 0, 0, true, true,
                   false},
        SpriteCase{"turned a quarter", 300, 120, 40, 24, 0, 0, 23, 39, 0, 0, kAreaW, kAreaH, 0, 0, false, false, true},
        SpriteCase{"a whole page wide", 0, 230, 256, 16, 0, 0, 256, 16, 0, 0, kAreaW, kAreaH, 0, 0, false, false,
                   false},
        SpriteCase{"dithered texel for texel", 10, 40, 37, 23, 32, 40, 69, 63, 0, 0, kAreaW, kAreaH, 0, 0, false, false,
                   false, true},
        SpriteCase{"dithered, stretched and tinted", 150, 60, 90, 30, 0, 0, 31, 11, 0, 0, kAreaW, kAreaH, 1, 2, true,
                   true, false, true, false, false, 100},
        SpriteCase{"tinted eight-bit texels", 250, 160, 70, 50, 10, 10, 90, 40, 0, 0, kAreaW, kAreaH, 0, 0, true, true,
                   false, false, false, true, 200},
        SpriteCase{"texture window", 40, 60, 48, 30, 3, 5, 40, 25, 0, 0, kAreaW, kAreaH, 0, 0, true, false, false,
                   false, true}));

// The demo's loading screen as the game draws it: the pages its sprites
// read (the data file's interface pictures at (512, 256), and the effect
// page at (320, 256)) and the colour tables (row r the
// palette r the 16 colours at (16 r mod 1024, 240 + r / 64)) in video memory, then the three sprites at their places.
// The word LOADING shows its bottom strokes, and scale 2 shows the native
// screen doubled, every texel row of the word with it.
TEST(KS_EDITION_NAME(ScaledSprite), TheDemosLoadingScreenIsWholeAtEveryScale) {
  const int edition = kJapanese ? 2 : 1;
  std::vector<std::uint8_t> pages, tables;
  for (const ksdisc::DemoFile& f : ksdisc::DemoDiscFiles(edition)) {
    if (f.row == ksdisc::kDemoInterfacePagesFile) pages = f.bytes;
    if (f.row == ksdisc::kDemoColourTablesFile) tables = f.bytes;
  }
  ASSERT_GE(pages.size(), 0x10000u);
  // The effect page (320, 256) from the interface pages file, and the data
  // file's interface pictures, whose first rectangle (512, 256) holds the
  // loading screen's cells.
  const std::vector<std::uint8_t> resident = ksdisc::DemoRecord("gUiTextures", edition);
  ASSERT_GE(resident.size(), 0x8000u);
  for (int y = 0; y < 256; y++)
    for (int x = 0; x < 64; x++) {
      Vram(320 + x, 256 + y) = static_cast<u16>(pages[0x8000 + y * 128 + x * 2] | pages[0x8000 + y * 128 + x * 2 + 1] << 8);
      Vram(512 + x, 256 + y) = static_cast<u16>(resident[y * 128 + x * 2] | resident[y * 128 + x * 2 + 1] << 8);
    }
  for (std::size_t i = 0; i + 1 < tables.size(); i += 2)
    gVram[240 * kVramWidth + i / 2] = static_cast<u16>(tables[i] | tables[i + 1] << 8);
  const std::vector<std::uint8_t> rects = ksdisc::DemoRecord("SpriteRect", edition),
                                  cluts = ksdisc::DemoRecord("gSpriteCluts", edition),
                                  columns = ksdisc::DemoRecord("gSpriteTpageIndex", edition);
  struct Placed {
    int sprite, left, top, right, bottom;
  };
  const Placed kScreen[] = {{336, 120, 95, 200, 145}, {337, 156, 184, 284, 216}, {305, 24, 192, 48, 216}};
  // Each shows a cell of its own: one it shares with another sprite shows
  // that sprite's picture (305 and 306 are the one mark's two frames).
  auto cell = [&](std::size_t s) {
    return std::array<int, 5>{columns[2 * s] | columns[2 * s + 1] << 8, rects[4 * s], rects[4 * s + 1],
                              rects[4 * s] + rects[4 * s + 2], rects[4 * s + 1] + rects[4 * s + 3]};
  };
  for (int own : {305, 306, 336, 337}) {
    const std::array<int, 5> a = cell(static_cast<std::size_t>(own));
    for (std::size_t other = 0; 4 * other + 3 < rects.size() && 2 * other + 1 < columns.size(); other++) {
      const std::array<int, 5> b = cell(other);
      if (static_cast<int>(other) == own || b[0] != a[0]) continue;
      EXPECT_FALSE(a[1] <= b[3] && b[1] <= a[3] && a[2] <= b[4] && b[2] <= a[4])
          << "sprite " << own << " shows sprite " << other << "'s cell";
    }
  }
  HiresBlock hires;
  auto draw = [&](const RasterTarget& t) {
    for (const Placed& p : kScreen) {
      const std::size_t s = static_cast<std::size_t>(p.sprite);
      const int column = columns[2 * s] | columns[2 * s + 1] << 8;
      ASSERT_TRUE(column == 21 || column == 24) << "sprite " << p.sprite << " reads page " << column
                                                << ", which this test does not fill";
      const double u0 = rects[4 * s], v0 = rects[4 * s + 1], u1 = u0 + rects[4 * s + 2], v1 = v0 + rects[4 * s + 3];
      const int row = cluts[2 * s] | cluts[2 * s + 1] << 8;
      // The colour tables stand from video memory row 240 here.
      const s32 clut = GetClut((row & 63) * 16, 240 + (row >> 6));
      const RasterVertex a = {double(p.left), double(p.top), u0, v0}, b = {double(p.right), double(p.top), u1, v0},
                         c = {double(p.left), double(p.bottom), u0, v1}, d = {double(p.right), double(p.bottom), u1, v1};
      PC_DrawPolygon(&t, &a, &b, &c, &d, 128, 128, 128, 1, GetTPage(0, 0, 64 * (column % 16), 256), clut, 0, 0);
    }
  };
  for (int y = 0; y < 240; y++)
    for (int x = 0; x < 320; x++) Vram(x, y) = 0;
  draw(Native(0, 0, 320, 240));
  draw(Hires(2));
  // The word's bottom strokes (the L's bar, the O's and D's bottoms) are
  // its last texel row, the last screen rows of its rectangle.
  auto inked = [&](int y) {
    for (int x = 156; x < 284; x++)
      if (Vram(x, y) != 0) return true;
    return false;
  };
  EXPECT_TRUE(inked(214) && inked(215)) << "the word's bottom strokes are missing at native scale";
  int wrong = 0;
  for (int y = 0; y < 480; y++)
    for (int x = 0; x < 640; x++) wrong += hires.At(2, x, y) != Vram(x / 2, y / 2);
  EXPECT_EQ(wrong, 0) << "pixels of scale 2 that are not the native screen's";
}

}  // namespace
}  // namespace KS_EDITION_NS
