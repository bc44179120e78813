// The battle camera objects on a small battle: the moves to a unit with
// their handshakes, the exact restores, the shake's envelope, the focus
// kinds, the turn toward a unit and the overview.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "base/edition.h"
#include "host/gte/gte.h"
#include "host/start/pad.h"
#include "logic/stage/battle_maps.h"
#include "logic/battle/turn_controller.h"
#include "logic/combat/unit_creation.h"
#include "logic/core/display_buffers.h"
#include "logic/core/game_state.h"
#include "logic/core/effect_handshake.h"
#include "logic/render/battle_camera.h"
#include "logic/render/map_camera.h"
#include "tools/battlefixture/battle_fixture.h"

#define CameraObjects KS_EDITION_NAME(CameraObjects)

namespace KS_EDITION_NS {
namespace {

int NoBlockingTiles(int, int, int, int, int) { return 0; }

struct Pose {
  int pitch, yaw, roll, distance, centreY;
  bool operator==(const Pose&) const = default;
};

Pose CurrentPose() {
  const SVECTOR& r = MapCamera.camRot;
  return {r.vx, r.vy, r.vz, MapCamera.camZoom.vz, gScreenCentreY};
}

class CameraObjects : public ::testing::Test {
 protected:
  void SetUp() override {
    // Unit 1 on row 2, column 3, standing 2 steps up.
    ASSERT_TRUE(f.Load("0 0 0 0 0\n0 0 0 0 0\n0 0 0 0^2@1 0\n")) << f.Error();
    gBlockingTileCounter = NoBlockingTiles;
    MapCamera.camRot = {300, 600, 40, 0};
    MapCamera.camPos = {-100, 20, -80, 0};
    MapCamera.camZoom = {0, 0, 640, 0};
    SetScreenCentre();
    unit = f.Unit(1)->spriteObject;
  }

  GameObject* Spawn(u16 kind, GameObject* target) {
    GameObject* o = SpawnObject();
    o->kind = kind;
    ObjectView<CameraObject>(o)->target = target;
    return o;
  }

  // Frames until `o` frees itself, at most `limit`.
  int FramesUntilFreed(GameObject* o, int limit) {
    for (int n = 1; n <= limit; ++n) {
      f.RunFrames(1);
      if (o->kind == 0) return n;
    }
    return -1;
  }

  BattleFixture f;
  GameObject* unit = nullptr;
};

TEST(KS_EDITION_NAME(CameraObjectsTurns), TheShortWayRoundKeepsExactlyHalfATurnForward) {
  struct Case {
    int target, yaw, expected;
  } cases[] = {
      {2049, 0, 2049 - 4096}, {2048, 0, 2048},  {-2049, 0, -2049 + 4096}, {-2048, 0, -2048},
      {512, 4000, 512 + 4096}, {3584, 100, 3584 - 4096}, {1536, 1500, 1536},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ShortestTurnTarget(static_cast<s16>(c.target), static_cast<s16>(c.yaw)), c.expected)
        << c.target << " from " << c.yaw;
}

TEST_F(CameraObjects, MoveHoldsUntilReleasedThenRestoresTheAnglesExactly) {
  const Pose before = CurrentPose();
  GameObject* move = Spawn(KIND_CAMERA_MOVE, unit);
  f.RunFrames(34);
  EXPECT_EQ(cameraCue, 0);
  EXPECT_EQ(battleEventBusy, 1);
  f.RunFrames(1);
  EXPECT_EQ(cameraCue, 1);
  // Arrived near the unit: a quarter step a frame, from a quadrant back.
  EXPECT_NEAR(MapCamera.camPos.vx, -(unit->x >> 3), 1);
  EXPECT_NEAR(MapCamera.camPos.vz, -(unit->z >> 3), 1);
  EXPECT_NEAR(MapCamera.camPos.vy, unit->y >> 3, 3);
  EXPECT_NEAR(MapCamera.camRot.vy, -512, 16);  // quadrant 3's centre, the short way round
  EXPECT_NEAR(MapCamera.camZoom.vz, 250, 2);
  EXPECT_NEAR(gScreenCentreY, 150, 3);

  const Pose held = CurrentPose();
  f.RunFrames(30);  // holding: nothing moves
  EXPECT_EQ(CurrentPose(), held);
  EXPECT_EQ(move->kind, KIND_CAMERA_MOVE);

  cameraCue = 99;
  EXPECT_EQ(FramesUntilFreed(move, 40), 21);  // the frame that sees 99, then 20
  EXPECT_EQ(cameraCue, 100);
  EXPECT_EQ(battleEventBusy, 0);
  // Back the short way round from quadrant 3: the saved yaw a turn on.
  EXPECT_EQ(MapCamera.camRot.vy, before.yaw + 4096);
  MapCamera.camRot.vy = static_cast<s16>(MapCamera.camRot.vy & 0xFFF);
  EXPECT_EQ(CurrentPose(), before);
}

TEST_F(CameraObjects, LevelUpCloseUpPostsTheCelebrationAndComesBackExactly) {
  // The unit's own map object, which celebrates as long as the test likes
  // (the fixture would answer for a unit without one at once).
  GameObject* own = SpawnObjectTop();
  own->kind = KIND_UNIT_MAP_OBJECT;
  ObjectKindTable[KIND_UNIT_MAP_OBJECT] = [](GameObject*) {};
  f.Unit(1)->mapObject = own;
  const Pose before = CurrentPose();
  GameObject* look = Spawn(KIND_CAMERA_LOOK_AT_UNIT, unit);
  f.RunFrames(1);
  EXPECT_EQ(f.SoundWords(), (std::vector<s32>{80, 4965}));
  f.RunFrames(33);
  EXPECT_EQ(f.SoundWords().back(), 869);  // the frame whose countdown was 12
  EXPECT_EQ(f.SoundWords().size(), 3u);
  effectDone = 7;
  f.RunFrames(10);
  EXPECT_TRUE(f.TileWrites().empty());
  f.RunFrames(1);  // frame 45: the countdown runs out
  ASSERT_EQ(f.TileWrites().size(), 1u);
  EXPECT_EQ(f.TileWrites()[0].row, 2);
  EXPECT_EQ(f.TileWrites()[0].column, 3);
  EXPECT_EQ(f.TileWrites()[0].command, 21);
  EXPECT_EQ(effectDone, 0u);
  EXPECT_NEAR(gScreenCentreY, 190, 8);  // the centre eases an eighth a frame

  f.RunFrames(50);  // the unit celebrates for as long as it likes
  EXPECT_EQ(look->kind, KIND_CAMERA_LOOK_AT_UNIT);
  EXPECT_EQ(cameraCue, 0);
  effectDone = 1;
  EXPECT_EQ(FramesUntilFreed(look, 40), 27);  // one frame later, then 25
  EXPECT_EQ(cameraCue, 100);
  EXPECT_EQ(battleEventBusy, 0);
  EXPECT_EQ(f.SoundWords().back(), 81);
  EXPECT_EQ(CurrentPose(), before);
}

TEST_F(CameraObjects, ShakeJoltsTheDistanceForTenFramesAndKeepsTheTenth) {
  struct Case {
    u16 strength;
    int centre, swing;
  } cases[] = {{0, 350, 70}, {1, 320, 10}};
  for (const Case& c : cases) {
    MapCamera.camZoom.vz = 900;
    cameraCue = 1;
    battleEventBusy = 0;
    GameObject* shake = SpawnObject();
    shake->kind = KIND_CAMERA_SHAKE;
    ObjectView<CameraShake>(shake)->strength = c.strength;
    std::vector<int> seen;
    for (int i = 0; i < 10; ++i) {
      f.RunFrames(1);
      seen.push_back(MapCamera.camZoom.vz);
    }
    for (int v : seen) EXPECT_LE(std::abs(v - c.centre), c.swing) << c.strength;
    EXPECT_GT(*std::max_element(seen.begin(), seen.end()) - *std::min_element(seen.begin(), seen.end()), 2);
    EXPECT_EQ(shake->kind, KIND_CAMERA_SHAKE);
    f.RunFrames(1);
    EXPECT_EQ(shake->kind, 0);
    EXPECT_EQ(MapCamera.camZoom.vz, seen.back()) << "not the 900 it found";
    EXPECT_EQ(cameraCue, 1);
    EXPECT_EQ(battleEventBusy, 0);
  }
}

TEST_F(CameraObjects, FocusKindsMoveAndStay) {
  struct Case {
    u16 kind;
    s16 distanceOverride;
    bool absentTarget;
    int distance, centreY, lookY;
  } cases[] = {
      {KIND_CAMERA_FOCUS, 0, false, 250, 150, 256 >> 3},
      {KIND_STAGE_CAMERA_FOCUS, 0, false, 350, 120, (256 + 128) >> 3},
      {KIND_CAMERA_FOCUS, 600, false, 600, 150, 256 >> 3},
      {KIND_CAMERA_FOCUS, 0, true, 250, 150, 0},
      {KIND_CAMERA_MOVE, 0, true, 250, 150, 0},  // an absent target is position 0 in both editions
  };
  for (const Case& c : cases) {
    SetUp();
    GameObject* o = Spawn(c.kind, c.absentTarget ? nullptr : unit);
    ObjectView<CameraObject>(o)->distanceOverride = c.distanceOverride;
    f.RunFrames(40);
    EXPECT_NEAR(MapCamera.camZoom.vz, c.distance, 3) << c.kind;
    EXPECT_NEAR(gScreenCentreY, c.centreY, 3) << c.kind;
    EXPECT_NEAR(MapCamera.camPos.vy, c.lookY, 3) << c.kind;
    EXPECT_NEAR(MapCamera.camPos.vx, c.absentTarget ? 0 : -(unit->x >> 3), 3) << c.kind;
    EXPECT_NEAR(MapCamera.camRot.vx, 384, 3) << c.kind;  // quarter steps stop short by up to 3
    if (c.kind != KIND_CAMERA_MOVE) EXPECT_EQ(o->kind, 0) << c.kind;
  }
}

TEST_F(CameraObjects, FocusFreesItselfAfterThirtyFourStepsOnItsQuadrant) {
  struct Case {
    u8 mode;
    s16 preset;
    int yaw;
  } cases[] = {{0, 0, 512}, {1, 0, 1536}, {2, 0, -512}, {3, 0, 2560}, {9, 2000, 2000}};
  for (const Case& c : cases) {
    SetUp();
    GameObject* o = Spawn(KIND_CAMERA_FOCUS, unit);
    ObjectView<CameraObject>(o)->quadrantMode = c.mode;
    ObjectView<CameraObject>(o)->yawTarget = c.preset;
    EXPECT_EQ(FramesUntilFreed(o, 60), 35) << int(c.mode);
    EXPECT_NEAR(MapCamera.camRot.vy, c.yaw, 16) << int(c.mode);
  }
}

TEST_F(CameraObjects, TurnToUnitTurnsTheYawAlone) {
  MapCamera.camRot.vy = 3900;  // quadrant 3: the centre 3584 lies the short way back
  const SVECTOR pos = MapCamera.camPos;
  GameObject* turn = Spawn(KIND_CAMERA_TURN_TO_UNIT, unit);
  EXPECT_EQ(FramesUntilFreed(turn, 60), 35);  // 34 turning frames
  EXPECT_NEAR(MapCamera.camRot.vy, 3584, 8);
  EXPECT_EQ(MapCamera.camRot.vx, 300);
  EXPECT_EQ(MapCamera.camZoom.vz, 640);
  EXPECT_EQ(MapCamera.camPos.vx, pos.vx);
}

TEST_F(CameraObjects, OverviewShowsTheMapUntilTriangleThenRestores) {
  struct Case {
    int map;
    int distance;
  } cases[] = {{5, 3550}, {32, 3550}, {10, 1400}, {50, 640}};  // past the table: the distance stays
  for (const Case& c : cases) {
    SetUp();
    gState.mapNum = static_cast<u8>(c.map);
    uiBusy = 2;
    const Pose before = CurrentPose();
    const SVECTOR pos = MapCamera.camPos;
    GameObject* o = SpawnObject();
    o->kind = KIND_MAP_OVERVIEW;
    f.RunFrames(60);
    EXPECT_EQ(gTerrainDrawMode, 1);
    EXPECT_EQ(battleEventBusy, 1);
    EXPECT_NEAR(MapCamera.camZoom.vz, c.distance, 3) << c.map;
    EXPECT_NEAR(MapCamera.camRot.vx, 1024, 3);
    EXPECT_NEAR(MapCamera.camRot.vy, 2048, 3);
    EXPECT_NEAR(MapCamera.camPos.vx, -32 * 2, 3);  // columns 0..4: half of 5, rounded down
    EXPECT_NEAR(MapCamera.camPos.vz, -32 * 1, 3);
    EXPECT_EQ(uiBusy, 2);
    gPadPressed = PAD_TRIANGLE;
    f.RunFrames(1);
    gPadPressed = 0;
    EXPECT_EQ(gTerrainDrawMode, 0);
    EXPECT_EQ(FramesUntilFreed(o, 40), 25);
    EXPECT_EQ(uiBusy, 99);
    EXPECT_EQ(battleEventBusy, 1);  // the terrain window clears it
    EXPECT_EQ(CurrentPose(), before);
    EXPECT_EQ(MapCamera.camPos.vx, pos.vx);
    EXPECT_EQ(MapCamera.camPos.vz, pos.vz);
  }
  EXPECT_NE(std::find(f.WindowCalls().begin(), f.WindowCalls().end(), "CloseWindow(30)"), f.WindowCalls().end());
}

}  // namespace
}  // namespace KS_EDITION_NS
