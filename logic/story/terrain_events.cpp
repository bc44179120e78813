/*
 * Implements the helpers the terrain events share. Each is a single call with no state of its own
 * beyond the counters callers pass in, the objects it spawns, and the camera and GTE matrices it
 * writes.
 */
#include "logic/story/terrain_events.h"

#include "host/gte/gte.h"
#include "host/start/kernel.h"
#include "logic/core/display_buffers.h"
#include "logic/render/map_camera.h"
#include "logic/render/battle_camera.h"
#include "logic/render/map_effects.h"
#include "logic/render/sprite_drawers.h"

namespace KS_EDITION_NS {

OtToken* EventOt() { return gPrimBuffer ? gPrimBuffer->ot : nullptr; }

void LoadCameraMatrix(int offsetX) {
  MATRIX m;
  RotMatrix(&MapCamera.camRot, &m);
  TransMatrix(&m, &MapCamera.camZoom);
  SetRotMatrix(&m);
  // The translation is first set to camZoom, so RotTrans below yields the rotation of the moved
  // camPos plus camZoom, which then becomes the final translation.
  SetTransMatrix(&m);
  SVECTOR look = MapCamera.camPos;
  look.vx = static_cast<s16>(look.vx + offsetX);
  VECTOR moved;
  long flag;
  RotTrans(&look, &moved, &flag);
  m.t[0] = moved.vx;
  m.t[1] = moved.vy;
  m.t[2] = moved.vz;
  SetTransMatrix(&m);
}

void ShakeCameraY(s16* countdown, int amount) {
  *countdown = static_cast<s16>(*countdown - 1);
  if (*countdown > 0) return;
  MapCamera.camPos.vy = static_cast<s16>(MapCamera.camPos.vy - amount);
  *countdown = static_cast<s16>(ConsoleRand() % 8);
}

GameObject* SpawnDustPuff(int x, int y, int z, int vx, int vy, int vz) {
  GameObject* o = SpawnObject();
  o->kind = KIND_PUFF;
  MapEffect* p = ObjectView<MapEffect>(o);
  p->x = static_cast<s16>(x);
  p->y = static_cast<s16>(y);
  p->z = static_cast<s16>(z);
  p->vx = static_cast<s16>(vx);
  p->vy = static_cast<s16>(vy);
  p->vz = static_cast<s16>(vz);
  return o;
}

void SpawnDustPair(int x0, int x1, int y, int z, int blend) {
  for (int side = 0; side < 2; ++side) {
    // Each puff takes three draws in the order spread, z, y.
    const int spread = ConsoleRand() % 64;
    const int vz = ConsoleRand() % 64 - 32;
    const int vy = ConsoleRand() % 64;
    GameObject* o = SpawnDustPuff(side ? x1 : x0, y, z, side ? spread : -spread, vy, vz);
    ObjectView<MapEffect>(o)->blend = static_cast<u8>(blend);
  }
}

void DrawMovedCopy(GameObject* source, int dx, int dy, int dz, int heightMode) {
  if (!source || IsDummyObject(source)) return;
  // Hiding comes before CopyObject, so the copy starts hidden too and is shown below; the source
  // stays hidden after the call.
  Drawn(source)->hidden = 1;
  GameObject* copy = SpawnObject();
  CopyObject(source, copy);
  copy->kind = KIND_SPRITE_OBJECT;
  SpriteDrawFields* d = Drawn(copy);
  d->hidden = 0;
  d->x = static_cast<s16>(d->x + dx);
  d->y = static_cast<s16>(d->y + dy);
  d->z = static_cast<s16>(d->z + dz);
  DrawBillboard(EventOt(), copy, heightMode);
  // The copy's slot is released by clearing its kind right after the draw; a dummy slot keeps its
  // kind.
  if (!IsDummyObject(copy)) copy->kind = 0;
}

GameObject* SpawnCameraFocus(GameObject* target, int quadrantMode, int distance) {
  GameObject* o = SpawnObject();
  o->kind = KIND_CAMERA_FOCUS;
  CameraObject* c = ObjectView<CameraObject>(o);
  c->target = target;
  c->quadrantMode = static_cast<u8>(quadrantMode);
  c->distanceOverride = static_cast<s16>(distance);
  return o;
}

bool CountFrames(s16* counter, int frames) {
  // With frames 3 the calls return false, false, true, and the fourth call starts over.
  if (++*counter < frames) return false;
  *counter = 0;
  return true;
}

}  // namespace KS_EDITION_NS
