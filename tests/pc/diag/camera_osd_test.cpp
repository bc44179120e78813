// The camera line: its fields in order, the widest line, and a frame's
// drawing rewriting it whether or not it is shown.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "base/edition.h"
#include "host/gpu/libgpu.h"
#include "logic/core/game_state.h"
#include "logic/render/map_camera.h"
#include "pc/diag/camera_osd.h"
#include "tests/support/test_support.h"

#define CameraOsd KS_EDITION_NAME(CameraOsd)

namespace KS_EDITION_NS {
namespace {

void SetCamera(int pitch, int yaw, int x, int z, int terrainOff) {
  MapCamera.camRot.vx = static_cast<s16>(pitch);
  MapCamera.camRot.vy = static_cast<s16>(yaw);
  MapCamera.camPos.vx = static_cast<s16>(x);
  MapCamera.camPos.vz = static_cast<s16>(z);
  gState.fieldDis = static_cast<u8>(terrainOff);
}

TEST(CameraOsd, FieldsInOrderAndTheWidestLineFits) {
  struct Case {
    int pitch, yaw, x, z, terrainOff;
    const char* line;
  } cases[] = {
      {384, -1024, 640, -96, 0, "PIT:384 YAW:-1024 X:640 Z:-96 FRD:0"},
      {0, 0, 0, 0, 1, "PIT:0 YAW:0 X:0 Z:0 FRD:1"},
      {-32768, -32768, -32768, -32768, 255, "PIT:-32768 YAW:-32768 X:-32768 Z:-32768 FRD:255"},
  };
  for (const Case& c : cases) {
    SetCamera(c.pitch, c.yaw, c.x, c.z, c.terrainOff);
    MapCamera.camPos.vy = 77;  // the height is not on the line
    PC_FormatCameraOsd();
    EXPECT_STREQ(gCamOsdText, c.line);
  }
  EXPECT_EQ(std::strlen(gCamOsdText), 47u);
  EXPECT_LT(std::strlen(gCamOsdText), static_cast<std::size_t>(kCamOsdTextSize));
}

TEST(CameraOsd, EveryFrameRewritesTheLineWithoutTheSwitch) {
  kstest::ScopedEnv off("KS_CAM_OSD", nullptr);
  EXPECT_STREQ(gCamOsdText, "");  // nothing before the first frame
  OtToken ot[4];
  ClearOTag(ot, 4);
  SetCamera(1, 2, 3, 4, 0);
  DrawOTag(ot);
  EXPECT_STREQ(gCamOsdText, "PIT:1 YAW:2 X:3 Z:4 FRD:0");
  SetCamera(5, 6, 7, 8, 1);
  DrawOTag(ot);
  EXPECT_STREQ(gCamOsdText, "PIT:5 YAW:6 X:7 Z:8 FRD:1");
}

}  // namespace
}  // namespace KS_EDITION_NS
