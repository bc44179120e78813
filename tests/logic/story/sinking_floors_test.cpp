// The sinking floors of maps 28 and 40 and the sinking platform of map 33:
// results applied at set-up, the floor's frames, heights at the end, the
// descents one level at a time, a rider carried or none, and the requests
// past the last level let go at once.
#include <gtest/gtest.h>

#include "logic/battle/turn_controller.h"
#include "logic/core/object_views.h"
#include "logic/render/map_camera.h"
#include "logic/render/sprite_tables.h"
#include "logic/story/sinking_floors.h"
#include "logic/story/sinking_platform.h"
#include "tests/logic/story/sinking_events_rig.h"

namespace KS_EDITION_NS {
namespace {

using namespace sinking_rig;

TEST(KS_EDITION_NAME(SinkingFloors), BlocksOfMapFortySinkFiveLevelsInEightyFrames) {
  BattleFixture f;
  ASSERT_TRUE(f.Load(FlatMap(12, 20) + State(40, 3) + "setup\n")) << f.Error();
  EXPECT_EQ(SpriteRect[632].h, 40);
  f.RunFrames(2);
  EventByte(MAP_EVENT_STAGE) = 1;
  EventByte(MAP_EVENT_BUSY) = 1;
  f.RunFrames(1);
  GameObject* sink = FirstOfKind(KIND_BLOCK_SINK);
  ASSERT_NE(sink, nullptr) << "spawned above its event, it runs in the same frame";
  EXPECT_EQ(TopY(5, 16), 1);
  EXPECT_EQ(SpriteRect[633].h, 40) << "half the depth left before the frame's move";
  f.RunFrames(1);
  EXPECT_EQ(CountKind(KIND_BLOCK_SINK_EVENT), 0) << "the event frees itself the frame after";
  f.RunFrames(77);
  EXPECT_EQ(TopY(8, 17), 79);
  EXPECT_EQ(HeightByte(8, 17), 0) << "heights only at the end";
  EXPECT_EQ(EventByte(MAP_EVENT_BUSY), 1);
  f.RunFrames(1);
  EXPECT_EQ(CountKind(KIND_BLOCK_SINK), 0);
  EXPECT_EQ(TopY(8, 17), 80);
  EXPECT_EQ(HeightByte(8, 17), -5);
  EXPECT_EQ(TopY(4, 16), 0);
  EXPECT_EQ(SpriteRect[632].h, 0);
  EXPECT_EQ(EventByte(MAP_EVENT_BUSY), 0);
  EXPECT_GT(CountKind(295), 0) << "dust rises";
}

TEST(KS_EDITION_NAME(SinkingFloors), SetUpAfterTheEventLaysTheFloorsAtOnce) {
  BattleFixture f;
  ASSERT_TRUE(f.Load(FlatMap(12, 20) + State(40, 3, 1) + "setup\n")) << f.Error();
  f.RunFrames(1);
  EXPECT_EQ(TopY(6, 17), 80);
  EXPECT_EQ(HeightByte(6, 17), -5);
  EXPECT_EQ(CountKind(KIND_BLOCK_SINK_EVENT) + CountKind(KIND_BLOCK_SINK), 0);

}

// Map 28's floor turns the camera on each of its 114 frames and writes the
// heights on the last.
TEST(KS_EDITION_NAME(SinkingFloors), TheColumnFloorTurnsTheCameraForItsWholeLife) {
  BattleFixture f;
  ASSERT_TRUE(f.Load(FlatMap(21, 16) + State(28, 3) + "camera 384 0 0 500 0 -40 0\n")) << f.Error();
  GameObject* sink = SpawnKind(KIND_COLUMN_SINK);
  int frames = 0;
  while (sink->kind == KIND_COLUMN_SINK && frames < 200) {
    f.RunFrames(1);
    ++frames;
    if (frames == 48) EXPECT_EQ(HeightByte(13, 13), 0) << "no height while it sinks";
  }
  EXPECT_EQ(frames, 114);
  EXPECT_EQ(MapCamera.camRot.vy, -8 * 114);
  EXPECT_EQ(TopY(13, 13), 48);
  EXPECT_EQ(HeightByte(13, 13), -3);
  EXPECT_EQ(MapCamera.camPos.vy, -40 - 48) << "the view followed the floor down";
  EXPECT_EQ(SpriteRect[594].h, 0);
}

// ---- map 33 -----------------------------------------------------------------

std::string PlatformMap(int stage, bool rider) {
  return MeshMap(16, 16, [rider](int r, int c) { return std::string(rider && r == 11 && c == 11 ? "0@1" : "0"); }) +
         State(33, 3, stage) + "setup\n";
}

TEST(KS_EDITION_NAME(SinkingPlatform), SetUpRebuildsThePlatformAtItsDepth) {
  BattleFixture f;
  ASSERT_TRUE(f.Load(PlatformMap(12, false))) << f.Error();
  EventByte(MAP_EVENT_BUSY) = 1;
  f.RunFrames(2);
  for (int i = 0; i < 5; ++i) {
    const int rc[5][2] = {{11, 10}, {10, 11}, {12, 11}, {11, 12}, {11, 11}};
    EXPECT_EQ(TopY(rc[i][0], rc[i][1]), 192) << i;
    EXPECT_EQ(HeightByte(rc[i][0], rc[i][1]), -12) << i;
  }
  GameObject* e = FirstOfKind(KIND_PLATFORM_SINK_EVENT);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(ObjectView<PlatformSinkEvent>(e)->levels, 12);
  EXPECT_EQ(e->step, 1) << "no further level is played";
  EXPECT_EQ(CountKind(KIND_PLATFORM_SINK_STEP), 0);
  EventByte(MAP_EVENT_STAGE) = 13;
  EventByte(MAP_EVENT_BUSY) = 1;
  f.RunFrames(1);
  EXPECT_EQ(EventByte(MAP_EVENT_BUSY), 0) << "a level past the last lets the battle flow go";
}

// Two levels asked at once are played one after the other; the unit on the
// centre rides down; the heights change at the end of each descent.
TEST(KS_EDITION_NAME(SinkingPlatform), TwoLevelsInARowCarryTheRider) {
  BattleFixture f;
  ASSERT_TRUE(f.Load(PlatformMap(0, true))) << f.Error();
  f.RunFrames(1);
  EventByte(MAP_EVENT_STAGE) = 2;
  EventByte(MAP_EVENT_BUSY) = 1;
  GameObject* rider = f.Unit(1)->spriteObject;
  int descents = 0, hiddenFrames = 0, firstEnd = 0;
  for (int frame = 1; frame <= 500; ++frame) {
    const int before = HeightByte(11, 11);
    f.RunFrames(1);
    hiddenFrames += Drawn(rider)->hidden;
    if (HeightByte(11, 11) != before) {
      ++descents;
      if (!firstEnd) firstEnd = frame;
      EXPECT_EQ(HeightByte(11, 11), -descents);
      EXPECT_EQ(TopY(11, 11), 16 * descents) << "the saved tiles give the final shape";
      EXPECT_EQ(TopY(10, 11), 16 * descents);
    }
  }
  EXPECT_EQ(descents, 2);
  EXPECT_EQ(EventByte(MAP_EVENT_BUSY), 0);
  EXPECT_EQ(battleEventBusy, 0);
  EXPECT_EQ(Drawn(rider)->hidden, 0);
  EXPECT_EQ(hiddenFrames, 2 * 127);
  EXPECT_GT(firstEnd, 128 + 32);
  EXPECT_EQ(ObjectView<PlatformSinkEvent>(FirstOfKind(KIND_PLATFORM_SINK_EVENT))->levels, 2);
}

// Nobody on the centre: the platform sinks alone, and no copy of nothing is
// drawn.
TEST(KS_EDITION_NAME(SinkingPlatform), ADescentWithoutARiderSinksThePlatformAlone) {
  BattleFixture f;
  ASSERT_TRUE(f.Load(PlatformMap(0, false))) << f.Error();
  GameObject* step = SpawnKind(KIND_PLATFORM_SINK_STEP);
  const int freeBefore = CountFreeObjects();
  f.RunFrames(131);
  EXPECT_EQ(step->kind, 0);
  EXPECT_EQ(TopY(11, 11), 16);
  EXPECT_EQ(TopY(11, 10), 16);
  EXPECT_EQ(HeightByte(12, 11), -1);
  EXPECT_EQ(CountFreeObjects(), freeBefore + 1);
}

}  // namespace
}  // namespace KS_EDITION_NS
