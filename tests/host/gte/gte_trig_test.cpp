/*
 * Checks the integer trig helpers against worked values: rsin and rcos scaled by 4096 over 4096
 * angle units per turn, ratan2 back to those units, the two square roots and VectorNormalS.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>

#include "host/gte/gte.h"
#include "tests/host/gte/gte_test_util.h"

namespace KS_EDITION_NS {
namespace {

// Angle 1 gives 4096 x sin(2π/4096) = 6.28, rounded to 6; angles wrap every 4096, so 4097 equals
// 1.
TEST(KS_EDITION_NAME(GteTrig), SineAndCosineRoundHalfAwayFromZero) {
  struct Case {
    int angle, sine, cosine;
  };
  const Case cases[] = {
      {0, 0, 4096},       {1, 6, 4096},      {-1, -6, 4096},     {512, 2896, 2896},   {1024, 4096, 0},
      {2048, 0, -4096},   {-1024, -4096, 0}, {4096, 0, 4096},    {3072, -4096, 0},    {-512, -2896, 2896},
      {4096 + 1, 6, 4096}, {1536, 2896, -2896},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(rsin(c.angle), c.sine) << c.angle;
    EXPECT_EQ(rcos(c.angle), c.cosine) << c.angle;
  }
}

TEST(KS_EDITION_NAME(GteTrig), SineIgnoresTheExactTable) {
  // A table that says every angle has sine 1000: rsin must not read it.
  gtetest::ClearRotationSwitches();
  setenv("KS_GTE_EXACT",
         gtetest::WriteTable("flat", [](int) -> std::array<int, 2> { return {1000, 1000}; }).c_str(), 1);
  const SVECTOR r{0, 0, 0, 0};
  MATRIX m{};
  RotMatrix(&r, &m);
  // A zero rotation on the float path has m[0][2] 0, so 1000 shows the flat table is loaded.
  ASSERT_EQ(m.m[0][2], 1000);  // the table is in use
  EXPECT_EQ(rsin(512), 2896);
  EXPECT_EQ(rcos(0), 4096);
}

// ratan2(3, 4) is 0.6435 radians, or 419.498 units, rounded to 419; a negative result gains 4096,
// so -1629 becomes 2467.
TEST(KS_EDITION_NAME(GteTrig), Arctangent) {
  struct Case {
    int y, x, angle;
  };
  const Case cases[] = {
      {0, 1, 0},    {1, 0, 1024},     {0, -1, 2048},        {-1, 0, 3072},  {0, 0, 0},
      {1, 1, 512},  {-1, -1, 2560},   {-1, 1000000, 0},  // rounds to 0: no 4096 added
      {-1, 1, 3584}, {1, -1, 1536},   {-1, -1000000, 2048}, {3, 4, 419},  // 419.498
      {-3, -4, 2467},  // -1628.502 rounds to -1629
      {100, -7, 1070}, {-5, 12, 3839},
  };
  for (const Case& c : cases) EXPECT_EQ(ratan2(c.y, c.x), c.angle) << c.y << "," << c.x;
}

// SquareRoot12 is the truncated root of a x 4096: 99 gives sqrt(405504) = 636.8, so 636. Negative
// input gives 0.
TEST(KS_EDITION_NAME(GteTrig), SquareRootsTruncate) {
  struct Case {
    int a, root0, root12;
  };
  const Case cases[] = {
      {0, 0, 0},        {-5, 0, 0},       {1, 1, 64},          {4096, 64, 4096},  {1024, 32, 2048},
      {99, 9, 636},     {INT_MIN, 0, 0},  {INT_MAX, 46340, 2965820},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SquareRoot0(c.a), c.root0) << c.a;
    EXPECT_EQ(PC_GteSquareRoot(c.a), c.root0) << c.a;
    EXPECT_EQ(SquareRoot12(c.a), c.root12) << c.a;
  }
}

// The length is truncated, but each component is c x 4096 over the unrounded length, truncated:
// (3, 4, 0) gives 2457.6 and 3276.8, so 2457 and 3276, and (-7, 0, 1) divides by 7.07, not 7.
TEST(KS_EDITION_NAME(GteTrig), VectorNormalS) {
  struct Case {
    VECTOR in;
    int len;
    s16 out[3];
  };
  const Case cases[] = {
      {{0, 0, 0, 0}, 0, {0, 0, 0}},
      {{3, 4, 0, 0}, 5, {2457, 3276, 0}},
      {{-7, 0, 1, 0}, 7, {-4054, 0, 579}},  // length 7.07; components truncate toward zero
      {{0, -1, 0, 0}, 1, {0, -4096, 0}},
      // The length of the largest vector does not fit an int: it is held at INT_MAX.
      {{INT_MAX, INT_MAX, INT_MAX, 0}, INT_MAX, {2364, 2364, 2364}},
  };
  for (const Case& c : cases) {
    // The preset values show each component overwritten and pad left as 44.
    SVECTOR out{11, 22, 33, 44};
    EXPECT_EQ(VectorNormalS(&c.in, &out), c.len);
    EXPECT_EQ(out.vx, c.out[0]);
    EXPECT_EQ(out.vy, c.out[1]);
    EXPECT_EQ(out.vz, c.out[2]);
    EXPECT_EQ(out.pad, 44);
  }
}

}  // namespace
}  // namespace KS_EDITION_NS
