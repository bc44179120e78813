// The movie-frame decoder: hand-made frames, frames from the encoder of
// tools/mdec, and equivalences between two ways of coding the same picture.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "base/edition.h"
#include "host/movie/mdec.h"
#include "tools/mdec/mdec_encode.h"

#define MdecFrame KS_EDITION_NAME(MdecFrame)
#define MdecCodes KS_EDITION_NAME(MdecCodes)
#define MdecBits KS_EDITION_NAME(MdecBits)
#define MdecRoundTrip KS_EDITION_NAME(MdecRoundTrip)

namespace KS_EDITION_NS {
namespace {

using Bytes = std::vector<u8>;
constexpr u16 kUnwritten = 0xFFFF;  // bit 15 set: never a decoded pixel

struct Decoded {
  int result;
  std::vector<u16> pixels;
};

Decoded Decode(const Bytes& frame, int w, int h, int length = -1) {
  Decoded d{0, std::vector<u16>(static_cast<std::size_t>(w > 0 ? w : 1) * (h > 0 ? h : 1), kUnwritten)};
  d.result = PC_MdecDecodeFrame(frame.data(), length < 0 ? static_cast<int>(frame.size()) : length, w, h,
                                d.pixels.data());
  return d;
}

// A frame from a header and a bit string ('0'/'1', spaces ignored).
Bytes Frame(int q, int version, const std::string& bits) {
  ksmdec::BitWriter w;
  w.PutString(bits);
  Bytes f = ksmdec::FrameHeader(q, version);
  const Bytes s = w.Bytes();
  f.insert(f.end(), s.begin(), s.end());
  return f;
}

// Version-2 DC field of value d, then the end-of-block code.
std::string DcOnly(int d) {
  std::string s;
  for (int i = 9; i >= 0; --i) s += (static_cast<unsigned>(d) >> i & 1) ? '1' : '0';
  return s + " 10";
}

std::string Macroblock(int cr, int cb, int y1, int y2, int y3, int y4) {
  return DcOnly(cr) + DcOnly(cb) + DcOnly(y1) + DcOnly(y2) + DcOnly(y3) + DcOnly(y4);
}

bool AllAre(const std::vector<u16>& px, u16 v) {
  for (u16 p : px)
    if (p != v) return false;
  return true;
}

// The rectangle [x0, x0 + w) x [y0, y0 + h) of a stride-wide picture.
bool RegionAll(const std::vector<u16>& px, int stride, int x0, int y0, int w, int h, u16 v) {
  for (int y = y0; y < y0 + h; ++y)
    for (int x = x0; x < x0 + w; ++x)
      if (px[static_cast<std::size_t>(y) * stride + x] != v) return false;
  return true;
}

TEST(MdecFrame, TheTwoReferenceFramesGiveTheSamePicture) {
  struct Case {
    const char* name;
    Bytes frame;
  } cases[] = {
      {"10-bit DC", {0x00, 0x00, 0x00, 0x38, 0x01, 0x00, 0x02, 0x00, 0x20, 0x0a, 0x19, 0xa2, 0x92, 0x21, 0x21, 0x19, 0x00, 0x92}},
      {"differential DC", {0x00, 0x00, 0x00, 0x38, 0x01, 0x00, 0x03, 0x00, 0xba, 0xea, 0xcd, 0xae, 0x48, 0x29}},
  };
  for (const Case& c : cases) {
    const Decoded d = Decode(c.frame, 16, 16);
    EXPECT_EQ(d.result, 0) << c.name;
    EXPECT_TRUE(AllAre(d.pixels, 0x5634)) << c.name << " first pixel " << std::hex << d.pixels[0];
  }
}

TEST(MdecFrame, ZeroDcIsMidGrey) {
  const Decoded d = Decode(Frame(1, 2, Macroblock(0, 0, 0, 0, 0, 0)), 16, 16);
  EXPECT_EQ(d.result, 0);
  EXPECT_TRUE(AllAre(d.pixels, 0x4210));
}

// 32 x 16: two macroblock columns of one row each.
TEST(MdecFrame, EndsOfFrameKeepTheMacroblocksBefore) {
  const std::string first = Macroblock(0, 0, 0, 0, 0, 0);  // 72 bits
  struct Case {
    const char* name;
    Bytes frame;
    int length;  // -1: the whole frame
    bool firstWritten;
  } cases[] = {
      {"10-bit end code first", Frame(1, 2, "01 1111 1111"), -1, false},
      {"ten 1 bits first", Frame(1, 3, "1111 1111 11"), -1, false},
      {"10-bit end code in Y3 of the second",
       Frame(1, 2, first + DcOnly(0) + DcOnly(0) + DcOnly(0) + DcOnly(0) + "0111111111"), -1, true},
      {"ten 1 bits in Cb of the second", Frame(1, 3, "00 10 00 10 100 10 100 10 100 10 100 10 00 10 1111111111"), -1,
       true},
      {"data ends inside a DC field", Frame(1, 2, first + DcOnly(0)), 8 + 10, true},
      {"data ends exactly before a DC field", Frame(1, 2, first + DcOnly(0) + DcOnly(0)), -1, true},
  };
  for (const Case& c : cases) {
    const Decoded d = Decode(c.frame, 32, 16, c.length);
    EXPECT_EQ(d.result, 0) << c.name;
    EXPECT_TRUE(RegionAll(d.pixels, 32, 0, 0, 16, 16, c.firstWritten ? 0x4210 : kUnwritten)) << c.name;
    EXPECT_TRUE(RegionAll(d.pixels, 32, 16, 0, 16, 16, kUnwritten)) << c.name;
  }
}

TEST(MdecFrame, ResultsOfBrokenFrames) {
  const std::string first = Macroblock(0, 0, 0, 0, 0, 0);
  Bytes badMagic = Frame(1, 2, first);
  badMagic[3] = 0x39;
  struct Case {
    const char* name;
    Bytes frame;
    int length;  // -1: the whole frame
    int w;
    int result;
    bool firstWritten;
  } cases[] = {
      {"length 7", Frame(1, 2, first), 7, 16, -1, false},
      {"length 8", Frame(1, 2, first), 8, 16, 0, false},
      {"wrong magic", badMagic, -1, 16, -2, false},
      {"width 0", Frame(1, 2, first), -1, 0, 0, false},
      // The second macroblock's Cr block starts at bit 72; its AC codes at
      // bit 82, so 14 more bits end the data on a word boundary.
      {"twelve 0 bits", Frame(1, 2, first + "0000000000 0000 0000 0000 1111"), -1, 32, -3, true},
      {"ends inside a code", Frame(1, 2, first + "0000000000 0000 0000 0001 00"), -1, 32, -3, true},
      {"ends before a sign bit", Frame(1, 2, first + "0000000000 0000 0000 0111 11"), -1, 32, -3, true},
      {"ends inside an escape", Frame(1, 2, first + "0000000000 000001 0000 0000"), -1, 32, -3, true},
  };
  for (const Case& c : cases) {
    const int w = c.w > 0 ? c.w : 16;
    Decoded d{0, std::vector<u16>(static_cast<std::size_t>(w) * 16, kUnwritten)};
    const int len = c.length < 0 ? static_cast<int>(c.frame.size()) : c.length;
    d.result = PC_MdecDecodeFrame(c.frame.data(), len, c.w, 16, d.pixels.data());
    EXPECT_EQ(d.result, c.result) << c.name;
    EXPECT_TRUE(RegionAll(d.pixels, w, 0, 0, 16, 16, c.firstWritten ? 0x4210 : kUnwritten)) << c.name;
    if (w > 16) {
      EXPECT_TRUE(RegionAll(d.pixels, w, 16, 0, 16, 16, kUnwritten)) << c.name;
    }
  }
}

TEST(MdecFrame, Width17WritesSeventeenColumns) {
  // Column 0 dark (DC -100), column 1 light (DC 100), each 16 x 16.
  const Bytes f = Frame(1, 2, Macroblock(0, 0, -100, -100, -100, -100) + Macroblock(0, 0, 100, 100, 100, 100));
  std::vector<u16> px(17 * 16 + 8, kUnwritten);
  ASSERT_EQ(PC_MdecDecodeFrame(f.data(), static_cast<int>(f.size()), 17, 16, px.data()), 0);
  const u16 dark = px[0], light = px[16];
  EXPECT_NE(dark, light);
  EXPECT_TRUE(RegionAll(px, 17, 0, 0, 16, 16, dark));
  EXPECT_TRUE(RegionAll(px, 17, 16, 0, 1, 16, light));
  for (std::size_t i = 17 * 16; i < px.size(); ++i) EXPECT_EQ(px[i], kUnwritten) << i;
}

// Cutting the width never changes the columns that remain (whole and cut
// macroblocks are converted by different loops), also where colours clamp.
TEST(MdecFrame, NarrowerPicturesKeepTheirColumns) {
  std::vector<u8> rgb(32 * 32 * 3);
  std::uint32_t seed = 7;
  for (u8& v : rgb) {
    seed = seed * 1103515245 + 12345;
    v = static_cast<u8>(seed >> 16);
  }
  ksmdec::Encoder loud(63, 2);  // escapes of extreme levels: samples far outside 0..255
  for (int m = 0; m < 4; ++m)
    for (int b = 0; b < 6; ++b) {
      int levels[64] = {};
      levels[0] = (m * 6 + b) % 2 ? 500 : -500;
      for (int p = 1; p < 64; p += 3) levels[p] = (p + b) % 2 ? 511 : -512;
      loud.Block(static_cast<ksmdec::Component>(b), levels);
    }
  const Bytes frames[] = {ksmdec::EncodePicture(rgb.data(), 32, 32, 1, 2), ksmdec::EncodePicture(rgb.data(), 32, 32, 3, 3),
                          loud.Finish()};
  for (const Bytes& f : frames) {
    const Decoded full = Decode(f, 32, 32);
    ASSERT_EQ(full.result, 0);
    for (int w : {31, 17, 9}) {
      const Decoded cut = Decode(f, w, 32);
      ASSERT_EQ(cut.result, 0);
      for (int y = 0; y < 32; ++y)
        for (int x = 0; x < w; ++x)
          ASSERT_EQ(cut.pixels[y * w + x], full.pixels[y * 32 + x]) << "width " << w << " at " << x << "," << y;
    }
  }
}

// Pairs of frames that must decode to the same pixels.
TEST(MdecFrame, EquivalentCodings) {
  const std::string rest = DcOnly(0) + DcOnly(0) + DcOnly(0) + DcOnly(0) + DcOnly(0);
  // A Cr block with DC 21 and one AC code after it. At DC 21 red sits just
  // below a 5-bit step, so even a coefficient of +-1 shows in the pixels.
  auto cr = [&](const std::string& ac) { return "0000010101 " + ac + " 10" + rest; };
  const std::string escPlus5 = "000001 000000 0000000101";    // run 0, level 5
  const std::string escMinus5 = "000001 000000 1111111011";   // run 0, level -5
  const std::string escZero = "000001 000000 0000000000";     // run 0, level 0
  const std::string escMinus1 = "000001 000000 1111111111";   // run 0, level -1
  const std::string escPlus1 = "000001 000000 0000000001";    // run 0, level 1
  const std::string table02 = "0100 0";                       // run 0, level 2
  struct Case {
    const char* name;
    Bytes a, b;
  } cases[] = {
      {"scale 0x41 acts as 1", Frame(0x41, 2, cr(table02)), Frame(1, 2, cr(table02))},
      {"scale 0 zeroes table codes", Frame(0, 2, cr(table02)), Frame(0, 2, cr(""))},
      {"scale 0: escape of +5 is -1", Frame(0, 2, cr(escPlus5)), Frame(1, 2, cr(escMinus1))},
      {"scale 0: escape of -5 is +1", Frame(0, 2, cr(escMinus5)), Frame(1, 2, cr(escPlus1))},
      {"escape of 0 is -1", Frame(7, 2, cr(escZero)), Frame(1, 2, cr(escMinus1))},
      {"DC is never scaled", Frame(63, 2, Macroblock(-300, 200, 50, -60, 70, -80)),
       Frame(1, 2, Macroblock(-300, 200, 50, -60, 70, -80))},
      // Position 60 then run 5: the block ends, the coefficient is lost and
      // the next bits are the next block's DC field (no end of block).
      {"a run past 63 ends the block",
       Frame(4, 2, "0000010100 000001 111011 0000000011 000001 000101 0001100100" + rest),
       Frame(4, 2, "0000010100 000001 111011 0000000011 10" + rest)},
  };
  for (const Case& c : cases) {
    const Decoded a = Decode(c.a, 16, 16), b = Decode(c.b, 16, 16);
    EXPECT_EQ(a.result, 0) << c.name;
    EXPECT_EQ(b.result, 0) << c.name;
    EXPECT_EQ(a.pixels, b.pixels) << c.name;
    EXPECT_FALSE(AllAre(a.pixels, kUnwritten)) << c.name;
  }
  // Coefficients of -1 and +1 change the picture, each in its own way (so
  // the cases above can fail).
  const auto minus = Decode(Frame(1, 2, cr(escMinus1)), 16, 16).pixels;
  const auto plus = Decode(Frame(1, 2, cr(escPlus1)), 16, 16).pixels;
  const auto none = Decode(Frame(1, 2, cr("")), 16, 16).pixels;
  EXPECT_NE(minus, none);
  EXPECT_NE(plus, none);
  EXPECT_NE(minus, plus);
}

// Differential DC against the same DC values in 10-bit fields.
TEST(MdecFrame, DifferentialDcMatchesTenBitDc) {
  struct Case {
    const char* name;
    std::string v3;  // Cr, Cb, Y1..Y4, each with its end of block
    int dc[6];
  } cases[] = {
      // Y1 +250 (size 8: 1111110 11111010) then Y2 +10 (size 4): 1000 + 40 wraps to 16.
      {"predictor wraps", "00 10 00 10 1111110 11111010 10 110 1010 10 100 10 100 10", {0, 0, -24, 16, 16, 16}},
      // Y1 +1030 (size 11: 1111111110 10000000110): 4120 mod 1024 = 24.
      {"luma size 11", "00 10 00 10 1111111110 10000000110 10 100 10 100 10 100 10", {0, 0, 24, 24, 24, 24}},
      // Cr -600 (size 10: 1111111110 0110100111): -2400 mod 1024 = 672, d -352.
      {"chroma size 10", "1111111110 0110100111 10 00 10 100 10 100 10 100 10 100 10", {-352, 0, 0, 0, 0, 0}},
      // Cb -1 (size 1: 01 0), Y1 -3 (size 2: 01 00), Y2 +3 (size 2: 01 11).
      {"small negatives", "00 10 01 0 10 01 00 10 01 11 10 100 10 100 10", {0, -4, -12, 0, 0, 0}},
      // Chroma sizes 2, 3; luma 3..6.
      {"size codes 2 to 6", "10 10 10 110 100 10 101 100 10 110 1000 10 1110 10000 10 11110 100000 10",
       {8, 16, 16, 48, 112, 240}},
      // Chroma 4 and 9; luma 7..10 with negative differences.
      {"size codes 7 to 10",
       "1110 1000 10 111111110 011010011 10 111110 1000000 10 1111110 00110111 10 11111110 100101100 10"
       " 111111110 0110100111 10",
       {32, -176, 256, 480, -368, 304}},
      // Chroma 5..8 over two macroblocks' worth of predictors.
      {"chroma sizes 5 and 6", "11110 10001 10 111110 100001 10 100 10 100 10 100 10 100 10", {68, 132, 0, 0, 0, 0}},
      {"chroma sizes 7 and 8", "1111110 1000001 10 11111110 10000001 10 100 10 100 10 100 10 100 10",
       {260, -508, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    const Decoded a = Decode(Frame(1, 3, c.v3), 16, 16);
    const Decoded b = Decode(Frame(1, 2, Macroblock(c.dc[0], c.dc[1], c.dc[2], c.dc[3], c.dc[4], c.dc[5])), 16, 16);
    EXPECT_EQ(a.result, 0) << c.name;
    EXPECT_EQ(a.pixels, b.pixels) << c.name;
  }
}

// One AC code, written by hand from the video standard, against an escape
// of the same run and level. The scale is chosen so that the escape's
// odd-making step changes nothing, and the code sits after a shifting escape
// so that its position has a suitable matrix entry.
TEST(MdecCodes, EveryPrefixGroupDecodes) {
  static constexpr unsigned char kZig[64] = {0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,
                                             12, 19, 26, 33, 40, 48, 41, 34, 27, 20, 13, 6,  7,  14, 21, 28,
                                             35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23, 30, 37, 44, 51,
                                             58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63};
  static constexpr unsigned char kMatrix[64] = {
      2,  16, 19, 22, 26, 27, 29, 34, 16, 16, 22, 24, 27, 29, 34, 37, 19, 22, 26, 27, 29, 34,
      34, 38, 22, 22, 26, 27, 29, 34, 37, 40, 22, 26, 27, 29, 32, 35, 40, 48, 26, 27, 29, 32,
      35, 40, 48, 58, 26, 27, 29, 34, 38, 46, 56, 69, 27, 29, 35, 38, 46, 56, 69, 83};
  struct Code {
    const char* bits;  // without the sign bit
    int run, level;
  } codes[] = {
      // decided by the walk alone
      {"11", 0, 1}, {"011", 1, 1}, {"0100", 0, 2}, {"0101", 2, 1}, {"0010 1", 0, 3}, {"0011 0", 4, 1},
      {"0011 1", 3, 1},
      // 0001 + 2 bits
      {"0001 00", 7, 1}, {"0001 01", 6, 1}, {"0001 10", 1, 2}, {"0001 11", 5, 1},
      // 0000 1 + 2 bits
      {"0000 100", 2, 2}, {"0000 101", 9, 1}, {"0000 110", 0, 4}, {"0000 111", 8, 1},
      // 0010 0 + 3 bits
      {"0010 0000", 13, 1}, {"0010 0001", 0, 6}, {"0010 0010", 12, 1}, {"0010 0011", 11, 1},
      {"0010 0100", 3, 2}, {"0010 0101", 1, 3}, {"0010 0110", 0, 5}, {"0010 0111", 10, 1},
      // 0000 001 + 3 bits
      {"0000 0010 00", 16, 1}, {"0000 0010 01", 5, 2}, {"0000 0010 10", 0, 7}, {"0000 0010 11", 2, 3},
      {"0000 0011 00", 1, 4}, {"0000 0011 01", 15, 1}, {"0000 0011 10", 14, 1}, {"0000 0011 11", 4, 2},
      // 0000 0001 + 4 bits
      {"0000 0001 0000", 0, 11}, {"0000 0001 0001", 8, 2}, {"0000 0001 0010", 4, 3}, {"0000 0001 0011", 0, 10},
      {"0000 0001 0100", 2, 4}, {"0000 0001 0101", 7, 2}, {"0000 0001 0110", 21, 1}, {"0000 0001 0111", 20, 1},
      {"0000 0001 1000", 0, 9}, {"0000 0001 1001", 19, 1}, {"0000 0001 1010", 18, 1}, {"0000 0001 1011", 1, 5},
      {"0000 0001 1100", 3, 3}, {"0000 0001 1101", 0, 8}, {"0000 0001 1110", 6, 2}, {"0000 0001 1111", 17, 1},
      // 0000 0000 1 + 4 bits
      {"0000 0000 1000 0", 10, 2}, {"0000 0000 1000 1", 9, 2}, {"0000 0000 1001 0", 5, 3},
      {"0000 0000 1001 1", 3, 4}, {"0000 0000 1010 0", 2, 5}, {"0000 0000 1010 1", 1, 7},
      {"0000 0000 1011 0", 1, 6}, {"0000 0000 1011 1", 0, 15}, {"0000 0000 1100 0", 0, 14},
      {"0000 0000 1100 1", 0, 13}, {"0000 0000 1101 0", 0, 12}, {"0000 0000 1101 1", 26, 1},
      {"0000 0000 1110 0", 25, 1}, {"0000 0000 1110 1", 24, 1}, {"0000 0000 1111 0", 23, 1},
      {"0000 0000 1111 1", 22, 1},
      // 0000 0000 01 + 4 bits
      {"0000 0000 0100 00", 0, 31}, {"0000 0000 0100 01", 0, 30}, {"0000 0000 0100 10", 0, 29},
      {"0000 0000 0100 11", 0, 28}, {"0000 0000 0101 00", 0, 27}, {"0000 0000 0101 01", 0, 26},
      {"0000 0000 0101 10", 0, 25}, {"0000 0000 0101 11", 0, 24}, {"0000 0000 0110 00", 0, 23},
      {"0000 0000 0110 01", 0, 22}, {"0000 0000 0110 10", 0, 21}, {"0000 0000 0110 11", 0, 20},
      {"0000 0000 0111 00", 0, 19}, {"0000 0000 0111 01", 0, 18}, {"0000 0000 0111 10", 0, 17},
      {"0000 0000 0111 11", 0, 16},
      // 0000 0000 001 + 4 bits
      {"0000 0000 0010 000", 0, 40}, {"0000 0000 0010 001", 0, 39}, {"0000 0000 0010 010", 0, 38},
      {"0000 0000 0010 011", 0, 37}, {"0000 0000 0010 100", 0, 36}, {"0000 0000 0010 101", 0, 35},
      {"0000 0000 0010 110", 0, 34}, {"0000 0000 0010 111", 0, 33}, {"0000 0000 0011 000", 0, 32},
      {"0000 0000 0011 001", 1, 14}, {"0000 0000 0011 010", 1, 13}, {"0000 0000 0011 011", 1, 12},
      {"0000 0000 0011 100", 1, 11}, {"0000 0000 0011 101", 1, 10}, {"0000 0000 0011 110", 1, 9},
      {"0000 0000 0011 111", 1, 8},
      // 0000 0000 0001 + 4 bits
      {"0000 0000 0001 0000", 1, 18}, {"0000 0000 0001 0001", 1, 17}, {"0000 0000 0001 0010", 1, 16},
      {"0000 0000 0001 0011", 1, 15}, {"0000 0000 0001 0100", 6, 3}, {"0000 0000 0001 0101", 16, 2},
      {"0000 0000 0001 0110", 15, 2}, {"0000 0000 0001 0111", 14, 2}, {"0000 0000 0001 1000", 13, 2},
      {"0000 0000 0001 1001", 12, 2}, {"0000 0000 0001 1010", 11, 2}, {"0000 0000 0001 1011", 31, 1},
      {"0000 0000 0001 1100", 30, 1}, {"0000 0000 0001 1101", 29, 1}, {"0000 0000 0001 1110", 28, 1},
      {"0000 0000 0001 1111", 27, 1},
  };
  ASSERT_EQ(sizeof codes / sizeof codes[0], 111u);
  auto bits = [](unsigned v, int n) {
    std::string s;
    for (int i = n - 1; i >= 0; --i) s += (v >> i & 1) ? '1' : '0';
    return s;
  };
  const std::string rest = DcOnly(0) + DcOnly(0) + DcOnly(0) + DcOnly(0) + DcOnly(0);
  for (const Code& c : codes) {
    for (int sign = 0; sign < 2; ++sign) {
      // Find a shift and the largest scale for which (level x q x matrix) >> 3 is odd.
      int shift = -1, q = 0;
      for (int k = 0; k + 2 + c.run <= 63 && shift < 0; ++k) {
        const int m = kMatrix[kZig[k + 2 + c.run]];
        for (int s = 63; s >= 16; --s)
          if (((c.level * s * m) >> 3) & 1) {
            shift = k;
            q = s;
            break;
          }
      }
      const int level = sign ? -c.level : c.level;
      const std::string code = std::string(c.bits) + (sign ? " 1" : " 0");
      std::string lead, other;
      int otherQ = q;
      if (shift >= 0) {
        lead = "0000000000 000001 " + bits(static_cast<unsigned>(shift), 6) + " 0000000001 ";
        other = "000001 " + bits(static_cast<unsigned>(c.run), 6) + " " + bits(static_cast<unsigned>(level) & 1023, 10);
      } else {
        // Levels 16 and 32 are always even after scaling, which no escape
        // gives: compare with the same run at level 8 (itself checked against
        // an escape) at a 2 or 4 times larger scale.
        ASSERT_LE(c.run, 1) << c.bits;
        ASSERT_EQ(c.level % 8, 0) << c.bits;
        lead = "0000000000 ";
        q = 60 / (c.level / 8);
        otherQ = q * (c.level / 8);
        other = std::string(c.run == 0 ? "0000 0001 1101" : "0000 0000 0011 111") + (sign ? " 1" : " 0");
      }
      const Decoded a = Decode(Frame(q, 2, lead + code + " 10" + rest), 16, 16);
      const Decoded b = Decode(Frame(otherQ, 2, lead + other + " 10" + rest), 16, 16);
      const Decoded none = Decode(Frame(q, 2, lead + "10" + rest), 16, 16);
      ASSERT_EQ(a.result, 0) << c.bits;
      EXPECT_EQ(a.pixels, b.pixels) << c.bits << " sign " << sign;
      EXPECT_NE(a.pixels, none.pixels) << c.bits << " sign " << sign;
    }
  }
}

TEST(MdecBits, WordsAreReadLowByteFirstFromBit15) {
  const u8 data[] = {0x34, 0x12, 0xff};  // word 0x1234; the odd last byte is never read
  MdecBitReader r{data, 3, 0, -1, 0};
  std::string got;
  for (int i = 0; i < 16; ++i) got += static_cast<char>('0' + PC_MdecReadBits(&r));
  EXPECT_EQ(got, "0001001000110100");
  const MdecBitReader before = r;
  EXPECT_EQ(PC_MdecReadBits(&r), -1);
  EXPECT_EQ(r.wordIndex, before.wordIndex);
  EXPECT_EQ(r.bitPos, before.bitPos);
  EXPECT_EQ(r.word, before.word);
  MdecBitReader empty{data, 1, 0, -1, 0};
  EXPECT_EQ(PC_MdecReadBits(&empty), -1);
}

TEST(MdecBits, CosineTableFollowsTheRecipe) {
  const u8 tiny[8] = {0, 0, 0, 0x38, 1, 0, 2, 0};
  u16 px[1];
  PC_MdecDecodeFrame(tiny, 8, 1, 1, px);  // builds the table
  for (int u = 0; u < 8; ++u)
    for (int x = 0; x < 8; ++x) {
      volatile float a = static_cast<float>((2 * x + 1) * u);
      a = a * 3.1415927f;
      a = a * 0.0625f;
      const float c = u == 0 ? 0.35355338f : 0.5f;
      volatile float t = std::cos(static_cast<float>(a));
      t = t * c;
      EXPECT_EQ(gMdecCosTable[u][x], t) << u << "," << x;
    }
}

// A smooth picture through the encoder and back: every channel within a few
// 5-bit steps, in both DC codings and several picture sizes.
TEST(MdecRoundTrip, PicturesSurviveEncoding) {
  struct Case {
    int w, h, q, version;
  } cases[] = {{16, 16, 1, 2}, {48, 32, 2, 3}, {40, 24, 1, 3}, {320, 240, 4, 2}};
  for (const Case& c : cases) {
    std::vector<u8> rgb(static_cast<std::size_t>(c.w) * c.h * 3);
    for (int y = 0; y < c.h; ++y)
      for (int x = 0; x < c.w; ++x) {
        u8* p = &rgb[(static_cast<std::size_t>(y) * c.w + x) * 3];
        p[0] = static_cast<u8>(40 + 170 * x / c.w);
        p[1] = static_cast<u8>(200 - 150 * y / c.h);
        p[2] = static_cast<u8>(90 + 60 * (x + y) / (c.w + c.h));
      }
    const Bytes f = ksmdec::EncodePicture(rgb.data(), c.w, c.h, c.q, c.version);
    const Decoded d = Decode(f, c.w, c.h);
    ASSERT_EQ(d.result, 0);
    int worst = 0;
    for (std::size_t i = 0; i < d.pixels.size(); ++i) {
      const u16 px = d.pixels[i];
      const int got[3] = {px & 31, px >> 5 & 31, px >> 10 & 31};
      for (int ch = 0; ch < 3; ++ch) worst = std::max(worst, std::abs(got[ch] - rgb[i * 3 + ch] / 8));
    }
    EXPECT_LE(worst, 3) << c.w << "x" << c.h << " v" << c.version;
  }
}

// Encoded coefficient blocks: table codes where the table has them, escapes
// for the rest, and the end code: the decoder stops where the encoder says.
TEST(MdecRoundTrip, CoefficientBlocksAndEndCode) {
  for (int version : {2, 3}) {
    ksmdec::Encoder enc(10, version);
    int levels[64] = {};
    levels[0] = 40;
    levels[1] = 3;      // table
    levels[5] = -40;    // escape
    levels[20] = 1;     // table, long run
    levels[63] = -511;  // escape at the last position
    for (int k = 0; k < 6; ++k) enc.Block(static_cast<ksmdec::Component>(k), levels);
    enc.EndOfFrame();
    const Bytes f = enc.Finish();
    const Decoded d = Decode(f, 32, 16);
    EXPECT_EQ(d.result, 0) << version;
    EXPECT_FALSE(RegionAll(d.pixels, 32, 0, 0, 16, 16, kUnwritten)) << version;
    EXPECT_TRUE(RegionAll(d.pixels, 32, 16, 0, 16, 16, kUnwritten)) << version;
  }
}

}  // namespace
}  // namespace KS_EDITION_NS
