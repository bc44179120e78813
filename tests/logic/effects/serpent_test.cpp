// The serpent cast: its chain, the red tint held at 209, the flicker of the
// tint after the head has finished, a map already redder left alone, embers
// left by the dissolving chain and none when the pool is nearly full.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "logic/core/effect_handshake.h"
#include "logic/effects/serpent.h"
#include "logic/effects/sprays.h"
#include "logic/render/map_camera.h"
#include "logic/stage/map_tiles.h"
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

// A parent that stands still and runs until freed, with the words an
// orbiting head reads.
GameObject* OrbitParentAt(int x, int y, int z) {
  GameObject* p = SpawnObject();
  p->kind = KIND_EMPTY_EFFECT;
  p->x = static_cast<s16>(x), p->y = static_cast<s16>(y), p->z = static_cast<s16>(z);
  return p;
}

TEST(KS_EDITION_NAME(StagedCasts), TheOrbitingHeadCirclesItsParentBreathesAndLeavesWhenTold) {
  EffectScene s(EffectScene::Kind(KIND_ORBITING_HEAD));
  GameObject* head = s.Runner().Root();
  ASSERT_NE(head, nullptr);
  GameObject* parent = OrbitParentAt(1000, -200, 1200);
  OrbitingHead* h = ObjectView<OrbitingHead>(head);
  h->parent = parent;
  h->yawOffset = 1024;  // a quarter turn: the head stands on the parent's +z side
  s.Run(1);
  EXPECT_EQ(head->x, 1000);
  EXPECT_EQ(head->y, -200);
  EXPECT_EQ(head->z, 1200 + 128);
  EXPECT_EQ(MapCamera.camZoom.vz, 512);
  // Seen from yaw 0 the head shows its view 6, mirrored.
  ASSERT_NE(h->record, nullptr);
  EXPECT_EQ(Drawn(h->record)->spriteId, 255);
  EXPECT_EQ(Drawn(h->record)->mirror, 1);
  // The orbit swells between 96 and 160 and follows the parent's tilt.
  int least = 1000, most = 0;
  for (int i = 0; i < 64; ++i) {
    s.Run(1);
    least = std::min(least, head->z - 1200);
    most = std::max(most, head->z - 1200);
  }
  EXPECT_GE(least, 96);
  EXPECT_LE(most, 160);
  EXPECT_GT(most, least + 40);
  ObjectView<OrbitParent>(parent)->tilt = 1024;  // straight up
  s.Run(2);
  EXPECT_EQ(head->z, 1200);
  EXPECT_GT(head->y, -200 + 90);
  // While the parent's state is 2 it breathes a puff a frame and holds its orbit.
  ObjectView<OrbitParent>(parent)->state = 2;
  const int radiusBefore = h->radius;
  s.Run(3);
  EXPECT_EQ(s.FramesWith("spawn 375").size(), 3u);
  EXPECT_EQ(h->radius, radiusBefore);
  // Idle: no puffs and the camera is left alone.
  h->idle = 1;
  MapCamera.camZoom.vz = 700;
  s.Run(2);
  EXPECT_EQ(s.FramesWith("spawn 375").size(), 3u);
  EXPECT_EQ(MapCamera.camZoom.vz, 700);
  // The parent ends it: the head and its record go in the same frame.
  GameObject* record = h->record;
  head->step = 2;
  s.Run(1);
  EXPECT_TRUE(s.Runner().Ended());
  EXPECT_EQ(record->kind, 0);
  parent->kind = 0;
}

TEST(KS_EDITION_NAME(StagedCasts), AnOrbitingHeadWithoutAParentEndsAtOnce) {
  EffectScene s(EffectScene::Kind(KIND_ORBITING_HEAD));
  EXPECT_EQ(s.RunToEnd(5), 1);
}

}  // namespace
}  // namespace KS_EDITION_NS
