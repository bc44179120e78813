// Ring bands, domes, spheres, columns and pillars: how long each runs, what
// it spawns and when, the colours and counts of its quads, the handshake it
// ends, and an empty tile ending a cast at once.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <utility>
#include <string>
#include <vector>

#include "logic/effects/bursts.h"
#include "logic/core/effect_handshake.h"
#include "logic/effects/sparks.h"
#include "logic/effects/streak_columns.h"
#include "logic/render/battle_camera.h"
#include "tests/logic/effects/light_band_scene.h"

namespace KS_EDITION_NS {
namespace {

// Builds the event text a frame records for a spawn of `kind`, so FramesWith and the event lists
// can be searched for it by value.
std::string Spawn(u16 kind) { return "spawn " + std::to_string(kind); }

// Every quad the frame just run linked has this grey.
bool AllQuadsGrey(int grey) {
  const std::vector<const POLY_FT4*> quads = QuadsFrom(0);
  // The emptiness check makes a frame that linked no quads count as not grey, rather than passing
  // because there was nothing to test.
  return !quads.empty() && std::all_of(quads.begin(), quads.end(), [&](const POLY_FT4* q) {
           return q->r0 == grey && q->g0 == grey && q->b0 == grey;
         });
}

TEST(KS_EDITION_NAME(LightBandEffects), ShrinkingDomeDraws26FramesWithABlackSweepWhereItRestarts) {
  // The third argument links the dome to unit 1, which stands on the cast's tile 4,4 in the shared
  // fixture.
  EffectScene s(LightKind(KIND_SHRINKING_DOME, {}, 1), kLightBandFixture);
  for (int f = 1; f <= 26; ++f) {
    s.Run();
    // The frame count passed to EXPECT_GT names the failing frame; each of the 26 frames must link
    // at least one quad.
    EXPECT_GT(s.Frame(f).quads, 0) << f;
    // The sweep latitude is 0 on frames 1 and 17: (1024 - 0) >> 2 is 256, 0 as a byte.
    if (f == 1 || f == 17) EXPECT_TRUE(AllQuadsGrey(0)) << f;
    // Frame 2 is the first after a restart of the sweep, so its grey is the band colour, 240, not
    // the black of frames 1 and 17.
    if (f == 2) EXPECT_TRUE(AllQuadsGrey(240)) << f;
  }
  // RunToEnd returns the frame on which the effect ended, or -1 if it is still going after the
  // given number of frames.
  EXPECT_EQ(s.RunToEnd(40), 27);
  // The handshake word reads 1 only on the ending frame, and 0 on the frame before it.
  EXPECT_EQ(s.Frame(27).done, 1u);
  EXPECT_EQ(s.Frame(26).done, 0u);
  EXPECT_EQ(s.FramesWith(Spawn(KIND_SCENE_PIECE)), std::vector<int>{24});
}

TEST(KS_EDITION_NAME(LightBandEffects), RayFanWithSpread128DrawsOneFrameOf16Rays) {
  EffectScene s(LightKind(KIND_RAY_FAN, {{"spread", 128}}, 1), kLightBandFixture);
  // The fan sets up on frame 1, draws all sixteen rays on frame 2 only, and ends on frame 3.
  EXPECT_EQ(s.RunToEnd(20), 3);
  EXPECT_EQ(s.Frame(1).quads, 0);
  EXPECT_EQ(s.Frame(2).quads, 16);
  EXPECT_EQ(s.Frame(3).quads, 0);
  EXPECT_EQ(s.Frame(3).done, 1u);

  EffectScene narrow(LightKind(KIND_RAY_FAN, {{"spread", 0}}, 1), kLightBandFixture);
  // With spread 0 the fan never ends: RunToEnd gives up at frame 20, and that frame still draws 8
  // rays.
  EXPECT_EQ(narrow.RunToEnd(20), -1) << "only a spread of 128 ends the fan";
  EXPECT_EQ(narrow.Frame(20).quads, 8);
}

TEST(KS_EDITION_NAME(LightBandEffects), SwellingColumnRuns128FramesAfterItsSetUpAndEmbersStopAtW193) {
  for (u16 kind : {KIND_SWELLING_COLUMN, KIND_SWELLING_COLUMN_B}) {
    EffectScene s(LightKind(kind), kLightBandFixture);
    // Building the scene alone runs no frame, so no aura spawn has been recorded yet.
    EXPECT_EQ(s.FramesWith(Spawn(KIND_UNIT_PATTERN_AURA)), std::vector<int>{}) << "nothing before the first frame";
    const int end = s.RunToEnd(300);
    EXPECT_EQ(s.FramesWith(Spawn(KIND_UNIT_PATTERN_AURA)), std::vector<int>{1}) << kind;
    // The aura (kind 204) draws its halo, its copy and the unit, three quads a
    // frame, until the column's first frame.
    const int setUp = s.FirstFrame([](const EffectFrame& f) { return f.quads > 3; }) - 1;
    EXPECT_EQ(setUp, 32) << kind;
    EXPECT_EQ(end - setUp, 128) << kind;
    EXPECT_EQ(s.Frame(end).done, 1u) << kind;
    const std::vector<int> embers = s.FramesWith(Spawn(KIND_EMBER));
    ASSERT_FALSE(embers.empty()) << kind;
    // w on frame f is 2 (f - setUp - 1): every ember before w reaches 193,
    // and the last within a wait of 0..7 frames of it.
    EXPECT_LE(2 * (embers.back() - setUp - 1), 192) << kind;
    EXPECT_GE(2 * (embers.back() - setUp - 1), 192 - 2 * 8) << kind;
  }
  // A record of these kinds whose sub-phase word is neither 0 nor 1 is inert.
  EffectScene inert(LightKind(KIND_SWELLING_COLUMN), kLightBandFixture);
  // The set-up phase is skipped: the root's sub-phase word is set to 2 before its first frame
  // runs.
  inert.Runner().Root()->tick = 2;
  inert.Run(40);
  EXPECT_EQ(inert.TotalQuads(), 0);
  // The inert record stays live for all 40 frames; only the drawing stops.
  EXPECT_EQ(inert.Frame(40).live, 1);
}

TEST(KS_EDITION_NAME(LightBandEffects), LightCylinderSpawns13RisingSquaresWithAlternatingPalettes) {
  EffectScene s(LightKind(KIND_LIGHT_CYLINDER, {}, 1), kLightBandFixture);
  std::vector<int> palettes, spins;
  // Stops once the runner has no root or after 600 frames, so a cylinder that never ends cannot
  // hang the test.
  while (s.Runner().Root() && s.Frames().size() < 600) {
    const EffectFrame& f = s.Run();
    // Only frames whose events include a rising-square spawn are examined.
    if (std::find(f.events.begin(), f.events.end(), Spawn(KIND_RISING_SQUARE)) == f.events.end()) continue;
    // The square just spawned has risen least.
    std::vector<GameObject*> squares = LiveOfKind(KIND_RISING_SQUARE);
    ASSERT_FALSE(squares.empty());
    GameObject* newest = *std::min_element(squares.begin(), squares.end(),
                                           [](GameObject* a, GameObject* b) { return a->y < b->y; });
    // The palette is read through the drawn view and the spin through the light view of the same
    // record.
    palettes.push_back(Drawn(newest)->palette);
    spins.push_back(LightView(newest)->value[0]);
  }
  EXPECT_TRUE(s.Runner().Ended());
  ASSERT_EQ(palettes.size(), 13u);
  for (std::size_t i = 0; i < palettes.size(); ++i) {
    // Even spawns (0th, 2nd...) take palette 4 and spin -64; odd ones palette 3 and spin 64.
    EXPECT_EQ(palettes[i], i % 2 == 0 ? 4 : 3) << i;
    EXPECT_EQ(spins[i], i % 2 == 0 ? -64 : 64) << i;
  }
  EXPECT_EQ(s.FramesWith(Spawn(KIND_RISING_SQUARE)).front(), 17) << "after the 16 widening frames";
}

TEST(KS_EDITION_NAME(LightBandEffects), CubeReleaseAdvancesOnlyTheLowestSlotCubeInItsHold) {
  EffectRunOptions o = LightKind(KIND_CUBE_STARTER_FAST, {}, 1);
  // The release is queued for frame 12 so that the single Run after the first eleven frames is the
  // one where it acts.
  o.thens.push_back({1, KIND_CUBE_STARTER_FAST});
  o.thens.push_back({12, KIND_CUBE_RELEASE});
  EffectScene s(o, kLightBandFixture);
  s.Run(11);
  std::vector<GameObject*> cubes = LiveOfKind(KIND_SPINNING_CUBE);
  // LiveOfKind lists in slot order, so cubes[0] is the cube in the lowest slot.
  ASSERT_EQ(cubes.size(), 2u);
  EXPECT_EQ(LightView(cubes[0])->sub, 1) << "grown to its hold";
  EXPECT_EQ(LightView(cubes[1])->sub, 1);
  s.Run();
  EXPECT_EQ(LightView(cubes[0])->sub, 2) << "the lowest slot shrinks";
  EXPECT_EQ(LightView(cubes[1])->sub, 1) << "the other keeps its hold";
  // The release acts on one frame and frees itself on it.
  EXPECT_TRUE(LiveOfKind(KIND_CUBE_RELEASE).empty());
  s.Run(140);
  // A kind of 0 marks a freed slot; the pointer still names the slot the cube held.
  EXPECT_EQ(cubes[0]->kind, 0) << "shrunk away and freed";
  EXPECT_EQ(cubes[1]->kind, KIND_SPINNING_CUBE);

  // A release with no cube in its hold only frees itself.
  EffectScene alone(LightKind(KIND_CUBE_RELEASE), kLightBandFixture);
  // With no cube held the release ends on frame 1, drawing nothing and leaving nothing live.
  EXPECT_EQ(alone.RunToEnd(5), 1);
  EXPECT_EQ(alone.Frame(1).quads, 0);
  EXPECT_EQ(alone.Frame(1).live, 0);
}

TEST(KS_EDITION_NAME(LightBandEffects), OrbitingRingsSendTheFirstPairAfterTheCountdownAndTheLast60FramesLater) {
  struct Case {
    int countdown, first;
  } cases[] = {{0, 257}, {8, 9}};
  for (const Case& c : cases) {
    EffectScene s(LightKind(KIND_ORBITING_RINGS, {{"countdown", c.countdown}}, 1), kLightBandFixture);
    const int end = s.RunToEnd(400);
    const std::vector<int> sparks = s.FramesWith(Spawn(KIND_SEEKING_SPARK));
    // Two seeking sparks a departure, sixteen departures over 60 frames.
    ASSERT_EQ(sparks.size(), 32u) << "sixteen pairs";
    EXPECT_EQ(sparks.front(), c.first);
    EXPECT_EQ(sparks[1], c.first) << "a pair leaves together";
    EXPECT_EQ(sparks.back(), c.first + 60);
    EXPECT_EQ(end, c.first + 62) << "freed two calls after the last pair";
    // Two full rings of sixteen quads each before anything leaves them.
    EXPECT_EQ(s.Frame(c.first - 1).quads, 32) << "both rings whole before the first departure";
  }
}

TEST(KS_EDITION_NAME(LightBandEffects), RingPiecesWithRadiusZeroStillRiseOrSinkAndEnd) {
  for (u16 kind : {KIND_RISING_RING_PIECE, KIND_SINKING_RING_PIECE}) {
    // Radius 0 is the edge case: the piece must still draw its six quads and end.
    EffectScene s(LightKind(kind, {{"width", 96}, {"radius", 0}, {"speed", 32}, {"blend", 1}}), kLightBandFixture);
    const int end = s.RunToEnd(300);
    EXPECT_GT(end, 2) << kind;
    EXPECT_EQ(s.Frame(1).quads, 0) << "nothing drawn while setting up";
    EXPECT_EQ(s.Frame(2).quads, 6) << kind;
    // The frame the piece ends leaves nothing live, so no separate record survives it.
    EXPECT_EQ(s.Frame(end).live, 0) << "the piece and its record are gone";
    EXPECT_EQ(s.Frame(end).done, 0u) << "a piece never touches the handshake";
  }
}

// A fixture of 15 units on row 1 and row 3 with the target list on all of
// them, or on none.
std::string FifteenUnits(bool listed) {
  // The map is 5 rows of 9 tiles; row 1 takes units 1 to 8 in columns 0 to 7, row 3 units 9 to 15
  // in columns 0 to 6.
  std::string map, targets = "targets";
  int id = 1;
  for (int row = 0; row < 5; ++row) {
    for (int col = 0; col < 9; ++col) {
      // The first tile of a row has no leading space, matching the fixture text's tile separators.
      map += col ? " 0" : "0";
      if ((row == 1 || row == 3) && id <= 15 && (row == 1 ? col < 8 : col < 7)) {
        map += "@" + std::to_string(id++);
        targets += " " + std::to_string(row) + "," + std::to_string(col);
      }
    }
    map += "\n";
  }
  // Without the targets line no unit is listed, though all fifteen still stand on the map.
  return (listed ? targets + "\n" : "") + map;
}

TEST(KS_EDITION_NAME(LightBandEffects), FunnelGlowsEveryListedUnitAndEndsOnItsFrame57) {
  for (bool listed : {true, false}) {
    EffectRunOptions o = LightKind(KIND_RING_FUNNEL_AREA);
    // The cast goes to row 1, column 0, where unit 1 stands.
    o.row = 1, o.column = 0;
    EffectScene s(o, FifteenUnits(listed));
    EXPECT_EQ(s.RunToEnd(80), 57) << listed;
    const int glows = listed ? 15 : 0;
    // One glow pulse per listed unit: fifteen when listed, none otherwise.
    EXPECT_EQ(s.FramesWith(Spawn(KIND_UNIT_GLOW_PULSE)).size(), static_cast<std::size_t>(glows));
    // On frame 56 every glowing unit is hidden; the count must match the glows spawned.
    EXPECT_EQ(s.Frame(56).hidden, glows);
    EXPECT_EQ(s.Frame(57).hidden, 0) << "every glow ended with the funnel";
    EXPECT_EQ(s.Frame(57).done, 1u);
    EXPECT_EQ(s.FramesWith(Spawn(KIND_RISING_RING_PIECE)).size(), 16u);
    // The map tint's first channel ends at 128, the value the empty-tile casts below also end on.
    EXPECT_EQ(s.Frame(57).tint[0], 128);
  }
}

TEST(KS_EDITION_NAME(LightBandEffects), SingleFunnelFreesItsCameraFocusAtAngle448) {
  EffectScene s(LightKind(KIND_RING_FUNNEL_SINGLE), kLightBandFixture);
  s.Run(6);
  // After six frames exactly one camera focus object is live.
  ASSERT_EQ(LiveOfKind(KIND_CAMERA_FOCUS_OBJECT).size(), 1u);
  s.Run();  // the angle reaches 448 on frame 7
  EXPECT_TRUE(LiveOfKind(KIND_CAMERA_FOCUS_OBJECT).empty());
  EXPECT_EQ(s.RunToEnd(80), 57);
  // The single funnel spawns sinking pieces where the area funnel spawns rising ones, sixteen of
  // them.
  EXPECT_EQ(s.FramesWith(Spawn(KIND_SINKING_RING_PIECE)).size(), 16u);
}

TEST(KS_EDITION_NAME(LightBandEffects), RisingColumnDrawsItsCountOfFramesAndAtLeastOne) {
  for (int count : {0, 1, 5}) {
    EffectScene s(LightKind(KIND_RISING_COLUMN, {{"frames", count}}), kLightBandFixture);
    // A count of 0 still draws one frame: std::max(0, 1) gives the expected end of 1.
    EXPECT_EQ(s.RunToEnd(20), std::max(count, 1)) << count;
    // Frame 1 always links sixteen quads and leaves the handshake untouched.
    EXPECT_EQ(s.Frame(1).quads, 16) << count;
    EXPECT_EQ(s.Frame(1).done, 0u);
  }
}

TEST(KS_EDITION_NAME(LightBandEffects), StoneFallRunsItsFramesAndHandsOverToItsBurst) {
  struct Case {
    u16 kind;
    int burst, fallEnd;
  } cases[] = {{KIND_STONE_FALL, KIND_BURST_HIT_C, 60}, {KIND_STONE_FALL_DEFEAT, KIND_BURST_DEFEAT_C, 98}};
  for (const Case& c : cases) {
    EffectScene s(LightKind(c.kind), kLightBandFixture);
    s.Run();
    // Both kinds run their fall as a KIND_STONE_FALL object after frame 1, so this finds the
    // defeat variant's fall too.
    std::vector<GameObject*> falls = LiveOfKind(KIND_STONE_FALL);
    ASSERT_EQ(falls.size(), 1u) << c.kind;
    GameObject* fall = falls[0];
    int end = -1;
    // The fall's end is the first frame on which its slot no longer holds the fall kind; 120
    // frames bounds the search.
    for (int f = 2; f <= 120 && end < 0; ++f) {
      s.Run();
      if (fall->kind != KIND_STONE_FALL) end = f;
    }
    EXPECT_EQ(end, c.fallEnd) << c.kind;
    // The burst, which differs by kind, spawns on frame 6 in both cases.
    EXPECT_EQ(s.FramesWith(Spawn(c.burst)), std::vector<int>{6}) << c.kind;
    EXPECT_EQ(s.FramesWith(Spawn(KIND_STONE)).size(), 15u);
    EXPECT_FALSE(s.FramesWith(Spawn(KIND_CAMERA_SHAKE)).empty()) << "falling stones shake the camera";
    // Two frames past the fall's end give the stones time to go.
    s.Run(2);
    EXPECT_TRUE(LiveOfKind(KIND_STONE).empty()) << "the stones end with their fall";
  }
}

TEST(KS_EDITION_NAME(LightBandEffects), PillarQuadsAreGreyRadiusPlus63) {
  EffectScene s(LightKind(KIND_STONE_PILLAR), kLightBandFixture);
  s.Run();
  // On frame 1 the radius is 0, so the grey is 0 + 63.
  EXPECT_TRUE(AllQuadsGrey(63)) << "radius 0";
  s.Run(23);
  // After 24 frames growing by 8 from 0 the radius is 184, so the grey is 184 + 63 = 247.
  EXPECT_TRUE(AllQuadsGrey(192 - 8 + 63));
  s.Run();  // radius 192 from frame 25, when the stones come
  const std::vector<const POLY_FT4*> quads = QuadsFrom(0);
  ASSERT_GE(quads.size(), 32u);
  // On frame 25 the first 32 quads turn full red as the stones arrive.
  for (int i = 0; i < 32; ++i) EXPECT_EQ(quads[i]->r0, 255) << i;
  // All fifteen stones spawn on the same frame, 25.
  EXPECT_EQ(s.FramesWith(Spawn(KIND_STONE)), std::vector<int>(15, 25));
  // 24 frames growing, one spawning, 90 standing, 25 shrinking to below 0.
  EXPECT_EQ(s.RunToEnd(200), 140);
  EXPECT_EQ(s.Frame(140).done, 1u);
  EXPECT_TRUE(LiveOfKind(KIND_STONE).empty());
}

TEST(KS_EDITION_NAME(LightBandEffects), DomeBandsGrowAndShrinkByFacing) {
  EffectScene s(LightKind(KIND_DOME_BANDS), kLightBandFixture);
  EXPECT_EQ(s.RunToEnd(20), 11);
  std::vector<int> quads;
  for (const EffectFrame& f : s.Frames()) quads.push_back(f.quads);
  // The bands grow by 16 quads a frame to 80, hold one frame, then shrink by 16 back to 16 on the
  // last frame.
  EXPECT_EQ(quads, (std::vector<int>{0, 16, 32, 48, 64, 80, 80, 64, 48, 32, 16}));
  EXPECT_EQ(s.Frame(11).done, 1u);
}

// The screen centre of the quads the frame just run linked.
std::pair<double, double> QuadCentre() {
  double x = 0, y = 0;
  const std::vector<const POLY_FT4*> quads = QuadsFrom(0);
  for (const POLY_FT4* q : quads) {
    x += q->x0 + q->x1 + q->x2 + q->x3;
    y += q->y0 + q->y1 + q->y2 + q->y3;
  }
  // Each quad has four corners; taking at least 1 keeps an empty frame from dividing by zero and
  // gives (0, 0).
  const double n = 4.0 * static_cast<double>(std::max<std::size_t>(quads.size(), 1));
  return {x / n, y / n};
}

TEST(KS_EDITION_NAME(LightBandEffects), DomeBandsOpenFromTheSideTheUnitFaces) {
  // The first band is drawn on call 2, at the pole the facing picks.
  std::pair<double, double> at[4];
  for (int q = 0; q < 4; ++q) {
    // The facing line is appended to the fixture, turning unit 1 by a quarter turn of 1024 per
    // case.
    const std::string fixture = std::string(kLightBandFixture) + "unit 1 facing=" + std::to_string(q * 1024) + "\n";
    EffectScene s(LightKind(KIND_DOME_BANDS), fixture);
    s.Run(2);
    // Frame 2 must draw the whole first band, or the centre would not be comparable across
    // facings.
    ASSERT_EQ(s.Frame(2).quads, 16) << q;
    at[q] = QuadCentre();
  }
  // Facings 1024 and 3072 open along x, on opposite sides; 0 and 2048 along z.
  EXPECT_GT(std::abs(at[1].first - at[3].first), 20.0);
  EXPECT_LT(std::abs(at[1].second - at[3].second), 2.0);
  EXPECT_LT(std::abs(at[0].first - at[2].first), 2.0);
  EXPECT_GT(std::abs(at[0].second - at[2].second), 10.0);
}

TEST(KS_EDITION_NAME(LightBandEffects), BandVortexTurnsFasterEveryFrameToAStepOf143) {
  EffectScene s(LightKind(KIND_BAND_VORTEX), kLightBandFixture);
  // The root pointer is kept so its view can be read after 132 frames.
  GameObject* vortex = s.Runner().Root();
  s.Run(5);
  // No quads on the first five frames: one of set-up and four of lead-in.
  EXPECT_EQ(s.TotalQuads(), 0) << "set-up and four frames of lead-in";
  s.Run(127);
  // After 132 frames the turning step has grown to 143.
  EXPECT_EQ(LightView(vortex)->speed, 143) << "the step the last band frame turns by";
  EXPECT_EQ(s.Frame(132).quads, 24);
  EXPECT_EQ(s.RunToEnd(200), 134);
  // The handshake ends on frame 134 only, not on the frame before it.
  EXPECT_EQ(s.Frame(133).done, 0u);
  EXPECT_EQ(s.Frame(134).done, 1u);
}

TEST(KS_EDITION_NAME(LightBandEffects), BubbleSpikesEaseToTheirLengthsWithoutOvershooting) {
  EffectScene s(LightKind(KIND_SWELLING_BUBBLE), kLightBandFixture);
  // The view is taken once; the root record stays in place while the bubble runs.
  LightEffect* bubble = LightView(s.Runner().Root());
  for (int f = 1; f <= 255; ++f) {
    s.Run();
    for (int j = 0; j < 8; ++j) {
      // Each of the eight spike targets lies in 512..767, and its current length in extra[8 + j]
      // never passes it.
      ASSERT_GE(bubble->extra[j], 512) << j;
      ASSERT_LE(bubble->extra[j], 767) << j;
      ASSERT_LE(bubble->extra[8 + j], bubble->extra[j]) << "frame " << f << " spike " << j;
    }
  }
  // After 255 frames each spike is within 7 of its target.
  for (int j = 0; j < 8; ++j) EXPECT_GE(bubble->extra[8 + j], bubble->extra[j] - 7) << j;
  // On frame 100 the bubble links 136 quads.
  EXPECT_EQ(s.Frame(100).quads, 136);
  EXPECT_EQ(s.RunToEnd(300), 256);
  EXPECT_EQ(s.Frame(256).done, 1u);
}

TEST(KS_EDITION_NAME(LightBandEffects), SpiralSparkDrawsAndDropsItsOwnTrail) {
  EffectScene s(LightKind(KIND_SPIRAL_SPARK), kLightBandFixture);
  s.Run(2);
  // The free count after frame 2 is the baseline once the spark's own records are taken.
  const int freeEarly = CountFreeObjects();
  s.Run(100);
  // Equal after 100 more frames: the trail frees records as fast as it takes them.
  EXPECT_EQ(CountFreeObjects(), freeEarly) << "no trail record is left behind";
  EXPECT_EQ(s.Frame(102).quads, 2) << "the spark and its strip";
  EXPECT_EQ(s.RunToEnd(300), 249);
  EXPECT_EQ(s.Frame(249).done, 1u);
  // The spark must not spawn a swelling column at any point in its life.
  EXPECT_TRUE(s.FramesWith(Spawn(KIND_SWELLING_COLUMN)).empty());
}

int RecordsInPool() {
  int n = 0;
  // Counts sprite-object records, so a freed effect can be checked for returning every one it
  // took.
  for (const GameObject& o : ObjectPool) n += o.kind == KIND_SPRITE_OBJECT;
  return n;
}

TEST(KS_EDITION_NAME(LightBandEffects), EndlessEffectsFreedByKindLeaveNothingBehind) {
  for (u16 kind : {KIND_RIBBON_CYLINDER, KIND_SPARKLING_SPHERE}) {
    // Only the sphere is linked to the unit.
    EffectScene s(LightKind(kind, {}, kind == KIND_SPARKLING_SPHERE ? 1 : 0), kLightBandFixture);
    const int records = RecordsInPool();
    s.Run(20);
    EXPECT_GT(s.Frame(20).quads, 0) << kind;
    // The ribbon cylinder keeps a chain of eight links.
    if (kind == KIND_RIBBON_CYLINDER) EXPECT_EQ(LiveOfKind(KIND_RIBBON_LINK).size(), 8u);
    // KillKind frees the effect by kind, without its own ending.
    KillKind(kind);
    // Eighty frames give the orphaned links time to notice their chain is gone.
    s.Run(80);
    EXPECT_TRUE(LiveOfKind(KIND_RIBBON_LINK).empty()) << "links without their chain free themselves";
    EXPECT_EQ(RecordsInPool(), records) << kind;
  }
}

// The sparkling sphere hands each streak the point above its unit and a
// start radius of 256, which the streak itself reads: one comes in every
// frame and closes from 256 (192 or 224 after its first frame, shrinking by
// a quarter or an eighth), so each is gone within six frames.
TEST(KS_EDITION_NAME(LightBandEffects), SparklingSphereStreaksStartAt256AroundThePointAboveTheUnit) {
  EffectScene s(LightKind(KIND_SPARKLING_SPHERE, {}, 1), kLightBandFixture);
  // Unit 1 stands on the cast tile; the streaks' origin is measured against its coordinates.
  const GameObject* unit = s.Unit(1);
  ASSERT_NE(unit, nullptr);
  std::vector<std::pair<GameObject*, int>> followed;  // a streak and its frames seen
  for (int frame = 1; frame <= 20; ++frame) {
    s.Run();
    // Each followed streak is checked after every frame to see whether it is still the same one.
    for (auto& [o, seen] : followed) {
      if (seen < 0) continue;
      // Still the same streak: a new one in the slot counts from 1 again.
      if (o->kind == KIND_CONVERGING_STREAK && ObjectView<StreakPiece>(o)->frames == seen + 1)
        ++seen;
      else
        seen = -seen;  // gone: kept as minus its frames
    }
    for (GameObject* o : LiveOfKind(KIND_CONVERGING_STREAK)) {
      const StreakPiece* p = ObjectView<StreakPiece>(static_cast<const GameObject*>(o));
      // A streak seen on its first frame with a step of 0 is skipped.
      if (p->frames != 1 || p->step == 0) continue;  // not new this frame
      EXPECT_TRUE(p->radius == 192 || p->radius == 224) << "frame " << frame << ": radius " << p->radius;
      // The origin is the unit's position raised by 128 on y.
      EXPECT_EQ(p->origin[0], unit->x) << frame;
      EXPECT_EQ(p->origin[1], unit->y + 128) << frame;
      EXPECT_EQ(p->origin[2], unit->z) << frame;
      followed.emplace_back(o, 1);
    }
  }
  // Twenty frames and one streak a frame give at least 19 starts after the first.
  EXPECT_GE(followed.size(), 19u) << "one streak a frame";
  int ended = 0;
  for (const auto& [o, seen] : followed) {
    // Whether gone or still live, no streak lasted more than six frames.
    EXPECT_LE(std::abs(seen), 6);
    ended += seen < 0;
  }
  // At least fourteen of the followed streaks must have gone within the twenty frames.
  EXPECT_GE(ended, 14);
}

TEST(KS_EDITION_NAME(LightBandEffects), ACastOnATileWithoutAUnitEndsAtOnce) {
  struct Case {
    u16 kind;
    bool handshake;
  } cases[] = {{KIND_SHRINKING_DOME, true}, {KIND_GROWING_DOME, true},   {KIND_RAY_FAN, true},
               {KIND_SWELLING_COLUMN, true}, {KIND_DOME_BANDS, true},    {KIND_EXPANDING_SPHERE, true},
               {KIND_SWELLING_BUBBLE, true}, {KIND_SPIRAL_SPARK, true},  {KIND_RING_PILLAR_HIT, true},
               {KIND_RING_PILLAR_DEFEAT, true}, {KIND_STONE_PILLAR, true}, {KIND_STONE_FALL, true},
               {KIND_STONE_FALL_DEFEAT, true}, {KIND_SPARKLE_PILLAR, true}, {KIND_SINKING_PILLAR, true},
               {KIND_RING_FUNNEL_AREA, true}, {KIND_TARGET_GLOW_AREA, true}, {KIND_DOME_BURST, true},
               {KIND_CYLINDER_FLASH, true},  {KIND_LIGHT_CYLINDER, false}, {KIND_RIBBON_CYLINDER, false}};
  for (const Case& c : cases) {
    EffectRunOptions o = LightKind(c.kind);
    // Row 0 of the fixture holds no unit, so every cast here lands on an empty tile.
    o.row = 0, o.column = 0;
    EffectScene s(o, kLightBandFixture);
    // Each kind ends on frame 1, within a bound of three frames.
    EXPECT_EQ(s.RunToEnd(3), 1) << c.kind;
    // The light cylinder and ribbon cylinder end without setting the handshake; every other kind
    // here sets it.
    EXPECT_EQ(s.Frame(1).done, c.handshake ? 1u : 0u) << c.kind;
    EXPECT_EQ(s.Frame(1).hidden, 0) << c.kind;
    EXPECT_EQ(s.Frame(1).tint[0], 128) << c.kind;
  }
}

}  // namespace
}  // namespace KS_EDITION_NS
