/*
 * Helpers for scene objects: spawn a new object at another object's position or at a world point,
 * move an object onto the unit on its tile, turn a length and two angles into a vector, and step
 * the turn-event object. That object talks to map events only through the busy and stage bytes of
 * gState.mapEventBytes.
 */
#include "logic/stage/scene_helpers.h"

#include "host/gte/gte.h"
#include "logic/stage/stage_grids.h"
#include "logic/core/battle_units.h"
#include "logic/core/game_state.h"

namespace KS_EDITION_NS {

GameObject* SpawnAt(const GameObject* source, u16 kind) {
  GameObject* o = SpawnObject();
  o->kind = kind;
  o->x = source->x;
  o->y = source->y;
  o->z = source->z;
  return o;
}

GameObject* SpawnAtPoint(u16 kind, int x, int y, int z) {
  GameObject* o = SpawnObject();
  o->kind = kind;
  o->x = static_cast<s16>(x);
  o->y = static_cast<s16>(y);
  o->z = static_cast<s16>(z);
  return o;
}

GameObject* SnapToUnit(GameObject* o) {
  // The tile comes from the high byte of z (row) and of x (column), so one tile spans 256 world
  // units on each axis.
  GameObject* unit = UnitAtTile(static_cast<u8>(o->z >> 8), static_cast<u8>(o->x >> 8));
  if (!unit) return &gDummyObject;
  o->x = unit->x;
  o->y = unit->y;
  o->z = unit->z;
  return unit;
}

SVECTOR* VectorFromAngles(SVECTOR* out, int length, int elevation, int heading) {
  // 32-bit products, arithmetic shifts (toward minus infinity).
  const s32 h = static_cast<s32>(static_cast<u32>(rcos(elevation)) * static_cast<u32>(length)) >> 12;
  // rsin and rcos give 4096 for 1.0, so each >> 12 scales back to the length. For example, length
  // 100, elevation 0 and heading 0 give vx 100, vy 0 and vz 0.
  out->vy = static_cast<s16>(static_cast<s32>(static_cast<u32>(rsin(elevation)) * static_cast<u32>(length)) >> 12);
  out->vx = static_cast<s16>(static_cast<s32>(static_cast<u32>(rcos(heading)) * static_cast<u32>(h)) >> 12);
  out->vz = static_cast<s16>(static_cast<s32>(static_cast<u32>(rsin(heading)) * static_cast<u32>(h)) >> 12);
  out->pad = 0;
  return out;
}

void DebugShowNumber(int, int, int) {}

void RunTurnEventStep(GameObject* o) {
  u8* bytes = gState.mapEventBytes;
  // First call. On maps 13 and 33 the busy byte stays set until the map's event clears it. On
  // other maps it is cleared at once, so the second call finishes.
  if (o->step == 0) {
    bytes[MAP_EVENT_BUSY] = 1;
    if (gState.mapNum == 13 || gState.mapNum == 33)
      ++bytes[MAP_EVENT_STAGE];  // the map's event answers by clearing eventBusy
    else
      bytes[MAP_EVENT_BUSY] = 0;
    o->step = 1;
    return;
  }
  // Later calls wait for the busy byte to clear. Then they release the turn hook and set kind 0.
  if (bytes[MAP_EVENT_BUSY] != 0) return;
  bytes[MAP_EVENT_TURN_HOOK_BUSY] = 0;
  o->kind = 0;
}

void RunNoEffect(GameObject*) {}

}  // namespace KS_EDITION_NS
