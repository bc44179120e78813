/*
 * Tests the rasteriser's drawing rules by drawing small quads, triangles and fills into video
 * memory and reading back exact pixels: coverage and shared edges, degenerate shapes, dithering,
 * clipping, the drawing offset, vertex rounding, texture sampling, transparency and mask bits,
 * colour modulation, the texture window, and rectangle fills. The ScanRasteriser tests run with
 * the default setting, while the BoxRasteriser tests first set gRasterAccurate to 0. Tests that
 * draw twice clear gVram with std::fill between draws so that each check sees only one draw.
 */
#include "host/gpu/pixel.h"
#include "host/gpu/raster.h"
#include "host/gpu/raster_pixel.h"
#include "tests/host/gpu/gpu_test.h"

namespace KS_EDITION_NS {
namespace {
using namespace gputest;

// Corners of a 10 x 10 square at the origin, as x, y, u, v, with no texture coordinates.
const RasterVertex kA = {0, 0, 0, 0}, kB = {10, 0, 0, 0}, kC = {0, 10, 0, 0}, kD = {10, 10, 0, 0};

// Red 1 added per draw: a pixel drawn twice shows red 2.
void AddRedQuad(const RasterTarget& t) { PC_DrawPolygon(&t, &kA, &kB, &kC, &kD, 8, 0, 0, 0, 0, 0, 1, 1); }

// Counts pixels in the top-left 16 x 16 whose five-bit red equals red; the two spare rows and
// columns catch any spill past the square's right and bottom edges.
int CountRed(u32 red) {
  int n = 0;
  for (int y = 0; y < 16; y++)
    for (int x = 0; x < 16; x++) n += PixelRed(Vram(x, y)) == red;
  return n;
}

// AddRedQuad blends additively, so a pixel covered by both of the quad's triangles would read red
// 2. A count of exactly 100 at red 1 means the right and bottom edges are exclusive and the
// diagonal is shared by neither half.
TEST(KS_EDITION_NAME(ScanRasteriser), TenByTenQuadCoversEachPixelOnce) {
  const RasterTarget t = Native();
  AddRedQuad(t);
  EXPECT_EQ(CountRed(1), 100);
  EXPECT_EQ(CountRed(2), 0);
  EXPECT_EQ(Vram(10, 0), 0);
  EXPECT_EQ(Vram(0, 10), 0);
}

// The two halves of the quad split the square on the diagonal: the first covers x + y <= 9, that
// is 10 + 9 + ... + 1 = 55 pixels, and the second covers x + y >= 10 inside the square, 45 pixels;
// together they make the quad's 100.
TEST(KS_EDITION_NAME(ScanRasteriser), QuadTrianglesSplitOnTheDiagonal) {
  const RasterTarget t = Native();
  PC_DrawTriangle(&t, &kA, &kB, &kC, 8, 0, 0, 0, 0, 0, 0, 0, 1);
  for (int y = 0; y < 12; y++)
    for (int x = 0; x < 12; x++) ASSERT_EQ(Vram(x, y) != 0, x + y <= 9 && x < 10 && y < 10) << x << "," << y;
  EXPECT_EQ(CountRed(1), 55);
  std::fill(gVram, gVram + kVramPixels, 0);
  PC_DrawTriangle(&t, &kB, &kC, &kD, 8, 0, 0, 0, 0, 0, 0, 0, 1);
  for (int y = 0; y < 12; y++)
    for (int x = 0; x < 12; x++) ASSERT_EQ(Vram(x, y) != 0, x + y >= 10 && x < 10 && y < 10) << x << "," << y;
  EXPECT_EQ(CountRed(1), 45);
}

// Ten pixel centres lie exactly on the diagonal from (10, 0) to (0, 10): for example, (4, 5) has
// its centre at 4.5 + 5.5 = 10. The box rasteriser may give such a centre to both triangles, so
// these pixels may read red 2.
TEST(KS_EDITION_NAME(BoxRasteriser), SharedEdgeCentresAreDrawnTwice) {
  gRasterAccurate = 0;
  const RasterTarget t = Native();
  AddRedQuad(t);
  int twice = 0;
  for (int y = 0; y < 12; y++) {
    for (int x = 0; x < 12; x++) {
      const u16 p = Vram(x, y);
      if (x < 10 && y < 10 && x + y == 9) {
        // Centres on the diagonal; w2 = 1 - w0 - w1 in doubles can land a hair
        // below zero, so not every one of them is shared.
        ASSERT_TRUE(p == MakePixel(1, 0, 0) || p == MakePixel(2, 0, 0)) << x << "," << y;
        twice += p == MakePixel(2, 0, 0);
      } else {
        ASSERT_EQ(p, MakePixel(x < 10 && y < 10 ? 1 : 0, 0, 0)) << x << "," << y;  // simple blend: mask bit clear
      }
    }
  }
  EXPECT_GE(twice, 9);
}

TEST(KS_EDITION_NAME(ScanRasteriser), DegenerateTrianglesDrawNothing) {
  const RasterTarget t = Native();
  const RasterVertex flatA = {0, 5.4, 0, 0}, flatB = {9, 5, 0, 0}, flatC = {4, 4.6, 0, 0};
  PC_DrawTriangle(&t, &flatA, &flatB, &flatC, 255, 255, 255, 0, 0, 0, 0, 0, 0);  // all rows round to 5
  const RasterVertex lineA = {0, 0, 0, 0}, lineB = {4, 4, 0, 0}, lineC = {8, 8, 0, 0};
  PC_DrawTriangle(&t, &lineA, &lineB, &lineC, 255, 255, 255, 0, 0, 0, 0, 0, 0);
  gRasterAccurate = 0;
  PC_DrawTriangle(&t, &lineA, &lineB, &lineC, 255, 255, 255, 0, 0, 0, 0, 0, 0);
  EXPECT_EQ(std::count(gVram, gVram + kVramPixels, 0), kVramPixels);
}

TEST(KS_EDITION_NAME(ScanRasteriser), DitherPattern) {
  RasterTarget t = Native();
  t.dither = 1;
  const RasterVertex a = {0, 0, 0, 0}, b = {4, 0, 0, 0}, c = {0, 4, 0, 0}, d = {4, 4, 0, 0};
  PC_DrawPolygon(&t, &a, &b, &c, &d, 128, 128, 128, 0, 0, 0, 0, 0);
  // 128 plus the matrix offset, cut to five bits: 124..127 -> 15, 128..131 -> 16.
  const u32 expected[4][4] = {{15, 16, 15, 16}, {16, 15, 16, 15}, {15, 16, 15, 16}, {16, 15, 16, 15}};
  for (int y = 0; y < 4; y++)
    for (int x = 0; x < 4; x++) EXPECT_EQ(Vram(x, y), MakePixel(expected[y][x], expected[y][x], expected[y][x]));
  // Without dithering, 128 cut to five bits is 128 >> 3 = 16 in every channel.
  t.dither = 0;
  PC_DrawPolygon(&t, &a, &b, &c, &d, 128, 128, 128, 0, 0, 0, 0, 0);
  for (int y = 0; y < 4; y++)
    for (int x = 0; x < 4; x++) EXPECT_EQ(Vram(x, y), MakePixel(16, 16, 16));
}

// With dithering, pixel (0, 0) would read 15, as in the scan rasteriser's pattern; reading 16
// shows that t.dither is ignored.
TEST(KS_EDITION_NAME(BoxRasteriser), NeverDithers) {
  gRasterAccurate = 0;
  RasterTarget t = Native();
  t.dither = 1;
  const RasterVertex a = {0, 0, 0, 0}, b = {4, 0, 0, 0}, c = {0, 4, 0, 0}, d = {4, 4, 0, 0};
  PC_DrawPolygon(&t, &a, &b, &c, &d, 128, 128, 128, 0, 0, 0, 0, 0);
  EXPECT_EQ(Vram(0, 0), MakePixel(16, 16, 16));
}

TEST(KS_EDITION_NAME(ScanRasteriser), ClipRowsAndColumns) {
  const RasterTarget t = Native(2, 16, 20, 10, 0, 0);  // columns 2..21, rows 16..25
  const RasterVertex a = {0, 0, 0, 0}, b = {40, 0, 0, 0}, c = {0, 40, 0, 0}, d = {40, 40, 0, 0};
  PC_DrawPolygon(&t, &a, &b, &c, &d, 255, 0, 0, 0, 0, 0, 0, 0);
  for (int y = 0; y < 40; y++)
    for (int x = 0; x < 40; x++)
      ASSERT_EQ(Vram(x, y) != 0, x >= 2 && x < 22 && y >= 16 && y < 26) << x << "," << y;
  std::fill(gVram, gVram + kVramPixels, 0);
  // This square lies wholly outside the clip rectangle, so no pixel may change.
  const RasterVertex e = {100, 100, 0, 0}, f = {140, 100, 0, 0}, g = {100, 140, 0, 0}, h = {140, 140, 0, 0};
  PC_DrawPolygon(&t, &e, &f, &g, &h, 255, 0, 0, 0, 0, 0, 0, 0);
  EXPECT_EQ(std::count(gVram, gVram + kVramPixels, 0), kVramPixels);
}

// The offset (5, 272) is added to each vertex, so the 2 x 2 quad lands on columns 5..6 and rows
// 272..273. Column 7 stays empty because right edges are exclusive. The value 255 in each channel
// becomes 31, which gives 0x7FFF with the mask bit clear.
TEST(KS_EDITION_NAME(ScanRasteriser), DrawingOffsetMovesEveryVertex) {
  const RasterTarget t = Native(0, 0, 1024, 512, 5, 272);
  const RasterVertex a = {0, 0, 0, 0}, b = {2, 0, 0, 0}, c = {0, 2, 0, 0}, d = {2, 2, 0, 0};
  PC_DrawPolygon(&t, &a, &b, &c, &d, 255, 255, 255, 0, 0, 0, 0, 0);
  EXPECT_EQ(Vram(5, 272), 0x7FFF);
  EXPECT_EQ(Vram(6, 273), 0x7FFF);
  EXPECT_EQ(Vram(7, 272), 0);
}

TEST(KS_EDITION_NAME(ScanRasteriser), VertexHalvesRoundAwayFromZero) {
  const RasterTarget t = Native(0, 0, 1024, 512, 10, 10);
  const RasterVertex a = {0.5, 0.5, 0, 0}, b = {2.5, 0.5, 0, 0}, c = {0.5, 2.5, 0, 0}, d = {2.5, 2.5, 0, 0};
  PC_DrawPolygon(&t, &a, &b, &c, &d, 255, 0, 0, 0, 0, 0, 0, 0);  // corners 11 and 13
  const RasterVertex e = {-2.5, -2.5, 0, 0}, f = {-0.5, -2.5, 0, 0}, g = {-2.5, -0.5, 0, 0}, h = {-0.5, -0.5, 0, 0};
  PC_DrawPolygon(&t, &e, &f, &g, &h, 0, 255, 0, 0, 0, 0, 0, 0);  // corners 7 and 9
  for (int y = 5; y < 16; y++) {
    for (int x = 5; x < 16; x++) {
      const u16 expected = (x >= 11 && x < 13 && y >= 11 && y < 13)  ? MakePixel(31, 0, 0)
                           : (x >= 7 && x < 9 && y >= 7 && y < 9) ? MakePixel(0, 31, 0)
                                                                   : 0;
      ASSERT_EQ(Vram(x, y), expected) << x << "," << y;
    }
  }
}

// A 15-bit texture page at (0, 256) whose texel t of every row is t + 1.
void NumberedPage() {
  // The values 1..256 keep every texel non-zero, since a zero texel is transparent and would leave
  // a hole.
  for (int y = 256; y < 512; y++)
    for (int x = 0; x < 256; x++) Vram(x, y) = static_cast<u16>(x + 1);
}
// The first argument 2 selects 15-bit texels, read straight from the page at (0, 256).
const s32 kPage15 = GetTPage(2, 0, 0, 256);

// The u coordinate runs from 0 to 256 across 256 pixels, so pixel x shows texel x (value x + 1)
// and ends at texel 255. Column 256 and row 16 stay untouched.
TEST(KS_EDITION_NAME(ScanRasteriser), WideSpriteSamplesEachTexelOnceAtNativeScale) {
  NumberedPage();
  const RasterTarget t = Native();
  const RasterVertex a = {0, 0, 0, 0}, b = {256, 0, 256, 0}, c = {0, 16, 0, 16}, d = {256, 16, 256, 16};
  PC_DrawPolygon(&t, &a, &b, &c, &d, 128, 128, 128, 1, kPage15, 0, 0, 0);
  for (int y : {0, 15})
    for (int x = 0; x < 256; x++) ASSERT_EQ(Vram(x, y), x + 1) << x;
  EXPECT_EQ(Vram(256, 0), 0);
  EXPECT_EQ(Vram(0, 16), 0);
}

// At scale 2, each texel fills two high-resolution pixels. A row that never decreases proves that
// the last pixels do not wrap u back to texel 0; the quad is then redrawn as two triangles, and
// its ends are checked again.
TEST(KS_EDITION_NAME(ScanRasteriser), WideSpriteAtScaleTwoNeverWrapsToTexelZero) {
  NumberedPage();
  HiresBlock hires;
  const RasterTarget t = Hires(2);
  const RasterVertex a = {0, 0, 0, 0}, b = {256, 0, 256, 0}, c = {0, 16, 0, 16}, d = {256, 16, 256, 16};
  PC_DrawPolygon(&t, &a, &b, &c, &d, 128, 128, 128, 1, kPage15, 0, 0, 0);  // axis-aligned: flat2d 1
  // The native pixels doubled: texel 255 last, as at native scale.
  EXPECT_EQ(hires.At(2, 0, 0), 1);
  EXPECT_EQ(hires.At(2, 1, 0), 1);
  EXPECT_EQ(hires.At(2, 510, 0), 256);
  EXPECT_EQ(hires.At(2, 511, 0), 256);
  for (int x = 1; x < 512; x++) ASSERT_GE(hires.At(2, x, 0), hires.At(2, x - 1, 0));
  EXPECT_EQ(hires.At(2, 512, 0), 0);

  std::fill(hires.pixels.begin(), hires.pixels.end(), 0);
  PC_DrawTriangle(&t, &a, &b, &c, 128, 128, 128, 1, kPage15, 0, 0, 0, 0);
  PC_DrawTriangle(&t, &b, &c, &d, 128, 128, 128, 1, kPage15, 0, 0, 0, 0);
  EXPECT_EQ(hires.At(2, 0, 0), 1);
  EXPECT_EQ(hires.At(2, 511, 0), 256);
}

// The destination starts at 0x0001 and the draw uses semi-transparent mode 1, which adds. Only
// texels with bit 15 set are blended, as in PC_PlotPixel's use of st.semi && (texel & 0x8000). So
// 0x0010 is stored as it is, while 0x8010 + 0x0001 gives 0x8011.
TEST(KS_EDITION_NAME(ScanRasteriser), TransparentAndMaskedTexels) {
  const u16 texels[4] = {0x0000, 0x8000, 0x0010, 0x8010};
  for (int i = 0; i < 4; i++) Vram(i, 256) = texels[i];
  const RasterVertex a = {0, 0, 0, 0}, b = {4, 0, 4, 0}, c = {0, 1, 0, 1}, d = {4, 1, 4, 1};
  const RasterTarget t = Native();
  for (int x = 0; x < 4; x++) Vram(x, 0) = 0x0001;
  PC_DrawPolygon(&t, &a, &b, &c, &d, 128, 128, 128, 1, kPage15, 0, 1, 1);
  // Transparent; black with mask blended; unmasked stored; masked blended (mask kept).
  EXPECT_EQ(Vram(0, 0), 0x0001);
  EXPECT_EQ(Vram(1, 0), 0x8001);
  EXPECT_EQ(Vram(2, 0), 0x0010);
  EXPECT_EQ(Vram(3, 0), 0x8011);
  // This draw is opaque. The transparent texel still leaves 0x0001, and the masked texels 0x8000
  // and 0x8010 are stored with bit 15 clear.
  PC_DrawPolygon(&t, &a, &b, &c, &d, 128, 128, 128, 1, kPage15, 0, 0, 1);
  EXPECT_EQ(Vram(0, 0), 0x8011 - 0x8010);
  EXPECT_EQ(Vram(1, 0), 0x0000);
  EXPECT_EQ(Vram(3, 0), 0x0010);
}

TEST(KS_EDITION_NAME(ScanRasteriser), ModulationScalesAndSaturates) {
  Vram(0, 256) = MakePixel(31, 16, 1);
  const RasterVertex a = {0, 0, 0, 0}, b = {1, 0, 1, 0}, c = {0, 1, 0, 1}, d = {1, 1, 1, 1};
  const RasterTarget t = Native();
  PC_DrawPolygon(&t, &a, &b, &c, &d, 255, 64, 255, 1, kPage15, 0, 0, 0);
  // red 248 * 255 / 128 saturates; green 128 * 64 / 128 = 64; blue 8 * 255 / 128 = 15.
  EXPECT_EQ(Vram(0, 0), MakePixel(31, 8, 1));
}

// Halfword x holds the indices 4x..4x+3, low nibble first: 0x3210, then 0x7654, and so on. Palette
// entry i is 0x100 + i, so each pixel reads back the index it sampled.
TEST(KS_EDITION_NAME(ScanRasteriser), TextureWindowRepeatsATile) {
  // A 4-bit page at (64, 0) holding texels 0..15 in each row, palette at (0, 500).
  for (int y = 0; y < 256; y++)
    for (int x = 0; x < 4; x++) Vram(64 + x, y) = static_cast<u16>(0x3210 + 0x4444 * x);
  for (int i = 0; i < 16; i++) Vram(i, 500) = static_cast<u16>(0x100 + i);
  RasterTarget t = Native(0, 300, 64, 16);
  t.windowMaskX = 30;  // keep u & 15: a 16-texel window repeated
  const RasterVertex a = {0, 300, 0, 0}, b = {64, 300, 64, 0}, c = {0, 301, 0, 1}, d = {64, 301, 64, 1};
  PC_DrawPolygon(&t, &a, &b, &c, &d, 128, 128, 128, 1, GetTPage(0, 0, 64, 0), GetClut(0, 500), 0, 0);
  for (int x = 0; x < 64; x++) ASSERT_EQ(Vram(x, 300), 0x100 + (x & 15)) << x;
}

// The expected bounds are half-open: first is inclusive and end is exclusive.
struct FillCase {
  const char* what;
  RasterTarget target;
  s32 x, y, w, h;
  s32 firstCol, endCol, firstRow, endRow;  // expected, in target pixels
};
void PrintTo(const FillCase& c, std::ostream* os) { *os << c.what; }

class KS_EDITION_NAME(FillRect) : public testing::TestWithParam<FillCase> {};

// Row 1's first 16 pixels start with the mask bit set, and the fill must overwrite them. Colour
// 255, 7, 130 cut to five bits gives 31, 0 and 16. A filled count equal to the area shows that
// nothing outside the rectangle took the colour.
TEST_P(KS_EDITION_NAME(FillRect), FillsExactlyTheClippedRectangle) {
  const FillCase& c = GetParam();
  HiresBlock hires;
  for (int i = 0; i < 16; i++) Vram(i, 1) = 0x8000;
  PC_DrawFillRect(&c.target, c.x, c.y, c.w, c.h, 255, 7, 130);
  const s32 s = c.target.hires ? c.target.scale : 1;
  const u16 colour = MakePixel(31, 0, 16);
  int filled = 0;
  for (s32 y = 0; y < 512 * s; y++) {
    for (s32 x = 0; x < 1024 * s; x++) {
      const u16 p = c.target.hires ? hires.At(s, x, y) : Vram(x, y);
      const bool inside = x >= c.firstCol && x < c.endCol && y >= c.firstRow && y < c.endRow;
      if (inside) {
        ASSERT_EQ(p, colour) << x << "," << y;
      }
      filled += p == colour;
    }
  }
  EXPECT_EQ(filled, std::max(0, c.endCol - c.firstCol) * std::max(0, c.endRow - c.firstRow));
}

// In the offset case, the offset (0, 16) moves rows -20..10 to -4..26, and the clip, which starts
// at row 16, leaves rows 16..26; columns -5..5 clip to 0..5. In the scaled case, the 2 x 2 square
// at (1, 1) becomes 2..6 at scale 2. The clip beyond memory stops at column 1024 and row 512.
KS_INSTANTIATE_TEST_SUITE_P(
    Cases, KS_EDITION_NAME(FillRect),
    testing::Values(FillCase{"offset and clip", Native(0, 16, 320, 240, 0, 16), -5, -20, 10, 30, 0, 5, 16, 26},
                    FillCase{"mask bits are overwritten", Native(), 0, 1, 16, 1, 0, 16, 1, 2},
                    FillCase{"clip beyond video memory", Native(1000, 500, 100, 100), 1000, 500, 100, 100, 1000, 1024,
                             500, 512},
                    FillCase{"empty", Native(), 10, 10, 0, 5, 0, 0, 0, 0},
                    FillCase{"scaled", Hires(2), 1, 1, 2, 2, 2, 6, 2, 6}));

}  // namespace
}  // namespace KS_EDITION_NS
