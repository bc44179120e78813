#include <gtest/gtest.h>

#include <cstring>

#include "host/gte/gte.h"
#include "tests/host/gte/gte_test_util.h"

namespace KS_EDITION_NS {
namespace {

using gtetest::kIdentity;
using gtetest::Rows;
using gtetest::RowsOf;


MATRIX MakeMatrix(const Rows& rows, s32 tx = 0, s32 ty = 0, s32 tz = 0) {
  MATRIX m{};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) m.m[i][j] = static_cast<s16>(rows[i][j]);
  m.t[0] = tx;
  m.t[1] = ty;
  m.t[2] = tz;
  return m;
}

TEST(KS_EDITION_NAME(GteState), InitGeomClearsEverythingAndSetsTheDefaults) {
  std::memset(&gGteState, 0x5A, sizeof gGteState);
  gGteState.stackDepth = 3;
  InitGeom();
  const GteState& g = gGteState;
  EXPECT_EQ(RowsOf(g.R), kIdentity);
  EXPECT_EQ(RowsOf(g.L), kIdentity);
  EXPECT_EQ(RowsOf(g.LR), kIdentity);
  EXPECT_EQ(g.H, 1000);
  EXPECT_EQ(g.DQA, -4194);
  EXPECT_EQ(g.DQB, 0x01400000);
  EXPECT_EQ(g.ZSF4, 256);
  EXPECT_EQ(g.stackDepth, 0);
  EXPECT_EQ(g.R.t[0], 0);
  EXPECT_EQ(g.TRX, 0);
  EXPECT_EQ(g.TRZ, 0);
  EXPECT_EQ(g.OFX, 0);
  EXPECT_EQ(g.RBK, 0);
  EXPECT_EQ(g.D3, 0);
  EXPECT_EQ(g.V2.vz, 0);
  EXPECT_EQ(g.OTZ, 0);
  EXPECT_EQ(g.SXY2.y, 0);
  EXPECT_EQ(g.SZ3, 0);
  EXPECT_EQ(g.RGB2.cd, 0);
  EXPECT_EQ(g.MAC3, 0);
  EXPECT_EQ(g.FLAG, 0u);
}

TEST(KS_EDITION_NAME(GteState), LoadersStoreWhatTheyAreGiven) {
  InitGeom();
  SetGeomOffset(160, 120);
  EXPECT_EQ(gGteState.OFX, 10485760);
  EXPECT_EQ(gGteState.OFY, 7864320);
  SetGeomOffset(-1, -2);
  EXPECT_EQ(gGteState.OFX, -65536);
  EXPECT_EQ(gGteState.OFY, -131072);

  SetGeomScreen(0x12345);
  EXPECT_EQ(gGteState.H, 0x2345);

  SetBackColor(-5, 4096, 70000);
  EXPECT_EQ(gGteState.RBK, -5);
  EXPECT_EQ(gGteState.GBK, 4096);
  EXPECT_EQ(gGteState.BBK, 70000);

  const MATRIX a = MakeMatrix({{{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}}, 11, 12, 13);
  SetTransMatrix(&a);
  EXPECT_EQ(gGteState.TRX, 11);
  EXPECT_EQ(gGteState.TRY, 12);
  EXPECT_EQ(gGteState.TRZ, 13);
  EXPECT_EQ(RowsOf(gGteState.R), kIdentity);  // the translation loader leaves R alone

  const MATRIX b = MakeMatrix({{{9, 8, 7}, {6, 5, 4}, {3, 2, 1}}}, 21, 22, 23);
  SetRotMatrix(&b);
  EXPECT_EQ(RowsOf(gGteState.R), RowsOf(b));
  EXPECT_EQ(gGteState.TRX, 11);  // the rotation loader leaves TR alone
  EXPECT_EQ(gGteState.TRZ, 13);

  SetLightMatrix(&a);
  SetColorMatrix(&b);
  EXPECT_EQ(RowsOf(gGteState.L), RowsOf(a));
  EXPECT_EQ(RowsOf(gGteState.LR), RowsOf(b));
}

TEST(KS_EDITION_NAME(GteState), MatrixStackHoldsSixteenAndIgnoresTheRest) {
  InitGeom();
  // Before push k (1..17) R and TR carry the number k.
  for (int k = 1; k <= 17; ++k) {
    const MATRIX m = MakeMatrix({{{k, 0, 0}, {0, k, 0}, {0, 0, k}}}, k, -k, 100 * k);
    SetRotMatrix(&m);
    SetTransMatrix(&m);
    PushMatrix();
    EXPECT_EQ(gGteState.stackDepth, k < 16 ? k : 16);
  }
  const MATRIX light = MakeMatrix({{{7, 7, 7}, {7, 7, 7}, {7, 7, 7}}});
  SetLightMatrix(&light);

  // The seventeenth push was dropped: the pops bring back 16, 15, ... 1.
  for (int k = 16; k >= 1; --k) {
    PopMatrix();
    EXPECT_EQ(gGteState.stackDepth, k - 1);
    EXPECT_EQ(gGteState.R.m[1][1], k);
    EXPECT_EQ(gGteState.TRX, k);
    EXPECT_EQ(gGteState.TRY, -k);
    EXPECT_EQ(gGteState.TRZ, 100 * k);
  }
  // A pop on the empty stack changes nothing.
  PopMatrix();
  EXPECT_EQ(gGteState.stackDepth, 0);
  EXPECT_EQ(gGteState.R.m[2][2], 1);
  EXPECT_EQ(gGteState.TRZ, 100);
  EXPECT_EQ(RowsOf(gGteState.L), RowsOf(light));  // the light matrix is not on the stack
}

TEST(KS_EDITION_NAME(GteState), TransMatrixSetsTheTranslationAndReturnsTheMatrix) {
  MATRIX m = MakeMatrix(kIdentity, 1, 2, 3);
  const VECTOR v{-7, 0x7FFFFFFF, 9, 99};
  EXPECT_EQ(TransMatrix(&m, &v), &m);
  EXPECT_EQ(m.t[0], -7);
  EXPECT_EQ(m.t[1], 0x7FFFFFFF);
  EXPECT_EQ(m.t[2], 9);
  EXPECT_EQ(RowsOf(m), kIdentity);
}

TEST(KS_EDITION_NAME(GteState), ScaleMatrixScalesColumnsRoundingDown) {
  struct Case {
    Rows in;
    VECTOR s;
    Rows out;
  };
  const Case cases[] = {
      // Column 0 kept, column 1 halved toward minus infinity, column 2 zeroed.
      {{{{1, 1, 5}, {-1, -1, -5}, {4095, 3, 4096}}},
       {4096, 2048, 0, 0},
       {{{1, 0, 0}, {-1, -1, 0}, {4095, 1, 0}}}},
      // The product wraps at 32 bits: 2 x 0x7FFFFFFF is -2, and -2 >> 12 is -1.
      {{{{2, 0, 0}, {0, 0, 0}, {0, 0, 0}}}, {0x7FFFFFFF, 0, 0, 0}, {{{-1, 0, 0}, {0, 0, 0}, {0, 0, 0}}}},
      // The result keeps its low 16 bits: 32767 x 4 is 131068, stored as -4.
      {{{{32767, 0, 0}, {0, 0, 0}, {0, 0, 0}}}, {16384, 0, 0, 0}, {{{-4, 0, 0}, {0, 0, 0}, {0, 0, 0}}}},
  };
  for (const Case& c : cases) {
    MATRIX m = MakeMatrix(c.in, 5, 6, 7);
    EXPECT_EQ(ScaleMatrix(&m, &c.s), &m);
    EXPECT_EQ(RowsOf(m), c.out);
    EXPECT_EQ(m.t[2], 7);
  }
}

TEST(KS_EDITION_NAME(GteState), RotTransRotatesTranslatesAndClearsFlag) {
  struct Case {
    Rows r;
    s32 t[3];
    SVECTOR in;
    s32 out[3];
  };
  const Case cases[] = {
      // After InitGeom: unchanged.
      {kIdentity, {0, 0, 0}, {100, -200, 300, 0}, {100, -200, 300}},
      // A quarter turn about z, then the translation.
      {{{{0, -4096, 0}, {4096, 0, 0}, {0, 0, 4096}}}, {10, 20, 30}, {100, 7, 0, 0}, {3, 120, 30}},
      // Half-scale rows round toward minus infinity.
      {{{{2048, 0, 0}, {0, 2048, 0}, {0, 0, 2048}}}, {0, 0, 0}, {3, -3, 1, 0}, {1, -2, 0}},
      // No clamping: the result keeps the low 32 bits of the sum.
      {kIdentity, {0x7FFFFFFF, 0, 0}, {4096, 0, 0, 0}, {-2147479553, 0, 0}},
  };
  for (const Case& c : cases) {
    InitGeom();
    const MATRIX m = MakeMatrix(c.r, c.t[0], c.t[1], c.t[2]);
    SetRotMatrix(&m);
    SetTransMatrix(&m);
    gGteState.FLAG = 0xFFFFFFFFu;
    gGteState.MAC1 = 55;
    gGteState.IR1 = 66;
    VECTOR out{};
    long flag = 77;
    RotTrans(&c.in, &out, &flag);
    EXPECT_EQ(out.vx, c.out[0]);
    EXPECT_EQ(out.vy, c.out[1]);
    EXPECT_EQ(out.vz, c.out[2]);
    EXPECT_EQ(flag, 0);
    EXPECT_EQ(gGteState.FLAG, 0u);
    EXPECT_EQ(gGteState.MAC1, 55);  // no other register is touched
    EXPECT_EQ(gGteState.IR1, 66);
  }
  VECTOR out{};
  const SVECTOR in{1, 2, 3, 0};
  RotTrans(&in, &out, nullptr);  // the flag pointer may be null
  EXPECT_EQ(out.vz, 3);
}

}  // namespace
}  // namespace KS_EDITION_NS
