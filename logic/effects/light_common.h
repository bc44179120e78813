// What the ring-band, dome, sphere, pillar and map-tint effects share: the
// object view most of them use, the unit on an effect's own tile, the map
// tint stepped as bytes, the camera words they move and one local drawing
// record for quads that are built, drawn and dropped within a call.
#pragma once

#include <cstddef>

#include "base/edition.h"
#include "base/types.h"
#include "host/gte/gte.h"
#include "logic/stage/stage_grids.h"
#include "logic/core/game_object.h"
#include "logic/core/object_views.h"
#include "logic/effects/effect_common.h"
#include "logic/core/effect_handshake.h"
#include "logic/effects/effect_routines.h"
#include "logic/render/map_camera.h"
#include "logic/stage/map_tiles.h"
#include "logic/render/tile_height.h"

namespace KS_EDITION_NS {

// The view of the family's effects. `sub` is the word between the kind and
// the step, `step2` the word after the step; the spawner fields of
// each kind are named in light_bands.h.
struct LightEffect {
  SVECTOR gtePos;
  u16 kind;
  s16 sub;  // sub-state or counter
  u16 step;
  s16 step2;  // a countdown, or what the spawner gave
  u16 param;
  s16 x, y, z;
  s16 t;       // the main frame value
  s16 radius;
  s16 angle;
  s16 speed;
  s16 value[10];        // per kind; value[0] is the usual spawner field
  RingBandParams band;  // the band block the effect draws through
  s16 more[4];
  GameObject* link;  // the spawner's linked object, or the unit found
  GameObject* child;
  GameObject* child2;
  GameObject* holder;
  s16 extra[16];
};
static_assert(IsObjectView<LightEffect>());
static_assert(offsetof(LightEffect, link) == offsetof(LinkedEffect, link));
static_assert(sizeof(LightEffect) == OBJECT_SIZE);

inline LightEffect* LightView(GameObject* o, CodeSite where = CodeSite()) { return ObjectView<LightEffect>(o, where); }

// The tile of an object: row = high byte of z, column = high byte of x.
inline u8 LightTileRow(const GameObject* o) { return static_cast<u8>(static_cast<u16>(o->z) >> 8); }
inline u8 LightTileColumn(const GameObject* o) { return static_cast<u8>(static_cast<u16>(o->x) >> 8); }
// The drawing object of the unit on the object's own tile, or null.
inline GameObject* LightUnitOnTile(const GameObject* o) { return UnitAtTile(LightTileRow(o), LightTileColumn(o)); }
inline s16 LightGroundOf(const GameObject* o) { return TileHeightAt(LightTileRow(o), LightTileColumn(o)); }

// The map tint changed on every channel as bytes (wrapping, never clamped).
inline void AddMapTint(int delta) {
  for (u8& c : gMapTint) c = static_cast<u8>(c + delta);
}
inline void NeutralMapTint() { gMapTint[0] = gMapTint[1] = gMapTint[2] = 128; }

// The camera words the effects turn.
inline s32& CamDistance() { return MapCamera.camZoom.vz; }
inline s16& CamPitch() { return MapCamera.camRot.vx; }
inline s16& CamYaw() { return MapCamera.camRot.vy; }

// Frees the effect and, when it carries the handshake, ends it.
inline void EndLightEffect(GameObject* o, bool handshake) {
  o->kind = 0;
  if (handshake) effectDone = 1;
}

// A drawing record of the caller's own, never in the pool: set its fields,
// draw through it, drop it.
struct LightQuad {
  GameObject o{};
  SpriteDrawFields* d = Drawn(&o);
  LightQuad(s16 sprite, s16 palette, u8 blend) {
    o.kind = KIND_SPRITE_OBJECT;
    d->spriteId = sprite;
    d->palette = palette;
    d->blend = blend;
  }
  void Corner(int i, int x, int y, int z) {
    d->corners[i * 3] = static_cast<s16>(x);
    d->corners[i * 3 + 1] = static_cast<s16>(z);
    d->corners[i * 3 + 2] = static_cast<s16>(y);
  }
  void At(int x, int y, int z) {
    o.x = static_cast<s16>(x);
    o.y = static_cast<s16>(y);
    o.z = static_cast<s16>(z);
  }
};

// A band block between two horizontal circles at the same centre.
inline void SetUpBand(RingBandParams* b, const GameObject* at, int height, s16 count, s16 blend, s16 sprite,
                      s16 palette) {
  *b = {};
  b->a = {at->x, at->y, at->z, 0};
  b->b = {at->x, static_cast<s16>(at->y + height), at->z, 0};
  b->count = count;
  b->blend = blend;
  b->spriteId = sprite;
  b->palette = palette;
}
inline void SetBandColour(RingBandParams* b, int grey) {
  b->colourFlag = 1;
  b->colour.r = b->colour.g = b->colour.b = static_cast<u8>(grey);
}

}  // namespace KS_EDITION_NS
