// Sparks and small particles: how long each lives and draws, the streak's
// thirteen slices, the seeking spark's easing and hiding, and the sparkle
// that waits for a fresh done signal.
#include <gtest/gtest.h>

#include "host/start/kernel.h"
#include "logic/core/object_views.h"
#include "logic/core/effect_handshake.h"
#include "logic/effects/sparks.h"
#include "tests/logic/effects/effect_test_scene.h"

namespace KS_EDITION_NS {
namespace {

TEST(KS_EDITION_NAME(EffectParticles), EachPieceLivesAndDrawsItsFrames) {
  struct Case {
    const char* what;
    u16 kind;
    std::vector<std::pair<std::string, long long>> fields;
    int end;    // the frame it is freed on
    int quads;  // drawn in all
  };
  const Case cases[] = {
      {"streak, additive", KIND_STREAK_SPARK, {}, 14, 13},
      {"streak, opaque", KIND_STREAK_SPARK, {{"variant", 1}}, 14, 13},
      {"trail spark of life 0: one frame", KIND_TRAIL_SPARK, {{"speed", 64}}, 2, 1},
      {"trail spark of life 3", KIND_TRAIL_SPARK, {{"speed", 64}, {"life", 3}}, 4, 3},
      {"mote of life 5", KIND_MOTE, {{"life", 5}, {"vy", 4}}, 5, 5},
      {"ember: until its width is gone", KIND_EMBER, {{"vy", 6}, {"ay", -1}}, 8, 8},
      {"flicker square: shown on even frame counts", KIND_FLICKER_SQUARE, {}, 32, 16},
      {"light pillar: its sequence, then 12 fading frames", KIND_LIGHT_PILLAR, {}, 29, 29},
      {"seeking spark: hidden once its sequence ends", KIND_SEEKING_SPARK, {{"life", 32}, {"shift", 2}}, 32, 16},
  };
  for (const Case& c : cases) {
    for (u32 seed : {1u, 77u}) {
      EffectRunOptions o = EffectScene::Kind(c.kind);
      o.fields = c.fields;
      EffectScene s(o, std::string(EffectScene::kOneUnit) + "seed " + std::to_string(seed) + "\n");
      EXPECT_EQ(s.RunToEnd(100), c.end) << c.what << ", seed " << seed;
      EXPECT_EQ(s.TotalQuads(), c.quads) << c.what << ", seed " << seed;
    }
  }
}

TEST(KS_EDITION_NAME(EffectParticles), FlickerSquareDrawsOnEveryOtherFrame) {
  EffectScene s(EffectScene::Kind(KIND_FLICKER_SQUARE));
  s.Run(32);
  for (const EffectFrame& f : s.Frames()) EXPECT_EQ(f.quads, f.frame % 2) << f.frame;
}

TEST(KS_EDITION_NAME(EffectParticles), SeekingSparkEasesEvenUnseenAndAShiftOfZeroJumps) {
  for (int shift : {0, 4}) {
    EffectRunOptions o = EffectScene::Kind(KIND_SEEKING_SPARK);
    o.fields = {{"life", 40}, {"shift", shift}, {"tx", 9000}, {"ty", 300}, {"tz", -400}};
    EffectScene s(o);
    GameObject* spark = s.Runner().Root();
    const s16 x0 = spark->x;
    s.Run();
    if (shift == 0) {
      EXPECT_EQ(spark->x, 9000);
      EXPECT_EQ(spark->y, 300);
      EXPECT_EQ(spark->z, -400);
      continue;
    }
    EXPECT_EQ(spark->x, x0 + ((9000 - x0) >> 4));
    s.Run(20);
    ASSERT_EQ(Drawn(spark)->hidden, 1) << "its sequence has ended";
    const s16 before = spark->x;
    s.Run();
    EXPECT_EQ(s.Frames().back().quads, 0);
    EXPECT_NE(spark->x, before) << "it still moves while hidden";
  }
}

TEST(KS_EDITION_NAME(EffectParticles), StreakSlicesRunFromRadius160To1168InEveryDirection) {
  for (u32 seed : {1u, 2u, 3u, 1000u}) {
    EffectRunOptions o = EffectScene::Kind(KIND_STREAK_SPARK);
    o.fields = {{"cx", 640}, {"cy", 100}, {"cz", 640}};
    EffectScene s(o, std::string(EffectScene::kOneUnit) + "seed " + std::to_string(seed) + "\n");
    GameObject* streak = s.Runner().Root();
    int radii = 0;
    for (int frame = 1; frame <= 13; ++frame) {
      s.Run();
      const Spark* k = ObjectView<Spark>(streak);
      const int expected = 128 + 32 * frame + 4 * frame * (frame - 1);
      EXPECT_EQ(k->radius, expected) << "seed " << seed << " frame " << frame;
      radii += k->radius == expected;
    }
    EXPECT_EQ(radii, 13);
    EXPECT_EQ(s.Frame(1).draws, 2) << "its direction: two draws";
    s.Run();
    EXPECT_TRUE(s.Runner().Ended());
  }
}

// It only reads the handshake word, which a command may be waiting on: an
// end left from before it started does not end it, the next one does, and
// the word stays as the end wrote it.
TEST(KS_EDITION_NAME(EffectParticles), SparkleIgnoresAStaleDoneAndEndsOnTheNextOne) {
  EffectRunOptions o = EffectScene::Kind(KIND_SPARKLE_UNTIL_DONE);
  o.linkUnit = 1;
  o.dones = {{1, 1}, {5, 0}, {9, 1}};  // one left from before it started, a command's clear, an end
  EffectScene s(o);
  s.Run(8);
  EXPECT_FALSE(s.Runner().Ended());
  EXPECT_EQ(s.Frame(1).done, 1u) << "the stale end is left as it is";
  s.Run();
  EXPECT_TRUE(s.Runner().Ended());
  EXPECT_EQ(s.Frame(9).done, 1u) << "the end is kept for whoever else waits";
  // Three streaks on its third frame; they have no handler yet and leave at once.
  const std::vector<int> streaks = s.FramesWith("spawn " + std::to_string(KIND_STREAK_TO_POINT));
  ASSERT_GE(streaks.size(), 3u);
  EXPECT_EQ(streaks[0], 3);
  EXPECT_EQ(streaks[2], 3);
}

TEST(KS_EDITION_NAME(EffectParticles), SparkleStartedOnAStaleDoneWaitsForTheWordToBeCleared) {
  EffectRunOptions o = EffectScene::Kind(KIND_SPARKLE_UNTIL_DONE);
  o.linkUnit = 1;
  o.dones = {{1, 1}};
  EffectScene s(o);
  s.Run(60);
  EXPECT_FALSE(s.Runner().Ended());
  EXPECT_EQ(s.Frame(60).done, 1u);
}

TEST(KS_EDITION_NAME(EffectParticles), ConvergeEmitterThrowsFourSparksEveryOtherFrame) {
  EffectScene s(EffectScene::Kind(KIND_CONVERGE_EMITTER));
  EXPECT_EQ(s.RunToEnd(300), 256);
  const std::vector<int> sparks = s.FramesWith("spawn " + std::to_string(KIND_SEEKING_SPARK));
  EXPECT_EQ(sparks.size(), 4u * 128);
  EXPECT_EQ(sparks.front(), 1);
  EXPECT_EQ(sparks[4], 3);
}

}  // namespace
}  // namespace KS_EDITION_NS
