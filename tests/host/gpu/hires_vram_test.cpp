// The high-resolution memory: scale, allocation, mirror of transfers, present and dumps.
#include <string>
#include <vector>

#include "host/gpu/pixel.h"
#include "host/gpu/raster_queue.h"
#include "tests/host/gpu/gpu_test.h"
#include "tests/support/test_support.h"

namespace KS_EDITION_NS {
namespace {
using namespace gputest;

// Indexes the high-resolution memory at a given scale, whose rows are 1024 * scale pixels wide. At
// scale 2, (5, 5) is index 5 * 2048 + 5, the offset the scale-change test reads through its saved
// pointer.
u16& Hi(s32 scale, int x, int y) { return gHiresVram[static_cast<size_t>(y) * 1024 * scale + x]; }

// A value for KS_INTERNAL_SCALE and the scale expected from it. A null value means the variable is
// unset.
struct ScaleCase {
  const char* value;
  s32 scale;
};

class KS_EDITION_NAME(InternalScaleVariable) : public testing::TestWithParam<ScaleCase> {};

// The scale is read on the first call only, so after the variable is set to "3" the result is
// still the parameter's scale.
TEST_P(KS_EDITION_NAME(InternalScaleVariable), IsReadOnceAndClamped) {
  kstest::ScopedEnv env("KS_INTERNAL_SCALE", GetParam().value);
  EXPECT_EQ(PC_GetInternalScale(), GetParam().scale);
  EXPECT_EQ(PC_HiresActive(), 0);  // nothing is allocated before a frame or a transfer needs it
  setenv("KS_INTERNAL_SCALE", "3", 1);
  EXPECT_EQ(PC_GetInternalScale(), GetParam().scale);
}

// Unset, zero, negative and non-numeric values give 1. Values above 4, even one too big for any
// integer, clamp to 4. "2x" is taken as its leading number.
KS_INSTANTIATE_TEST_SUITE_P(Values, KS_EDITION_NAME(InternalScaleVariable),
                            testing::Values(ScaleCase{nullptr, 1}, ScaleCase{"0", 1}, ScaleCase{"-3", 1},
                                            ScaleCase{"abc", 1}, ScaleCase{"9", 4}, ScaleCase{"3", 3},
                                            ScaleCase{"2x", 2}, ScaleCase{"99999999999999999999", 4}));

// At scale 1, neither ensuring nor clearing allocates high-resolution memory, and its getter
// reports size 0. The native buffer reports 1048576 bytes, which is 1024 * 512 pixels of 2 bytes.
TEST(KS_EDITION_NAME(HiresVram), ScaleOneAllocatesNothing) {
  kstest::ScopedEnv env("KS_INTERNAL_SCALE", nullptr);
  PC_HiresEnsure();
  const RECT r = {0, 0, 4, 4};
  ClearImage(&r, 255, 0, 0);
  EXPECT_EQ(gHiresVram, nullptr);
  EXPECT_EQ(PC_HiresActive(), 0);
  size_t size = 1;
  EXPECT_EQ(PC_GetHiresVram(&size), nullptr);
  EXPECT_EQ(size, 0u);
  EXPECT_EQ(PC_GetVramBuffer(&size), gVram);
  EXPECT_EQ(size, 1048576u);
}

// Setting the same scale again keeps the contents. Scale 1 deactivates the memory but keeps the
// block. A different scale (7, clamped to 4) zeroes it. Scale 3 reuses the same block and reports
// 3072 * 1536 * 2 = 9437184 bytes.
TEST(KS_EDITION_NAME(HiresVram), SetInternalScaleClearsOnlyOnAChange) {
  kstest::ScopedEnv env("KS_INTERNAL_SCALE", nullptr);
  PC_SetInternalScale(2);
  ASSERT_NE(gHiresVram, nullptr);
  EXPECT_EQ(PC_HiresActive(), 1);
  Hi(2, 5, 5) = 0x1234;
  PC_SetInternalScale(2);
  EXPECT_EQ(Hi(2, 5, 5), 0x1234);
  u16* memory = gHiresVram;
  PC_SetInternalScale(1);  // no longer used, kept as it was
  EXPECT_EQ(PC_HiresActive(), 0);
  EXPECT_EQ(gHiresVram, memory);
  EXPECT_EQ(memory[5 * 2048 + 5], 0x1234);
  size_t size = 1;
  EXPECT_EQ(PC_GetHiresVram(&size), nullptr);
  PC_SetInternalScale(7);
  EXPECT_EQ(gInternalScale, 4);
  EXPECT_EQ(memory[5 * 2048 + 5], 0);
  PC_SetInternalScale(3);
  EXPECT_EQ(PC_GetHiresVram(&size), memory);
  EXPECT_EQ(size, 9437184u);
}

// An 8x4 native block at (1020, 510) reaches 4 columns past the right edge and 2 rows past the
// bottom. Only native x 1020..1023 and y 510..511 are mirrored, which is high-resolution x
// 2040..2047 and y 1020..1023. Everything else checked stays 0.
TEST(KS_EDITION_NAME(HiresVram), MirrorWritesBlocksOnlyInsideVideoMemory) {
  kstest::ScopedEnv env("KS_INTERNAL_SCALE", "2");
  PC_HiresEnsure();
  ASSERT_NE(gHiresVram, nullptr);
  for (int y = 508; y < 512; y++)
    for (int x = 1016; x < 1024; x++) Vram(x, y) = static_cast<u16>(x * 7 + y);
  Vram(0, 0) = 0x4321;  // where a wrapping copy would land
  PC_HiresMirrorRect(1020, 510, 8, 4);
  for (int y = 1016; y < 1024; y++) {
    for (int x = 2032; x < 2048; x++) {
      const bool inside = x >= 2040 && y >= 1020;
      EXPECT_EQ(Hi(2, x, y), inside ? Vram(x / 2, y / 2) : 0) << x << "," << y;
    }
  }
  EXPECT_EQ(Hi(2, 0, 0), 0);
  EXPECT_EQ(Hi(2, 0, 1), 0);
}

// At scale 3 each native pixel of the 3x2 load becomes a 3x3 block covering x 30..38 and y 60..65.
// The move to (100, 200) lands at (300, 600), so (308, 605) is the last pixel of the last block,
// value 6. The fill from x -2, width 4, clips to native x 0..1, so high-resolution x 0..5 are
// green and x 6 is not.
TEST(KS_EDITION_NAME(HiresVram), TransfersAreMirroredAtScaleThree) {
  kstest::ScopedEnv env("KS_INTERNAL_SCALE", "3");
  u16 pixels[6] = {1, 2, 3, 4, 5, 6};
  const RECT load = {10, 20, 3, 2};
  LoadImage(&load, reinterpret_cast<u32*>(pixels));
  ASSERT_NE(gHiresVram, nullptr);
  for (int y = 60; y < 66; y++)
    for (int x = 30; x < 39; x++) EXPECT_EQ(Hi(3, x, y), pixels[(y / 3 - 20) * 3 + x / 3 - 10]) << x << "," << y;
  MoveImage(&load, 100, 200);
  EXPECT_EQ(Hi(3, 300, 600), 1);
  EXPECT_EQ(Hi(3, 308, 605), 6);
  const RECT fill = {-2, 0, 4, 1};
  ClearImage(&fill, 0, 255, 0);
  const u16 green = MakePixel(0, 31, 0);
  EXPECT_EQ(Vram(0, 0), green);
  EXPECT_EQ(Vram(1, 0), green);
  EXPECT_EQ(Vram(2, 0), 0);
  EXPECT_EQ(Hi(3, 5, 2), green);
  EXPECT_EQ(Hi(3, 6, 0), 0);
  EXPECT_EQ(Hi(3, 3071, 0), 0);  // nothing wrapped to the row's end
}

// Large transfers are filled and mirrored in bands on the band threads:
// every high-resolution pixel still repeats its native pixel.
TEST(KS_EDITION_NAME(HiresVram), LargeTransfersInBandsMirrorEveryRow) {
  kstest::ScopedEnv scale("KS_INTERNAL_SCALE", "4");
  kstest::ScopedEnv threads("KS_RASTER_THREADS", "4");
  // A 320x241 picture with an odd row count, so the rows cannot split evenly into bands.
  std::vector<u16> picture(320 * 241);
  for (size_t i = 0; i < picture.size(); i++) picture[i] = static_cast<u16>(i * 2654435761u >> 13);
  const RECT load = {3, 17, 320, 241};
  LoadImage(&load, reinterpret_cast<u32*>(picture.data()));
  const RECT fill = {500, -5, 530, 520};  // past the right and top edges
  ClearImage(&fill, 10, 200, 90);
  const RECT move = {3, 17, 300, 200};
  MoveImage(&move, 600, 300);
  ASSERT_NE(gHiresVram, nullptr);
  // The band threads were started, so the transfers went through them rather than the calling
  // thread.
  EXPECT_EQ(gRasterPool.started, 1);
  EXPECT_EQ(Vram(3, 17), picture[0]);
  EXPECT_EQ(Vram(1023, 0), PixelFromRgb8(10, 200, 90));
  size_t differ = 0;
  // Every one of the 4096 * 2048 pixels at scale 4 must equal its native pixel (x / 4, y / 4),
  // including pixels the three transfers never touched.
  for (int y = 0; y < 2048; y++)
    for (int x = 0; x < 4096; x++) differ += Hi(4, x, y) != Vram(x / 4, y / 4);
  EXPECT_EQ(differ, 0u);
}

// Presenting a 320x240 area at scale 2 covers high-resolution 640x480. Column 639 becomes a copy
// of column 638, and row 479 a copy of row 478. Pixels outside the area keep their x + 3y values.
TEST(KS_EDITION_NAME(HiresVram), PresentRepairsTheLastColumnAndRow) {
  kstest::ScopedEnv env("KS_INTERNAL_SCALE", "2");
  PC_HiresEnsure();
  ASSERT_NE(gHiresVram, nullptr);
  for (int y = 0; y < 482; y++)
    for (int x = 0; x < 642; x++) Hi(2, x, y) = static_cast<u16>(x + y * 3);
  PC_PresentHires(0, 0, 320, 240);
  for (int y = 0; y < 480; y++) ASSERT_EQ(Hi(2, 639, y), Hi(2, 638, y)) << y;
  for (int x = 0; x < 640; x++) ASSERT_EQ(Hi(2, x, 479), Hi(2, x, 478)) << x;
  EXPECT_EQ(Hi(2, 640, 10), 640 + 30);  // outside the area: untouched
  EXPECT_EQ(Hi(2, 10, 480), 10 + 1440);
  EXPECT_EQ(Hi(2, 637, 0), 637);
  // Areas under 2 native pixels, or reaching past the memory, are left alone.
  Hi(2, 101, 0) = 7;
  PC_PresentHires(50, 0, 1, 240);
  EXPECT_EQ(Hi(2, 101, 0), 7);
  PC_PresentHires(1000, 500, 320, 240);
  EXPECT_EQ(Hi(2, 2047, 1023), 0);
}

// Dumps at scale 2 into a fresh folder, every `period` presents.
class KS_EDITION_NAME(HiresDump) : public testing::Test {
 protected:
  // Presents n times and returns what was printed.
  std::string Present(const char* period, int n, int x, int y, int w, int h) {
    // Sets the period, ensures the memory, and makes pixel (2, 4) white. It then captures stderr
    // across n presents of the same area.
    kstest::ScopedEnv every("KS_HIRES_DUMP", period);
    PC_HiresEnsure();
    // At scale 2 this is the high-resolution top-left of a display area starting at native (1, 2).
    Hi(2, 2, 4) = 0x7FFF;
    testing::internal::CaptureStderr();
    for (int i = 0; i < n; i++) PC_PresentHires(x, y, w, h);
    return testing::internal::GetCapturedStderr();
  }
  kstest::TempDir dir;
  kstest::ScopedEnv scale{"KS_INTERNAL_SCALE", "2"};
  kstest::ScopedEnv folder{"KS_VRAM_DUMP_DIR", dir.path().c_str()};
};

TEST_F(KS_EDITION_NAME(HiresDump), PeriodicDumpsOfTheDisplayArea) {
  // 31 presents with period 30 write two files, numbered 00000 and 00001. The 3x2 area at scale 2
  // dumps as a 6x4 image of 72 RGB bytes. White 0x7FFF gives 31 << 3 = 248 per channel.
  const std::string err = Present("30", 31, 1, 2, 3, 2);
  const std::string first = dir / "ks_hires_00000_f000000.ppm", second = dir / "ks_hires_00001_f000000.ppm";
  EXPECT_EQ(err, "[hiresdump] wrote " + first + "\n[hiresdump] wrote " + second + "\n");
  const std::string ppm = kstest::ReadFile(first);
  const std::string header = "P6\n6 4\n255\n";
  ASSERT_EQ(ppm.size(), header.size() + 6 * 4 * 3);
  EXPECT_EQ(ppm.compare(0, header.size(), header), 0);
  EXPECT_EQ(ppm.substr(header.size(), 3), "\xF8\xF8\xF8");  // pixel (2, 4), the area's top-left
}

// 205 presents with period 1 write files numbered up to 00199 and no further.
TEST_F(KS_EDITION_NAME(HiresDump), StopAfterTwoHundredFiles) {
  Present("1", 205, 0, 0, 2, 2);
  EXPECT_TRUE(kstest::FileExists(dir / "ks_hires_00199_f000000.ppm"));
  EXPECT_FALSE(kstest::FileExists(dir / "ks_hires_00200_f000000.ppm"));
}

// An area wholly right of the memory dumps nothing, prints nothing and uses up no number, so the
// next real dump is still 00000.
TEST_F(KS_EDITION_NAME(HiresDump), EmptyDisplayAreaSpendsNoFileNumber) {
  EXPECT_EQ(Present("1", 3, 1024, 0, 4, 4), "");  // wholly right of the memory: nothing to dump
  const std::string err = Present("1", 1, 1, 2, 3, 2);
  EXPECT_EQ(err, "[hiresdump] wrote " + (dir / "ks_hires_00000_f000000.ppm") + "\n");
}

// As the whole memory's dump: a name past 511 characters is refused, never
// cut to the name of the file at that length.
TEST_F(KS_EDITION_NAME(HiresDump), ANameTooLongIsRefusedNeverCut) {
  // The dump folder is set to an existing file whose path is exactly 511 characters. Any dump name
  // built under it is therefore longer.
  const std::string file = kstest::FileWithPathLength(dir.path(), 511, "the player's file\n");
  kstest::ScopedEnv longFolder{"KS_VRAM_DUMP_DIR", file.c_str()};
  const std::string err = Present("1", 1, 1, 2, 3, 2);
  EXPECT_TRUE(kstest::ReadFile(file) == "the player's file\n") << "the file at 511 characters was replaced";
  EXPECT_EQ(err, "[hiresdump] cannot create " + file +
                     "/ks_hires_00000_f000000.ppm: the name is longer than 511 characters\n");
}

// A 5x6 magenta tile at (3, 4), drawn at scale 2, fills high-resolution x 6..15 and y 8..19. The
// ring checked around it stays 0.
TEST(KS_EDITION_NAME(HiresVram), FrameIsDrawnAtTheInternalScale) {
  kstest::ScopedEnv scale("KS_INTERNAL_SCALE", "2");
  kstest::ScopedEnv threads("KS_RASTER_THREADS", "1");
  DRAWENV env;
  SetDefDrawEnv(&env, 0, 0, 320, 240);
  PutDrawEnv(&env);
  OtToken ot[2];
  ClearOTag(ot, 2);
  TILE tile;
  SetTile(&tile);
  tile.x0 = 3, tile.y0 = 4, tile.w = 5, tile.h = 6, tile.r0 = 255, tile.g0 = 0, tile.b0 = 255;
  AddPrim(&ot[0], &tile);
  testing::internal::CaptureStderr();
  DrawOTag(ot);
  testing::internal::GetCapturedStderr();
  // Drawing a frame is enough to activate the high-resolution memory.
  ASSERT_EQ(PC_HiresActive(), 1);
  const u16 magenta = MakePixel(31, 0, 31);
  EXPECT_EQ(Vram(3, 4), magenta);
  for (int y = 6; y < 22; y++)
    for (int x = 4; x < 18; x++) EXPECT_EQ(Hi(2, x, y), x >= 6 && x < 16 && y >= 8 && y < 20 ? magenta : 0) << x << "," << y;
}

}  // namespace
}  // namespace KS_EDITION_NS
