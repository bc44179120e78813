// Arcs: the ribbon pieces' growth and shrink, the volleys' spawning with
// its pool guard and the frames they hand back the wait on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "logic/effects/arc_volleys.h"
#include "logic/core/effect_handshake.h"
#include "logic/effects/sprays.h"
#include "tests/logic/effects/effect_test_scene.h"

namespace KS_EDITION_NS {
namespace {

// This is the event text the scene logs for a spawn, which FramesWith searches for.
std::string ArcSpawn(int kind) { return "spawn " + std::to_string(kind); }

// Caster 2 at 1,1; units 1, 3 and 4 listed as targets; the command aims at 3,3.
constexpr const char* kVolley =
    "0 0 0 0 0\n"
    "0 0@2 0 0 0\n"
    "0 0 0 0 0\n"
    "0 0@3 0 0@1 0\n"
    "0 0 0 0 0@4\n"
    "targets 3,3 3,1 4,4\n"
    "state actionTargetRow=3 actionTargetColumn=3\n";

// Row 1, column 1 is caster 2's tile in kVolley.
EffectRunOptions OnCaster(int kind) {
  EffectRunOptions o = EffectScene::Kind(kind);
  o.row = 1;
  o.column = 1;
  return o;
}

TEST(KS_EDITION_NAME(BoltEffects), ARibbonGrowsFromItsStartAndShrinksFromItsTail) {
  EffectRunOptions o = EffectScene::Kind(KIND_ARC_RIBBON);
  o.fields = {{"dx", 512}, {"dz", 0}, {"dy", 0}};
  EffectScene s(o);
  // Per the table below, the quad count climbs from 0 on frames 1 and 2 to a peak of 16 on frame
  // 18. It then falls by one per frame, reaching 1 on the last frame, 33.
  EXPECT_EQ(s.RunToEnd(50), 33);
  struct Drawn {
    int frame, quads;
  };
  for (const Drawn d : {Drawn{1, 0}, Drawn{2, 0}, Drawn{3, 1}, Drawn{17, 15}, Drawn{18, 16}, Drawn{19, 15},
                        Drawn{33, 1}})
    EXPECT_EQ(s.Frame(d.frame).quads, d.quads) << "frame " << d.frame;
}

TEST(KS_EDITION_NAME(BoltEffects), ARibbonWithNoDistanceBulgesInPlace) {
  EffectRunOptions o = EffectScene::Kind(KIND_ARC_RIBBON);
  EffectScene s(o);
  s.Run();
  const GameObject* piece = s.Runner().Root();
  // The step argument runs from 0 to ARC_RIBBON_STEPS, so these calls give the start, the end and
  // the midpoint of the arc.
  const SVECTOR start = ArcPoint(piece, 0, ARC_RIBBON_STEPS, 11);
  const SVECTOR end = ArcPoint(piece, ARC_RIBBON_STEPS, ARC_RIBBON_STEPS, 11);
  const SVECTOR middle = ArcPoint(piece, ARC_RIBBON_STEPS / 2, ARC_RIBBON_STEPS, 11);
  EXPECT_EQ(start.vx, piece->x);
  EXPECT_EQ(start.vy, piece->y);
  EXPECT_EQ(end.vx, piece->x) << "the bulge is gone at the end";
  EXPECT_EQ(end.vy, piece->y);
  // With no offset given, the start and end points sit on the piece itself, and only the middle
  // rises, by at least 192.
  EXPECT_GE(middle.vy - piece->y, 192) << "the upward bulge peaks in the middle";
}

TEST(KS_EDITION_NAME(BoltEffects), AVolleyStartsAPieceAFramePerTargetUntilThePoolRunsLow) {
  struct Case {
    int kind, freeSlots, pieces;
  };
  // A freeSlots of -1 leaves the pool as it is. Limiting it to 56 free slots cuts an area volley
  // from 51 pieces to 9. Single-target volleys spawn 17 pieces.
  for (const Case c : {Case{KIND_ARC_VOLLEY_AREA, -1, 51}, Case{KIND_ARC_VOLLEY_AREA, 56, 9},
                       Case{KIND_TRAIL_ARC_VOLLEY_AREA, -1, 51}, Case{KIND_TRAIL_ARC_VOLLEY_AREA, 56, 9},
                       Case{KIND_ARC_VOLLEY_SINGLE, -1, 17}, Case{KIND_TRAIL_ARC_VOLLEY_SINGLE, -1, 17}}) {
    EffectRunOptions o = OnCaster(c.kind);
    o.freeSlots = c.freeSlots;
    EffectScene s(o, kVolley);
    s.RunToEnd(100);
    // Plain volleys spawn KIND_ARC_RIBBON pieces and trail volleys spawn KIND_TRAIL_ARC_RIBBON
    // pieces.
    const int piece = c.kind == KIND_ARC_VOLLEY_AREA || c.kind == KIND_ARC_VOLLEY_SINGLE ? KIND_ARC_RIBBON
                                                                                          : KIND_TRAIL_ARC_RIBBON;
    EXPECT_EQ(static_cast<int>(s.FramesWith(ArcSpawn(piece)).size()), c.pieces) << c.kind << " free " << c.freeSlots;
  }
}

TEST(KS_EDITION_NAME(BoltEffects), VolleysHandBackTheWaitOnTheirOwnFrames) {
  struct Case {
    int kind, done, end, freeSlots;
  };
  // 161 and 190 signal 7 and 12 calls before they end; 199 leaves its
  // spawning once even when the pool runs low as its counter reaches 17.
  for (const Case c : {Case{KIND_ARC_VOLLEY_SINGLE, 38, 45, -1}, Case{KIND_TRAIL_ARC_VOLLEY_SINGLE, 40, 52, -1},
                       Case{KIND_ARC_VOLLEY_AREA, 40, 40, -1}, Case{KIND_TRAIL_ARC_VOLLEY_AREA, 36, 36, -1},
                       Case{KIND_TRAIL_ARC_VOLLEY_AREA, 36, 36, 100}}) {
    EffectRunOptions o = OnCaster(c.kind);
    o.freeSlots = c.freeSlots;
    EffectScene s(o, kVolley);
    EXPECT_EQ(s.RunToEnd(100), c.end) << c.kind;
    EXPECT_EQ(s.FirstFrame([](const EffectFrame& f) { return f.done == 1; }), c.done) << c.kind;
  }
}

TEST(KS_EDITION_NAME(BoltEffects), RibbonsSkipTheirDrawingOnceTheFrameIsNearlyFull) {
  EffectRunOptions o = OnCaster(KIND_ARC_VOLLEY_AREA);
  // The frame is prefilled before the volley draws. Every frame then shows zero quads, yet all 51
  // pieces still spawn.
  o.prefill = 1200;
  EffectScene s(o, kVolley);
  s.RunToEnd(100);
  for (const EffectFrame& f : s.Frames()) EXPECT_EQ(f.quads, 0) << f.frame;
  EXPECT_EQ(s.FramesWith(ArcSpawn(KIND_ARC_RIBBON)).size(), 51u) << "the pieces still run";
}

// The homing spark lands in a scatter burst of the first picture sequence,
// shape 3, palette 4, opaque, that plays once and is gone.
TEST(KS_EDITION_NAME(BoltEffects), AHomingSparkLandsInABurstThatPlaysOnce) {
  EffectRunOptions o = EffectScene::Kind(KIND_HOMING_SPARK);
  o.fields = {{"dx", 256}, {"dz", 0}, {"dy", 0}};
  EffectScene s(o);
  // With an offset of 256 along x, the spark reaches the end of its path on frame 60, which is
  // when the burst appears.
  s.Run(60);
  ASSERT_EQ(s.FramesWith(ArcSpawn(KIND_SCATTER_BURST)), std::vector<int>{60});
  const GameObject* burst = nullptr;
  for (const GameObject& g : ObjectPool)
    if (g.kind == KIND_SCATTER_BURST) burst = &g;
  ASSERT_NE(burst, nullptr);
  const SprayEffect* b = ObjectView<SprayEffect>(burst);
  EXPECT_EQ(b->type, 0);
  EXPECT_EQ(b->burstShape, 3);
  EXPECT_EQ(b->palette, 4);
  EXPECT_EQ(b->blend, 0);
  EXPECT_EQ(b->once, 1);
  EXPECT_EQ(b->radius, 0);
  const GameObject* piece = s.Runner().Root();
  // The burst sits at the path's end, 256 along x and 208 above the piece's start.
  EXPECT_EQ(burst->x, piece->x + 256) << "at the end of the path";
  EXPECT_EQ(burst->y, piece->y + 208) << "208 up";
  // After another 60 frames, no scatter burst is left in the pool.
  s.Run(60);
  int live = 0;
  for (const GameObject& g : ObjectPool) live += g.kind == KIND_SCATTER_BURST;
  EXPECT_EQ(live, 0) << "played once, then freed";
}

}  // namespace
}  // namespace KS_EDITION_NS
