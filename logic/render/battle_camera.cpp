#include "logic/render/battle_camera.h"

#include "logic/core/service_trace.h"
#include "logic/render/map_camera.h"

namespace KS_EDITION_NS {

u8 cameraCue;

void RunCameraMove(GameObject* o) {
  if (o->step == 0) {
    TraceService("RunCameraMove", {});
    cameraCue = 1;
    o->step = 1;
    return;
  }
  if (cameraCue == 99) {
    cameraCue = 100;
    o->kind = 0;
  }
}

void RunCameraShake(GameObject* o) {
  TraceService("RunCameraShake", {});
  o->kind = 0;
}

void RunCameraFocus(GameObject* o) {
  TraceService("RunCameraFocus", {});
  o->kind = 0;
}

void RunCameraLookAtUnit(GameObject* o) {
  TraceService("RunCameraLookAtUnit", {});
  cameraCue = 100;
  o->kind = 0;
}

void RunCameraZoom(GameObject* o) {
  CameraZoom* z = ObjectView<CameraZoom>(o);
  if (z->step == 0) {
    z->step = 1;
    z->countdown = CAMERA_ZOOM_FRAMES;
  } else if (--z->countdown == 0) {
    o->kind = 0;
    return;
  }
  s32& distance = MapCamera.camZoom.vz;
  distance += (z->target - distance) >> 2;
}

}  // namespace KS_EDITION_NS
