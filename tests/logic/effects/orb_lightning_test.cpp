// Halo orbs, the falling orb and the lightning between orbs: the halo's
// breathing layers, the falling orb's impact and afterglow, the spiral
// orbs' wobble and arrival, the bolt tree's bow and the cast's frames.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "host/gte/gte.h"
#include "logic/core/display_buffers.h"
#include "logic/effects/bursts.h"
#include "logic/core/effect_handshake.h"
#include "logic/effects/halo_orbs.h"
#include "logic/effects/orb_lightning.h"
#include "logic/effects/projectile_particles.h"
#include "logic/effects/sparks.h"
#include "logic/stage/map_tiles.h"
#include "tests/logic/effects/effect_test_scene.h"

namespace KS_EDITION_NS {
namespace {

std::string LightningSpawn(int kind) { return "spawn " + std::to_string(kind); }

int LiveOfKind(u16 kind) {
  int n = 0;
  for (const GameObject& g : ObjectPool) n += g.kind == kind;
  return n;
}

// ---- halo orbs ---------------------------------------------------------------

// With the pool left one slot (the halo's), no spark draws: every quad is a
// halo layer. u = |24 sin(32 p)|: layers at half-sizes 0, 2, .. below u (328:
// 16 more), the first 4u bright and each next 8 darker; none when u is 0.
TEST(KS_EDITION_NAME(OrbEffects), AHaloBreathesInLayersAndDrawsNoneWhenItsSizeIsZero) {
  struct Case {
    int frame, u;
  };
  const Case cases[] = {{1, 1}, {16, 16}, {32, 24}, {63, 1}, {64, 0}, {96, 24}, {128, 0}};
  for (const u16 kind : {KIND_HALO_ORB, KIND_WIDE_HALO_ORB}) {
    EffectRunOptions o = EffectScene::Kind(kind);
    o.linkUnit = 1;
    o.freeSlots = 1;
    EffectScene s(o);
    int at = 0;
    for (const Case& c : cases) {
      s.Run(c.frame - at);
      at = c.frame;
      ASSERT_EQ(HaloSize(c.frame), c.u) << c.frame;
      const std::vector<const POLY_FT4*> q = QuadsFrom(0);
      ASSERT_EQ(static_cast<int>(q.size()), (c.u + 1) / 2) << kind << " frame " << c.frame;
      for (std::size_t i = 0; i < q.size(); ++i) {
        EXPECT_EQ(q[i]->r0, 4 * c.u - 8 * static_cast<int>(i)) << kind << " frame " << c.frame << " layer " << i;
        if (i > 0) EXPECT_GT(q[i]->x1 - q[i]->x0, q[i - 1]->x1 - q[i - 1]->x0) << "each layer wider";
      }
      if (!q.empty() && kind == KIND_WIDE_HALO_ORB)
        EXPECT_GT(q[0]->x1 - q[0]->x0, 4) << "the wide halo starts at half-size 16";
    }
  }
}

TEST(KS_EDITION_NAME(OrbEffects), AHaloOrbShedsSparksUntilMovedOnThenFreesWhatItHeld) {
  for (const u16 kind : {KIND_HALO_ORB, KIND_WIDE_HALO_ORB}) {
    EffectRunOptions o = EffectScene::Kind(kind);
    o.linkUnit = 1;
    o.steps.push_back({41, kind, 2});
    EffectScene s(o);
    s.Run(40);
    HaloOrb* h = ObjectView<HaloOrb>(s.Runner().Root());
    GameObject* halo = h->halo;
    EXPECT_EQ(halo->y, s.Unit(1)->y + HALO_LIFT);
    GameObject* extra = SpawnObject();
    extra->kind = KIND_SPRITE_OBJECT;
    h->extra = extra;
    // Three streak sparks at once, then every 1..3 frames; 328 adds scatter
    // sparks 8..23 frames apart.
    const std::vector<int> streaks = s.FramesWith(LightningSpawn(KIND_STREAK_SPARK));
    ASSERT_GE(streaks.size(), 3u * 14u) << kind;
    EXPECT_EQ(streaks[0], 1);
    EXPECT_EQ(streaks[2], 1);
    const std::size_t scatter = s.FramesWith(LightningSpawn(KIND_SCATTER_SPARK)).size();
    if (kind == KIND_WIDE_HALO_ORB) {
      EXPECT_GE(scatter, 2u);
      EXPECT_LE(scatter, 5u);
    } else {
      EXPECT_EQ(scatter, 0u);
    }
    EXPECT_EQ(s.RunToEnd(50), 41) << kind;
    EXPECT_EQ(s.Frame(41).done, 1u);
    EXPECT_EQ(s.Frame(40).done, 0u);
    EXPECT_EQ(halo->kind, 0) << "the halo record is freed";
    EXPECT_EQ(extra->kind, 0) << "so is the second child a spawner gave it";
  }
}

// ---- the falling orb ---------------------------------------------------------

TEST(KS_EDITION_NAME(OrbEffects), TheFallingOrbBurstsOnItsUnitAfterSixteenFramesAndGlowsFor128) {
  EffectScene s(EffectScene::Kind(KIND_FALLING_ORB));
  s.Run(1);
  FallingOrb* f = ObjectView<FallingOrb>(s.Runner().Root());
  const GameObject* unit = s.Unit(1);
  EXPECT_EQ(f->link, unit);
  GameObject* orb = f->orb;
  ASSERT_NE(orb, nullptr);
  EXPECT_EQ(orb->y, unit->y + FALLING_ORB_HEIGHT - FALLING_ORB_SPEED) << "drawn, then one fall step";
  EXPECT_GE(s.Frame(1).quads, 1);
  EXPECT_EQ(s.RunToEnd(200), 1 + 16 + FALLING_ORB_AFTERGLOW);
  EXPECT_EQ(s.FramesWith(LightningSpawn(KIND_DRIFTING_SPARK)).size(), 16u) << "a trail piece each falling frame";
  EXPECT_EQ(s.FramesWith(LightningSpawn(KIND_DRIFTING_SPARK)).back(), 16);
  EXPECT_EQ(s.FramesWith(LightningSpawn(24)), std::vector<int>{17}) << "the camera shake on impact";
  EXPECT_EQ(s.FramesWith(LightningSpawn(702)).size(), 8u);
  EXPECT_EQ(s.FramesWith(LightningSpawn(KIND_SPREADING_SPARK_RING)), std::vector<int>{17});
  const std::vector<int> emitters = s.FramesWith(LightningSpawn(KIND_COLUMN_EMITTER_C));
  ASSERT_EQ(emitters.size(), 64u) << "one on every odd afterglow frame";
  EXPECT_EQ(emitters.front(), 18);
  EXPECT_EQ(emitters.back(), 144);
  EXPECT_EQ(s.Frame(145).done, 1u);
  EXPECT_EQ(s.Frame(144).done, 0u);
}

TEST(KS_EDITION_NAME(OrbEffects), AFallingOrbWithNoUnitBelowEndsTheWaitAtOnce) {
  EffectRunOptions o = EffectScene::Kind(KIND_FALLING_ORB);
  o.row = 0;
  o.column = 0;
  EffectScene s(o);
  EXPECT_EQ(s.RunToEnd(10), 1);
  EXPECT_EQ(s.Frame(1).done, 1u);
  EXPECT_EQ(s.Frame(1).events, std::vector<std::string>{"end"});
}

// ---- lightning between orbs -------------------------------------------------

struct OrbCast {
  EffectScene scene{EffectScene::Kind(KIND_ORB_LIGHTNING_CAST)};
  OrbLightningCast* cast = nullptr;
  GameObject* orbs[2] = {};
  std::vector<GameObject*> roots;  // modes 0..3

  OrbCast() {
    scene.Run(1);
    cast = ObjectView<OrbLightningCast>(scene.Runner().Root());
    int n = 0;
    for (GameObject& g : ObjectPool) {
      if (g.kind == KIND_SPIRAL_ORB && n < 2) orbs[n++] = &g;
      if (g.kind == KIND_BOLT_NODE && ObjectView<BoltNode>(&g)->depth == BOLT_ROOT_DEPTH) roots.push_back(&g);
    }
  }
};

TEST(KS_EDITION_NAME(OrbEffects), TheOrbsWobbleInwardAndReachTheCentreOnTheir89thFrame) {
  OrbCast c;
  ASSERT_EQ(c.cast->firstOrb, c.orbs[0]);
  const SpiralOrb* a = ObjectView<SpiralOrb>(c.orbs[0]);
  const SpiralOrb* b = ObjectView<SpiralOrb>(c.orbs[1]);
  EXPECT_EQ(a->anchor[1], c.scene.Unit(1)->y + 256);
  // Opposite sides of the centre, 256 out (each product rounded down).
  EXPECT_NEAR(c.orbs[0]->x + c.orbs[1]->x, 2 * a->anchor[0], 1);
  EXPECT_NEAR(c.orbs[0]->z + c.orbs[1]->z, 2 * a->anchor[2], 1);
  EXPECT_NEAR(std::abs(c.orbs[0]->x - a->anchor[0]) + std::abs(c.orbs[0]->z - a->anchor[2]), 256, 256 / 2);
  // The palette steps through 3, 4, 5, 8, 9 every frame.
  const s16 cycle[] = {4, 5, 8, 9, 3, 4};
  EXPECT_EQ(a->palette, cycle[0]);
  for (int i = 1; i < 6; ++i) {
    c.scene.Run();
    EXPECT_EQ(a->palette, cycle[i]) << "frame " << i + 1;
  }
  // The radius after frame n: 257 - n plus a wobble of 160 that dips every
  // 32 frames; the third dip brings it to 8.
  struct Dip {
    int frame, radius, step;  // radius -1: above 8
  };
  int at = 6;
  for (const Dip d : {Dip{25, 72, 1}, Dip{57, 40, 1}, Dip{88, -1, 1}, Dip{89, 0, 2}}) {
    c.scene.Run(d.frame - at);
    at = d.frame;
    if (d.radius < 0)
      EXPECT_GT(a->radius, 8) << "frame " << d.frame;
    else
      EXPECT_EQ(a->radius, d.radius) << "frame " << d.frame;
    EXPECT_EQ(a->step, d.step) << "frame " << d.frame;
    EXPECT_EQ(b->step, d.step) << "both orbs together";
  }
  EXPECT_EQ(a->beta, 256 - 89) << "the dip reached 8 while the base radius was 168";
  const int arrivedX = c.orbs[0]->x;
  const int quadsBefore = c.scene.Frame(89).quads;
  c.scene.Run(5);
  EXPECT_EQ(c.orbs[0]->x, arrivedX) << "it stays where it arrived, undrawn";
  EXPECT_LT(c.scene.Frame(94).quads, quadsBefore) << "rays, no bolts or orbs";
  const std::vector<int> pillars = c.scene.FramesWith(LightningSpawn(KIND_LIGHT_PILLAR));
  ASSERT_FALSE(pillars.empty());
  EXPECT_EQ(pillars.front(), 90) << "the cast sees the arrival on the next frame";
}

TEST(KS_EDITION_NAME(OrbEffects), FourBoltsOfSevenNodesBowUpDownAndToEitherSide) {
  OrbCast c;
  EXPECT_EQ(c.scene.FramesWith(LightningSpawn(KIND_BOLT_NODE)).size(), static_cast<std::size_t>(BOLT_NODES));
  EXPECT_EQ(LiveOfKind(KIND_BOLT_NODE), BOLT_NODES);
  ASSERT_EQ(c.roots.size(), 4u);
  EXPECT_EQ(c.scene.Frame(1).quads, 32 + 2 + 6) << "16 leaves x 2 ribbons, 2 orbs, 6 sparks";
  c.scene.Run(56);  // frame 57: a dip of the wobble, the orbs 80 apart
  const GameObject* p = c.orbs[0];
  const GameObject* q = c.orbs[1];
  const int mx = (p->x + q->x) / 2, my = (p->y + q->y) / 2, mz = (p->z + q->z) / 2;
  const int dx = q->x - p->x, dy = q->y - p->y, dz = q->z - p->z;
  const int slack = ObjectView<BoltNode>(c.roots[0])->restLength - SquareRoot0(dx * dx + dy * dy + dz * dz);
  ASSERT_GT(slack, 128);
  const BoltNode* up = ObjectView<BoltNode>(c.roots[0]);
  const BoltNode* down = ObjectView<BoltNode>(c.roots[1]);
  EXPECT_EQ(up->mode, 0);
  EXPECT_EQ(down->mode, 1);
  // The midpoint, jittered by -16..15, then bowed by half the slack.
  EXPECT_NEAR(up->y - my, slack >> 1, 16) << "mode 0 bows up";
  EXPECT_NEAR(down->y - my, -(slack >> 1), 16) << "mode 1 down";
  const int ax = c.roots[2]->x - mx, az = c.roots[2]->z - mz;
  const int bx = c.roots[3]->x - mx, bz = c.roots[3]->z - mz;
  EXPECT_LT(ax * bx + az * bz, 0) << "modes 2 and 3 bow to opposite sides";
  const int lx = q->x - p->x, lz = q->z - p->z;
  EXPECT_LT(std::abs(ax * lx + az * lz), std::abs(ax * lz - az * lx)) << "across the line between the orbs";
  EXPECT_LE(std::abs(c.roots[2]->y - my), 16) << "level: only the jitter";
}

TEST(KS_EDITION_NAME(OrbEffects), TheCastFadesOutAt161InAt192AndEndsTheWaitAt200) {
  OrbCast c;
  EXPECT_EQ(c.scene.RunToEnd(300), 200);
  EXPECT_EQ(c.scene.FramesWith("fade out 1 8"), std::vector<int>{161});
  EXPECT_EQ(c.scene.FramesWith("fade in 1 128"), std::vector<int>{192});
  EXPECT_EQ(c.scene.Frame(200).done, 1u);
  EXPECT_EQ(c.scene.Frame(199).done, 0u);
  EXPECT_EQ(LiveOfKind(KIND_SPIRAL_ORB) + LiveOfKind(KIND_BOLT_NODE), 0) << "orbs and nodes end with the cast";
  for (const int f : c.scene.FramesWith(LightningSpawn(KIND_BOLT_NODE))) EXPECT_EQ(f, 1) << "all nodes start at once";
}

// A node whose end was freed and taken by another kind ends instead of
// following a stranger; so does an orb whose cast is gone.
TEST(KS_EDITION_NAME(OrbEffects), NodesAndOrbsEndWhenWhatTheyFollowIsGone) {
  OrbCast c;
  c.scene.Run(10);
  GameObject* second = c.orbs[1];
  *second = GameObject{};  // freed, and its slot taken again by a plain record
  second->kind = KIND_SPRITE_OBJECT;
  c.scene.Run(3);
  EXPECT_EQ(LiveOfKind(KIND_BOLT_NODE), 0);
  c.scene.Runner().Root()->kind = 0;  // the cast freed from outside
  c.scene.Run(2);
  EXPECT_EQ(LiveOfKind(KIND_SPIRAL_ORB), 0);
}

}  // namespace
}  // namespace KS_EDITION_NS
