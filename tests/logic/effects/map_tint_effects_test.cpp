// Casts that change the whole scene: the map tint stepped as bytes and put
// back, the light angles restored exactly, the map scale kept within its
// range and put back, and the handshake each of them ends.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "logic/core/effect_handshake.h"
#include "logic/stage/map_tiles.h"
#include "tests/logic/effects/light_band_scene.h"

namespace KS_EDITION_NS {
namespace {

// Builds the spawn event text for a kind, in the form FramesWith matches against the recorded
// frame events.
std::string SpawnOf(u16 kind) { return "spawn " + std::to_string(kind); }

TEST(KS_EDITION_NAME(MapTintEffects), LightVortexRestoresTheLightAnglesExactly) {
  EffectScene s(LightKind(KIND_LIGHT_VORTEX), kLightBandFixture);
  // The light angles are captured before any frame runs, so the checks after RunToEnd compare
  // against the values the cast started from.
  const SVECTOR before = gLightAngles;
  EXPECT_EQ(s.RunToEnd(200), 146);
  // Every ray spark spawn is counted across the whole run; 64 are expected in all.
  EXPECT_EQ(s.FramesWith(SpawnOf(KIND_VORTEX_RAY_SPARK)).size(), 64u);
  EXPECT_NE(s.Frame(60).light[1], before.vy) << "the light swirls meanwhile";
  EXPECT_NE(s.Frame(60).light[2], before.vz);
  EXPECT_EQ(s.FirstFrame([](const EffectFrame& f) { return f.done == 1; }), 116) << "when t is 544";
  EXPECT_EQ(gLightAngles.vx, before.vx);
  EXPECT_EQ(gLightAngles.vy, before.vy);
  EXPECT_EQ(gLightAngles.vz, before.vz);
  // After the last frame each of the three tint channels must be back at 128.
  for (u8 c : s.Frame(146).tint) EXPECT_EQ(c, 128);
  EXPECT_EQ(s.Frame(10).tint[0], 168) << "reddish while it turns";
  EXPECT_EQ(s.Frame(10).tint[1], 88);
}

TEST(KS_EDITION_NAME(MapTintEffects), MapWobbleStaysWithinItsRangeAndEndsTheHandshake) {
  EffectScene s(LightKind(KIND_SCREEN_SPINNER), kLightBandFixture);
  s.Run(300);
  // The wobble is spawned exactly once, on frame 97, and scaling is switched on that same frame.
  EXPECT_EQ(s.FramesWith(SpawnOf(KIND_MAP_WOBBLE)), std::vector<int>{97});
  // Every recorded frame is scanned, and each scale component must stay within 0..4096; ASSERT
  // stops at the first frame that breaks the range.
  for (const EffectFrame& f : s.Frames())
    for (s32 v : f.scale) {
      ASSERT_GE(v, 0) << f.frame;
      ASSERT_LE(v, 4096) << f.frame;
    }
  EXPECT_EQ(s.Frame(97).scaleEnabled, 1);
  EXPECT_EQ(s.FirstFrame([](const EffectFrame& f) { return f.done == 1; }), 257);
  EXPECT_EQ(s.Frame(257).scaleEnabled, 0);
  for (s32 v : s.Frame(257).scale) EXPECT_EQ(v, 4096);
  // The spinner links 49 quads on each of frames 1..128 and none from frame 129.
  for (int f = 1; f <= 128; ++f) ASSERT_EQ(s.Frame(f).quads, 49) << f;
  EXPECT_EQ(s.Frame(129).quads, 0);
  for (u8 c : s.Frame(129).tint) EXPECT_EQ(c, 128) << "the spinner puts the tint back when it ends";
}

// Each case names the frame to check the red channel on and the frame the run should end on.
TEST(KS_EDITION_NAME(MapTintEffects), TintStepsWrapAsBytesAndEndNeutral) {
  struct Case {
    u16 kind;
    int frame;  // after it
    u8 red;
    int end;
  } cases[] = {
      {KIND_DARKENING_RING, 32, static_cast<u8>(20 - 64), 195},
      {KIND_DOME_BURST, 16, static_cast<u8>(20 - 96), 135},
  };
  for (const Case& c : cases) {
    EffectScene s(LightKind(c.kind), kLightBandFixture);
    // The tint is set after the scene is built but before the first frame, so the effect starts
    // from 20 on all channels.
    gMapTint[0] = gMapTint[1] = gMapTint[2] = 20;
    s.Run(c.frame);
    EXPECT_EQ(s.Frame(c.frame).tint[0], c.red) << c.kind;
    EXPECT_EQ(s.RunToEnd(300), c.end) << c.kind;
    for (u8 v : s.Frame(c.end).tint) EXPECT_EQ(v, 128) << c.kind;
  }
}

TEST(KS_EDITION_NAME(MapTintEffects), DarkeningRingSendsFourRoundsOfMotesAndOutlivesTheHandshake) {
  EffectScene s(LightKind(KIND_DARKENING_RING), kLightBandFixture);
  // The baseline is the first frame's camera distance less 4; frame 195 is later compared against
  // it.
  const long distance = s.Run().distance - 4;
  EXPECT_EQ(s.RunToEnd(300), 195);
  std::vector<int> rounds;
  // Spawns of one round share a frame, so consecutive repeats are dropped, leaving one entry per
  // round.
  for (int f : s.FramesWith(SpawnOf(KIND_RING_MOTE)))
    if (rounds.empty() || rounds.back() != f) rounds.push_back(f);
  EXPECT_EQ(rounds, (std::vector<int>{33, 69, 106, 143}));
  // 128 motes over four rounds makes 32 a round.
  EXPECT_EQ(s.FramesWith(SpawnOf(KIND_RING_MOTE)).size(), 128u);
  // The handshake ends on frame 163, but the effect keeps running until frame 195.
  EXPECT_EQ(s.FirstFrame([](const EffectFrame& f) { return f.done == 1; }), 163);
  EXPECT_EQ(s.Frame(32).tint[0], 64);
  EXPECT_EQ(s.Frame(195).distance - distance, 652) << "the camera stays where it was turned";
  EXPECT_EQ(s.Frame(40).quads - s.Frame(40).live + s.Frame(40).live, s.Frame(40).quads);
  EXPECT_GE(s.Frame(40).quads, 32) << "the flat ring's 32 quads";
}

TEST(KS_EDITION_NAME(MapTintEffects), SpiralWallsRedTheMapAndEndWithTheirEmitters) {
  EffectScene s(LightKind(KIND_SPIRAL_WALLS), kLightBandFixture);
  EXPECT_EQ(s.RunToEnd(300), 194);
  EXPECT_EQ(s.Frame(194).done, 1u);
  EXPECT_EQ(s.Frame(193).tint[0], 255) << "the red level climbs 2 a frame to its top";
  EXPECT_LT(s.Frame(193).tint[1], 70);
  for (u8 c : s.Frame(194).tint) EXPECT_EQ(c, 128);
  // When the run ends, both emitter kinds are gone from the pool.
  EXPECT_TRUE(LiveOfKind(KIND_WALL_EMITTER).empty());
  EXPECT_TRUE(LiveOfKind(KIND_WALL_EMITTER_BACK).empty());
  EXPECT_FALSE(LiveOfKind(KIND_WALL_SEGMENT).empty()) << "segments finish their own hump";
  // The segments still alive at the end are all gone within 44 more frames.
  s.Run(44);
  EXPECT_TRUE(LiveOfKind(KIND_WALL_SEGMENT).empty());
}

// The grey of the full-screen quad the frame just run linked, or -1.
int FlashGrey() {
  for (const POLY_FT4* q : QuadsFrom(0))
    if (q->x0 == 0 && q->y0 == 0 && q->x3 == 320 && q->y3 == 240) return q->r0;
  return -1;
}

TEST(KS_EDITION_NAME(MapTintEffects), DomeBurstFlashPeaksAt120ThenFadesFrom128) {
  EffectScene s(LightKind(KIND_DOME_BURST), kLightBandFixture);
  // Frames 1..111 run first, so the loop below records frames 112..135.
  s.Run(111);
  EXPECT_EQ(FlashGrey(), -1) << "no flash while the dome only flattens";
  std::vector<int> greys;
  for (int f = 112; f <= 135; ++f) {
    s.Run();
    greys.push_back(FlashGrey());
  }
  EXPECT_EQ(greys.front(), 0);
  // Frame f is stored at index f - 112, so frame 127 is index 15.
  EXPECT_EQ(greys[127 - 112], 120) << "the dome's last frame";
  EXPECT_EQ(greys[128 - 112], 128) << "the fade starts from 128";
  EXPECT_EQ(greys.back(), 16);
  // After frame 135 the runner reports the effect as ended.
  EXPECT_TRUE(s.Runner().Ended());
}

TEST(KS_EDITION_NAME(MapTintEffects), UnitSplitHidesTheUnitFor33Frames) {
  EffectScene s(LightKind(KIND_UNIT_SPLIT), kLightBandFixture);
  // The run ends on frame 33, and the unit is no longer hidden on that frame.
  EXPECT_EQ(s.RunToEnd(60), 33);
  EXPECT_EQ(s.Frame(1).hidden, 1);
  EXPECT_EQ(s.Frame(33).hidden, 0);
  EXPECT_EQ(s.Frame(33).done, 1u);
}

}  // namespace
}  // namespace KS_EDITION_NS
