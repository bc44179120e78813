// Lightning arcs and the storm: the arcs' meeting and release, the poles'
// easing and motes, the storm's bolt length and its end from outside.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "logic/core/effect_handshake.h"
#include "logic/effects/sparks.h"
#include "logic/effects/storm_arcs.h"
#include "logic/stage/map_tiles.h"
#include "tests/logic/effects/effect_test_scene.h"

namespace KS_EDITION_NS {
namespace {

std::string StormSpawn(int kind) { return "spawn " + std::to_string(kind); }

EffectRunOptions ArcsOnUnit() {
  EffectRunOptions o = EffectScene::Kind(KIND_MEETING_ARCS);
  o.linkUnit = 1;
  return o;
}

int Count(const std::vector<int>& frames, int frame) {
  int n = 0;
  for (int f : frames) n += f == frame;
  return n;
}

TEST(KS_EDITION_NAME(BoltEffects), ArcsMeetHalfWayAndHoldThereUntilReleased) {
  EffectScene s(ArcsOnUnit());
  s.Run(40);
  const MeetingArcs* a = ObjectView<MeetingArcs>(s.Runner().Root());
  const GameObject* unit = s.Unit(1);
  ASSERT_EQ(a->link, unit);
  EXPECT_EQ(a->x, unit->x);
  EXPECT_EQ(a->y, unit->y + 256);
  EXPECT_EQ(a->anchor->x, unit->x - ARC_ANCHOR_SPAN);
  // Both poles eased 32 frames toward the middle, one from either end: a
  // quarter of the rest a frame, rounded down, so A (coming down) lands on
  // it and B (coming up) stops up to 3 short.
  const int middle = unit->x - ARC_REACH;
  EXPECT_EQ(a->poleA->x, middle);
  EXPECT_LE(a->poleB->x, middle);
  EXPECT_GE(a->poleB->x, middle - 3);
  EXPECT_EQ(a->subPhase, 2);
  EXPECT_EQ(s.Frame(1).quads, 0) << "the first call sets up";
  EXPECT_GE(s.Frame(2).quads, 40) << "three ribbons to A and two to B, 8 quads each";
  // Flicker squares at the meeting point, 8..10 frames apart.
  const std::vector<int> sparks = s.FramesWith(StormSpawn(KIND_FLICKER_SQUARE));
  ASSERT_GE(sparks.size(), 3u);
  for (std::size_t i = 1; i < sparks.size(); ++i) {
    EXPECT_GE(sparks[i] - sparks[i - 1], 8);
    EXPECT_LE(sparks[i] - sparks[i - 1], 10);
  }
  // The poles ease on frames 2..33, then throw five motes each a frame.
  const std::vector<int> motes = s.FramesWith(StormSpawn(KIND_MOTE));
  ASSERT_FALSE(motes.empty());
  EXPECT_EQ(motes.front(), 34);
  EXPECT_EQ(Count(motes, 34), 10);
  EXPECT_EQ(Count(motes, 40), 10);
  s.Run(300);
  EXPECT_FALSE(s.Runner().Ended()) << "without a release it holds";
  EXPECT_EQ(s.Frames().back().done, 0u);
}

// The release moves the meeting point 2 a frame toward the anchor: it gets
// there after 192 frames, and the white flash comes on the next frame. A
// release that finds the arcs setting up, or already released, changes
// nothing.
TEST(KS_EDITION_NAME(BoltEffects), AReleaseDrivesTheArcsToTheAnchorThenTheFlashFollows) {
  struct Case {
    std::vector<int> releases;  // frames a 742 runs on
    int flash;                  // the fade out's frame; 0: none within 400 frames
  };
  const Case cases[] = {{{50}, 243}, {{50, 120}, 243}, {{1}, 0}, {{1, 50}, 243}, {{2}, 195}};
  for (const Case& c : cases) {
    EffectRunOptions o = ArcsOnUnit();
    for (int f : c.releases) o.thens.push_back({f, KIND_ARC_RELEASE});
    EffectScene s(o);
    const int end = s.RunToEnd(400);
    const std::vector<int> flash = s.FramesWith("fade out 0 255");
    const std::string what = "release on " + std::to_string(c.releases.front());
    if (c.flash == 0) {
      EXPECT_TRUE(flash.empty()) << what;
      EXPECT_EQ(end, -1) << what;
      continue;
    }
    ASSERT_EQ(flash, std::vector<int>{c.flash}) << what;
    EXPECT_EQ(s.FramesWith("fade in 0 8"), std::vector<int>{c.flash + 2}) << what;
    EXPECT_EQ(end, c.flash + 3) << what;
    EXPECT_EQ(s.Frame(end).done, 1u) << what;
    EXPECT_EQ(s.Frame(end - 1).done, 0u) << what;
  }
}

TEST(KS_EDITION_NAME(BoltEffects), TheMeetingPointReachesTheAnchorAsThePolesAreFreed) {
  EffectRunOptions o = ArcsOnUnit();
  o.thens.push_back({50, KIND_ARC_RELEASE});
  EffectScene s(o);
  s.Run(241);
  const MeetingArcs* a = ObjectView<MeetingArcs>(s.Runner().Root());
  GameObject* poleA = a->poleA;
  GameObject* poleB = a->poleB;
  const int anchorX = a->anchor->x;
  EXPECT_EQ(a->spread, 382);
  EXPECT_EQ(poleA->x, anchorX + 4) << "d = 380 on the frame before";
  EXPECT_EQ(poleB->x, anchorX + 4);
  EXPECT_EQ(poleA->kind, KIND_ARC_POLE);
  s.Run();
  EXPECT_EQ(a->spread, ARC_REACH) << "d reached 384: the meeting point is at the anchor";
  EXPECT_EQ(poleA->kind, 0);
  EXPECT_EQ(poleB->kind, 0);
  EXPECT_EQ(a->step, 2);
  EXPECT_TRUE(s.FramesWith("fade out 0 255").empty());
}

TEST(KS_EDITION_NAME(BoltEffects), StormBoltsGrowTowardButNeverReachTheirFullLength) {
  EffectScene s(EffectScene::Kind(KIND_STORM_BOLTS));
  s.Run(48);
  for (const EffectFrame& f : s.Frames()) {
    EXPECT_EQ(f.quads, 0) << f.frame << ": waiting";
    EXPECT_TRUE(f.events.empty()) << f.frame;
  }
  const StormBolts* storm = ObjectView<StormBolts>(s.Runner().Root());
  EXPECT_EQ(storm->x, STORM_X);
  EXPECT_EQ(storm->z, STORM_Z);
  int last = storm->length;
  EXPECT_EQ(last, 0);
  for (int i = 0; i < 200; ++i) {
    const EffectFrame& f = s.Run();
    ASSERT_LT(storm->length, STORM_MAX_LENGTH) << f.frame;
    EXPECT_GE(storm->length, last) << f.frame;
    EXPECT_EQ(s.FramesWith(StormSpawn(KIND_TRAIL_SPARK)).size(), static_cast<std::size_t>(i + 1))
        << "a trail spark a frame";
    last = storm->length;
  }
  EXPECT_EQ(s.Frame(49).quads, 3 * 8 + 1) << "three ribbons and the new spark";
  EXPECT_EQ(storm->length, STORM_MAX_LENGTH - 15) << "a sixteenth of less than 16 adds nothing";
}

TEST(KS_EDITION_NAME(BoltEffects), TheStormEndsWhenMovedOnFromOutsideWhileWaitingOrStorming) {
  for (const int at : {10, 80}) {
    EffectRunOptions o = EffectScene::Kind(KIND_STORM_BOLTS);
    o.steps.push_back({at, KIND_STORM_BOLTS, 2});
    EffectScene s(o);
    s.Run(at - 1);
    gMapTint[0] = gMapTint[1] = gMapTint[2] = 40;  // lowered by a cast around it
    EXPECT_EQ(s.RunToEnd(at + 5), at);
    EXPECT_EQ(s.Frame(at).done, 1u) << at;
    for (const u8 c : s.Frame(at).tint) EXPECT_EQ(c, 128) << at;
  }
}

}  // namespace
}  // namespace KS_EDITION_NS
