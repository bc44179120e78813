#include "tests/host/gpu/gpu_test.h"

#include <algorithm>
#include <string>
#include <vector>

#include "host/gpu/libgpu.h"
#include "host/gpu/pixel.h"

namespace KS_EDITION_NS {
namespace {

u16 Vram(int x, int y) { return gVram[y * kVramWidth + x]; }

// Source pixels numbered 1.. in row-major order, so each names its origin.
std::vector<u16> Numbered(int w, int h) {
  std::vector<u16> v(static_cast<size_t>(w) * h);
  for (size_t i = 0; i < v.size(); i++) v[i] = static_cast<u16>(i + 1);
  return v;
}

TEST(KS_EDITION_NAME(VramTransfer), LoadImageClipsAtTheFarCornerKeepingSourceRowLength) {
  std::vector<u16> src = Numbered(64, 32);
  const RECT r = {1000, 500, 64, 32};
  LoadImage(&r, reinterpret_cast<u32*>(src.data()));
  int written = 0;
  for (int y = 0; y < kVramHeight; y++)
    for (int x = 0; x < kVramWidth; x++) written += Vram(x, y) != 0;
  EXPECT_EQ(written, 24 * 12);
  EXPECT_EQ(Vram(1000, 500), 1);
  EXPECT_EQ(Vram(1023, 500), 24);
  EXPECT_EQ(Vram(1000, 501), 65);
  EXPECT_EQ(Vram(1023, 511), 11 * 64 + 24);
}

TEST(KS_EDITION_NAME(VramTransfer), LoadImageClipsNegativePositions) {
  std::vector<u16> src = Numbered(8, 4);
  const RECT r = {-4, -2, 8, 4};
  LoadImage(&r, reinterpret_cast<u32*>(src.data()));
  EXPECT_EQ(Vram(0, 0), 2 * 8 + 5);
  EXPECT_EQ(Vram(3, 1), 3 * 8 + 8);
  EXPECT_EQ(Vram(4, 0), 0);
  EXPECT_EQ(Vram(0, 2), 0);
  EXPECT_EQ(Vram(1020, 511), 0);  // nothing wraps
}

TEST(KS_EDITION_NAME(VramTransfer), EmptyRectanglesCopyNothing) {
  std::vector<u16> src = Numbered(4, 4);
  for (RECT r : {RECT{0, 0, 0, 4}, RECT{0, 0, 4, 0}, RECT{0, 0, -4, 4}}) {
    LoadImage(&r, reinterpret_cast<u32*>(src.data()));
    EXPECT_EQ(Vram(0, 0), 0);
  }
}

TEST(KS_EDITION_NAME(VramTransfer), StoreImageReturnsZeroOutsideVideoMemory) {
  for (int x = 0; x < 4; x++) gVram[x] = static_cast<u16>(0x100 + x);
  std::vector<u16> out(8, 0xFFFF);
  const RECT r = {-4, 0, 8, 1};
  StoreImage(&r, reinterpret_cast<u32*>(out.data()));
  EXPECT_EQ(out, (std::vector<u16>{0, 0, 0, 0, 0x100, 0x101, 0x102, 0x103}));
}

struct MoveCase {
  RECT src;
  int dx, dy;
  std::vector<u16> row0;  // first six pixels of row 0 afterwards
  // Those six pixels' high-resolution blocks: 'M' mirrors the native pixel,
  // '.' keeps the detail drawn there before.
  const char* mirrored;
};

void PrintTo(const MoveCase& c, std::ostream* os) {
  *os << "(" << c.src.x << "," << c.src.y << "," << c.src.w << ") to (" << c.dx << "," << c.dy << ")";
}

class KS_EDITION_NAME(VramMove) : public testing::TestWithParam<MoveCase> {};

TEST_P(KS_EDITION_NAME(VramMove), CopiesInIncreasingOrderInPlace) {
  const MoveCase& c = GetParam();
  PC_SetInternalScale(2);
  ASSERT_NE(gHiresVram, nullptr);
  constexpr u16 kDetail = 0x7C1F;  // no native pixel of the cases
  std::fill(gHiresVram, gHiresVram + 2 * 2 * kVramWidth, kDetail);
  for (int x = 0; x < 5; x++) gVram[x] = static_cast<u16>(x + 1);
  MoveImage(&c.src, c.dx, c.dy);
  EXPECT_EQ(std::vector<u16>(gVram, gVram + 6), c.row0);
  std::string mirrored;
  for (int x = 0; x < 6; x++) {
    const u16 block[4] = {gHiresVram[2 * x], gHiresVram[2 * x + 1], gHiresVram[2 * kVramWidth + 2 * x],
                          gHiresVram[2 * kVramWidth + 2 * x + 1]};
    const auto all = [&block](u16 v) { return std::all_of(block, block + 4, [v](u16 b) { return b == v; }); };
    mirrored += all(kDetail) ? '.' : all(gVram[x]) ? 'M' : '?';
  }
  EXPECT_EQ(mirrored, c.mirrored);
}

KS_INSTANTIATE_TEST_SUITE_P(
    Cases, KS_EDITION_NAME(VramMove),
    testing::Values(
        // Overlapping to the right re-reads pixels it already moved.
        MoveCase{{0, 0, 4, 1}, 1, 0, {1, 1, 1, 1, 1, 0}, ".MMMM."},
        // Overlapping to the left reads ahead of its writes.
        MoveCase{{1, 0, 4, 1}, 0, 0, {2, 3, 4, 5, 5, 0}, "MMMM.."},
        // Source partly outside: those pixels are skipped, the destination
        // keeps its value and its high-resolution detail.
        MoveCase{{-2, 0, 4, 1}, 2, 0, {1, 2, 3, 4, 1, 2}, "....MM"},
        MoveCase{{0, -1, 4, 2}, 0, 0, {1, 2, 3, 4, 5, 0}, "......"},
        // Destination partly outside.
        MoveCase{{0, 0, 4, 1}, -2, 0, {3, 4, 3, 4, 5, 0}, "MM...."},
        // The widest source: only the columns that land inside are moved.
        MoveCase{{0, 0, 32767, 1}, 1, 0, {1, 1, 1, 1, 1, 1}, ".MMMMM"},
        MoveCase{{-32768, 0, 32767, 1}, 32767, 0, {1, 2, 3, 4, 5, 0}, "......"},
        // Destinations at the ends of the int range land nowhere.
        MoveCase{{0, 0, 4, 1}, 2147483647, 2147483647, {1, 2, 3, 4, 5, 0}, "......"},
        MoveCase{{0, 0, 4, 1}, 2147483647, 0, {1, 2, 3, 4, 5, 0}, "......"},
        MoveCase{{0, 0, 4, 2}, 0, 2147483647, {1, 2, 3, 4, 5, 0}, "......"},
        MoveCase{{0, 0, 4, 1}, -2147483647 - 1, -2147483647 - 1, {1, 2, 3, 4, 5, 0}, "......"},
        MoveCase{{0, 0, 4, 2}, -2147483647, 2147483647, {1, 2, 3, 4, 5, 0}, "......"}));

TEST(KS_EDITION_NAME(VramTransfer), ClearImageReducesTheColourAndClips) {
  const RECT r = {-2, 510, 4, 8};
  ClearImage(&r, 255, 128, 7);
  const u16 expected = MakePixel(31, 16, 0);
  EXPECT_EQ(Vram(0, 510), expected);
  EXPECT_EQ(Vram(1, 511), expected);
  EXPECT_EQ(Vram(2, 510), 0);
  EXPECT_EQ(Vram(1023, 511), 0);
  EXPECT_EQ(Vram(0, 0), 0);
}

}  // namespace
}  // namespace KS_EDITION_NS
