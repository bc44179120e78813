// The event camera swing and the pressure-plate switches of maps 11, 26 and
// 29: the swing's turn the short way of the masked yaw, the plate's sink,
// the hand-over to the bridge and the way back to the saved camera.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "logic/battle/turn_controller.h"
#include "logic/story/plate_switches.h"
#include "tests/logic/story/switch_event_rig.h"

namespace KS_EDITION_NS {
namespace {

using namespace switch_rig;

TEST(KS_EDITION_NAME(PlateSwitches), SwingTurnsTheShortWayOfTheMaskedYaw) {
  struct Case {
    int startYaw, maskedYaw;
    bool down;
  } cases[] = {{4000, 4000, true}, {5000, 904, false}, {-100, 3996, true}};
  for (const Case& c : cases) {
    BattleFixture f;
    ASSERT_TRUE(f.Load(FlatMap(3, 3) + "camera 100 " + std::to_string(c.startYaw) + " 0 900 0 0 0\n")) << f.Error();
    GameObject* swing = Spawn(KIND_EVENT_CAMERA_SWING, 256 + 64, 512 + 200);  // tile (2, 1)
    f.RunFrames(1);
    EXPECT_EQ(MapCamera.camRot.vy, c.maskedYaw) << c.startYaw;
    EXPECT_EQ(f.SoundWords(), (std::vector<s32>{0x1321})) << c.startYaw;
    int last = c.maskedYaw;
    for (int frame = 1; frame <= 48; ++frame) {
      f.RunFrames(1);
      const int yaw = MapCamera.camRot.vy;
      if (frame < 48) EXPECT_TRUE(frame == 1 ? (c.down ? yaw < last : yaw > last) : (c.down ? yaw <= last : yaw >= last)) << c.startYaw << " frame " << frame << ": " << yaw;
      EXPECT_GE(yaw, std::min(c.maskedYaw, 1536)) << c.startYaw;
      EXPECT_LE(yaw, std::max(c.maskedYaw, 1536)) << c.startYaw;
      last = yaw;
    }
    EXPECT_EQ(MapCamera.camRot.vy, 1536);
    EXPECT_EQ(MapCamera.camRot.vx, 384);
    EXPECT_NE(MapCamera.camZoom.vz, 900) << "the distance eases toward 384";
    EXPECT_EQ(f.SoundWords(), (std::vector<s32>{0x1321, 0x0321})) << c.startYaw;
    // The plate (its own tile) sinks one level in four frames.
    f.RunFrames(3);
    EXPECT_EQ(VertexY(2, 1, 0), 12);
    f.RunFrames(1);
    EXPECT_EQ(VertexY(2, 1, 0), 16);
    EXPECT_EQ(Height(2, 1), -1);
    EXPECT_EQ(VertexY(2, 0, 0), 0) << "only its own tile";
    f.RunFrames(31);
    EXPECT_EQ(swing->step, 3);
    f.RunFrames(1);
    EXPECT_EQ(swing->step, SWING_DONE_STEP) << "spawners see the last step";
    EXPECT_EQ(swing->kind, KIND_EVENT_CAMERA_SWING);
    f.RunFrames(1);
    EXPECT_EQ(swing->kind, 0);
    EXPECT_EQ(MapCamera.camRot.vy, 1536) << "the swing never gives the camera back";
  }
}

// Maps 26 and 29: the swing at the table's point, eventStage 2 for the
// bridge, and back the short way to the saved yaw once the bridge is down.
TEST(KS_EDITION_NAME(PlateSwitches), SwitchHandsOverAndEasesBackTheShortWay) {
  struct Case {
    int map;
    u16 kind;
    int plateRow, plateColumn;
    int startYaw, endYaw;
  } cases[] = {
      {26, KIND_PLATE_SWITCH_26, 8, 35, 512, 512},
      {26, KIND_PLATE_SWITCH_26, 8, 35, 4000, -96},  // the saved 4000 seen from 1536 is -96
      {29, KIND_PLATE_SWITCH_29, 12, 18, 2000, 2000},
  };
  for (const Case& c : cases) {
    BattleFixture f;
    ASSERT_TRUE(f.Load(FlatMap(13, 36) + "state mapNum=" + std::to_string(c.map) + " mapEventBytes[20]=1\ncamera 300 " +
                       std::to_string(c.startYaw) + " 7 700 -40 30 -90\nobject " + std::to_string(c.kind) + " 0 0\n"))
        << f.Error();
    f.RunFrames(5);
    EXPECT_EQ(battleEventBusy, 0) << "the switch waits for its plate";
    EXPECT_EQ(CountKind(KIND_EVENT_CAMERA_SWING), 0);
    Byte(MAP_EVENT_STAGE) = 1;
    f.RunFrames(1);
    EXPECT_EQ(battleEventBusy, 1) << c.map;
    ASSERT_EQ(f.Spawns().size(), 2u) << "the switch, then its swing";
    EXPECT_EQ(f.Spawns()[1].kind, KIND_EVENT_CAMERA_SWING);
    EXPECT_EQ(f.Spawns()[1].x >> 8, c.plateColumn) << c.map;
    EXPECT_EQ(f.Spawns()[1].z >> 8, c.plateRow) << c.map;
    int frames = 0;
    ASSERT_TRUE(RunUntil(f, 200, [] { return Byte(MAP_EVENT_STAGE) == 2; }, &frames)) << c.map;
    EXPECT_EQ(frames, 1 + 48 + 4 + 32 + 1) << "the bridge is asked for once the swing is done";
    EXPECT_EQ(Height(c.plateRow, c.plateColumn), -1) << "the plate is one level down";
    f.RunFrames(20);
    EXPECT_EQ(Byte(MAP_EVENT_STAGE), 2) << "the switch waits for the bridge";
    EXPECT_EQ(battleEventBusy, 1);
    MapCamera.camRot.vy = 1536 + 4096;  // masked to 1536 before the saved yaw is unwrapped
    Byte(MAP_EVENT_STAGE) = 3;
    f.RunFrames(32);
    EXPECT_EQ(battleEventBusy, 1) << "32 frames of easing after the frame that sees the bridge down";
    f.RunFrames(1);
    EXPECT_EQ(LiveCamera(), (Camera{300, c.endYaw, 7, 700, -40, 30, -90})) << c.map << " from " << c.startYaw;
    EXPECT_EQ(battleEventBusy, 0);
    EXPECT_EQ(Byte(MAP_EVENT_ACTION_CHECK), 0);
    EXPECT_EQ(CountKind(c.kind), 0) << "the switch has freed itself";
  }
}

TEST(KS_EDITION_NAME(PlateSwitches), Map11SwitchSwingsItselfAndClosesTheBridgeTiles) {
  BattleFixture f;
  ASSERT_TRUE(f.Load(FlatMap(5, 12) + "state mapNum=11\ncamera 300 4100 0 700 -40 30 -90\nobject 399 0 0\n"))
      << f.Error();
  f.RunFrames(1);
  for (int row : {3, 4}) {
    EXPECT_EQ(Terrain(row, 8), 9) << row;
    EXPECT_EQ(Level(row, 8), 9) << row;
  }
  Byte(MAP_EVENT_STAGE) = 1;
  f.RunFrames(1);
  EXPECT_EQ(MapCamera.camRot.vy, 4);
  EXPECT_EQ(f.SoundWords(), (std::vector<s32>{0x1321}));
  f.RunFrames(48);  // the one-frame step 2 runs its first turn at once
  EXPECT_EQ(MapCamera.camRot.vy, 1536);
  EXPECT_EQ(MapCamera.camRot.vx, 384);
  EXPECT_EQ(f.SoundWords(), (std::vector<s32>{0x1321, 0x0321}));
  const int lookY = MapCamera.camPos.vy;
  f.RunFrames(2);
  EXPECT_EQ(VertexY(1, 11, 0), 16);
  EXPECT_EQ(Height(1, 11), -1);
  EXPECT_EQ(MapCamera.camPos.vy, lookY + 16) << "the view follows the plate";
  f.RunFrames(31);
  EXPECT_EQ(Byte(MAP_EVENT_STAGE), 1);
  f.RunFrames(1);
  EXPECT_EQ(Byte(MAP_EVENT_STAGE), 2);
  Byte(MAP_EVENT_STAGE) = 3;
  f.RunFrames(33);
  EXPECT_EQ(LiveCamera(), (Camera{300, 4, 0, 700, -40, 30, -90})) << "the saved yaw was masked first";
  EXPECT_EQ(battleEventBusy, 0);
  EXPECT_EQ(CountKind(KIND_BRIDGE_PLATE_SWITCH), 0);
}

// A reload after the plate was pressed: each switch frees itself on its
// first frame without touching the camera (map 11's still closes its tiles).
TEST(KS_EDITION_NAME(PlateSwitches), SwitchesSetUpAfterThePressFreeThemselves) {
  for (u16 kind : {KIND_PLATE_SWITCH_26, KIND_PLATE_SWITCH_29, KIND_BRIDGE_PLATE_SWITCH}) {
    for (int stage : {1, 3}) {
      BattleFixture f;
      ASSERT_TRUE(f.Load(FlatMap(5, 12) + "state mapEventBytes[0]=" + std::to_string(stage) +
                         "\ncamera 300 700 0 700 0 0 0\nobject " + std::to_string(kind) + " 0 0\n"))
          << f.Error();
      f.RunFrames(1);
      EXPECT_EQ(CountKind(kind), 0) << kind << " " << stage;
      EXPECT_EQ(battleEventBusy, 0) << kind;
      EXPECT_EQ(LiveCamera(), (Camera{300, 700, 0, 700, 0, 0, 0})) << kind;
      EXPECT_TRUE(f.SoundWords().empty()) << kind;
      EXPECT_EQ(Terrain(3, 8), kind == KIND_BRIDGE_PLATE_SWITCH ? 9 : 0) << kind;
    }
  }
}

// The pool is full when the switch spawns its swing: the spare object never
// runs, and the switch goes on instead of waiting for it for ever.
TEST(KS_EDITION_NAME(PlateSwitches), ASwingLostToAFullPoolDoesNotHoldTheSwitch) {
  BattleFixture f;
  ASSERT_TRUE(f.Load(FlatMap(13, 36) + "state mapNum=26\nobject 347 0 0\n")) << f.Error();
  f.RunFrames(1);
  while (CountFreeObjects() > 0) SpawnObject()->kind = KIND_SPRITE_OBJECT;
  Byte(MAP_EVENT_STAGE) = 1;
  f.RunFrames(3);
  EXPECT_EQ(Byte(MAP_EVENT_STAGE), 2);
}

}  // namespace
}  // namespace KS_EDITION_NS
