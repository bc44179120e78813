// Camera poses and easing for the scripted map events: an event saves the
// live map camera into a pose kept in its own object, drives the camera
// while it runs (gCameraHeld, that is battleEventBusy, keeps the player's
// controls off it), eases back and restores the pose exactly.
//
// All helpers work on the live MapCamera fields: camRot (pitch, yaw, roll),
// camZoom.vz (the distance) and camPos (the look-at term: for a world point
// (x, y, z) it is (-(x >> 3), y >> 3, -(z >> 3)) in 16 bits). Angles are
// kept in 16 bits without wrapping.
#pragma once

#include <cstddef>

#include "base/edition.h"
#include "base/types.h"
#include "logic/core/game_object.h"

namespace KS_EDITION_NS {

// Seven 16-bit words; the distance keeps only the low 16 bits of camZoomZ,
// so a save and restore is exact for distances within -32768..32767.
struct CameraPose {
  s16 pitch;
  s16 yaw;
  s16 roll;
  s16 distance;
  s16 lookX;
  s16 lookY;
  s16 lookZ;
};
static_assert(sizeof(CameraPose) == 14);

// An object that aims the camera: the eye is its position, the point looked
// at the three words after z.
struct CameraAim {
  KS_OBJECT_HEAD;
  s16 aimX, aimY, aimZ;
};
static_assert(IsObjectView<CameraAim>());
static_assert(offsetof(CameraAim, aimX) == offsetof(GameObject, z) + 2);

void SaveCamera(CameraPose* pose);
void RestoreCamera(const CameraPose* pose);  // camZoomZ := the sign-extended distance
// One step of each live value toward the pose: 1/2^shift of the way (the
// 16-bit fields along their shorter 16-bit difference), at least 2 units,
// landing exactly on the target. Shifts above 31 count as 31.
void EaseCamera(const CameraPose* pose, int shift);
// The look-at term of a world point, at once.
void SetLookAt(int x, int y, int z);
// 1/2^shift of the way toward that term, with no minimum step.
void EaseLookAt(int x, int y, int z, int shift);
// Looks from the object's position at its aim point: look-at term, yaw,
// pitch and distance.
void AimCamera(const GameObject* o);
// The same aim, reached a quarter of the way each call.
void EaseAimCamera(const GameObject* o);

}  // namespace KS_EDITION_NS
