/*
 * Tests the on-screen-display font and its drawing routines against the shared present buffer.
 * Glyph reads a character's seven row bitmasks through PC_OsdGlyph, and the font test compares
 * them with a hollow box that some characters outside the font are shown to draw as. The fixture
 * reserves a 40 x 24 RGB buffer and fills it with a known background. It reads and writes pixels
 * through PC_PresentPixelOffset, so coordinates are picture coordinates with y = 0 at the top. The
 * drawing tests check fills, alpha blending, scaled text, darkened status text, border lines and
 * clipping at every edge.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

#include "base/edition.h"
#include "host/present/osd.h"
#include "host/present/present_buffer.h"

#define OsdFont KS_EDITION_NAME(OsdFont)
#define OsdDraw KS_EDITION_NAME(OsdDraw)

namespace KS_EDITION_NS {
namespace {

using Rgb = std::array<int, 3>;
using Rows = std::array<u8, OSD_GLYPH_ROWS>;

// Rows come top first, and bit 4 is the leftmost of the five columns, which is how the text test
// reads them with (4 - column).
Rows Glyph(char c) {
  Rows r;
  PC_OsdGlyph(c, r.data());
  return r;
}

// The hollow box: its top and bottom rows light all five columns (0x1f), and its middle rows light
// only the outer two (0x11).
const Rows kBox = {0x1f, 0x11, 0x11, 0x11, 0x11, 0x11, 0x1f};

TEST(OsdFont, LookalikesAndCharactersOutsideTheSet) {
  EXPECT_EQ(Glyph('x'), kBox);  // lower case is not in the font
  EXPECT_EQ(Glyph('#'), kBox);
  EXPECT_EQ(Glyph('\x80'), kBox);
  EXPECT_EQ(Glyph('$'), kBox);  // the square button looks like the box
  // These characters share a glyph with a real letter. '~' draws as X and '@' as O, while X itself
  // is not the box.
  EXPECT_EQ(Glyph('X'), Glyph('~'));
  EXPECT_EQ(Glyph('O'), Glyph('@'));
  EXPECT_NE(Glyph('X'), kBox);
  EXPECT_EQ(Glyph(' '), Rows{});
  // In '0', the middle rows 0x13, 0x15 and 0x19 move one lit bit across the glyph to draw the
  // slash.
  EXPECT_EQ(Glyph('0'), (Rows{0x0e, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0e}));
  EXPECT_EQ(Glyph('9'), (Rows{0x0e, 0x11, 0x11, 0x0f, 0x01, 0x02, 0x0c}));
  EXPECT_EQ(Glyph('Z'), (Rows{0x1f, 0x01, 0x02, 0x04, 0x08, 0x10, 0x1f}));
  EXPECT_EQ(Glyph('?'), (Rows{0x0e, 0x11, 0x01, 0x06, 0x04, 0x00, 0x04}));
  // Every glyph stays in its five columns.
  for (int c = 1; c < 256; c++)
    for (u8 row : Glyph(static_cast<char>(c))) EXPECT_EQ(row & 0xe0, 0) << c;
}

// The background (200, 100, 40) differs from every colour drawn, so any pixel left untouched can
// be told apart.
class OsdDraw : public ::testing::Test {
 protected:
  static constexpr int W = 40, H = 24;
  void SetUp() override {
    // The reservation is exactly W * H * 3 bytes, so a write past the picture leaves the
    // allocation.
    ASSERT_TRUE(PC_PresentBufferReserve(W * H * 3));
    Clear({200, 100, 40});
  }
  void Clear(Rgb c) {
    for (int y = 0; y < H; y++)
      for (int x = 0; x < W; x++) Set(x, y, c);
  }
  // The offset helper hides the bottom-first storage, so Set and Get take picture coordinates.
  static u8* At(int x, int y) { return gPresentBuffer.pixels + PC_PresentPixelOffset(W, H, x, y); }
  static void Set(int x, int y, Rgb c) {
    for (int i = 0; i < 3; i++) At(x, y)[i] = static_cast<u8>(c[i]);
  }
  static Rgb Get(int x, int y) { return {At(x, y)[0], At(x, y)[1], At(x, y)[2]}; }
};

TEST_F(OsdDraw, RowsAreStoredBottomFirst) {
  PC_OsdFillRect(W, H, 0, 0, 1, 1, 1, 2, 3, 255);
  // Picture row 0 is the last buffer row: it starts at byte (24 - 1) * 40 * 3 = 2760.
  const u8* topLeft = gPresentBuffer.pixels + (H - 1) * W * 3;
  EXPECT_EQ(topLeft[0], 1);
  EXPECT_EQ(topLeft[1], 2);
  EXPECT_EQ(topLeft[2], 3);
}

TEST_F(OsdDraw, TextBlocksFollowTheGlyphBitsAtTheScale) {
  Clear({0, 0, 0});
  PC_OsdDrawText(W, H, 3, 4, 2, "A7", 10, 20, 30);
  // Each character takes a six-column cell, 12 pixels wide at scale 2. Glyph bit (4 - x/2) of row
  // y/2 lights a 2 x 2 block. The sixth column (x 10 and 11) is the gap and is never lit.
  for (int k = 0; k < 2; k++) {
    const Rows rows = Glyph("A7"[k]);
    for (int y = 0; y < 7 * 2; y++)
      for (int x = 0; x < 6 * 2; x++) {
        const bool lit = x < 10 && ((rows[y / 2] >> (4 - x / 2)) & 1);
        EXPECT_EQ(Get(3 + 12 * k + x, 4 + y), (lit ? Rgb{10, 20, 30} : Rgb{0, 0, 0})) << k << " " << x << "," << y;
      }
  }
}

TEST_F(OsdDraw, StatusTextHasFullGreenAndDarkensOnlyTheGlyphCell) {
  // Red is 32 and blue is 64, and green is forced to 255. With darken on, the glyph cell's unlit
  // pixels become a quarter of the background: 200, 100, 40 become 50, 25, 10.
  PC_OsdDrawTextEx(W, H, 1, 1, 1, " I", 32, 64, 1);
  // The blank is a darkened 5 x 7 block; its sixth column stays as it was.
  for (int y = 1; y < 8; y++) {
    for (int x = 1; x < 6; x++) EXPECT_EQ(Get(x, y), (Rgb{50, 25, 10})) << x << "," << y;
    EXPECT_EQ(Get(6, y), (Rgb{200, 100, 40})) << y;
  }
  // "I": top row 0e, lit in columns 1-3 in (red, 255, blue).
  EXPECT_EQ(Get(7, 1), (Rgb{50, 25, 10}));
  // The second cell starts at x = 1 + 6 = 7, so row 0x0e leaves x 7 dark and lights x 8.
  EXPECT_EQ(Get(8, 1), (Rgb{32, 255, 64}));
  // Without darken the unlit pixels are left alone.
  Clear({200, 100, 40});
  PC_OsdDrawTextEx(W, H, 1, 1, 1, " I", 32, 64, 0);
  EXPECT_EQ(Get(1, 1), (Rgb{200, 100, 40}));
  EXPECT_EQ(Get(8, 1), (Rgb{32, 255, 64}));
}

TEST_F(OsdDraw, EverythingIsCutAtTheEdgesNeverWrapped) {
  // The buffer holds exactly W x H pixels, so a write outside it is caught
  // by the address sanitizer. Rows are stored bottom first, so a write past
  // the right edge of line y would land at the start of line y - 1.
  const Rgb bg{200, 100, 40};
  // Seven W's at scale 3 are 126 pixels wide, so this text overhangs the left, top and right edges
  // at once.
  PC_OsdDrawText(W, H, -4, -3, 3, "WWWWWWW", 1, 1, 1);
  PC_OsdDrawText(W, H, W - 3, H - 4, 2, "MM", 1, 1, 1);
  EXPECT_EQ(Get(W - 3, H - 4), (Rgb{1, 1, 1}));  // M's top-left corner
  // "MM" covers rows 20 to 23. A wrapped write would land in column 0 of rows 19 to 22, all inside
  // the checked range.
  for (int y = H - 5; y < H; y++) EXPECT_EQ(Get(0, y), bg) << y;

  Clear(bg);
  // The fill is clipped to columns 38 and 39 and rows 0 to 2 (-5 + 8 = 3). Column 0 stays
  // background, which shows that nothing wrapped.
  PC_OsdFillRect(W, H, W - 2, -5, 100, 8, 9, 9, 9, 255);
  for (int y = 0; y < 3; y++) {
    EXPECT_EQ(Get(W - 1, y), (Rgb{9, 9, 9})) << y;
    EXPECT_EQ(Get(W - 3, y), bg) << y;
    EXPECT_EQ(Get(0, y), bg) << y;
  }
  EXPECT_EQ(Get(W - 1, 3), bg);

  Clear(bg);
  // A line starting at x = -10 with length 1000 covers the whole last row. Rows H and -1 are off
  // the picture and draw nothing.
  PC_OsdBorderLine(W, H, -10, H - 1, 1000, 255);
  PC_OsdBorderLine(W, H, 0, H, 10, 255);
  PC_OsdBorderLine(W, H, 0, -1, 10, 255);
  EXPECT_EQ(Get(0, H - 1), (Rgb{92, 108, 134}));
  EXPECT_EQ(Get(W - 1, H - 1), (Rgb{92, 108, 134}));
  EXPECT_EQ(Get(0, H - 2), bg);
  EXPECT_EQ(Get(0, 0), bg);
}

TEST_F(OsdDraw, BlendingTruncates) {
  struct Case {
    Rgb under, colour;
    int alpha;
    Rgb expected;
  } cases[] = {
      {{255, 255, 255}, {0, 0, 0}, 128, {127, 127, 127}},
      {{0, 0, 0}, {255, 255, 255}, 128, {128, 128, 128}},
      {{10, 20, 30}, {200, 100, 0}, 255, {200, 100, 0}},
      {{10, 20, 30}, {200, 100, 0}, 0, {10, 20, 30}},
      {{100, 100, 100}, {0, 200, 50}, 64, {74, 125, 87}},
  };
  // Each expectation equals (colour * alpha + under * (255 - alpha)) / 255, rounded down. In the
  // last case, red is (0 * 64 + 100 * 191) / 255 = 74.9, which becomes 74.
  for (const Case& c : cases) {
    Set(5, 5, c.under);
    PC_OsdFillRect(W, H, 5, 5, 1, 1, c.colour[0], c.colour[1], c.colour[2], c.alpha);
    EXPECT_EQ(Get(5, 5), c.expected) << c.alpha;
  }
}

TEST_F(OsdDraw, EmptyShapesDrawNothing) {
  // A byte snapshot, because a zero or negative size or an empty string must leave every byte as
  // it was.
  std::vector<u8> before(gPresentBuffer.pixels, gPresentBuffer.pixels + W * H * 3);
  PC_OsdFillRect(W, H, 2, 2, 0, 5, 0, 0, 0, 255);
  PC_OsdFillRect(W, H, 2, 2, 5, -1, 0, 0, 0, 255);
  PC_OsdBorderLine(W, H, 2, 2, 0, 255);
  PC_OsdBorderLine(W, H, 2, 2, -4, 255);
  PC_OsdDrawText(W, H, 2, 2, 1, "", 0, 0, 0);
  PC_OsdDrawTextEx(W, H, 2, 2, 1, "", 0, 0, 1);
  EXPECT_EQ(std::memcmp(before.data(), gPresentBuffer.pixels, before.size()), 0);
}

TEST_F(OsdDraw, BorderLineColour) {
  // The line covers x 3 to 7 on row 7 only: it is one pixel high and includes its start.
  PC_OsdBorderLine(W, H, 3, 7, 5, 255);
  for (int x = 3; x < 8; x++) EXPECT_EQ(Get(x, 7), (Rgb{92, 108, 134}));
  EXPECT_EQ(Get(8, 7), (Rgb{200, 100, 40}));
  EXPECT_EQ(Get(2, 7), (Rgb{200, 100, 40}));
  EXPECT_EQ(Get(3, 6), (Rgb{200, 100, 40}));
}

}  // namespace
}  // namespace KS_EDITION_NS
