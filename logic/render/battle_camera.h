// The battle camera objects that actions and effects spawn, and the camera
// handshake byte.
// Defaults until the battle camera is built: every camera object ends its
// handshake at once and leaves the camera where it is.
#pragma once

#include "base/edition.h"
#include "logic/core/game_object.h"
#include "base/types.h"

namespace KS_EDITION_NS {

// 0 the camera is moving, 1 in place, 99 release asked (by the action),
// 100 restored.
extern u8 cameraCue;

inline constexpr u16 KIND_CAMERA_SHAKE = 24;
inline constexpr u16 KIND_CAMERA_LOOK_AT_UNIT = 571;
inline constexpr u16 KIND_CAMERA_ZOOM = 410;

// Kind 410: eases the viewing distance a quarter of the way to `target`
// each frame for 34 frames, then frees itself.
struct CameraZoom {
  SVECTOR gtePos;
  u16 kind;
  u16 countdown;
  u16 step;
  u16 step2;
  s16 target;  // set by the spawner
  s16 x, y, z;
};
static_assert(IsObjectView<CameraZoom>());
inline constexpr u16 CAMERA_ZOOM_FRAMES = 34;

// Kind 17: in place at once (1); when the action asks for the release (99),
// restored (100) and freed.
void RunCameraMove(GameObject* o);
// Kind 24: frees itself.
void RunCameraShake(GameObject* o);
// Kind 26: frees itself.
void RunCameraFocus(GameObject* o);
// Kind 571: restored (100) and freed on its first call.
void RunCameraLookAtUnit(GameObject* o);
void RunCameraZoom(GameObject* o);

}  // namespace KS_EDITION_NS
