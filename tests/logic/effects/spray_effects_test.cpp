// Sparkles and sprays: the fountain's stream and camera turn, the facing
// spray's particles, the halo spawner, the scatter burst and the fading
// sprite; each with a unit on the tile and without.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "logic/core/object_views.h"
#include "logic/effects/sprays.h"
#include "logic/render/map_camera.h"
#include "tests/logic/effects/particle_fixture.h"

namespace KS_EDITION_NS {
namespace {

int EndFrame(const EffectScene& s) {
  const std::vector<int> ends = s.FramesWith("end");
  return ends.empty() ? -1 : ends.front();
}

TEST(KS_EDITION_NAME(SprayEffects), EachKindLivesItsFramesAndSpawnsItsPieces) {
  struct Case {
    const char* what;
    u16 kind;
    std::vector<std::pair<std::string, long long>> fields;
    int end;
    const char* piece;
    int pieces, firstPiece, lastPiece;
  };
  const Case cases[] = {
      {"fountain", KIND_SPARKLE_FOUNTAIN, {}, 129, "spawn 398", 42, 3, 126},
      {"facing spray", KIND_FACING_SPRAY, {}, 73, "spawn 375", 17, 25, 57},
      {"halo spawner", KIND_FACING_HALO_SPAWNER, {}, 19, "spawn 77", 3, 1, 3},
      // The stepper reports a stopped sequence on the call after its last
      // picture's time: the sparkle sees it then and goes the frame after.
      {"rising sparkle: 18 pictures", KIND_FOUNTAIN_SPARKLE, {{"ty", 900}}, 20, "spawn 0", 0, 0, 0},
      {"spray particle: 16 pictures", KIND_SPRAY_PARTICLE, {{"vx", 40}}, 17, "spawn 0", 0, 0, 0},
      {"fading sprite of 5", KIND_FADING_SPRITE, {{"countdown", 5}, {"sprite", 100}}, 5, "spawn 0", 0, 0, 0},
  };
  for (const Case& c : cases) {
    EffectRunOptions o = ParticleKindAt(c.kind);
    o.fields = c.fields;
    EffectScene s(o, kParticleUnits);
    s.Run(c.end + 2);
    EXPECT_EQ(EndFrame(s), c.end) << c.what;
    const std::vector<int> pieces = s.FramesWith(c.piece);
    ASSERT_EQ(static_cast<int>(pieces.size()), c.pieces) << c.what;
    if (c.pieces) {
      EXPECT_EQ(pieces.front(), c.firstPiece) << c.what;
      EXPECT_EQ(pieces.back(), c.lastPiece) << c.what;
    }
  }
}

TEST(KS_EDITION_NAME(SprayEffects), FountainTurnsTheCameraAndEndsTheHandshake) {
  EffectScene s(ParticleKindAt(KIND_SPARKLE_FOUNTAIN), kParticleUnits);
  const int yaw0 = MapCamera.camRot.vy;
  s.Run(128);
  EXPECT_EQ(MapCamera.camRot.vy - yaw0, 512);
  EXPECT_EQ(MapCamera.camZoom.vz, 512);
  EXPECT_EQ(s.Frame(128).done, 0u);
  EXPECT_EQ(s.Frame(126).draws, 169) << "its palette, then four draws a sparkle";
  s.Run();
  EXPECT_EQ(s.Frame(129).done, 1u);
}

TEST(KS_EDITION_NAME(SprayEffects), NothingOnTheTileEndsAtOnce) {
  struct Case {
    u16 kind;
    int end;
    u32 done;  // the handshake of the kinds that own it
  };
  for (const Case& c : {Case{KIND_SPARKLE_FOUNTAIN, 1, 1}, Case{KIND_FACING_HALO_SPAWNER, 1, 1},
                        Case{KIND_FACING_SPRAY, 25, 0}}) {
    EffectScene s(ParticleKindAt(c.kind, 1, 1), kParticleUnits);
    s.Run(30);
    EXPECT_EQ(EndFrame(s), c.end) << c.kind;
    EXPECT_EQ(s.Frames().back().done, c.done) << c.kind;
    EXPECT_EQ(s.Frames().back().live, 0) << c.kind << ": nothing spawned";
  }
}

// The spray's height comes from the view index: the camera's quadrant plus
// the facing word, wrapped to the four table entries.
TEST(KS_EDITION_NAME(SprayEffects), SprayHeightFollowsTheViewIndexWrapped) {
  struct Case {
    long long facing;
    int height;
  };
  for (const Case& c : {Case{0, 160}, Case{1024, 160}, Case{2048, 32}, Case{3072, 32}, Case{5120, 160},
                        Case{6144, 32}, Case{15360, 32}}) {
    EffectRunOptions o = ParticleKindAt(KIND_FACING_SPRAY);
    o.fields = {{"facing", c.facing}};
    EffectScene s(o, kParticleUnits);
    s.Run(25);
    EXPECT_EQ(s.Runner().Root()->y - s.Unit(1)->y, c.height) << c.facing;
  }
}

// Each particle is handed the jittered velocity and a quarter of it as the
// velocity it slows toward; on its first frame it moves by the one and
// eases an eighth of the way to the other.
TEST(KS_EDITION_NAME(SprayEffects), SprayTargetVelocityIsAQuarterOfTheJitteredOne) {
  EffectScene s(ParticleKindAt(KIND_FACING_SPRAY), kParticleUnits);
  int checked = 0;
  for (int frame = 1; frame <= 57; ++frame) {
    s.Run();
    if (s.Frames().back().events.empty()) continue;
    for (GameObject& slot : ObjectPool) {
      if (slot.kind != KIND_SPRAY_PARTICLE || slot.step2 != 0) continue;
      slot.step2 = 1;  // seen
      const MovingPiece* m = ObjectView<MovingPiece>(&slot);
      for (int i = 0; i < 3; ++i) {
        bool found = false;
        for (int v0 = -64; v0 <= 64 && !found; ++v0)
          found = (v0 >> 2) == m->acceleration[i] && v0 + (((v0 >> 2) - v0) >> 3) == m->velocity[i];
        EXPECT_TRUE(found) << "frame " << frame << " axis " << i << ": " << m->velocity[i] << " toward "
                           << m->acceleration[i];
      }
      ++checked;
    }
  }
  EXPECT_EQ(checked, 17);
}

TEST(KS_EDITION_NAME(SprayEffects), ScatterBurstRepeatsUnlessOnce) {
  struct Case {
    long long once, delay;
    int end;  // -1: still running after 100 frames
  };
  for (const Case& c : {Case{1, 0, 12}, Case{1, 3, 15}, Case{0, 0, -1}}) {
    EffectRunOptions o = ParticleKindAt(KIND_SCATTER_BURST);
    o.fields = {{"type", 6}, {"once", c.once}, {"delay", c.delay}, {"radius", 64}};
    EffectScene s(o, kParticleUnits);
    s.Run(100);
    EXPECT_EQ(EndFrame(s), c.end) << c.once << " " << c.delay;
    int drawn = 0;
    for (const EffectFrame& f : s.Frames()) drawn += f.quads;
    EXPECT_EQ(drawn, c.end < 0 ? drawn : 10) << "type 6: five pictures of two frames";
    if (c.end < 0) EXPECT_GT(drawn, 60) << "it keeps starting again";
  }
}

TEST(KS_EDITION_NAME(SprayEffects), FadingSpriteGreysToItsCountdownAndCyclesPalettes) {
  EffectRunOptions o = ParticleKindAt(KIND_FADING_SPRITE);
  o.fields = {{"countdown", 60}, {"sprite", 100}, {"blend", 2}};
  EffectScene s(o, kParticleUnits);
  const SprayEffect* e = ObjectView<SprayEffect>(s.Runner().Root());
  for (int countdown = 60; countdown > 57; --countdown) {
    s.Run();
    ASSERT_EQ(s.Frames().back().quads, 1);
    EXPECT_EQ(e->palette, countdown % 3 + 3);
    const std::vector<const POLY_FT4*> quads = QuadsFrom(0);
    ASSERT_FALSE(quads.empty());
    EXPECT_EQ(quads.back()->r0, countdown);
  }
}

TEST(KS_EDITION_NAME(SprayEffects), EmptyEffectRunsUntilFreed) {
  EffectScene s(ParticleKindAt(KIND_EMPTY_EFFECT), kParticleUnits);
  s.Run(20);
  EXPECT_FALSE(s.Runner().Ended());
  EXPECT_EQ(s.TotalQuads(), 0);
}

}  // namespace
}  // namespace KS_EDITION_NS
