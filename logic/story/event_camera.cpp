#include "logic/story/event_camera.h"

#include "logic/render/battle_camera.h"

namespace KS_EDITION_NS {

void RunEventCamera(GameObject* o) {
  if (o->step == 0) {
    cameraCue = 1;
    o->step = 1;
    return;
  }
  if (cameraCue == 3) o->kind = 0;
}

}  // namespace KS_EDITION_NS
