// Bolts: the charged strike's timing and tint, the falling and descending
// bolts, the relays that hand the wait to a child (also when no child can
// run), and the spinning octahedron.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "logic/core/display_buffers.h"
#include "logic/effects/bolt_relays.h"
#include "logic/effects/bursts.h"
#include "logic/effects/charged_strikes.h"
#include "logic/core/effect_handshake.h"
#include "logic/render/map_camera.h"
#include "logic/render/sprite_tables.h"
#include "tests/logic/effects/effect_test_scene.h"

namespace KS_EDITION_NS {
namespace {

std::string Spawn(int kind) { return "spawn " + std::to_string(kind); }

// Unit 1 at 2,2; tile 0,0 is empty.
EffectRunOptions At(int kind, int row = -1, int column = -1) {
  // A row or column of -1 means the unit's own tile.
  EffectRunOptions o = EffectScene::Kind(kind);
  o.row = row;
  o.column = column;
  return o;
}

TEST(KS_EDITION_NAME(BoltEffects), TheChargedStrikeDarkensBoltsOnEveryEighthCountAndLeavesTheTintNeutral) {
  EffectScene s(At(KIND_CHARGED_STRIKE));
  // Bolts spawn on frames 7 to 143, one every 8 frames, for 18 bolts in all.
  EXPECT_EQ(s.RunToEnd(300), 151);
  std::vector<int> bolts;
  for (int f = 7; f <= 143; f += 8) bolts.push_back(f);  // counters 144, 136, .. 8
  EXPECT_EQ(s.FramesWith(Spawn(KIND_FALLING_BOLT)), bolts);
  EXPECT_EQ(s.FramesWith(Spawn(KIND_CAMERA_FOCUS)), std::vector<int>{140});
  EXPECT_EQ(s.FramesWith(Spawn(KIND_BURST_HIT_B)), std::vector<int>{151});
  struct Tint {
    int frame, level;
  };
  // The tint falls from 122 to 38 by frame 15 and holds there through frame 136. It then climbs
  // back to 122 on frame 150 and returns to the neutral 128 on the final frame.
  for (const Tint t : {Tint{1, 122}, Tint{14, 44}, Tint{15, 38}, Tint{136, 38}, Tint{137, 44}, Tint{150, 122},
                       Tint{151, 128}})
    for (u8 c : s.Frame(t.frame).tint) EXPECT_EQ(c, t.level) << "frame " << t.frame;
  // Over the 138 frames from 1 to 139, pitch rises 2 per frame and yaw rises 16 per frame.
  EXPECT_EQ(s.Frame(139).pitch - s.Frame(1).pitch, 2 * 138);
  EXPECT_EQ(s.Frame(139).yaw - s.Frame(1).yaw, 16 * 138);
  EXPECT_EQ(s.Frame(1).done, 0u);
  s.Run(60);
  // The hit burst spawned on frame 151 sets done 60 frames later.
  EXPECT_EQ(s.FirstFrame([](const EffectFrame& f) { return f.done == 1; }), 211) << "the hit burst ends the wait";
}

TEST(KS_EDITION_NAME(BoltEffects), TheStrikeSetsTheTintBackWhateverAnotherEffectLeft) {
  EffectScene s(At(KIND_CHARGED_STRIKE));
  s.Run(20);
  // The overwrite lands mid-effect, and the strike's final frame still leaves all channels at 128.
  gMapTint[0] = 3;  // another effect's tint meanwhile
  s.RunToEnd(300);
  for (u8 c : s.Frames().back().tint) EXPECT_EQ(c, 128);
}

TEST(KS_EDITION_NAME(BoltEffects), WhatHasNothingToStrikeOrNoChildToRunEndsTheWaitAtOnce) {
  struct Case {
    const char* what;
    int kind;
    int row, column;  // -1: the unit's tile
    int freeSlots;    // -1: the pool as it is
  };
  const Case cases[] = {
      {"strike on an empty tile", KIND_CHARGED_STRIKE, 0, 0, -1},
      {"defeat relay, full pool", KIND_CHARGE_DEFEAT_RELAY, -1, -1, 0},
      {"bolt-burst relay, full pool", KIND_BOLT_BURST_RELAY, -1, -1, 0},
      {"strike relay, full pool", KIND_STRIKE_RELAY_DEFEAT, -1, -1, 0},
  };
  for (const Case& c : cases) {
    EffectRunOptions o = At(c.kind, c.row, c.column);
    o.freeSlots = c.freeSlots;
    EffectScene s(o);
    // Each case lasts a single frame, setting done on that same frame.
    EXPECT_EQ(s.RunToEnd(5), 1) << c.what;
    EXPECT_EQ(s.Frame(1).done, 1u) << c.what;
  }
}

TEST(KS_EDITION_NAME(BoltEffects), RelaysHandTheTargetToTheRightBurst) {
  struct Case {
    int kind;
    int burst;  // spawned on this frame's burst kind
    int frame;
    int done;  // the frame effectDone becomes 1
  };
  // Each relay spawns its burst on frame 26, except the charge-defeat relay, which spawns on 151.
  // Defeat bursts hand back the wait 17 frames later than hit bursts (103 against 86).
  const Case cases[] = {{KIND_CHARGE_DEFEAT_RELAY, KIND_BURST_DEFEAT_B, 151, 229},
                        {KIND_BOLT_BURST_RELAY, KIND_BURST_HIT_B, 26, 86},
                        {KIND_BOLT_BURST_RELAY_DEFEAT, KIND_BURST_DEFEAT_B, 26, 103},
                        {KIND_STRIKE_RELAY, KIND_BURST_HIT_B, 26, 86},
                        {KIND_STRIKE_RELAY_DEFEAT, KIND_BURST_DEFEAT_B, 26, 103}};
  for (const Case& c : cases) {
    EffectScene s(At(c.kind));
    s.Run(c.done);
    EXPECT_EQ(s.FramesWith(Spawn(c.burst)), std::vector<int>{c.frame}) << c.kind;
    EXPECT_EQ(s.FirstFrame([](const EffectFrame& f) { return f.done == 1; }), c.done) << c.kind;
  }
}

// The palette word of the bolt kind 148 drops and of the burst it starts.
TEST(KS_EDITION_NAME(BoltEffects), ARelayKeepsAGivenPaletteOnlyWhenItsCountdownWasGiven) {
  struct Case {
    int countdown, palette, expected;
  };
  // With no countdown, the given palette 9 is replaced by 3. With a countdown, it is kept. A
  // palette of 0 stays 0, and the bolt then uses 3 while the burst uses 8.
  for (const Case c : {Case{0, 9, 3}, Case{5, 9, 9}, Case{5, 0, 0}}) {
    EffectRunOptions o = At(KIND_BOLT_THEN_BURST);
    o.fields = {{"countdown", c.countdown}, {"palette", c.palette}};
    EffectScene s(o);
    s.Run(1);
    GameObject* relay = s.Runner().Root();
    ASSERT_EQ(relay->kind, KIND_BOLT_THEN_BURST);
    EXPECT_EQ(ObjectView<BoltRelay>(relay)->palette, c.expected) << c.countdown << " " << c.palette;
    GameObject* bolt = FindKind(KIND_DESCENDING_BOLT);
    EXPECT_EQ(ObjectView<BoltPiece>(bolt)->palette, c.expected == 0 ? 3 : c.expected);
    s.Run(25);
    EXPECT_EQ(ObjectView<BurstEffect>(FindKind(KIND_BURST_HIT_B))->palette, c.expected == 0 ? 8 : c.expected)
        << "the burst's own palette when none is given";
  }
}

TEST(KS_EDITION_NAME(BoltEffects), ADescendingBoltStartsOnItsLineEndsNearTheTargetAndWanders) {
  for (u32 seed : {1u, 7u, 99u}) {
    // The seed line is appended to the one-unit layout, so each run wanders differently.
    EffectScene s(At(KIND_DESCENDING_BOLT), std::string(EffectScene::kOneUnit) + "seed " + std::to_string(seed) + "\n");
    s.Run(1);
    GameObject* g = s.Runner().Root();
    ASSERT_EQ(g->kind, KIND_DESCENDING_BOLT);
    const BoltPiece* b = ObjectView<BoltPiece>(g);
    const SVECTOR e = b->points[3];
    EXPECT_LE(std::abs(e.vx), 128);
    EXPECT_LE(std::abs(e.vz), 128);
    EXPECT_EQ(e.vy, -1024) << "the end is the target's height";
    for (int k = 0; k < 3; ++k) {
      // The three inner points split the line into quarters: x steps by a quarter of the end's x,
      // and y drops 256 per point.
      EXPECT_EQ(b->points[k].vx, (k + 1) * (e.vx / 4)) << seed;
      EXPECT_EQ(b->points[k].vy, -256 * (k + 1)) << seed;
    }
    SVECTOR before[3] = {b->points[0], b->points[1], b->points[2]};
    const EffectFrame& f = s.Run();
    EXPECT_EQ(f.quads, 12);
    for (int k = 0; k < 3; ++k) {
      // Per frame, an inner point moves at most 64 in x and 8 in y.
      EXPECT_LE(std::abs(b->points[k].vx - before[k].vx), 64);
      EXPECT_LE(std::abs(b->points[k].vy - before[k].vy), 8);
    }
    EXPECT_EQ(b->points[3].vx, e.vx) << "the end point does not wander";
    EXPECT_EQ(s.RunToEnd(100), 62);
  }
}

TEST(KS_EDITION_NAME(BoltEffects), FallingBoltsDrawTwoSpritesAndEightQuadsForFortyOneCalls) {
  EffectScene s(At(KIND_FALLING_BOLT));
  s.Run(1);
  const BoltPiece* b = ObjectView<BoltPiece>(s.Runner().Root());
  // rsin lies within ±4096, so dividing by 64 moves the rise at most 64 either way from 768,
  // giving the 704..832 bounds.
  const int rise = 768 - rsin(2 * ((std::abs(b->topX) + std::abs(b->topZ)) / 2) + 1024) / 64;
  EXPECT_EQ(b->points[3].vy, -rise) << "the end point stays at the target's height";
  EXPECT_GE(rise, 704);
  EXPECT_LE(rise, 832);
  EXPECT_EQ(s.Run().quads, 10);
  EXPECT_EQ(s.RunToEnd(100), 42);
  EXPECT_EQ(s.Frames().back().live, 0) << "ribbon and flash freed with it";
}

TEST(KS_EDITION_NAME(BoltEffects), AnOctahedronUnfoldsFromAPointSpinsAndFoldsIn154Frames) {
  SVECTOR v[OCTA_VERTICES];
  OctahedronVertices(0, 0, 0, v);
  for (const SVECTOR& p : v) EXPECT_TRUE(p.vx == 0 && p.vy == 0 && p.vz == 0);
  // A last argument of 0 collapses every vertex to the origin. With 1, the poles sit at ±256 and
  // v[1] at rsin(512)/16.
  OctahedronVertices(0, 0, 1, v);
  EXPECT_EQ(v[0].vy, 256);
  EXPECT_EQ(v[5].vy, -256);
  EXPECT_EQ(v[1].vx, rsin(512) / 16);
  // A second argument of 1024 folds the equator vertices onto the axis while leaving the poles in
  // place.
  OctahedronVertices(0, 1024, 2, v);
  EXPECT_EQ(v[1].vx, 0) << "folded: the equator at the axis";
  EXPECT_EQ(v[0].vy, 256) << "the poles stay";

  EffectScene s(At(KIND_SPINNING_OCTAHEDRON));
  EXPECT_EQ(s.RunToEnd(300), 154);
  EXPECT_EQ(s.Frame(1).quads, 16) << "eight faces, twice";

  EffectRunOptions frozen = At(KIND_SPINNING_OCTAHEDRON);
  // The scripted entry applies value 5 to this kind at frame 10. After it, the octahedron draws
  // nothing and is still running at frame 300.
  frozen.steps = {{10, KIND_SPINNING_OCTAHEDRON, 5}};
  EffectScene f(frozen);
  f.Run(300);
  EXPECT_FALSE(f.Runner().Ended());
  EXPECT_EQ(f.Frame(10).quads, 0);
  EXPECT_EQ(f.Frame(9).quads, 16);
}

}  // namespace
}  // namespace KS_EDITION_NS
