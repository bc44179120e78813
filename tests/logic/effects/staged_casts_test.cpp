// Staged casts: the spiral of falling tiles (its life, the handshake carried
// by tile 10 even when that tile cannot run, the fall of a tile) and the
// dispatchers that start a burst on a unit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "logic/core/object_views.h"
#include "logic/effects/effect_handshake.h"
#include "logic/effects/light_walls.h"
#include "logic/effects/orb_drop.h"
#include "logic/effects/orb_mesh.h"
#include "logic/effects/spiral_rings.h"
#include "logic/render/map_camera.h"
#include "tests/logic/effects/effect_test_scene.h"

namespace KS_EDITION_NS {
namespace {

constexpr const char* kAimed =
    "state actionTargetRow=2 actionTargetColumn=2\n"
    "0 0 0 0 0\n"
    "0 0 0 0 0\n"
    "0 0@2 0@1 0 0\n"
    "0 0 0 0 0\n"
    "0 0 0 0 0\n";

TEST(KS_EDITION_NAME(StagedCasts), TheSpiralDropsATileAFrameAndTile10EndsTheWait) {
  EffectScene s(EffectScene::Kind(KIND_SPIRAL_SPAWNER), kAimed);
  s.Run(245);
  const std::vector<int> tiles = s.FramesWith("spawn " + std::to_string(KIND_SPIRAL_TILE));
  ASSERT_EQ(tiles.size(), 96u);
  EXPECT_EQ(tiles.front(), 1);
  EXPECT_EQ(tiles.back(), 96);
  EXPECT_EQ(s.FramesWith("end"), std::vector<int>{97});
  EXPECT_EQ(s.FirstFrame([](const EffectFrame& f) { return f.done == 1; }), 229);
  EXPECT_EQ(s.FirstFrame([](const EffectFrame& f) { return f.live == 0; }), 239) << "tile 0 goes last";
  EXPECT_EQ(s.Frame(239).quads, 1) << "tile 0 draws on the frame it goes";
}

TEST(KS_EDITION_NAME(StagedCasts), ATileFallsBy256ThenAQuarterLessEachFrameAndRestsAfter16) {
  EffectScene s(EffectScene::Kind(KIND_SPIRAL_SPAWNER), kAimed);
  s.Run(1);
  GameObject* tile = nullptr;
  for (int i = 0; i < OBJECT_POOL_SIZE && !tile; ++i)
    if (ObjectPool[i].kind == KIND_SPIRAL_TILE) tile = &ObjectPool[i];
  ASSERT_NE(tile, nullptr);
  const int expected[] = {768, 576, 432};
  for (int e : expected) {
    EXPECT_EQ(SpiralTileOf(tile)->offset, e);
    s.Run(1);
  }
  s.Run(12);
  EXPECT_EQ(SpiralTileOf(tile)->pulsing, 1) << "resting after 16 frames";
  EXPECT_EQ(SpiralTileOf(tile)->offset, 26);
}

TEST(KS_EDITION_NAME(StagedCasts), ATile10LostToAFullPoolEndsTheWaitAtOnce) {
  EffectRunOptions o = EffectScene::Kind(KIND_SPIRAL_SPAWNER);
  o.freeSlots = 10;  // tiles 0..9 take them all
  EffectScene s(o, kAimed);
  s.Run(12);
  EXPECT_EQ(s.FirstFrame([](const EffectFrame& f) { return f.done == 1; }), 11);
}

TEST(KS_EDITION_NAME(StagedCasts), TheDispatchersStartTheBurstAndAShake) {
  EffectScene s(EffectScene::Kind(KIND_SPAWN_HIT_KIND_2));
  s.Run(3);
  EXPECT_EQ(s.FramesWith("spawn 186"), std::vector<int>{1});
  EXPECT_EQ(s.FramesWith("spawn 142").size(), 1u);
  EXPECT_EQ(s.FramesWith("spawn 24").size(), 1u);
}

TEST(KS_EDITION_NAME(StagedCasts), TheAreaMarkerPutsAStarOnEachTargetAndEndsTheWaitOn121) {
  const std::string fixture = std::string("targets 2,2 2,1 2,3\n") +
                              "0 0 0 0 0\n0 0 0 0 0\n0 0@2 0@1 0@3 0\n0 0 0 0 0\n0 0 0 0 0\n";
  EffectScene s(EffectScene::Kind(KIND_TILE_MARKER_AREA), fixture);
  EXPECT_EQ(s.RunToEnd(200), 121);
  EXPECT_EQ(s.FramesWith("spawn 173"), (std::vector<int>{1, 1, 1}));
  EXPECT_EQ(s.FramesWith("spawn 26"), std::vector<int>{1});
  EXPECT_EQ(s.FramesWith("spawn 149"), (std::vector<int>{33, 33, 33}));
  EXPECT_EQ(s.FirstFrame([](const EffectFrame& f) { return f.done == 1; }), 121);
}

TEST(KS_EDITION_NAME(StagedCasts), AStarSinksRisesPulsesTwiceAndEndsItsGlow) {
  EffectScene s(EffectScene::Kind(KIND_HEXAGRAM_WALLS));
  s.Run(1);
  GameObject* star = s.Runner().Root();
  ASSERT_NE(star, nullptr);
  HexagramWalls* h = ObjectView<HexagramWalls>(star);
  EXPECT_EQ(h->height, 2048 - 64);
  EXPECT_EQ(s.Frame(1).quads, 2) << "two flat triangles";
  s.Run(32);
  EXPECT_EQ(star->step, 2);
  EXPECT_EQ(s.FramesWith("spawn 149"), std::vector<int>{33});
  s.Run(1);
  EXPECT_EQ(s.Frame(34).quads, 10) << "six faces, the two triangles and the glow's two copies";
  // The faces reach the top, pulse until two falls of the frame animation,
  // show one flat frame (w 0), then sink for 32 frames.
  int flat = -1;
  while (!s.Runner().Ended() && s.Frames().size() < 200) {
    s.Run();
    if (flat < 0 && star->kind == KIND_HEXAGRAM_WALLS && h->step2 == 2 && h->apex == 0) flat = s.Frames().back().frame;
  }
  ASSERT_GT(flat, 0);
  EXPECT_EQ(s.Frames().back().frame, flat + 32) << "the flat frame, then 31 sinking";
  EXPECT_EQ(s.Frames().back().live, 0) << "its glow ended with it";
}

TEST(KS_EDITION_NAME(StagedCasts), TheOrbRisesIsLiftedAndFallsOntoTheTarget) {
  EffectScene s(EffectScene::Kind(KIND_RISING_ORB_DROP), kAimed);
  s.Run(1);
  OrbDrop* d = ObjectView<OrbDrop>(s.Runner().Root());
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(s.FramesWith("spawn 211"), std::vector<int>{1});
  EXPECT_EQ(s.FramesWith("spawn 185").size(), 6u);
  s.Run(179);
  EXPECT_EQ(s.FramesWith("spawn 26"), std::vector<int>{80});
  ASSERT_EQ(AsObject(d)->step, 4);
  // Caster unit 1 and target unit 1 share a height: the orb comes down by
  // all of its height over the target.
  const GameObject* target = s.Unit(1);
  EXPECT_EQ(d->fall, d->orb->y - target->y);
  EXPECT_EQ(d->fall, 768 + 32 * 178) << "the height of the last lift frame";
  const int end = s.RunToEnd(400);
  EXPECT_EQ(end, 227);
  EXPECT_EQ(s.FirstFrame([](const EffectFrame& f) { return f.done == 1; }), 219);
}

}  // namespace
}  // namespace KS_EDITION_NS
