#include "logic/render/battle_camera.h"

#include "logic/core/service_trace.h"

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

}  // namespace KS_EDITION_NS
