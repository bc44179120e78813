// Staged casts: the spiral of falling tiles (its life, the handshake carried
// by tile 10 even when that tile cannot run, the fall of a tile) and the
// dispatchers that start a burst on a unit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "logic/core/object_views.h"
#include "logic/core/effect_handshake.h"
#include "logic/effects/circling_cast.h"
#include "logic/effects/lifted_units.h"
#include "logic/effects/light_walls.h"
#include "logic/effects/orb_drop.h"
#include "logic/effects/orb_mesh.h"
#include "logic/effects/spiral_rings.h"
#include "logic/render/map_camera.h"
#include "tests/logic/effects/effect_test_scene.h"

namespace KS_EDITION_NS {
namespace {

// A 5 × 5 map aimed at row 2, column 2, where unit 1 stands; unit 2 is one column to its left.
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
  // 96 tiles, one on each of frames 1 to 96; the spawner itself ends on frame 97. Later, the wait
  // ends on 229 and the last tile goes on 239.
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
  // After frame 1 a tile is 768 high. Each later value is three quarters of the one before: 768 →
  // 576 → 432, so the falls are 192 and 144.
  const int expected[] = {768, 576, 432};
  for (int e : expected) {
    EXPECT_EQ(SpiralTileOf(tile)->offset, e);
    s.Run(1);
  }
  // Frames run by now: 1 + 3 + 12 = 16, the tile's 16th frame.
  s.Run(12);
  EXPECT_EQ(SpiralTileOf(tile)->pulsing, 1) << "resting after 16 frames";
  EXPECT_EQ(SpiralTileOf(tile)->offset, 26);
}

TEST(KS_EDITION_NAME(StagedCasts), ATile10LostToAFullPoolEndsTheWaitAtOnce) {
  EffectRunOptions o = EffectScene::Kind(KIND_SPIRAL_SPAWNER);
  // Ten free slots hold tiles 0 to 9, so tile 10, due on frame 11, cannot be spawned. The wait
  // then ends on that frame, not on 229.
  o.freeSlots = 10;  // tiles 0..9 take them all
  EffectScene s(o, kAimed);
  s.Run(12);
  EXPECT_EQ(s.FirstFrame([](const EffectFrame& f) { return f.done == 1; }), 11);
}

TEST(KS_EDITION_NAME(StagedCasts), TheDispatchersStartTheBurstAndAShake) {
  EffectScene s(EffectScene::Kind(KIND_SPAWN_HIT_KIND_2));
  s.Run(3);
  // Kind 186 is started on the first frame only; kinds 142 and 24 appear once each within three
  // frames.
  EXPECT_EQ(s.FramesWith("spawn 186"), std::vector<int>{1});
  EXPECT_EQ(s.FramesWith("spawn 142").size(), 1u);
  EXPECT_EQ(s.FramesWith("spawn 24").size(), 1u);
}

TEST(KS_EDITION_NAME(StagedCasts), TheAreaMarkerPutsAStarOnEachTargetAndEndsTheWaitOn121) {
  const std::string fixture = std::string("targets 2,2 2,1 2,3\n") +
                              "0 0 0 0 0\n0 0 0 0 0\n0 0@2 0@1 0@3 0\n0 0 0 0 0\n0 0 0 0 0\n";
  EffectScene s(EffectScene::Kind(KIND_TILE_MARKER_AREA), fixture);
  EXPECT_EQ(s.RunToEnd(200), 121);
  // One 173 on each of the three targets and one 26, all on frame 1. Then a 149 on each on frame
  // 33; effect and wait both end on 121.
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
  // After one frame the star stands 64 below 2048.
  EXPECT_EQ(h->height, 2048 - 64);
  EXPECT_EQ(s.Frame(1).quads, 2) << "two flat triangles";
  s.Run(32);
  // After 33 frames the star is in step 2 and has started its glow (kind 149) on frame 33.
  EXPECT_EQ(star->step, 2);
  EXPECT_EQ(s.FramesWith("spawn 149"), std::vector<int>{33});
  s.Run(1);
  EXPECT_EQ(s.Frame(34).quads, 10) << "six faces, the two triangles and the glow's two copies";
  // The faces reach the top, pulse until two falls of the frame animation,
  // show one flat frame (w 0), then sink for 32 frames.
  int flat = -1;
  while (!s.Runner().Ended() && s.Frames().size() < 200) {
    s.Run();
    // The flat frame is the first one in step2 2 with apex 0.
    if (flat < 0 && star->kind == KIND_HEXAGRAM_WALLS && h->step2 == 2 && h->apex == 0) flat = s.Frames().back().frame;
  }
  ASSERT_GT(flat, 0);
  // From that flat frame the star lives 32 more, and its glow is gone by then.
  EXPECT_EQ(s.Frames().back().frame, flat + 32) << "the flat frame, then 31 sinking";
  EXPECT_EQ(s.Frames().back().live, 0) << "its glow ended with it";
}

TEST(KS_EDITION_NAME(StagedCasts), TheOrbRisesIsLiftedAndFallsOntoTheTarget) {
  EffectScene s(EffectScene::Kind(KIND_RISING_ORB_DROP), kAimed);
  s.Run(1);
  OrbDrop* d = ObjectView<OrbDrop>(s.Runner().Root());
  ASSERT_NE(d, nullptr);
  // Kind 211 is started once on frame 1, and six 185s are started by the end of frame 1.
  EXPECT_EQ(s.FramesWith("spawn 211"), std::vector<int>{1});
  EXPECT_EQ(s.FramesWith("spawn 185").size(), 6u);
  s.Run(179);
  EXPECT_EQ(s.FramesWith("spawn 26"), std::vector<int>{80});
  ASSERT_EQ(AsObject(d)->step, 4);
  // Caster unit 1 and target unit 1 share a height: the orb comes down by
  // all of its height over the target.
  const GameObject* target = s.Unit(1);
  EXPECT_EQ(d->fall, d->orb->y - target->y);
  // 768 + 32 × 178 = 6464: the lift height on frame 180.
  EXPECT_EQ(d->fall, 768 + 32 * 178) << "the height of the last lift frame";
  const int end = s.RunToEnd(400);
  // The wait ends on 219, eight frames before the effect is freed on 227.
  EXPECT_EQ(end, 227);
  EXPECT_EQ(s.FirstFrame([](const EffectFrame& f) { return f.done == 1; }), 219);
}

// A 7 x 7 map: the command aims at unit 1 in the middle; `targets` lists
// the affected tiles.
std::string CastMap(const std::string& targets) {
  // Unit 1 stands at row 3, column 3, the aim. Units 2 and 3 are two columns to either side, and
  // unit 4 is two rows below. The targets line comes before the rows.
  return "state actionTargetRow=3 actionTargetColumn=3\n" + targets +
         "0 0 0 0 0 0 0\n0 0 0 0 0 0 0\n0 0 0 0 0 0 0\n0 0@2 0 0@1 0 0@3 0\n0 0 0 0 0 0 0\n"
         "0 0 0 0@4 0 0 0\n0 0 0 0 0 0 0\n";
}

TEST(KS_EDITION_NAME(StagedCasts), TheWhirlwindLiftsEveryTargetTurnsTheCameraOnceAndEndsOn259) {
  EffectScene s(EffectScene::Kind(KIND_CIRCLING_CAMERA_CAST), CastMap("targets 3,3 3,5 5,3\n"));
  // The yaw after frame 1 is the base for the full turn checked on frame 257.
  const int yaw = s.Run(1).yaw;
  EXPECT_EQ(s.FramesWith("spawn 389"), std::vector<int>{1});
  // Kind 280 is started once for each target unit, all on frame 1, and their own sprites are
  // hidden.
  EXPECT_EQ(s.FramesWith("spawn 280"), (std::vector<int>{1, 1, 1}));
  EXPECT_EQ(s.FramesWith("spawn 390").size(), 8u);
  EXPECT_EQ(s.Frame(1).hidden, 3) << "the lifted units' own sprites hide";
  EXPECT_EQ(s.RunToEnd(300), 259);
  EXPECT_EQ(s.FramesWith("spawn 283").front(), 2) << "the first sparkle on the first running frame";
  // 4096 is one full turn in the rcos units, so the camera goes round exactly once.
  EXPECT_EQ(s.Frame(257).yaw - yaw, 4096);
  EXPECT_EQ(s.Frame(257).distance, 400);
  EXPECT_EQ(s.FirstFrame([](const EffectFrame& f) { return f.done == 1; }), 259);
  // One draw for each reload of the delay, one for each sparkle's angle.
  const int sparkles = static_cast<int>(s.FramesWith("spawn 283").size());
  EXPECT_EQ(s.Frame(257).draws - s.Frame(1).draws, 2 * sparkles);
}

TEST(KS_EDITION_NAME(StagedCasts), OneOrFifteenTargetsAreLiftedUnderACeilingOf1024) {
  std::string fifteen = "targets";
  // Target i is at row i / 7, column i % 7: all seven cells of rows 0 and 1, then row 2, column 0.
  for (int i = 0; i < 15; ++i) fifteen += " " + std::to_string(i / 7) + "," + std::to_string(i % 7);
  fifteen += "\n";
  std::string map = "state actionTargetRow=1 actionTargetColumn=1\n" + fifteen;
  int id = 1;
  for (int r = 0; r < 3; ++r) {
    // The first fifteen cells, read row by row, hold units 1 to 15, so every target tile has a
    // unit.
    for (int c = 0; c < 7; ++c) map += (c ? " " : "") + std::string("0") + (r * 7 + c < 15 ? "@" + std::to_string(id++) : "");
    map += "\n";
  }
  struct Case {
    std::string fixture;
    std::size_t lifted;
  };
  for (const Case& c : {Case{CastMap("targets 3,3\n"), 1}, Case{map, 15}}) {
    EffectScene s(EffectScene::Kind(KIND_CIRCLING_CAMERA_CAST), c.fixture);
    s.Run(200);
    EXPECT_EQ(s.FramesWith("spawn 280").size(), c.lifted);
    std::size_t atCeiling = 0;
    for (int i = 0; i < OBJECT_POOL_SIZE; ++i)
      if (ObjectPool[i].kind == KIND_SPIRAL_LIFT) {
        // Every kind-280 object is at or below LIFT_CEILING after 200 frames, and each lifted unit
        // sits exactly on it.
        EXPECT_LE(ObjectPool[i].y, LIFT_CEILING);
        atCeiling += ObjectPool[i].y == LIFT_CEILING;
      }
    EXPECT_EQ(atCeiling, c.lifted);
    EXPECT_EQ(s.Frame(200).hidden, static_cast<int>(c.lifted));
  }
}

TEST(KS_EDITION_NAME(StagedCasts), AWhirlwindWithNobodyOnItsFirstTileEndsTheWaitAtOnce) {
  // The first case starts with the empty corner tile; the second has no targets line. Both end on
  // frame 1, close the wait and hide no one.
  for (const char* targets : {"targets 0,0 3,3\n", ""}) {
    EffectScene s(EffectScene::Kind(KIND_CIRCLING_CAMERA_CAST), CastMap(targets));
    EXPECT_EQ(s.RunToEnd(5), 1) << targets;
    EXPECT_EQ(s.Frame(1).done, 1u) << targets;
    EXPECT_EQ(s.Frame(1).hidden, 0) << targets;
  }
}

TEST(KS_EDITION_NAME(StagedCasts), ADroppedUnitFallsFrom2048BouncesOnceAndEndsOrBlinksOut) {
  struct Case {
    u16 kind;
    int blink;  // the frame kind 62 starts, or 0
    int done;
  };
  for (const Case& c : {Case{KIND_LIFT_AND_DROP, 0, 65}, Case{KIND_LIFT_AND_DROP_DEFEAT, 61, 75}}) {
    EffectRunOptions o = EffectScene::Kind(c.kind);
    o.row = 3;
    o.column = 3;
    EffectScene s(o, CastMap(""));
    s.Run(1);
    // After frame 1 the unit is still at DROP_HEIGHT, with no speed taken yet.
    EXPECT_EQ(s.Runner().Root()->y, DROP_HEIGHT) << "no speed yet on the first frame";
    EXPECT_EQ(s.RunToEnd(120), c.done) << c.kind;
    EXPECT_EQ(s.FramesWith("spawn 24"), std::vector<int>{24}) << "one landing shakes";
    EXPECT_EQ(s.FramesWith("spawn 33"), std::vector<int>{24});
    EXPECT_EQ(s.FramesWith("spawn 62"), c.blink ? std::vector<int>{c.blink} : std::vector<int>{});
    // Both kinds land on frame 24 and show the unit again on frame 50. Only the defeat kind starts
    // kind 62, on 61, and ends ten frames later, on 75 rather than 65.
    EXPECT_EQ(s.FirstFrame([](const EffectFrame& f) { return f.hidden == 0; }), 50) << "shown on the second landing";
    EXPECT_EQ(s.FirstFrame([](const EffectFrame& f) { return f.done == 1; }), c.done);
  }
}

TEST(KS_EDITION_NAME(StagedCasts), ADropOrLiftWithNoUnitEndsAtOnce) {
  for (u16 kind : {KIND_LIFT_AND_DROP, KIND_LIFT_AND_DROP_DEFEAT, KIND_SPIRAL_LIFT}) {
    EffectRunOptions o = EffectScene::Kind(kind);
    o.row = 0;
    o.column = 0;
    EffectScene s(o, CastMap(""));
    EXPECT_EQ(s.RunToEnd(5), 1) << kind;
    // Tile 0,0 holds no unit. All three kinds end on frame 1, but only the two drop kinds close
    // the wait; the lift leaves it at 0.
    EXPECT_EQ(s.Frame(1).done, kind == KIND_SPIRAL_LIFT ? 0u : 1u) << kind;
  }
}

}  // namespace
}  // namespace KS_EDITION_NS
