// The event camera (kind 20): the unit map object spawns it, with the
// pushing unit's sprite as its target (CameraObject::target, the record's
// link field), when a block is pushed under the event camera. It reports
// cameraCue 1 when in place; the unit writes 2 once it has pushed, and the
// pushed block writes 3 when its slide ends, which ends the camera.
//
// A default until the map objects are built: cameraCue 1 on the first frame,
// no camera move, and the object frees itself once cameraCue is 3.
#pragma once

#include "base/edition.h"
#include "logic/core/game_object.h"

namespace KS_EDITION_NS {

inline constexpr u16 KIND_EVENT_CAMERA = 20;

void RunEventCamera(GameObject* o);

}  // namespace KS_EDITION_NS
