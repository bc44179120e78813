// The specialised span loops against a plain per-pixel reading of the rules:
// random spans over random video memory must give identical pixels.
#include <algorithm>
#include <random>
#include <string>

#include "host/gpu/pixel.h"
#include "host/gpu/raster.h"
#include "host/gpu/raster_pixel.h"
#include "host/gpu/raster_span_simd.h"
#include "tests/host/gpu/gpu_test.h"

namespace KS_EDITION_NS {
namespace {
using namespace gputest;

// One span, pixel by pixel, through PC_FetchTexel and PC_PlotPixel.
void ReferenceSpan(const RasterSpanState& st, s32 y, s32 xStart, s32 xEnd, u32 uRow, u32 vRow) {
  const RasterTarget* t = st.target;
  const s32 x0 = std::max(st.clipLeft, xStart), x1 = std::min(xEnd, st.clipRight + 1);
  const bool dither = PC_RasterAccurate() && t->dither;
  for (s32 x = x0; x < x1; x++) {
    const u32 u = uRow + static_cast<u32>(st.dudx) * static_cast<u32>(x);
    const u32 v = vRow + static_cast<u32>(st.dvdx) * static_cast<u32>(x);
    const s32 d = dither ? DitherMatrix[y & 3][x & 3] : 0;
    if (!st.textured) {
      PC_PlotPixel(t, x, y, PixelFromRgb8(st.r + d, st.g + d, st.b + d), st.abr, st.semi, 0);
      continue;
    }
    const u16 texel = PC_FetchTexel(t->windowMaskX, t->windowMaskY, t->windowOffsetX, t->windowOffsetY, st.tpage,
                                    st.clut, static_cast<s32>(u >> 24), static_cast<s32>(v >> 24));
    if (texel == 0) continue;
    const s32 r = ((static_cast<s32>(PixelRed(texel)) << 3) * st.r >> 7) + d;
    const s32 g = ((static_cast<s32>(PixelGreen(texel)) << 3) * st.g >> 7) + d;
    const s32 b = ((static_cast<s32>(PixelBlue(texel)) << 3) * st.b >> 7) + d;
    PC_PlotPixel(t, x, y, PixelFromRgb8(r, g, b), st.abr, st.semi && (texel & 0x8000), 1);
  }
}

void CheckRandomSpans(s32 level);

// The same random spans through every instruction level this processor has:
// the per-pixel loops, then each vector level in turn.
TEST(KS_EDITION_NAME(Span), SpecialisedLoopsMatchThePlainRules) {
  for (s32 level = kRasterSimdPortable; level <= PC_RasterSimdBest(); level++) {
    ASSERT_EQ(PC_SetRasterSimdLevel(level), level);
    CheckRandomSpans(level);
    if (HasFatalFailure()) return;
  }
}

// KS_RASTER_SIMD: a named level is used (held to the best) and reported in
// one line, an unknown word takes the best with a line more, and unset or
// empty takes the best silently.
TEST(KS_EDITION_NAME(Span), TheSimdSettingChoosesAndReportsALevel) {
  const s32 best = PC_RasterSimdBest();
  const std::string bestName = best == kRasterSimdAvx2 ? "avx2" : best == kRasterSimdSse41 ? "sse4.1" : "portable";
  const std::string sse = best >= kRasterSimdSse41 ? "sse4.1" : "portable";
  struct Case {
    const char* value;
    s32 level;
    std::string said;
  } cases[] = {
      {nullptr, best, ""},
      {"", best, ""},
      {"portable", kRasterSimdPortable, "[raster] span loops: portable (KS_RASTER_SIMD)\n"},
      {"0", kRasterSimdPortable, "[raster] span loops: portable (KS_RASTER_SIMD)\n"},
      {"sse41", std::min<s32>(kRasterSimdSse41, best), "[raster] span loops: " + sse + " (KS_RASTER_SIMD)\n"},
      {"avx2", best, "[raster] span loops: " + bestName + " (KS_RASTER_SIMD)\n"},
      {"fast", best, "[raster] KS_RASTER_SIMD=fast not known (portable, sse4.1, avx2); using " + bestName +
                         "\n[raster] span loops: " + bestName + " (KS_RASTER_SIMD)\n"},
  };
  for (const Case& c : cases) {
    testing::internal::CaptureStderr();
    EXPECT_EQ(PC_RasterSimdFromSetting(c.value), c.level) << (c.value ? c.value : "unset");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.said) << (c.value ? c.value : "unset");
  }
}

void CheckRandomSpans(s32 level) {
  std::mt19937 rng(12345);
  auto pick = [&](int n) { return static_cast<s32>(rng() % static_cast<u32>(n)); };
  for (u16& p : gVram) p = pick(8) == 0 ? 0 : static_cast<u16>(rng());  // some transparent texels
  std::vector<u16> saved(kVramWidth), fast(kVramWidth);
  const s32 colours[] = {128, 0, 255, 64, 200};
  for (int trial = 0; trial < 60000; trial++) {
    RasterTarget t = Native(pick(40), pick(512), 1024, 512);
    t.dither = pick(2);
    if (pick(3) == 0) {
      t.windowMaskX = pick(32), t.windowMaskY = pick(32), t.windowOffsetX = pick(32), t.windowOffsetY = pick(32);
    }
    RasterSpanState st{};
    st.target = &t;
    st.textured = pick(4) != 0;
    st.tpage = pick(512);
    st.clut = pick(0x8000);
    const bool plain = pick(2) == 0;
    st.r = plain ? 128 : colours[pick(5)];
    st.g = plain ? 128 : colours[pick(5)];
    st.b = plain ? 128 : colours[pick(5)];
    st.semi = pick(2);
    st.abr = pick(4);
    st.clipLeft = t.clipX, st.clipRight = 1023 - pick(40), st.clipTop = 0, st.clipBottom = 511;
    st.dudx = pick(3) == 0 ? 0 : static_cast<s32>(rng()) >> pick(12);
    st.dvdx = pick(3) == 0 ? 0 : static_cast<s32>(rng()) >> pick(12);
    const s32 y = pick(512), xStart = pick(1100) - 40, xEnd = xStart + pick(300);
    const u32 uRow = rng(), vRow = rng();

    // A span writes only its own row (which it may also read as texels).
    u16* row = gVram + y * kVramWidth;
    std::copy(row, row + kVramWidth, saved.begin());
    PC_PrepareSpan(&st);
    PC_DrawSpan(&st, y, xStart, xEnd, uRow, vRow);
    std::copy(row, row + kVramWidth, fast.begin());
    std::copy(saved.begin(), saved.end(), row);
    ReferenceSpan(st, y, xStart, xEnd, uRow, vRow);
    for (int x = 0; x < kVramWidth; x++) {
      ASSERT_EQ(fast[x], row[x])
          << "trial " << trial << " x " << x << " textured " << st.textured << " tpage " << st.tpage << " semi "
          << st.semi << " abr " << st.abr << " dither " << t.dither << " level " << level;
    }
    std::copy(saved.begin(), saved.end(), row);
  }
}

TEST(KS_EDITION_NAME(Span), HdImageStandsInForTheTexelsOfItsRegion) {
  HiresBlock hires;
  // A 15-bit page at (0, 256); the region covers its first 8 x 16 halfwords.
  for (int x = 0; x < 32; x++) Vram(x, 256) = static_cast<u16>(0x4000 + x);
  std::vector<u16> hd(16 * 32);
  for (size_t i = 0; i < hd.size(); i++) hd[i] = static_cast<u16>(1 + i);
  const RasterTarget t = Hires(2);
  RasterSpanState st{};
  st.target = &t;
  st.textured = 1;
  st.tpage = GetTPage(2, 0, 0, 256);
  st.r = st.g = st.b = 128;
  st.clipLeft = 0, st.clipRight = 2047, st.clipTop = 0, st.clipBottom = 1023;
  st.dudx = 1 << 23;  // half a texel per pixel
  st.hdPixels = hd.data();
  st.hdWidth = 16, st.hdHeight = 32;
  st.pageX = 0, st.pageY = 256, st.texelsPerHalfword = 1;
  st.regionX = 0, st.regionY = 256, st.regionW = 8, st.regionH = 16;
  st.hdScaleX = (static_cast<s64>(16) << 16) / 8;
  st.hdScaleY = (static_cast<s64>(32) << 16) / 16;
  PC_PrepareSpan(&st);
  PC_DrawSpan(&st, 0, 0, 24, 0, 0);
  // Inside the region the HD image is sampled at its own, finer steps.
  for (int x = 0; x < 16; x++) EXPECT_EQ(hires.At(2, x, 0), 1 + x) << x;
  // Outside it the ordinary texels come back.
  EXPECT_EQ(hires.At(2, 16, 0), 0x4008);
  EXPECT_EQ(hires.At(2, 23, 0), 0x400B);
}

}  // namespace
}  // namespace KS_EDITION_NS
