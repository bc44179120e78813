// The present path without a window: the conversion, the letterbox and the
// clipping of the displayed rectangle.
#include <gtest/gtest.h>

#include <SDL.h>

#include <array>
#include <vector>

#include "base/edition.h"
#include "host/present/present.h"
#include "host/present/present_buffer.h"

#define PresentPicture KS_EDITION_NAME(PresentPicture)

namespace KS_EDITION_NS {
namespace {

using Rgb = std::array<int, 3>;

// Reads a pixel at picture coordinates of a W x H picture, using the same offset helper as the
// drawing code.
Rgb At(s32 W, s32 H, s32 x, s32 y) {
  const u8* p = gPresentBuffer.pixels + PC_PresentPixelOffset(W, H, x, y);
  return {p[0], p[1], p[2]};
}

// Red is in bits 0 to 4, green in 5 to 9 and blue in 10 to 14. Bit 15 is ignored, so 0x8000 is
// black and 0xFFFF is white. Each 5-bit channel widens as (c << 3) | (c >> 2): 0x10 is 16, giving
// 128 | 4 = 132, and 1 gives 8.
TEST(PresentPicture, FifteenBitPixelsWidenToEightBitChannels) {
  struct Case {
    u16 pixel;
    Rgb rgb;
  } cases[] = {
      {0x7FFF, {255, 255, 255}}, {0x8000, {0, 0, 0}},     {0x0001, {8, 0, 0}},     {0x001F, {255, 0, 0}},
      {0x03E0, {0, 255, 0}},     {0x7C00, {0, 0, 255}},   {0xFFFF, {255, 255, 255}}, {0x0010, {132, 0, 0}},
      {0x2108, {66, 66, 66}},    {0x0421, {8, 8, 8}},
  };
  std::vector<u16> src;
  for (const Case& c : cases) src.push_back(c.pixel);
  const s32 W = static_cast<s32>(src.size());
  ASSERT_TRUE(PC_PresentBufferReserve(W * 3));
  // The source is one row of W pixels, read from (0, 0) with the last argument 0: one source pixel
  // per output pixel.
  PC_PresentConvert15(src.data(), W, 0, 0, W, 1, 0);
  for (s32 i = 0; i < W; i++) EXPECT_EQ(At(W, 1, i, 0), cases[i].rgb) << std::hex << cases[i].pixel;
}

TEST(PresentPicture, RectangleIsReadFromItsOriginAndStoredBottomRowFirst) {
  // A 6 x 4 memory; show the 3 x 2 rectangle at (2, 1).
  std::vector<u16> mem(6 * 4);
  for (int y = 0; y < 4; y++)
    for (int x = 0; x < 6; x++) mem[y * 6 + x] = static_cast<u16>(y * 6 + x);  // red = index
  ASSERT_TRUE(PC_PresentBufferReserve(3 * 2 * 3));
  PC_PresentConvert15(mem.data(), 6, 2, 1, 3, 2, 0);
  const auto red = [](int i) { return (i << 3) | (i >> 2); };
  // The top row of the picture is the last row of the buffer.
  EXPECT_EQ(gPresentBuffer.pixels[(1 * 3 + 0) * 3], red(8));
  EXPECT_EQ(gPresentBuffer.pixels[(0 * 3 + 0) * 3], red(14));
  for (int y = 0; y < 2; y++)
    for (int x = 0; x < 3; x++) EXPECT_EQ(At(3, 2, x, y)[0], red((1 + y) * 6 + 2 + x)) << x << "," << y;
}

TEST(PresentPicture, MagnifiedMovieFrameRepeatsEachPixelInFourByFourBlocks) {
  const u16 frame[2 * 2] = {0x001F, 0x03E0, 0x7C00, 0x7FFF};
  ASSERT_TRUE(PC_PresentBufferReserve(8 * 8 * 3));
  // With 2 as the last argument, each pixel of the 2 x 2 frame fills a 4 x 4 block of the 8 x 8
  // output.
  PC_PresentConvert15(frame, 2, 0, 0, 8, 8, 2);
  for (int y = 0; y < 8; y++)
    for (int x = 0; x < 8; x++) {
      const u16 p = frame[(y / 4) * 2 + x / 4];
      // Every channel of these pixels is either 0 or 31, so it widens to exactly 0 or 255.
      const Rgb expected = {(p & 31) ? 255 : 0, ((p >> 5) & 31) ? 255 : 0, ((p >> 10) & 31) ? 255 : 0};
      EXPECT_EQ(At(8, 8, x, y), expected) << x << "," << y;
    }
}

// The picture is scaled to the largest size that keeps its aspect, and the spare space is halved
// with the odd pixel dropped. In 5:4, 1280 / 320 = 4 gives a height of 960, so y is (1024 - 960) /
// 2 = 32. With 3 spare rows, y is 1.
TEST(PresentPicture, LetterboxKeepsTheAspectAndCentres) {
  struct Case {
    const char* what;
    s32 W, H, dw, dh;
    PresentViewport view;
  } cases[] = {
      {"4:3 in 16:9: pillarbox", 320, 240, 1280, 720, {160, 0, 960, 720}},
      {"4:3 in 5:4: letterbox", 320, 240, 1280, 1024, {0, 32, 1280, 960}},
      {"exact fit", 320, 240, 640, 480, {0, 0, 640, 480}},
      {"narrow picture", 256, 240, 640, 480, {64, 0, 512, 480}},
      {"wide picture", 640, 240, 640, 480, {0, 120, 640, 240}},
      {"odd spare column", 320, 240, 641, 480, {0, 0, 640, 480}},
      {"odd spare rows", 320, 240, 640, 483, {0, 1, 640, 480}},
      {"subtitled movie", 1280, 960, 1920, 1080, {240, 0, 1440, 1080}},
      {"HD movie in 4:3", 1920, 1080, 640, 480, {0, 60, 640, 360}},
      {"empty drawable counts as 1 x 1", 320, 240, 0, 0, {0, 0, 1, 1}},
  };
  for (const Case& c : cases) {
    const PresentViewport v = PC_PresentViewport(c.W, c.H, c.dw, c.dh);
    EXPECT_EQ(v.x, c.view.x) << c.what;
    EXPECT_EQ(v.y, c.view.y) << c.what;
    EXPECT_EQ(v.w, c.view.w) << c.what;
    EXPECT_EQ(v.h, c.view.h) << c.what;
  }
}

// Rectangles are clipped to the 1024 x 512 memory, and the call returns 1 only if some part is
// left. A negative origin shortens the size by the overhang: x = -16 gives x 0 and w 304. Sizes
// near the s32 limit are cut to the memory instead of overflowing.
TEST(PresentPicture, RectangleReachingOutsideTheMemoryIsClipped) {
  struct Case {
    const char* what;
    s32 x, y, w, h;
    bool any;
    s32 cx, cy, cw, ch;
  } cases[] = {
      {"inside", 0, 0, 320, 240, true, 0, 0, 320, 240},
      {"past the right edge", 900, 0, 320, 240, true, 900, 0, 124, 240},
      {"past the bottom", 0, 400, 320, 240, true, 0, 400, 320, 112},
      {"before the origin", -16, -8, 320, 240, true, 0, 0, 304, 232},
      {"wholly outside", 1024, 0, 320, 240, false, 0, 0, 0, 0},
      {"huge", 0, 0, 0x7fffffff, 0x7fffffff, true, 0, 0, 1024, 512},
      {"far negative", -0x7fffffff, 0, 320, 240, false, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    s32 x = c.x, y = c.y, w = c.w, h = c.h;
    EXPECT_EQ(PC_PresentClipRect(1024, 512, &x, &y, &w, &h), c.any ? 1 : 0) << c.what;
    if (!c.any) continue;
    EXPECT_EQ(x, c.cx) << c.what;
    EXPECT_EQ(y, c.cy) << c.what;
    EXPECT_EQ(w, c.cw) << c.what;
    EXPECT_EQ(h, c.ch) << c.what;
  }
}

// With no window open, PresentFrame converts nothing, so the buffer pointer stays null. The
// SDL_QUIT stays queued, which SDL_PEEKEVENT counts without removing it.
TEST(PresentPicture, HeadlessPresentDoesNothingNotEvenPumpEvents) {
  SDL_InitSubSystem(SDL_INIT_VIDEO);
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  std::vector<u16> mem(1024 * 512, 0x7FFF);
  PresentFrame(mem.data(), 1024, 512, 0, 0, 320, 240);
  EXPECT_EQ(gPresentBuffer.pixels, nullptr);
  // The quit is still queued for the next pump.
  EXPECT_EQ(SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_QUIT, SDL_QUIT), 1);
}

}  // namespace
}  // namespace KS_EDITION_NS
