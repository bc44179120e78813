// Camera poses and easing: the minimum step and the snap, the short way round
// in 16 bits, the 16-bit distance of a pose, the look-at term and the aim.
#include <gtest/gtest.h>

#include <vector>

#include "logic/core/game_object.h"
#include "logic/render/map_camera.h"
#include "logic/render/tile_height.h"
#include "logic/render/camera_pose.h"

namespace KS_EDITION_NS {
namespace {

struct Camera7 {
  int pitch, yaw, roll, distance, lookX, lookY, lookZ;
  bool operator==(const Camera7&) const = default;
};

void SetLive(const Camera7& c) {
  MapCamera = MapCameraState{};
  MapCamera.camRot = {static_cast<s16>(c.pitch), static_cast<s16>(c.yaw), static_cast<s16>(c.roll), 0};
  MapCamera.camZoom.vz = c.distance;
  MapCamera.camPos = {static_cast<s16>(c.lookX), static_cast<s16>(c.lookY), static_cast<s16>(c.lookZ), 0};
}

Camera7 Live() {
  const MapCameraState& m = MapCamera;
  return {m.camRot.vx, m.camRot.vy, m.camRot.vz, m.camZoom.vz, m.camPos.vx, m.camPos.vy, m.camPos.vz};
}

CameraPose PoseOf(const Camera7& c) {
  return {static_cast<s16>(c.pitch), static_cast<s16>(c.yaw),   static_cast<s16>(c.roll),
          static_cast<s16>(c.distance), static_cast<s16>(c.lookX), static_cast<s16>(c.lookY),
          static_cast<s16>(c.lookZ)};
}

TEST(KS_EDITION_NAME(CameraPose), EasingStepsAtLeastTwoAndLandsOnThePose) {
  struct Case {
    const char* what;
    Camera7 live, pose;
    int shift;
    std::vector<int> path;  // the eased field after each call
    int field;              // 0 pitch .. 6 lookZ
  } cases[] = {
      {"distance 0 to 7: steps of 2, then the snap", {0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 7, 0, 0, 0}, 2, {2, 4, 6, 7}, 3},
      {"a yaw of 4000 goes down to 100", {0, 4000, 0, 0, 0, 0, 0}, {0, 100, 0, 0, 0, 0, 0}, 2,
       {3025, 2293, 1744, 1333, 1024, 793, 619}, 1},
      {"pitch by a quarter, then 2s", {0, 0, 0, 0, 0, 0, 0}, {20, 0, 0, 0, 0, 0, 0}, 2, {5, 8, 11, 13, 15, 17, 19, 20},
       0},
      {"a far look-at term, shift 3", {0, 0, 0, 0, -800, 0, 0}, {0, 0, 0, 0, 0, 0, 0}, 3, {-700, -613, -537}, 4},
      {"16-bit wrap: 32000 to -32000 is 1536 up", {0, 0, 0, 0, 0, 0, 32000}, {0, 0, 0, 0, 0, 0, -32000}, 0, {-32000}, 6},
      {"a negative 32-bit distance", {0, 0, 0, -100000, 0, 0, 0}, {0, 0, 0, -100, 0, 0, 0}, 1,
       {-50050, -25075, -12588}, 3},
      // A shift past the width would be undefined: it acts as 31.
      {"a shift of 40 steps by 2", {0, 0, 0, 1000, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0}, 40, {998, 996, 994}, 3},
  };
  for (const Case& c : cases) {
    SetLive(c.live);
    const CameraPose pose = PoseOf(c.pose);
    for (std::size_t i = 0; i < c.path.size(); ++i) {
      EaseCamera(&pose, c.shift);
      const Camera7 now = Live();
      const int fields[7] = {now.pitch, now.yaw, now.roll, now.distance, now.lookX, now.lookY, now.lookZ};
      EXPECT_EQ(fields[c.field], c.path[i]) << c.what << ", call " << i + 1;
    }
  }
  // Many calls land every field exactly on the pose.
  SetLive({900, -3000, 7, 12345, -40, 33, 1000});
  const CameraPose pose = PoseOf({128, 512, 0, 640, 10, -10, 0});
  for (int i = 0; i < 80; ++i) EaseCamera(&pose, 3);
  EXPECT_EQ(Live(), (Camera7{128, 512, 0, 640, 10, -10, 0}));
}

TEST(KS_EDITION_NAME(CameraPose), SaveAndRestoreKeepSixteenBitsOfTheDistance) {
  struct Case {
    int distance, restored;
  } cases[] = {{640, 640}, {-5, -5}, {32767, 32767}, {40000, -25536}, {65536 + 300, 300}};
  for (const Case& c : cases) {
    SetLive({100, 4100, -3, c.distance, 1, 2, 3});
    CameraPose pose;
    SaveCamera(&pose);
    SetLive({0, 0, 0, 0, 0, 0, 0});
    RestoreCamera(&pose);
    EXPECT_EQ(Live(), (Camera7{100, 4100, -3, c.restored, 1, 2, 3})) << c.distance;
  }
  // The switches' swing back first brings the saved yaw within half a turn
  // below the masked live yaw, so the easing takes the short way.
  EXPECT_EQ(UnwrapAngleNear(1536, 4608), 512);
  EXPECT_EQ(UnwrapAngleNear(4000, 100), 100);
}

TEST(KS_EDITION_NAME(CameraPose), LookAtTermsAndEasing) {
  SetLive({});
  SetLookAt(-8, 0, 8);
  EXPECT_EQ(Live(), (Camera7{0, 0, 0, 0, 1, 0, -1}));
  SetLookAt(-9, -9, 1000);  // arithmetic shifts: -9 >> 3 is -2
  EXPECT_EQ(Live(), (Camera7{0, 0, 0, 0, 2, -2, -125}));

  // No minimum step: a difference of 7 at shift 3 moves nothing.
  SetLive({});
  EaseLookAt(-56, 56, -56, 3);
  EXPECT_EQ(Live(), (Camera7{0, 0, 0, 0, 0, 0, 0}));
  EaseLookAt(-800, 800, 800, 2);  // targets 100, 100, -100: a quarter each
  EXPECT_EQ(Live(), (Camera7{0, 0, 0, 0, 25, 25, -25}));
}

TEST(KS_EDITION_NAME(CameraPose), AimLooksFromTheObjectAtItsAimPoint) {
  struct Case {
    const char* what;
    s16 eye[3], aim[3];
    Camera7 camera;
  } cases[] = {
      {"straight above", {0, 0, 0}, {0, 100, 0}, {-1024, 3072, 0, 12, 0, 12, 0}},
      {"straight below", {0, 0, 0}, {0, -100, 0}, {-3072, 3072, 0, 12, 0, -13, 0}},
      {"level along +x", {0, 0, 0}, {256, 0, 0}, {0, 3072, 0, 32, -32, 0, 0}},
      {"level along +z", {512, 64, 512}, {512, 64, 1024}, {0, 4096, 0, 64, -64, 8, -128}},
      {"down at 45 degrees: the angle is taken in 0..4095", {0, 800, 0}, {0, 0, 800}, {-3584, 4096, 0, 141, 0, 0, -100}},
      // The squares of a whole 16-bit range overflow 32 bits: their sum is
      // held at the largest value, so h is 46340 and the distance 5792.
      {"eye and aim the whole range apart", {-32768, 0, -32768}, {32767, 32767, 32767},
       {-401, 3584, 0, 5792, -4095, 4095, -4095}},
  };
  for (const Case& c : cases) {
    GameObject o = {};
    CameraAim* a = ObjectView<CameraAim>(&o);
    a->x = c.eye[0];
    a->y = c.eye[1];
    a->z = c.eye[2];
    a->aimX = c.aim[0];
    a->aimY = c.aim[1];
    a->aimZ = c.aim[2];
    SetLive({});
    AimCamera(&o);
    EXPECT_EQ(Live(), c.camera) << c.what;

    // The eased aim gets there a quarter at a time.
    SetLive({});
    for (int i = 0; i < 60; ++i) EaseAimCamera(&o);
    const Camera7 eased = Live();
    EXPECT_NEAR(eased.pitch, c.camera.pitch, 3) << c.what;
    EXPECT_NEAR(eased.yaw, static_cast<s16>(c.camera.yaw), 3) << c.what;
    EXPECT_NEAR(eased.distance, c.camera.distance, 3) << c.what;
    EXPECT_NEAR(eased.lookX, c.camera.lookX, 3) << c.what;
  }
}

}  // namespace
}  // namespace KS_EDITION_NS
