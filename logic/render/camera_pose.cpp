/*
 * Moves the live map camera between saved poses and aim points. SaveCamera and RestoreCamera copy
 * the seven fields both ways, and EaseCamera steps each field with Ease16 or Ease32. SetLookAt,
 * EaseLookAt, AimCamera and EaseAimCamera set or ease the look-at term. PoseAimOf derives the yaw,
 * pitch and distance from an aiming object's eye and aim point.
 */
#include "logic/render/camera_pose.h"

#include <algorithm>
#include <cstdint>

#include "host/gte/gte.h"
#include "logic/render/map_camera.h"

namespace KS_EDITION_NS {

namespace {

s16 Low16(s64 v) { return static_cast<s16>(static_cast<u16>(v)); }
u16 Abs16(s16 v) { return static_cast<u16>(v < 0 ? -static_cast<int>(v) : v); }
int ClampShift(int shift) { return std::clamp(shift, 0, 31); }

// One field of EaseCamera, in 16 bits.
void Ease16(s16* c, s16 t, int shift) {
  // The difference wraps in 16 bits, so the field moves the short way: from 30000 toward -30000
  // the int difference -60000 becomes 5536, and the value rises through 32767.
  const s16 d = Low16(static_cast<int>(t) - *c);
  const s16 s = static_cast<s16>(d >> shift);
  if (Abs16(s) > 2)
    *c = Low16(*c + s);
  else if (Abs16(d) <= 2)
    *c = t;
  else
    *c = Low16(*c + (s >= 0 ? 2 : -2));
}

// The distance, in 32 bits (wrapping, as the record's word does).
void Ease32(s32* c, s32 t, int shift) {
  // The same rule as Ease16, with the subtraction and additions done unsigned so that a wrap stays
  // defined.
  const s32 d = static_cast<s32>(static_cast<u32>(t) - static_cast<u32>(*c));
  const s32 s = d >> shift;
  const auto abs32 = [](s32 v) { return v < 0 ? 0u - static_cast<u32>(v) : static_cast<u32>(v); };
  if (abs32(s) > 2)
    *c = static_cast<s32>(static_cast<u32>(*c) + static_cast<u32>(s));
  else if (abs32(d) <= 2)
    *c = t;
  else
    *c = static_cast<s32>(static_cast<u32>(*c) + (s >= 0 ? 2u : 0u - 2u));
}

// The look-at term of one world coordinate (x and z are negated).
s16 LookTerm(int v, bool negate) {
  // World x 800 gives 100, negated to -100.
  const s16 shifted = static_cast<s16>(static_cast<s16>(v) >> 3);
  return negate ? Low16(-static_cast<int>(shifted)) : shifted;
}

// A square root of a sum of squares that cannot overflow: the sum is taken
// in 64 bits and held at the largest value the root takes.
int RootOfSquares(s64 a, s64 b) {
  const s64 sum = a * a + b * b;
  return SquareRoot0(static_cast<int>(std::min<s64>(sum, INT32_MAX)));
}

struct PoseAim {
  s16 yaw;
  s16 pitch;
  s32 distance;
};

PoseAim PoseAimOf(const GameObject* o) {
  const CameraAim* a = ObjectView<CameraAim>(o);
  const int dx = a->aimX - a->x, dy = a->aimY - a->y, dz = a->aimZ - a->z;
  const int h = RootOfSquares(dx, dz);
  PoseAim out;
  // Example: an aim point 800 along x from the eye and level with it gives h 800 and ratan2(0,
  // 800) 0, so the yaw is 3072, the pitch 0 and the distance 800 >> 3 = 100.
  out.yaw = Low16(ratan2(dz, dx) + 3072);
  out.pitch = Low16(-ratan2(dy, h));
  out.distance = Low16(RootOfSquares(h, dy) >> 3);
  return out;
}

}  // namespace

void SaveCamera(CameraPose* pose) {
  pose->pitch = MapCamera.camRot.vx;
  pose->yaw = MapCamera.camRot.vy;
  pose->roll = MapCamera.camRot.vz;
  pose->distance = Low16(MapCamera.camZoom.vz);
  pose->lookX = MapCamera.camPos.vx;
  pose->lookY = MapCamera.camPos.vy;
  pose->lookZ = MapCamera.camPos.vz;
}

void RestoreCamera(const CameraPose* pose) {
  MapCamera.camRot.vx = pose->pitch;
  MapCamera.camRot.vy = pose->yaw;
  MapCamera.camRot.vz = pose->roll;
  MapCamera.camZoom.vz = pose->distance;
  MapCamera.camPos.vx = pose->lookX;
  MapCamera.camPos.vy = pose->lookY;
  MapCamera.camPos.vz = pose->lookZ;
}

void EaseCamera(const CameraPose* pose, int shift) {
  // A shift of 32 or more is undefined in C++, so the shift is held in 0..31. With a shift of 0 or
  // less the step is the whole difference, and each field lands in one call.
  shift = ClampShift(shift);
  Ease16(&MapCamera.camRot.vx, pose->pitch, shift);
  Ease16(&MapCamera.camRot.vy, pose->yaw, shift);
  Ease16(&MapCamera.camRot.vz, pose->roll, shift);
  Ease32(&MapCamera.camZoom.vz, pose->distance, shift);
  Ease16(&MapCamera.camPos.vx, pose->lookX, shift);
  Ease16(&MapCamera.camPos.vy, pose->lookY, shift);
  Ease16(&MapCamera.camPos.vz, pose->lookZ, shift);
}

void SetLookAt(int x, int y, int z) {
  MapCamera.camPos.vx = LookTerm(x, true);
  MapCamera.camPos.vy = LookTerm(y, false);
  MapCamera.camPos.vz = LookTerm(z, true);
}

void EaseLookAt(int x, int y, int z, int shift) {
  shift = ClampShift(shift);
  SVECTOR& p = MapCamera.camPos;
  p.vx = Low16(p.vx + ((LookTerm(x, true) - p.vx) >> shift));
  p.vz = Low16(p.vz + ((LookTerm(z, true) - p.vz) >> shift));
  p.vy = Low16(p.vy + ((LookTerm(y, false) - p.vy) >> shift));
}

void AimCamera(const GameObject* o) {
  const CameraAim* a = ObjectView<CameraAim>(o);
  SetLookAt(a->aimX, a->aimY, a->aimZ);
  const PoseAim aim = PoseAimOf(o);
  MapCamera.camRot.vy = aim.yaw;
  MapCamera.camRot.vx = aim.pitch;
  MapCamera.camZoom.vz = aim.distance;
}

void EaseAimCamera(const GameObject* o) {
  const CameraAim* a = ObjectView<CameraAim>(o);
  EaseLookAt(a->aimX, a->aimY, a->aimZ, 2);
  const PoseAim aim = PoseAimOf(o);
  s16& yaw = MapCamera.camRot.vy;
  // Only the yaw difference is cut to 16 bits, so the yaw turns the short way while the pitch
  // follows the plain difference. The distance is summed in 64 bits so that it cannot overflow.
  yaw = Low16(yaw + (Low16(aim.yaw - yaw) >> 2));
  s16& pitch = MapCamera.camRot.vx;
  pitch = Low16(pitch + ((aim.pitch - pitch) >> 2));
  s32& distance = MapCamera.camZoom.vz;
  distance = static_cast<s32>(static_cast<s64>(distance) + ((static_cast<s64>(aim.distance) - distance) >> 2));
}

}  // namespace KS_EDITION_NS
