// The triangle of light walls and its rays: the life and the map tint, the
// first wall of zero length, a map already dark left undarkened yet made
// neutral at the end, the rays' lives, and no unit on the target tile.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "logic/core/effect_handshake.h"
#include "logic/effects/light_walls.h"
#include "logic/stage/map_tiles.h"
#include "tests/logic/effects/effect_test_scene.h"

namespace KS_EDITION_NS {
namespace {

// Unit 1 in the middle, unit 2 beside it; the command aims at unit 1.
constexpr const char* kTwoUnits =
    "state actionTargetRow=2 actionTargetColumn=2\n"
    "0 0 0 0 0\n"
    "0 0 0 0 0\n"
    "0 0@2 0@1 0 0\n"
    "0 0 0 0 0\n"
    "0 0 0 0 0\n";

EffectRunOptions OnUnit2() {
  EffectRunOptions o = EffectScene::Kind(KIND_TRIANGLE_WALL);
  o.row = 2;
  o.column = 1;
  return o;
}

TEST(KS_EDITION_NAME(FigureEffects), TheWallsDarkenTheMapThrowRaysAndEndTheWaitBeforeTheyGo) {
  EffectScene s(OnUnit2(), kTwoUnits);
  EXPECT_EQ(s.RunToEnd(300), 228);
  EXPECT_EQ(s.FramesWith("spawn 26"), std::vector<int>{1});
  EXPECT_EQ(s.FramesWith("spawn " + std::to_string(KIND_WALL_RAY)).size(), 64u);
  EXPECT_EQ(s.FramesWith("spawn " + std::to_string(KIND_WALL_RAY)).front(), 100);
  EXPECT_EQ(s.Frame(100).draws, 448) << "seven draws a ray";
  EXPECT_EQ(s.FirstFrame([](const EffectFrame& f) { return f.done == 1; }), 217);
  const struct {
    int frame, tint;
  } tints[] = {{1, 124}, {23, 36}, {24, 32}, {150, 32}, {219, 32}, {220, 44}, {221, 56}, {227, 128}, {228, 128}};
  for (const auto& t : tints) EXPECT_EQ(s.Frame(t.frame).tint[0], t.tint) << "frame " << t.frame;
  // The figure's own quads: one wall, then two, then three, then the rays too.
  EXPECT_EQ(s.Frame(2).quads, 1);
  EXPECT_EQ(s.Frame(40).quads, 2);
  EXPECT_EQ(s.Frame(80).quads, 3);
  // The rays outlive the figure: 145 frames from 100.
  s.Run(30);
  EXPECT_GT(s.Frame(243).live, 0);
  EXPECT_EQ(s.Frame(245).live, 0);
}

TEST(KS_EDITION_NAME(FigureEffects), TheFirstWallHasNoLength) {
  EffectScene s(OnUnit2(), kTwoUnits);
  s.Run(1);
  const std::vector<const POLY_FT4*> q = QuadsFrom(0);
  for (const POLY_FT4* p : q) {
    EXPECT_TRUE(p->x0 == p->x1 && p->y0 == p->y1 && p->x2 == p->x3 && p->y2 == p->y3);
    EXPECT_EQ(p->r0, 255);
  }
}

TEST(KS_EDITION_NAME(FigureEffects), AMapAlreadyDarkStaysSoAndIsNeutralAtTheEnd) {
  EffectScene s(OnUnit2(), kTwoUnits);
  gMapTint[0] = gMapTint[1] = gMapTint[2] = 30;
  s.Run(1);
  EXPECT_EQ(s.Frame(1).tint[0], 30);
  EXPECT_EQ(s.RunToEnd(300), 228);
  EXPECT_EQ(s.Frame(228).tint[0], 128);
  EXPECT_EQ(s.Frame(228).tint[2], 128);
}

TEST(KS_EDITION_NAME(FigureEffects), WallsWithNoUnitOnTheTargetTileEndTheWaitAtOnce) {
  EffectScene s(OnUnit2(), "state actionTargetRow=0 actionTargetColumn=4\n0 0 0 0 0\n0 0 0@1 0 0\n0 0 0 0 0\n");
  EXPECT_EQ(s.RunToEnd(5), 1);
  EXPECT_EQ(s.Frame(1).done, 1u);
  EXPECT_EQ(s.Frame(1).tint[0], 128);
}

}  // namespace
}  // namespace KS_EDITION_NS
