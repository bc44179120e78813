/*
 * Checks the host geometry engine's perspective transform against hand-worked numbers:
 * RotTransPers and RotTransPers4, the core PC_GteRtps beneath them, and the logged four-vertex
 * form. The fixture gives identity rotation, screen distance 512 and centre (160, 120). A vertex's
 * screen point is therefore the centre plus x and y times a quotient over 65536, where the
 * quotient is about 512 x 65536 / depth. Quotient isolates that quotient through a slope-1 depth
 * cue. Results are read straight from gGteState: the SXY and SZ FIFOs, FLAG, IR0, MAC0 and OTZ.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "host/gpu/libgpu.h"
#include "host/gte/gte.h"

namespace KS_EDITION_NS {
namespace {

// The FLAG value each test expects after the division overflows, which happens here when the
// screen distance is at least twice the depth.
constexpr u32 kDivide = 0x80020000u;

// Packs a screen point the way the sxy outputs hold it, x in the low 16 bits and y in the high 16,
// read as signed 32-bit: Pack(211, 145) is 145 x 65536 + 211 = 9502931, and x = -1024 contributes
// 0xFC00.
long Pack(int x, int y) { return static_cast<s32>((static_cast<u32>(y) << 16) | (static_cast<u32>(x) & 0xFFFF)); }

// The screen set-up the game uses: identity rotation, no translation,
// projection distance 512, screen centre (160, 120), the default depth cue.
class KS_EDITION_NAME(GtePerspective) : public ::testing::Test {
 protected:
  // KS_GTE_LOG is cleared first so logging is on only in the test that sets it.
  void SetUp() override {
    unsetenv("KS_GTE_LOG");
    InitGeom();
    SetGeomOffset(160, 120);
    SetGeomScreen(512);
  }
  // The quotient of one division, read through a depth cue of slope 1.
  u32 Quotient(int depth) {
    // With DQA 1 and DQB 0 the depth cue left in MAC0 is the quotient itself; the vertex (0, 0, 0)
    // under the identity rotation makes TRZ the whole depth, so Quotient(512) with H 512 gives
    // 65536.
    gGteState.DQA = 1;
    gGteState.DQB = 0;
    gGteState.TRZ = depth;
    PC_GteRtps(0, 0, 0);
    return static_cast<u32>(gGteState.MAC0);
  }
};

// For (100, 50, 1000) the quotient is 33555, so sx is 160 + (100 x 33555 >> 16) = 160 + 51 and sy
// is 120 + 25. In every case the returned depth is SZ3 / 4 truncated, so 8750 gives 2187. The
// depth -5 is stored as SZ3 0 and divides like depth 0. The last case lands far past 1023 and
// -1024 and is limited on both axes, setting 0x4000 and 0x2000.
TEST_F(KS_EDITION_NAME(GtePerspective), WorkedVertices) {
  struct Case {
    SVECTOR v;
    int sx, sy;
    u32 flag;
    int ir0, sz3;
    long depth;
  };
  const Case cases[] = {
      {{100, 50, 1000, 0}, 211, 145, 0, 0, 1000, 250},
      {{0, 0, 8750, 0}, 160, 120, 0, 1193, 8750, 2187},
      {{0, 0, 512, 0}, 160, 120, 0, 0, 512, 128},
      {{0, 0, 256, 0}, 160, 120, kDivide, 0, 256, 64},  // H is twice the depth
      {{0, 0, 0, 0}, 160, 120, kDivide, 0, 0, 0},
      {{0, 0, -5, 0}, 160, 120, kDivide, 0, 0, 0},
      {{1000, -1000, 300, 0}, 1023, -1024, 0x6000, 0, 300, 75},
  };
  for (const Case& c : cases) {
    gGteState.FLAG = 0x1;  // cleared by RotTransPers
    // p and flag start at -1 so a case expecting 0 shows they were written.
    long sxy = 0, p = -1, flag = -1;
    EXPECT_EQ(RotTransPers(&c.v, &sxy, &p, &flag), c.depth) << c.v.vz;
    EXPECT_EQ(gGteState.SXY2.x, c.sx) << c.v.vz;
    EXPECT_EQ(gGteState.SXY2.y, c.sy) << c.v.vz;
    EXPECT_EQ(sxy, Pack(c.sx, c.sy));
    EXPECT_EQ(gGteState.FLAG, c.flag);
    EXPECT_EQ(flag, static_cast<s32>(c.flag));
    EXPECT_EQ(gGteState.IR0, c.ir0);
    EXPECT_EQ(p, c.ir0);
    EXPECT_EQ(gGteState.SZ3, c.sz3);
  }
  // Every output pointer may be null.
  const SVECTOR v{100, 50, 1000, 0};
  EXPECT_EQ(RotTransPers(&v, nullptr, nullptr, nullptr), 250);
}

// The quotient is near 512 x 65536 / depth but not always its rounding: 1000 gives 33554.43, yet
// 33555 here. Depths 256 and 0 make H at least twice the depth and give the ceiling 131071.
TEST_F(KS_EDITION_NAME(GtePerspective), WorkedQuotients) {
  EXPECT_EQ(Quotient(1000), 33555u);
  EXPECT_EQ(Quotient(8750), 3835u);
  EXPECT_EQ(Quotient(512), 65536u);
  EXPECT_EQ(Quotient(256), 131071u);
  EXPECT_EQ(Quotient(0), 131071u);
}

// Sweeps every depth from 1 to 65535 under six screen distances. Below the overflow line the
// quotient must be within 2 of round(H x 65536 / depth) and raise no flag; for example, H 3 and
// depth 2 expect about 98304. At or past the line, as with H 3 and depth 1, it must be 131071 with
// kDivide.
TEST_F(KS_EDITION_NAME(GtePerspective), QuotientIsWithinTwoOfTheRoundedDivisionAtEveryDepth) {
  for (int h : {1, 3, 512, 1000, 40000, 65535}) {
    SetGeomScreen(h);
    for (int depth = 1; depth <= 65535; ++depth) {
      // PC_GteRtps does not clear FLAG (see FifosShiftAndFlagAccumulates), so it is cleared before
      // each depth to test that division alone.
      gGteState.FLAG = 0;
      const u32 q = Quotient(depth);
      if (static_cast<u32>(h) >= 2u * static_cast<u32>(depth)) {
        ASSERT_EQ(q, 131071u);
        ASSERT_EQ(gGteState.FLAG, kDivide);
        continue;
      }
      const double exact = std::floor(h * 65536.0 / depth + 0.5);
      // The rounded value is capped at 131071 because that is the most the quotient can hold.
      ASSERT_LE(std::fabs(q - std::fmin(exact, 131071.0)), 2.0) << "H " << h << " depth " << depth;
      ASSERT_LE(q, 131071u);
      ASSERT_EQ(gGteState.FLAG, 0u);
    }
  }
}

// With IR1 and IR2 zero the screen coordinate is the offset shifted down 16 bits. -67108864 is
// exactly -1024 x 65536 and passes, while one less shifts to -1025 and is held at -1024 with a
// flag. 67108863 shifts to 1023; 67108864 shifts to 1024 and is held at 1023.
TEST_F(KS_EDITION_NAME(GtePerspective), ScreenLimitsAndTheirFlags) {
  struct Case {
    s32 offset;
    int coord;
    bool limited;
  };
  const Case cases[] = {
      {-67108864, -1024, false},
      {-67108865, -1024, true},
      {67108863, 1023, false},
      {67108864, 1023, true},
      {-65536 * 3 - 1, -4, false},  // arithmetic shift: rounds toward minus infinity
  };
  const SVECTOR v{0, 0, 1000, 0};  // IR1 = IR2 = 0: the screen value is the offset
  for (const Case& c : cases) {
    gGteState.OFX = c.offset;
    // The other offset is zeroed so only the axis under test can set its limit flag, 0x4000 for x
    // and 0x2000 for y.
    gGteState.OFY = 0;
    RotTransPers(&v, nullptr, nullptr, nullptr);
    EXPECT_EQ(gGteState.SXY2.x, c.coord) << c.offset;
    EXPECT_EQ(gGteState.FLAG, c.limited ? 0x4000u : 0u) << c.offset;

    gGteState.OFX = 0;
    gGteState.OFY = c.offset;
    RotTransPers(&v, nullptr, nullptr, nullptr);
    EXPECT_EQ(gGteState.SXY2.y, c.coord) << c.offset;
    EXPECT_EQ(gGteState.FLAG, c.limited ? 0x2000u : 0u) << c.offset;
  }
}

// With vz 0 the division overflows to 131071; the wrapped product -163839 plus the centre offset
// 160 x 65536 is 10321921, which shifts down to 157.
TEST_F(KS_EDITION_NAME(GtePerspective), ScreenProductWrapsAt32Bits) {
  // IR1 32767 x q 131071 wraps to -163839, which lands on screen.
  const SVECTOR v{32767, 0, 0, 0};
  long flag = 0;
  RotTransPers(&v, nullptr, nullptr, &flag);
  EXPECT_EQ(gGteState.SXY2.x, 157);
  EXPECT_EQ(gGteState.SXY2.y, 120);
  // Only the division bit is raised, since 157 lies within the screen limits.
  EXPECT_EQ(flag, static_cast<s32>(kDivide));
}

// Translations past 16 bits keep their full value in MAC1 and MAC3, while IR1 to IR3 saturate to
// 32767 or -32768 and SZ3 to 65535, yet none of these limits raises a FLAG bit.
TEST_F(KS_EDITION_NAME(GtePerspective), IntermediateLimitsSetNoFlag) {
  gGteState.TRX = 100000;
  gGteState.TRY = -100000;
  gGteState.TRZ = 70000;
  PC_GteRtps(0, 0, 0);
  EXPECT_EQ(gGteState.MAC1, 100000);
  EXPECT_EQ(gGteState.IR1, 32767);
  EXPECT_EQ(gGteState.IR2, -32768);
  EXPECT_EQ(gGteState.MAC3, 70000);
  EXPECT_EQ(gGteState.IR3, 32767);
  EXPECT_EQ(gGteState.SZ3, 65535);
  EXPECT_EQ(gGteState.FLAG, 0u);
}

TEST_F(KS_EDITION_NAME(GtePerspective), DepthCueIsLimitedAndWraps) {
  gGteState.DQA = 0;
  gGteState.DQB = 0x7FFFFFFF;
  // With DQA 0 the cue is DQB itself, 0x7FFFFFFF, and the returned value is held at 32767.
  EXPECT_EQ(PC_GteRtps(0, 0, 512), 32767);
  gGteState.DQA = 1;  // 0x7FFFFFFF + 65536 wraps negative
  EXPECT_EQ(PC_GteRtps(0, 0, 512), 0);
  // 2147483647 + 65536 is 2147549183, which wraps to -2147418113; the negative cue then gives 0.
  EXPECT_EQ(gGteState.MAC0, -2147418113);
  EXPECT_EQ(gGteState.IR0, 0);
}

// Each PC_GteRtps pushes one entry onto the SZ and SXY FIFOs. After four calls SZ0 to SZ3 hold the
// depths in call order, and SXY0, three deep, holds the second call's (211, 145).
TEST_F(KS_EDITION_NAME(GtePerspective), FifosShiftAndFlagAccumulates) {
  gGteState.FLAG = 0x10;
  PC_GteRtps(0, 0, 0);       // overflowing division
  PC_GteRtps(100, 50, 1000);
  PC_GteRtps(0, 0, 8750);
  PC_GteRtps(0, 0, 512);
  const GteState& g = gGteState;
  EXPECT_EQ(g.FLAG, 0x10u | kDivide);  // the core transform never clears FLAG
  EXPECT_EQ(g.SZ0, 0);
  EXPECT_EQ(g.SZ1, 1000);
  EXPECT_EQ(g.SZ2, 8750);
  EXPECT_EQ(g.SZ3, 512);
  EXPECT_EQ(g.SXY0.x, 211);
  EXPECT_EQ(g.SXY0.y, 145);
  SVECTOR v{-10, 20, 512, 0};
  // gte_rtps pushes once more, moving 1000 into SZ0 and the 8750 vertex's (160, 120) into SXY0,
  // and projects (-10, 20, 512) at quotient 65536 to (150, 140).
  gte_ldv0(&v);
  gte_rtps();  // clears FLAG first
  EXPECT_EQ(g.FLAG, 0u);
  EXPECT_EQ(g.SZ0, 1000);
  EXPECT_EQ(g.SXY0.x, 160);
  EXPECT_EQ(g.SXY2.x, 150);
  EXPECT_EQ(g.SXY2.y, 140);
}

// The second vertex reaches 160 + 2560 and is held at 1023. The third shows the arithmetic shift
// rounding down: -100 x 33555 >> 16 is -52, giving x 108, and -26 gives y 94. p is 0 because the
// fourth vertex, at depth 1000, has depth cue 0.
TEST_F(KS_EDITION_NAME(GtePerspective), RotTransPers4) {
  const SVECTOR v0{100, 50, 1000, 0}, v1{5000, 0, 1000, 0}, v2{-100, -50, 1000, 0}, v3{0, 0, 1000, 0};
  long s0 = 0, s1 = 0, s2 = 0, s3 = 0, p = -1, flag = 0;
  gGteState.FLAG = 0x1;
  EXPECT_EQ(RotTransPers4(&v0, &v1, &v2, &v3, &s0, &s1, &s2, &s3, &p, &flag), 250);
  EXPECT_EQ(s0, Pack(211, 145));
  EXPECT_EQ(s1, Pack(1023, 120));
  EXPECT_EQ(s2, Pack(108, 94));
  EXPECT_EQ(s3, Pack(160, 120));
  EXPECT_EQ(p, 0);
  EXPECT_EQ(flag, 0x4000);  // the second vertex's limit survives the fourth transform
  EXPECT_EQ(gGteState.OTZ, 250);

  // The average of four different depths; the depth cue is the fourth
  // vertex's; null outputs are skipped.
  const SVECTOR d0{0, 0, 1000, 0}, d1{0, 0, 2000, 0}, d2{0, 0, 3000, 0}, d3{0, 0, 8750, 0};
  // The return is a sixteenth of the four depths' sum, 14750 / 16 = 921.875, truncated to 921; p
  // 1193 matches the lone 8750 vertex in WorkedVertices.
  EXPECT_EQ(RotTransPers4(&d0, &d1, &d2, &d3, nullptr, nullptr, nullptr, nullptr, &p, nullptr), 921);
  EXPECT_EQ(p, 1193);
}

// The line holds the frame counter and vertices 0 and 2 in and out, then their differences: dVy =
// -50 - 50 = -100, dSy = 94 - 145 = -51 and dSx = 108 - 211 = -103. Both calls write it, so the
// switch stays on after being unset.
TEST_F(KS_EDITION_NAME(GtePerspective), LoggedFormWritesOneLineWhenSwitchedOn) {
  setenv("KS_GTE_LOG", "", 1);  // set with any value, even empty
  gGpuFrame = 42;
  const SVECTOR v0{100, 50, 1000, 0}, v1{0, 0, 1000, 0}, v2{-100, -50, 1000, 0}, v3{0, 0, 1000, 0};
  long s0 = 0, s2 = 0, flag = 0;
  testing::internal::CaptureStderr();
  // s1, s3 and p may be null in the logged form as well.
  EXPECT_EQ(PC_GteRotTransPers4Logged(&v0, &v1, &v2, &v3, &s0, nullptr, &s2, nullptr, nullptr, &flag), 250);
  unsetenv("KS_GTE_LOG");  // read once: still on
  PC_GteRotTransPers4Logged(&v0, &v1, &v2, &v3, &s0, nullptr, &s2, nullptr, nullptr, nullptr);
  const std::string line =
      "[gte4] f=42 inVxyz0=(100,50,1000) inVxyz2=(-100,-50,1000) out0=(211,145) out2=(108,94) dVy=-100 dSy=-51 "
      "dSx=-103\n";
  EXPECT_EQ(testing::internal::GetCapturedStderr(), line + line);
}

// Without KS_GTE_LOG nothing is written, and setting it after the first call does not turn logging
// on.
TEST_F(KS_EDITION_NAME(GtePerspective), LoggedFormIsSilentWhenSwitchedOff) {
  const SVECTOR v0{100, 50, 1000, 0}, v3{0, 0, 1000, 0};
  long s0 = 0, s2 = 0;
  testing::internal::CaptureStderr();
  EXPECT_EQ(PC_GteRotTransPers4Logged(&v0, &v0, &v0, &v3, &s0, nullptr, &s2, nullptr, nullptr, nullptr), 250);
  setenv("KS_GTE_LOG", "1", 1);  // read once: still off
  PC_GteRotTransPers4Logged(&v0, &v0, &v0, &v3, &s0, nullptr, &s2, nullptr, nullptr, nullptr);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  // v2 is v0 here, so the third output carries v0's projection.
  EXPECT_EQ(s2, Pack(211, 145));
}

}  // namespace
}  // namespace KS_EDITION_NS
