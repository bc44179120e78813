// Effects that move the battle camera or the view instead of drawing: the
// swing onto a unit for a cast (279), an endless shake of the look-at height
// (691), the scene spin that circles the camera while the map shrinks and
// grows back (756) and the look-at tuner driven by the pad (714). They write
// MapCamera, the map scale and the scene camera's targets; the map camera's
// own update builds the matrix from them. None sets effectDone, and none
// puts the camera back: the effect that started them owns the handshake.
//
// Spawner fields (view CameraEffect):
//   279 CameraSwing  LinkedEffect::link: the unit's drawing object (with
//                    none it ends at once).
//   691, 756, 714    nothing; 691 and 714 run until freed by kind.
#pragma once

#include "base/edition.h"
#include "base/types.h"
#include "logic/core/game_object.h"

namespace KS_EDITION_NS {

inline constexpr u16 KIND_CAMERA_SWING = 279;
inline constexpr u16 KIND_LOOK_AT_SHAKE = 691;
inline constexpr u16 KIND_LOOK_AT_TUNER = 714;
inline constexpr u16 KIND_SCENE_SPIN = 756;

// Index 0 is never chosen.
inline constexpr s16 SwingPitchTable[6] = {128, 256, 384, 512, 640, 768};
inline constexpr s16 SwingDistanceTable[6] = {256, 384, 400, 480, 512, 768};

struct CameraEffect {
  SVECTOR gtePos;
  u16 kind;
  s16 counter;  // 279: frames left; 756: frames run
  u16 step;
  u16 step2;
  u16 param;
  s16 x, y, z;  // 756: the map scale being built
  s16 targetYaw;
  s16 targetPitch;
  s16 targetDistance;
  s16 lengthCode;  // 279: 2, 3 or 4 (34, 49 or 64 frames)
  s16 savedHeight; // 691: the look-at height it shakes about
  s16 phaseFrames; // 756: frames of the scale-back phase
  u8 handlerA[60];
  GameObject* link;  // 279: the unit's drawing object
};
static_assert(IsObjectView<CameraEffect>());
static_assert(offsetof(CameraEffect, link) == 96);

void RunCameraSwing(GameObject* o);  // 279
void RunLookAtShake(GameObject* o);  // 691
void RunSceneSpin(GameObject* o);    // 756
void RunLookAtTuner(GameObject* o);  // 714

}  // namespace KS_EDITION_NS
