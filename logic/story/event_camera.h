// The event camera (kind 20): the unit map object spawns it, with the
// pushing unit's sprite as its target (the record's link field, as
// CameraObject::target), when a block is pushed under the event camera. It
// takes the camera (battleEventBusy 1), flies to the unit in 29 frames and
// reports cameraCue 1; the unit writes 2 once it has pushed and the camera
// pulls back while the block slides; the block writes 3 when it has broken
// or sunk, and the camera returns to the saved view in 20 frames, reports
// actionDone 99 and frees itself. It waits on cameraCue without a limit.
#pragma once

#include "base/edition.h"
#include "logic/core/game_object.h"

namespace KS_EDITION_NS {

inline constexpr u16 KIND_EVENT_CAMERA = 20;

struct EventCamera {
  KS_OBJECT_HEAD;
  s16 counter;
  s16 savedPosX, savedPosZ, savedPosY;
  s16 savedPitch;
  s16 savedDistance;  // low half of camZoom.vz
  u8 unused[60];
  GameObject* target;
};
static_assert(IsObjectView<EventCamera>());
static_assert(offsetof(EventCamera, target) == 96, "the record's link field");

void RunEventCamera(GameObject* o);

}  // namespace KS_EDITION_NS
