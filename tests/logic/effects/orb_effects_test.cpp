// Orbs: the gathering cast's orbs (one per target, the spare ones drifting
// up), the stacked glows on each target and the glow's two halves.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "logic/core/effect_handshake.h"
#include "logic/effects/gathering_orbs.h"
#include "logic/effects/hit_effects.h"
#include "logic/effects/orb_shots.h"
#include "logic/effects/orbit_sparks.h"
#include "logic/core/display_buffers.h"
#include "logic/stage/map_tiles.h"
#include "tests/logic/effects/effect_test_scene.h"

namespace KS_EDITION_NS {
namespace {

// Builds the spawn event text for a kind, as matched by FramesWith.
std::string OrbSpawn(int kind) { return "spawn " + std::to_string(kind); }

// Caster 2 at 1,1; targets 1 (3,3) and 3 (3,1).
constexpr const char* kCaster =
    "0 0 0 0 0\n"
    "0 0@2 0 0 0\n"
    "0 0 0 0 0\n"
    "0 0@3 0 0@1 0\n"
    "0 0 0 0 0\n"
    "targets 3,3 3,1\n";

TEST(KS_EDITION_NAME(OrbEffects), EachTargetGetsAnOrbAndTheSpareOnesDriftAboveTheCaster) {
  EffectRunOptions o = EffectScene::Kind(KIND_GATHER_CAST);
  o.row = 1;
  o.column = 1;
  EffectScene s(o, kCaster);
  s.Run(1);
  // All eight orbs are spawned on the first frame, whatever the number of targets.
  EXPECT_EQ(s.FramesWith(OrbSpawn(KIND_GATHER_ORB)).size(), 8u);
  const GameObject* caster = s.Unit(2);
  std::vector<const GatherOrb*> orbs;
  // Orbs are collected in pool order, and the checks below rely on that order matching the spawn
  // index i.
  for (GameObject& g : ObjectPool)
    if (g.kind == KIND_GATHER_ORB) orbs.push_back(ObjectView<GatherOrb>(&g));
  ASSERT_EQ(orbs.size(), 8u);
  const GameObject* targets[2] = {s.Unit(1), s.Unit(3)};
  for (int i = 0; i < 8; ++i) {
    const GatherOrb* b = orbs[i];
    // Orb i starts at angle 512 * i, so orb 3 reads 1600 after the first frame's step of 64.
    EXPECT_EQ(b->angle, 512 * i + 64) << "one turn step already taken";
    // The first two orbs, in the order the targets line lists them, take a target unit's x and its
    // y raised by 128.
    if (i < 2) {
      EXPECT_EQ(b->target[0], targets[i]->x) << i;
      EXPECT_EQ(b->target[1], targets[i]->y + 128) << i;
    } else {
      // Spare orbs aim at a point around the caster: for i = 2 that is caster x plus rcos(1024) >>
      // 1, lifted by GATHER_SPARE_HEIGHT.
      EXPECT_EQ(b->target[0], caster->x + (rcos(512 * i) >> 1)) << i << ": its own start";
      EXPECT_EQ(b->target[1], caster->y + GATHER_SPARE_HEIGHT) << i;
      EXPECT_EQ(b->target[2], caster->z + (rsin(512 * i) >> 1)) << i;
    }
  }
  // The run and the handshake both end on frame 63.
  EXPECT_EQ(s.RunToEnd(100), 63);
  EXPECT_EQ(s.FirstFrame([](const EffectFrame& f) { return f.done == 1; }), 63);
  EXPECT_EQ(s.Frame(58).quads, 16) << "eight orbs, two halves each";
  s.Run(30);
  // The last orbs clear 12 frames after the handshake ends.
  EXPECT_EQ(s.FirstFrame([](const EffectFrame& f) { return f.live == 0; }), 75) << "16 flying calls from the release";
}

TEST(KS_EDITION_NAME(OrbEffects), TargetGlowsShrinkThenTheHitOrDefeatEffectFollows) {
  struct Case {
    int kind;
    int row;       // 2: the unit's tile; 0: empty
    int follows;   // kind spawned
    int at;        // on this frame
    int end;
  };
  // The third case puts the target on an empty tile and expects nothing to follow, ending on frame
  // 1.
  const Case cases[] = {{KIND_GATHER_TARGET, 2, KIND_TARGET_EFFECT, 8, 43},
                        {KIND_GATHER_DEFEAT, 2, KIND_DEFEAT_EFFECT, 9, 44},
                        {KIND_GATHER_TARGET, 0, 0, 0, 1}};
  for (const Case& c : cases) {
    EffectRunOptions o = EffectScene::Kind(c.kind);
    o.row = c.row;
    o.column = 2;
    EffectScene s(o);
    EXPECT_EQ(s.RunToEnd(100), c.end) << c.kind << " row " << c.row;
    if (c.follows == 0) {
      EXPECT_EQ(s.Frame(1).done, 1u) << "nothing to glow over ends the wait";
      continue;
    }
    EXPECT_EQ(s.FramesWith(OrbSpawn(c.follows)), std::vector<int>{c.at}) << c.kind;
    // The defeat variant's glow quads are checked from frame 2; the plain target's from frame 1.
    const int first = c.kind == KIND_GATHER_DEFEAT ? 2 : 1;
    // Until the follow-on effect spawns, each frame draws 6 glow quads.
    for (int f = first; f < c.at; ++f) EXPECT_EQ(s.Frame(f).quads, 6) << c.kind << " frame " << f;
  }
}

TEST(KS_EDITION_NAME(OrbEffects), GlowHalvesTurnRoundAsTheYawCrossesTheirLimits) {
  struct Case {
    int yaw, side;
  };
  // By these cases the side is -1 below yaw 1024, 1 from 1024 through 2560, and -1 above that;
  // 4096 and 5120 give the same sides as 0 and 1024.
  for (const Case c : {Case{0, -1}, Case{1023, -1}, Case{1024, 1}, Case{2560, 1}, Case{2561, -1}, Case{4095, -1},
                       Case{4096, -1}, Case{5120, 1}})
    EXPECT_EQ(FlatGlowSide(c.yaw), c.side) << c.yaw;
}

// ---- orbiting spark pairs ---------------------------------------------------

TEST(KS_EDITION_NAME(OrbEffects), OrbitingPairsCircleThenHandTheWaitToTheBurst) {
  struct Case {
    int kind;
    int burst, burstAt, end, done;
  };
  // Fields per case: the burst kind, the frame it spawns on, the frame of the "end" event and the
  // frame the handshake ends on.
  const Case cases[] = {{KIND_ORBIT_SPARKS, 136, 191, 196, 251}, {KIND_ORBIT_DEFEAT_RELAY, 138, 191, 1, 268}};
  for (const Case& c : cases) {
    EffectScene s(EffectScene::Kind(c.kind));
    s.Run(c.done);
    // Four pairs, all spawned on frame 1.
    EXPECT_EQ(s.FramesWith(OrbSpawn(KIND_ORBIT_PAIR)), std::vector<int>(4, 1)) << c.kind;
    EXPECT_EQ(s.FramesWith(OrbSpawn(c.burst)), std::vector<int>{c.burstAt}) << c.kind;
    EXPECT_EQ(s.FirstFrame([](const EffectFrame& f) { return f.done == 1; }), c.done) << c.kind;
    // Sample frames 64, 127 and 190, each compared with the frame before it.
    for (int f = 64; f <= 190; f += 63) {
      EXPECT_EQ(s.Frame(f).quads, 32) << c.kind << " frame " << f << ": 8 orbs, 24 arc quads";
      EXPECT_EQ(s.Frame(f).draws - s.Frame(f - 1).draws, 12) << c.kind << " frame " << f;
    }
    EXPECT_EQ(s.FramesWith("end"), std::vector<int>{c.end}) << c.kind;
  }
}

TEST(KS_EDITION_NAME(OrbEffects), PairsOpenHoldAndCloseToTheCentreOnTheirLastCall) {
  EffectScene s(EffectScene::Kind(KIND_ORBIT_SPARKS));
  struct Radius {
    int frame, radius;
  };
  std::vector<GameObject*> pairs;
  // The radius opens from 16 to 256 by frame 16, holds there until 181, then closes back to 16 by
  // frame 196.
  const Radius expected[] = {{1, 16}, {16, 256}, {181, 256}, {182, 240}, {196, 16}};
  int at = 0;
  for (const Radius r : expected) {
    // The scene advances only by the gap since the last checked frame, so `at` tracks the current
    // frame.
    s.Run(r.frame - at);
    at = r.frame;
    // The pair slots are found once and reused, so the same four records are followed until they
    // are freed.
    if (pairs.empty())
      for (GameObject& g : ObjectPool)
        if (g.kind == KIND_ORBIT_PAIR) pairs.push_back(&g);
    ASSERT_EQ(pairs.size(), 4u);
    for (GameObject* p : pairs) EXPECT_EQ(ObjectView<OrbitPair>(p)->radius, r.radius) << "frame " << r.frame;
  }
  s.Run();
  for (GameObject* p : pairs) EXPECT_NE(p->kind, KIND_ORBIT_PAIR) << "freed on call 197";
  // A radius of 0 puts the offset at the origin whatever the two angles are.
  const SVECTOR centre = OrbitOffset(0, 1234, 777);
  EXPECT_TRUE(centre.vx == 0 && centre.vy == 0 && centre.vz == 0) << "radius 0: both orbs at the centre";
}

TEST(KS_EDITION_NAME(OrbEffects), ThePairsStayAQuarterTurnApart) {
  for (int swing : {0, 300, -2048, 4000})
    for (int v : {512, 1000, 3000}) {
      // Adding 1024 to the swing should rotate the offset a quarter turn in the x-z plane and
      // leave the height alone.
      const SVECTOR a = OrbitOffset(ORBIT_RADIUS, swing, v);
      const SVECTOR b = OrbitOffset(ORBIT_RADIUS, 1024 + swing, v);
      // A quarter turn: (x, z) becomes (-z, x), within the tables' rounding.
      EXPECT_NEAR(b.vx, -a.vz, 2) << swing << " " << v;
      EXPECT_NEAR(b.vz, a.vx, 2) << swing << " " << v;
      EXPECT_EQ(a.vy, b.vy);
    }
}

TEST(KS_EDITION_NAME(OrbEffects), AnOrbitWithNoUnitEndsTheWaitAtOnce) {
  struct Case {
    int kind, row, freeSlots;
  };
  // The first case aims at tile 0,0, which holds no unit; the second aims at a unit's tile but
  // leaves no free slots.
  for (const Case c : {Case{KIND_ORBIT_SPARKS, 0, -1}, Case{KIND_ORBIT_DEFEAT_RELAY, 2, 0}}) {
    EffectRunOptions o = EffectScene::Kind(c.kind);
    o.row = c.row;
    // Column is set equal to row, so the tiles are 0,0 and 2,2.
    o.column = c.row;
    o.freeSlots = c.freeSlots;
    EffectScene s(o);
    EXPECT_EQ(s.RunToEnd(5), 1) << c.kind;
    EXPECT_EQ(s.Frame(1).done, 1u) << c.kind;
  }
  // A lone pair piece on an empty tile also ends on frame 1.
  EffectRunOptions pair = EffectScene::Kind(KIND_ORBIT_PAIR);
  pair.row = 0;
  pair.column = 0;
  EffectScene s(pair);
  EXPECT_EQ(s.RunToEnd(5), 1);
  EXPECT_EQ(s.Frame(1).done, 0u) << "a piece never touches the wait";
}

// ---- orb shots ------------------------------------------------------------------

// Caster 2 at 1,1; units 1, 3 and 4 elsewhere; `targets` lists n of them.
std::string ShotFixture(int n) {
  // Units 1, 3 and 4 in this order, so n targets take the first n tiles.
  const char* tiles[3] = {" 3,3", " 3,1", " 4,4"};
  std::string f =
      "0 0 0 0 0\n"
      "0 0@2 0 0 0\n"
      "0 0 0 0 0\n"
      "0 0@3 0 0@1 0\n"
      "0 0 0 0 0@4\n";
  // With n of 0 no targets line is written at all.
  if (n > 0) {
    f += "targets";
    for (int i = 0; i < n; ++i) f += tiles[i];
    f += "\n";
  }
  return f;
}

TEST(KS_EDITION_NAME(OrbEffects), TheSummonedOrbFiresOneShotPerTargetAndRestoresTheTint) {
  for (int n : {0, 1, 3}) {
    EffectRunOptions o = EffectScene::Kind(KIND_ORB_SUMMON);
    o.row = 1;
    o.column = 1;
    EffectScene s(o, ShotFixture(n));
    // The camera distance after the first frame is the baseline for the zoom check.
    const long zoom = s.Run().distance;
    s.Run(99);
    // Every shot spawns on frame 46, one per target; with no targets the list is empty.
    EXPECT_EQ(s.FramesWith(OrbSpawn(KIND_ORB_SHOT)), std::vector<int>(static_cast<std::size_t>(n), 46)) << n;
    EXPECT_EQ(s.FirstFrame([](const EffectFrame& f) { return f.done == 1; }), 69) << n;
    struct Tint {
      int frame, level;
    };
    // The tint dims from 124 to 32, holds there, then climbs back to 128 by frame 69.
    for (const Tint t : {Tint{2, 124}, Tint{25, 32}, Tint{57, 32}, Tint{58, 40}, Tint{68, 120}, Tint{69, 128}})
      EXPECT_EQ(s.Frame(t.frame).tint[0], t.level) << n << " frame " << t.frame;
    // From the second call the distance grows by 10 a call: 47 calls to frame 48 give 470.
    EXPECT_EQ(s.Frame(48).distance - zoom, 470) << "10 a call from the second";
    EXPECT_EQ(s.Frame(100).live, 0) << "every shot has burst";
  }
}

// A map already at 20 is below the dim level of 32, so it is left as it is, yet it still ends at
// 128.
TEST(KS_EDITION_NAME(OrbEffects), ADarkMapSkipsTheDimmingAndStillEndsNeutral) {
  EffectRunOptions o = EffectScene::Kind(KIND_ORB_SUMMON);
  EffectScene s(o);
  for (u8& c : gMapTint) c = 20;
  s.Run(80);
  EXPECT_EQ(s.Frame(2).tint[0], 20);
  EXPECT_EQ(s.FirstFrame([](const EffectFrame& f) { return f.done == 1; }), 69);
  EXPECT_EQ(s.Frame(69).tint[0], 128);
}

// The grey of this frame's full-screen flash quad, or -1.
int FlashGrey() {
  // Reads the primitive buffer directly, up to gPrimCount entries, rather than going through
  // QuadsFrom.
  for (int i = 0; i < gPrimCount; ++i) {
    const POLY_FT4& q = gPrimBuffer->prims[i];
    if (q.x0 == 0 && q.y0 == 0 && q.x3 == 320 && q.y3 == 240) return q.r0;
  }
  return -1;
}

TEST(KS_EDITION_NAME(OrbEffects), TheStrikesWhiteFlashRisesFromNothingToItsPeakAndFades) {
  EffectRunOptions o = EffectScene::Kind(KIND_ORB_STRIKE);
  o.row = 1;
  o.column = 1;
  std::string fixture = ShotFixture(0) + "state actionTargetRow=3 actionTargetColumn=3\n";
  EffectScene s(o, fixture);
  std::vector<int> greys;
  // Stops early once the runner reports the effect ended, so greys holds one entry per frame
  // actually run.
  for (int f = 1; f <= 72 && !s.Runner().Ended(); ++f) {
    s.Run();
    greys.push_back(FlashGrey());
  }
  // Calls 1..53 without, 54..62 rising 0..128 (done on 62), 63..72 from 144 down.
  std::vector<int> expected(53, -1);
  // Nine values from 0 to 128 in steps of 16, then ten from 144 down to 0, which with the 53 empty
  // frames makes 72 entries.
  for (int c = 0; c <= 128; c += 16) expected.push_back(c);
  for (int c = 144; c >= 0; c -= 16) expected.push_back(c);
  EXPECT_EQ(greys, expected);
  EXPECT_EQ(s.FirstFrame([](const EffectFrame& f) { return f.done == 1; }), 62);
  // One projectile, spawned on frame 1.
  EXPECT_EQ(s.FramesWith(OrbSpawn(KIND_ORB_PROJECTILE)), std::vector<int>{1});
}

}  // namespace
}  // namespace KS_EDITION_NS
