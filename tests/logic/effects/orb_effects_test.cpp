// Orbs: the gathering cast's orbs (one per target, the spare ones drifting
// up), the stacked glows on each target and the glow's two halves.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "logic/effects/effect_handshake.h"
#include "logic/effects/gathering_orbs.h"
#include "logic/effects/hit_effects.h"
#include "tests/logic/effects/effect_test_scene.h"

namespace KS_EDITION_NS {
namespace {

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
  EXPECT_EQ(s.FramesWith(OrbSpawn(KIND_GATHER_ORB)).size(), 8u);
  const GameObject* caster = s.Unit(2);
  std::vector<const GatherOrb*> orbs;
  for (GameObject& g : ObjectPool)
    if (g.kind == KIND_GATHER_ORB) orbs.push_back(ObjectView<GatherOrb>(&g));
  ASSERT_EQ(orbs.size(), 8u);
  const GameObject* targets[2] = {s.Unit(1), s.Unit(3)};
  for (int i = 0; i < 8; ++i) {
    const GatherOrb* b = orbs[i];
    EXPECT_EQ(b->angle, 512 * i + 64) << "one turn step already taken";
    if (i < 2) {
      EXPECT_EQ(b->target[0], targets[i]->x) << i;
      EXPECT_EQ(b->target[1], targets[i]->y + 128) << i;
    } else {
      EXPECT_EQ(b->target[0], caster->x + (rcos(512 * i) >> 1)) << i << ": its own start";
      EXPECT_EQ(b->target[1], caster->y + GATHER_SPARE_HEIGHT) << i;
      EXPECT_EQ(b->target[2], caster->z + (rsin(512 * i) >> 1)) << i;
    }
  }
  EXPECT_EQ(s.RunToEnd(100), 63);
  EXPECT_EQ(s.FirstFrame([](const EffectFrame& f) { return f.done == 1; }), 63);
  EXPECT_EQ(s.Frame(58).quads, 16) << "eight orbs, two halves each";
  s.Run(30);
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
    const int first = c.kind == KIND_GATHER_DEFEAT ? 2 : 1;
    for (int f = first; f < c.at; ++f) EXPECT_EQ(s.Frame(f).quads, 6) << c.kind << " frame " << f;
  }
}

TEST(KS_EDITION_NAME(OrbEffects), GlowHalvesTurnRoundAsTheYawCrossesTheirLimits) {
  struct Case {
    int yaw, side;
  };
  for (const Case c : {Case{0, -1}, Case{1023, -1}, Case{1024, 1}, Case{2560, 1}, Case{2561, -1}, Case{4095, -1},
                       Case{4096, -1}, Case{5120, 1}})
    EXPECT_EQ(FlatGlowSide(c.yaw), c.side) << c.yaw;
}

}  // namespace
}  // namespace KS_EDITION_NS
