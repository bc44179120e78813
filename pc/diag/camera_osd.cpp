// The camera line of the on-screen display: the map camera's pitch, yaw and
// look-at point and the terrain switch, formatted on every frame whether or
// not KS_CAM_OSD shows it.
#include "pc/diag/camera_osd.h"

#include <cstdio>

#include "host/gpu/frame_hooks.h"
#include "logic/core/game_state.h"
#include "logic/render/map_camera.h"

namespace KS_EDITION_NS {

void PC_FormatCameraOsd() {
  std::snprintf(gCamOsdText, sizeof gCamOsdText, "PIT:%d YAW:%d X:%d Z:%d FRD:%d", MapCamera.camRot.vx,
                MapCamera.camRot.vy, MapCamera.camPos.vx, MapCamera.camPos.vz, gState.fieldDis);
}

void (*gDrawOTagCameraOsd)() = PC_FormatCameraOsd;

}  // namespace KS_EDITION_NS
