// The serpent cast: its chain, the red tint held at 209, the flicker of the
// tint after the head has finished, a map already redder left alone, embers
// left by the dissolving chain and none when the pool is nearly full.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "logic/effects/effect_handshake.h"
#include "logic/effects/serpent.h"
#include "logic/render/map_tiles.h"
#include "tests/logic/effects/effect_test_scene.h"

namespace KS_EDITION_NS {
namespace {

std::vector<int> Tint(const EffectFrame& f) { return {f.tint[0], f.tint[1], f.tint[2]}; }

TEST(KS_EDITION_NAME(StagedCasts), TheSerpentReddensTheMapFlickersAndEndsTheWait) {
  EffectScene s(EffectScene::Kind(KIND_SERPENT_CAST));
  s.Run(1);
  EXPECT_EQ(s.FramesWith("spawn 335"), std::vector<int>{1});
  EXPECT_EQ(s.FramesWith("spawn 336").size(), 8u);
  const int end = s.RunToEnd(500);
  ASSERT_GT(end, 300);
  EXPECT_EQ(Tint(s.Frame(1)), (std::vector<int>{129, 127, 127}));
  EXPECT_EQ(Tint(s.Frame(81)), (std::vector<int>{209, 47, 47}));
  EXPECT_EQ(Tint(s.Frame(200)), (std::vector<int>{209, 47, 47}));
  // 22 frames of flicker, then neutral on the frame the cast ends the wait.
  const int first = end - 22;
  EXPECT_EQ(Tint(s.Frame(first)), (std::vector<int>{235, 20, 20}));
  EXPECT_EQ(Tint(s.Frame(first + 1)), (std::vector<int>{229, 27, 27}));
  EXPECT_EQ(Tint(s.Frame(first + 2)), (std::vector<int>{230, 25, 25}));
  EXPECT_EQ(Tint(s.Frame(end - 1)), (std::vector<int>{230, 25, 25}));
  EXPECT_EQ(Tint(s.Frame(end)), (std::vector<int>{128, 128, 128}));
  EXPECT_EQ(s.FirstFrame([](const EffectFrame& f) { return f.done == 1; }), end);
  // Every third piece of the dissolving chain leaves an ember.
  EXPECT_EQ(s.FramesWith("spawn 702").size(), 2u);
}

TEST(KS_EDITION_NAME(StagedCasts), AMapAlreadyRedderKeepsItsTintUntilTheFlicker) {
  EffectScene s(EffectScene::Kind(KIND_SERPENT_CAST));
  gMapTint[0] = 220, gMapTint[1] = gMapTint[2] = 60;
  s.Run(50);
  EXPECT_EQ(Tint(s.Frame(50)), (std::vector<int>{220, 60, 60}));
}

TEST(KS_EDITION_NAME(StagedCasts), WithThePoolNearlyFullNoEmbersAndTheSerpentStillEnds) {
  EffectRunOptions o = EffectScene::Kind(KIND_SERPENT_CAST);
  o.freeSlots = 30;
  EffectScene s(o);
  EXPECT_GT(s.RunToEnd(500), 300);
  EXPECT_TRUE(s.FramesWith("spawn 702").empty());
}

}  // namespace
}  // namespace KS_EDITION_NS
