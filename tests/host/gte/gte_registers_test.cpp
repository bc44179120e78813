#include <gtest/gtest.h>

#include "host/gte/gte.h"

namespace KS_EDITION_NS {
namespace {

class KS_EDITION_NAME(GteRegisters) : public ::testing::Test {
 protected:
  void SetUp() override {
    InitGeom();
    SetGeomOffset(160, 120);
    SetGeomScreen(512);
  }
  // Depth 512 projects (x, y) to (160 + x, 120 + y).
  void Project(int x0, int y0, int x1, int y1, int x2, int y2) {
    const SVECTOR a{static_cast<s16>(x0), static_cast<s16>(y0), 512, 0};
    const SVECTOR b{static_cast<s16>(x1), static_cast<s16>(y1), 512, 0};
    const SVECTOR c{static_cast<s16>(x2), static_cast<s16>(y2), 512, 0};
    gte_ldv3(&a, &b, &c);
    gte_rtpt();
  }
  static MATRIX Diagonal(int v) {
    MATRIX m{};
    m.m[0][0] = m.m[1][1] = m.m[2][2] = static_cast<s16>(v);
    return m;
  }
  // gte_nccs with the light matrix, white light colours (the identity), a back
  // colour, a normal and a colour.
  static void Nccs(const MATRIX& light, int r, int g, int b, SVECTOR normal, CVECTOR colour) {
    const MATRIX identity = Diagonal(4096);
    SetLightMatrix(&light);
    SetColorMatrix(&identity);
    SetBackColor(r, g, b);
    gte_ldv0(&normal);
    gte_ldrgb(&colour);
    gte_nccs();
  }
};

TEST_F(KS_EDITION_NAME(GteRegisters), NclipSignGivesTheWinding) {
  Project(0, 0, 10, 0, 0, 10);
  gte_nclip();
  EXPECT_EQ(gGteState.MAC0, 100);
  long opz = 0;
  gte_stopz(&opz);
  EXPECT_EQ(opz, 100);

  Project(0, 0, 0, 10, 10, 0);  // the same triangle listed the other way round
  gte_nclip();
  EXPECT_EQ(gGteState.MAC0, -100);

  Project(0, 0, 10, 10, 20, 20);  // degenerate
  gte_nclip();
  EXPECT_EQ(gGteState.MAC0, 0);
}

TEST_F(KS_EDITION_NAME(GteRegisters), RtptStoresThreeScreenCoordinates) {
  gGteState.FLAG = 0x2;
  Project(-165, -7, 0, 0, 5, -121);
  EXPECT_EQ(gGteState.FLAG, 0u);
  long s0 = 0, s1 = 0, s2 = 0, s = 0;
  gte_stsxy3(&s0, &s1, &s2);
  gte_stsxy(&s);
  // Negative coordinates are packed as 16-bit halves, y high.
  EXPECT_EQ(s0, static_cast<s32>(0x0071FFFBu));  // (-5, 113)
  EXPECT_EQ(s1, static_cast<s32>(0x00780000u | 160));
  EXPECT_EQ(s2, static_cast<s32>(0xFFFF00A5u));  // (165, -1)
  EXPECT_EQ(s, s2);
}

TEST_F(KS_EDITION_NAME(GteRegisters), Avsz4AveragesAndWraps) {
  GteState& g = gGteState;
  g.SZ0 = 1000;
  g.SZ1 = 1000;
  g.SZ2 = 1000;
  g.SZ3 = 1000;
  gte_avsz4();
  EXPECT_EQ(g.OTZ, 250);
  EXPECT_EQ(g.MAC0, 1024000);

  g.ZSF4 = 4096;
  g.SZ0 = g.SZ1 = g.SZ2 = g.SZ3 = 30000;
  gte_avsz4();
  EXPECT_EQ(g.OTZ, 65535);  // 120000 limited
  long otz = 0;
  gte_stotz(&otz);
  EXPECT_EQ(otz, 65535);  // zero-extended

  g.ZSF4 = 32767;
  g.SZ0 = g.SZ1 = g.SZ2 = g.SZ3 = 65535;
  gte_avsz4();
  EXPECT_EQ(g.MAC0, -393212);  // 32767 x 262140 wraps at 32 bits
  EXPECT_EQ(g.OTZ, 0);
}

TEST_F(KS_EDITION_NAME(GteRegisters), OuterProduct) {
  struct Case {
    VECTOR d, ir;
    s32 mac[3];
    s16 irOut[3];
  };
  const Case cases[] = {
      {{4096, 0, 0, 0}, {0, 4096, 0, 0}, {0, 0, 16777216}, {0, 0, 32767}},
      {{1, 2, 3, 0}, {4, 5, 6, 0}, {-3, 6, -3}, {-3, 6, -3}},
      // 2^30 x 3 wraps to -2^30.
      {{0x40000000, 0, 0, 0}, {0, 3, 0, 0}, {0, 0, -1073741824}, {0, 0, -32768}},
      // IR takes the low 16 bits of the vector.
      {{1, 0, 0, 0}, {0, 0x12345, 0, 0}, {0, 0, 0x2345}, {0, 0, 0x2345}},
  };
  for (const Case& c : cases) {
    gte_ldopv1(&c.d);
    gte_ldopv2(&c.ir);
    gte_op0();
    VECTOR out{};
    gte_stlvnl(&out);
    EXPECT_EQ(out.vx, c.mac[0]);
    EXPECT_EQ(out.vy, c.mac[1]);
    EXPECT_EQ(out.vz, c.mac[2]);
    EXPECT_EQ(gGteState.IR1, c.irOut[0]);
    EXPECT_EQ(gGteState.IR2, c.irOut[1]);
    EXPECT_EQ(gGteState.IR3, c.irOut[2]);
  }
}

TEST_F(KS_EDITION_NAME(GteRegisters), NccsLightsOneVertex) {
  gGteState.MAC0 = 99;
  gGteState.FLAG = 0x4000;
  gGteState.RGB2 = CVECTOR{1, 2, 3, 4};
  Nccs(Diagonal(4096), 0, 0, 0, SVECTOR{0, 0, 4096, 0}, CVECTOR{128, 128, 128, 0x2C});
  CVECTOR out{};
  gte_strgb(&out);
  EXPECT_EQ(out.r, 0);
  EXPECT_EQ(out.g, 0);
  EXPECT_EQ(out.b, 128);
  EXPECT_EQ(out.cd, 0x2C);
  EXPECT_EQ(gGteState.MAC3, 2048);
  EXPECT_EQ(gGteState.IR3, 2048);
  EXPECT_EQ(gGteState.RGB1.r, 1);  // the colour FIFO moved on
  EXPECT_EQ(gGteState.RGB1.cd, 4);
  EXPECT_EQ(gGteState.MAC0, 99);  // untouched
  EXPECT_EQ(gGteState.FLAG, 0x4000u);
}

TEST_F(KS_EDITION_NAME(GteRegisters), NccsKeepsNegativeIntensitiesAndLimitsChannels) {
  // Blue: intensity -4096 lowers the back colour 6144 to 2048 (not cut at 0).
  // Red: a negative colour gives 0. Green: a bright colour gives 255.
  Nccs(Diagonal(4096), -100, 9000, 6144, SVECTOR{0, 0, -4096, 0}, CVECTOR{128, 255, 128, 0});
  const GteState& g = gGteState;
  EXPECT_EQ(g.MAC1, -50);
  EXPECT_EQ(g.MAC2, 8964);
  EXPECT_EQ(g.MAC3, 1024);
  EXPECT_EQ(g.RGB2.r, 0);
  EXPECT_EQ(g.RGB2.g, 255);
  EXPECT_EQ(g.RGB2.b, 64);
}

TEST_F(KS_EDITION_NAME(GteRegisters), NccsIntensitySumWrapsAt32Bits) {
  MATRIX light{};
  light.m[0][0] = light.m[0][1] = light.m[0][2] = 32767;
  // 3 x 32767^2 passes 2^31 and wraps negative: the intensity clamps to -32768.
  Nccs(light, 0, 0, 0, SVECTOR{32767, 32767, 32767, 0}, CVECTOR{1, 0, 0, 0});
  EXPECT_EQ(gGteState.MAC1, -128);
  EXPECT_EQ(gGteState.RGB2.r, 0);
}

}  // namespace
}  // namespace KS_EDITION_NS
