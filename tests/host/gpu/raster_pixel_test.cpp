/*
 * Checks the per-pixel building blocks of the rasteriser against small worked cases and a
 * per-channel model. These cover the four blend modes in packed and in-place form, and texel fetch
 * from 4-, 8- and 15-bit pages with texture windows and wrap-around. They also cover bounds and
 * blending when plotting, the once-read KS_ACCURATE switch, and colour splitting and page
 * decoding. The fetch tests lay out pages and a palette in gVram so each fetched value shows which
 * texel or palette index was read.
 */
#include <random>

#include "host/gpu/pixel.h"
#include "host/gpu/raster_pixel.h"
#include "tests/host/gpu/gpu_test.h"

namespace KS_EDITION_NS {
namespace {
using namespace gputest;

// The arguments are foreground (its top bit set), background, mode, and the result's mask bit. For
// example, mode 2 subtracts 31 - 31 = 0 and keep 1 leaves only 0x8000. Mode 2 on (10, 20, 30)
// minus (4, 8, 12) gives (6, 12, 18).
TEST(KS_EDITION_NAME(Blend), WorkedCases) {
  EXPECT_EQ(PC_BlendPacked(0x801F, 0x001F, 1, 1), 0x801F);  // 31 + 31 saturates
  EXPECT_EQ(PC_BlendPacked(0x801F, 0x001F, 0, 1), 0x801F);
  EXPECT_EQ(PC_BlendPacked(0x801F, 0x001F, 2, 1), 0x8000);
  EXPECT_EQ(PC_BlendPacked(0x801F, 0x001F, 2, 0), 0x0000);
  EXPECT_EQ(PC_BlendPacked(0x8003, 0x0000, 3, 0), 0x0000);   // 3 >> 2 = 0
  EXPECT_EQ(PC_BlendPacked(0x801F, 0x001E, 3, 0), 0x001F);   // 30 + 7 saturates
  EXPECT_EQ(PC_BlendPacked(0x8000 | MakePixel(31, 31, 31), MakePixel(31, 31, 31), 1, 0), 0x7FFF);
  EXPECT_EQ(PC_BlendPacked(0x8000 | MakePixel(31, 31, 31), MakePixel(1, 2, 3), 2, 0), 0);
  EXPECT_EQ(PC_BlendPacked(0x8000 | MakePixel(4, 8, 12), MakePixel(10, 20, 30), 2, 0), MakePixel(6, 12, 18));
  EXPECT_EQ(PC_BlendPacked(0x801F, 0x001F, 7, 1), 0);  // no such mode
}

// Per channel, the four modes are (B + F) >> 1, min(31, B + F), max(0, B - F),
// min(31, B + F / 4); channels never disturb each other.
u32 ChannelBlend(u32 b, u32 f, int abr) {
  // The model works on one 5-bit channel. For example, mode 3 with B 30 and F 31 gives min(31, 30
  // + 7) = 31.
  switch (abr) {
    case 0: return (b + f) >> 1;
    case 1: return std::min(31u, b + f);
    case 2: return b > f ? b - f : 0;
    default: return std::min(31u, b + (f >> 2));
  }
}

TEST(KS_EDITION_NAME(Blend), PackedAndChannelFormsAgreeWithThePerChannelRule) {
  std::mt19937 rng(7);
  for (int abr = 0; abr < 4; abr++) {
    for (int shift : {0, 5, 10}) {
      for (u32 fc = 0; fc < 32; fc++) {
        for (u32 bc = 0; bc < 32; bc++) {
          // The other two channels random, the mask bit of B random.
          u32 f = (rng() & 0x7FFF & ~(31u << shift)) | (fc << shift);
          u32 b = (rng() & 0xFFFF & ~(31u << shift)) | (bc << shift);
          // The result's top bit must follow keep alone, whatever B's own mask bit was.
          for (int keep : {0, 1}) {
            const u16 packed = PC_BlendPacked(f | 0x8000, b, abr, keep);
            for (int s : {0, 5, 10}) {
              ASSERT_EQ((packed >> s) & 31, ChannelBlend((b >> s) & 31, (f >> s) & 31, abr))
                  << "abr " << abr << " f " << f << " b " << b;
            }
            ASSERT_EQ(packed >> 15, static_cast<u32>(keep));
          }
          // The in-place form writes over the background and must equal the packed form with the
          // mask bit clear.
          u16 inPlace = static_cast<u16>(b);
          PC_BlendChannels(&inPlace, f, abr);
          ASSERT_EQ(inPlace, PC_BlendPacked(f | 0x8000, b, abr, 0));
        }
      }
    }
  }
}

class KS_EDITION_NAME(Fetch) : public testing::Test {
 protected:
  // 4-bit and 8-bit pages at (128, 256), a 15-bit page at (64, 0), a palette at (0, 480).
  void SetUp() override {
    // Palette entry i holds 0x100 + i, so a fetched palette value shows the index that chose it.
    // The 15-bit page holds i + 1, so texel u reads as u + 1.
    for (int i = 0; i < 256; i++) Vram(i, 480) = static_cast<u16>(0x100 + i);
    for (int i = 0; i < 256; i++) Vram(64 + i, 0) = static_cast<u16>(i + 1);
  }
  const s32 kPage4 = GetTPage(0, 0, 128, 256), kPage8 = GetTPage(1, 0, 128, 256), kPage15 = GetTPage(2, 0, 64, 0);
  const s32 kClut = GetClut(0, 480);
};

TEST_F(KS_EDITION_NAME(Fetch), ColourModes) {
  // Each halfword holds four 4-bit texels, lowest nibble first. Texel 5 is nibble 2, which picks
  // palette entry 0x102.
  Vram(129, 256 + 3) = 0x4321;  // 4-bit texels 4..7 of row 3
  EXPECT_EQ(PC_FetchTexel(0, 0, 0, 0, kPage4, kClut, 5, 3), 0x102);
  EXPECT_EQ(PC_FetchTexel(0, 0, 0, 0, kPage4, kClut, 7, 3), 0x104);
  // Each halfword holds two 8-bit texels, low byte first: texel 4 is 0x07 and texel 5 is 0xAB.
  Vram(130, 256 + 3) = 0xAB07;  // 8-bit texels 4 and 5 of row 3
  EXPECT_EQ(PC_FetchTexel(0, 0, 0, 0, kPage8, kClut, 5, 3), 0x1AB);
  EXPECT_EQ(PC_FetchTexel(0, 0, 0, 0, kPage8, kClut, 4, 3), 0x107);
  EXPECT_EQ(PC_FetchTexel(0, 0, 0, 0, kPage15, 0, 5, 0), 6);
  EXPECT_EQ(PC_FetchTexel(0, 0, 0, 0, GetTPage(3, 0, 64, 0), 0, 200, 0), 201);  // mode 3 reads direct colour too
}

// The window arguments are mask and offset in units of 8 texels. With mask 1 and offset 1, u 3
// becomes (3 & ~8) | 8 = 11. With mask 3 and offset 6, u 31 becomes (31 & ~24) | (6 & 3) * 8 = 23.
TEST_F(KS_EDITION_NAME(Fetch), TextureWindowAppliesBeforeThePage) {
  EXPECT_EQ(PC_FetchTexel(1, 0, 1, 0, kPage15, 0, 3, 0), 12);  // u 3 -> 11
  EXPECT_EQ(PC_FetchTexel(1, 0, 1, 0, kPage15, 0, 9, 0), 10);  // u 9 stays 9
  EXPECT_EQ(PC_FetchTexel(3, 0, 6, 0, kPage15, 0, 31, 0), 24);  // u 31 -> 23: offset bits outside the mask are ignored
  Vram(64, 16) = 77;
  EXPECT_EQ(PC_FetchTexel(0, 30, 0, 2, kPage15, 0, 0, 0xF0), 77);  // v: mask 240, offset 16 -> 16
}

// A page at x 960 has only 64 columns to the edge. u 140 reaches x 1100, which continues into the
// next row at x 76. u 255, v 255 reaches row 512 and wraps to row 0, x 191. For the palette, 8-bit
// texel 127 is the high byte of the pixel at (1023, 511).
TEST_F(KS_EDITION_NAME(Fetch), ReadsPastARowContinueAndPastTheEndWrap) {
  const s32 farPage = GetTPage(2, 0, 960, 256);
  Vram(76, 301) = 0x1234;
  EXPECT_EQ(PC_FetchTexel(0, 0, 0, 0, farPage, 0, 140, 300 - 256), 0x1234);
  Vram(191, 0) = 0x4321;
  EXPECT_EQ(PC_FetchTexel(0, 0, 0, 0, farPage, 0, 255, 255), 0x4321);
  // A palette that runs past the last pixel wraps too.
  Vram(239, 0) = 0x0ABC;      // 511 * 1024 + 1008 + 255 wraps to pixel 239
  Vram(1023, 511) = 0xFFFF;  // 8-bit index 255 at the last pixel
  EXPECT_EQ(PC_FetchTexel(0, 0, 0, 0, GetTPage(1, 0, 960, 256), GetClut(1008, 511), 2 * 63 + 1, 255), 0x0ABC);
}

// Native plots off any edge are dropped rather than wrapped. At scale 2 the high-resolution bounds
// are 2048x1024.
TEST(KS_EDITION_NAME(Plot), NativeAndHighResolutionBounds) {
  HiresBlock hires;
  const RasterTarget native = Native();
  PC_PlotPixel(&native, 1024, 0, 0x1111, 0, 0, 0);
  PC_PlotPixel(&native, 0, -1, 0x1111, 0, 0, 0);
  PC_PlotPixel(&native, -1, 5, 0x1111, 0, 0, 0);
  PC_PlotPixel(&native, 1023, 511, 0x2222, 0, 0, 0);
  EXPECT_EQ(Vram(1023, 511), 0x2222);
  EXPECT_EQ(Vram(0, 1), 0);  // x = 1024 does not spill into the next row
  const RasterTarget high = Hires(2);
  PC_PlotPixel(&high, 2047, 1023, 0x3333, 0, 0, 0);
  PC_PlotPixel(&high, 2048, 0, 0x4444, 0, 0, 0);
  EXPECT_EQ(hires.At(2, 2047, 1023), 0x3333);
  EXPECT_EQ(hires.At(2, 0, 1), 0);
}

// On the accurate path, additive blending gives 10 + 4 = 14 with the mask bit set. The simple path
// then adds 4 again, giving 18.
TEST(KS_EDITION_NAME(Plot), SemiTransparentWritesBlendByPath) {
  const RasterTarget t = Native();
  Vram(0, 0) = MakePixel(10, 0, 0);
  PC_PlotPixel(&t, 0, 0, MakePixel(4, 0, 0), 1, 1, 1);
  EXPECT_EQ(Vram(0, 0), 0x8000 | MakePixel(14, 0, 0));
  gRasterAccurate = 0;  // the simple path blends channel by channel, mask bit clear
  PC_PlotPixel(&t, 0, 0, MakePixel(4, 0, 0), 1, 1, 1);
  EXPECT_EQ(Vram(0, 0), MakePixel(18, 0, 0));
}

struct AccurateCase {
  const char* value;  // null: unset
  s32 accurate;
};
// Names each case by its value, so an unset variable shows as "(unset)" in test output.
void PrintTo(const AccurateCase& c, std::ostream* os) { *os << (c.value ? c.value : "(unset)"); }

class KS_EDITION_NAME(AccurateSwitch) : public testing::TestWithParam<AccurateCase> {};

// Only a first character of '0' selects the simple path, so " 0" stays accurate and "0abc" does
// not. Changing the variable after the first call has no effect.
TEST_P(KS_EDITION_NAME(AccurateSwitch), FirstCharacterZeroSelectsTheSimplePath) {
  const AccurateCase& c = GetParam();
  if (c.value) setenv("KS_ACCURATE", c.value, 1);
  else unsetenv("KS_ACCURATE");
  EXPECT_EQ(PC_RasterAccurate(), c.accurate);
  setenv("KS_ACCURATE", c.accurate ? "0" : "1", 1);
  EXPECT_EQ(PC_RasterAccurate(), c.accurate);  // read once
}

KS_INSTANTIATE_TEST_SUITE_P(Cases, KS_EDITION_NAME(AccurateSwitch),
                            testing::Values(AccurateCase{nullptr, 1}, AccurateCase{"", 1}, AccurateCase{"1", 1},
                                            AccurateCase{"x", 1}, AccurateCase{" 0", 1}, AccurateCase{"0", 0},
                                            AccurateCase{"0abc", 0}));

// Each 5-bit channel is shifted up by 3, so 31 gives 248 and (1, 2, 3) gives (8, 16, 24), with the
// mask bit ignored. Decoding a page returns the x, y and colour mode it was built from.
TEST(KS_EDITION_NAME(PixelFormat), SplitAndDecode) {
  s32 r, g, b;
  PC_Rgb555Split(0x7FFF, &r, &g, &b);
  EXPECT_EQ(r + g + b, 3 * 248);
  PC_Rgb555Split(0x8000 | MakePixel(1, 2, 3), &r, &g, &b);
  EXPECT_EQ(r, 8);
  EXPECT_EQ(g, 16);
  EXPECT_EQ(b, 24);
  s32 x, y, mode;
  PC_DecodeTPage(GetTPage(1, 2, 640, 256), &x, &y, &mode);
  EXPECT_EQ(x, 640);
  EXPECT_EQ(y, 256);
  EXPECT_EQ(mode, 1);
}

}  // namespace
}  // namespace KS_EDITION_NS
