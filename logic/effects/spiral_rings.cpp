/*
 * Draws the spiral as 96 self-drawing tiles fed by a spawner that adds one tile a frame at the
 * target unit's tile. Only tile 10 is a handshake child, and its vanishing releases effectDone.
 * Each tile keeps its state inside its own drawing fields, at handlerF. It falls with a decaying
 * speed, then pulses in radius and colour for a time that shrinks with its index. The same file
 * holds the marker-area camera drift and two dispatchers that chain a burst through the effectDone
 * handshake.
 */
#include "logic/effects/spiral_rings.h"

#include <cstdlib>

#include "host/gte/gte.h"
#include "host/start/kernel.h"
#include "logic/stage/battle_words.h"
#include "logic/stage/stage_grids.h"
#include "logic/effects/bursts.h"
#include "logic/effects/effect_common.h"
#include "logic/core/effect_handshake.h"
#include "logic/effects/light_walls.h"
#include "logic/render/battle_camera.h"
#include "logic/render/map_camera.h"
#include "logic/render/sprites.h"
#include "logic/render/tile_height.h"
#include "logic/stage/scene_helpers.h"

namespace KS_EDITION_NS {

// SpiralTileOf reinterprets handlerF, so the state must start at that exact offset and fit inside
// it.
static_assert(offsetof(SpriteDrawFields, handlerF) == SPIRAL_TILE_STATE_OFFSET);
static_assert(sizeof(SpiralTileState) <= sizeof(SpriteDrawFields::handlerF));

namespace spiral_rings {

constexpr int kTileAngle = 256;  // 16 tiles a turn
// The height steps 64 only once every 16 tiles (index / 16), so the tiles of one turn share a
// height.
constexpr int kBandHeight = 64;
constexpr int kRadius = 160;
// Trace of the fall: the offset goes 1024, 768, 576, 432, 324, 243 and so on, while the speed
// decays 256, 192, 144, 108, 81, 60 and so on. After 16 frames the speed drops to 1 and the tile
// starts pulsing while still 26 above its rest.
constexpr s16 kStartOffset = 1024;
constexpr s16 kStartSpeed = 256;
constexpr int kPulseStep = 192;
constexpr int kColourStep = 128;
constexpr s16 kFirstSprite = 137;
constexpr int kSprites = 12;

void SetSpiralCorner(SpriteDrawFields* d, int i, int x, int z, int y) {
  d->corners[i * 3] = static_cast<s16>(x);
  d->corners[i * 3 + 1] = static_cast<s16>(z);
  d->corners[i * 3 + 2] = static_cast<s16>(y);
}

}  // namespace spiral_rings

SpiralTileState* SpiralTileOf(GameObject* o) {
  return reinterpret_cast<SpiralTileState*>(Drawn(o)->handlerF);
}

void RunSpiralRingSpawner(GameObject* o) {
  SpiralSpawner* s = ObjectView<SpiralSpawner>(o);
  if (o->step == 0) {
    if (GameObject* unit = UnitAtTile(static_cast<u8>(actionTargetRow), static_cast<u8>(actionTargetColumn))) {
      o->x = unit->x;
      o->z = unit->z;
      SpawnCameraFocus(unit, 0, 0);
    }
    o->y = TileHeightAt(actionTargetRow, actionTargetColumn);
    o->step = 1;
  }
  if (s->counter == SPIRAL_TILES) {
    o->kind = 0;
    return;
  }
  GameObject* tile = s->counter == SPIRAL_HANDSHAKE_TILE ? SpawnHandshakeChild(o, KIND_SPIRAL_TILE, &effectDone, 1u)
                                                         : SpawnAt(o, KIND_SPIRAL_TILE);
  SpiralTileOf(tile)->index = s->counter;
  s->counter = static_cast<s16>(s->counter + 1);
}

namespace spiral_rings {

void RunSpiralRingTile(GameObject* o) {
  SpiralTileState* t = SpiralTileOf(o);
  SpriteDrawFields* d = Drawn(o);
  if (o->step == 0) {
    t->base[0] = o->x, t->base[1] = o->y, t->base[2] = o->z;
    t->offset = kStartOffset;
    t->speed = kStartSpeed;
    d->blend = 1;
    d->spriteId = static_cast<s16>(kFirstSprite + ConsoleRand() % kSprites);
    o->step = 1;
  }
  int r = kRadius;
  if (t->pulsing) {
    // The radius swings 160 ± 64; a pulse step of 192 gives a period of about 21 frames.
    r = kRadius + rsin(t->pulse) / 64;
    t->pulse = static_cast<s16>(t->pulse + kPulseStep);
  }
  const int theta = t->index * kTileAngle;
  // For example, index 37 is in band 2, so it sits at 128 + base y + offset; the quad runs from h
  // - 8 to h + 64.
  const int h = (t->index / 16) * kBandHeight + t->base[1] + t->offset;
  const int x0 = t->base[0] + (rcos(theta) * r >> 12), z0 = t->base[2] + (rsin(theta) * r >> 12);
  const int x1 = t->base[0] + (rcos(theta + kTileAngle) * r >> 12),
            z1 = t->base[2] + (rsin(theta + kTileAngle) * r >> 12);
  SetSpiralCorner(d, 0, x0, z0, h + 64);
  SetSpiralCorner(d, 1, x1, z1, h + 64);
  SetSpiralCorner(d, 2, x0, z0, h - 8);
  SetSpiralCorner(d, 3, x1, z1, h - 8);
  const s32 mark = QuadMark();
  if (OtToken* ot = FrameTable()) DrawCornerQuadAveraged(ot, o);
  if (!t->pulsing) {
    t->offset = static_cast<s16>(t->offset - t->speed);
    t->speed = static_cast<s16>(t->speed + ((-t->speed) >> 2));
    if (t->speed < 2) t->pulsing = 1;
    return;
  }
  const int e = t->colour;
  // Colour channels come from |rcos| / 32 of e, 2e and e/2. For example, e 1024 gives 0, 128 and
  // 90.
  RecolourLinkedQuad(mark, static_cast<u8>(std::abs(rcos(e) / 32)), static_cast<u8>(std::abs(rcos(2 * e) / 32)),
                     static_cast<u8>(std::abs(rcos(e / 2) / 32)));
  t->colour = static_cast<s16>(t->colour + kColourStep);
  // Only pulsing frames count toward life. A tile lasts (111 - index) * 2 of them, so tile i
  // vanishes near frame 238 - i: tile 95 goes first and tile 0 last.
  if (t->life == (111 - t->index) * 2) {
    o->kind = 0;
    if (t->index == SPIRAL_HANDSHAKE_TILE) effectDone = 1;
    return;
  }
  t->life = static_cast<s16>(t->life + 1);
}

}  // namespace spiral_rings

void RunSpiralRingTile(GameObject* o) { spiral_rings::RunSpiralRingTile(o); }

void RunTileMarkerArea(GameObject* o) {
  SpiralSpawner* s = ObjectView<SpiralSpawner>(o);
  if (o->step == 0) {
    GameObject* last = nullptr;
    int column = 0, row = 0;
    // Reading stops at the first entry TargetEntry rejects.
    for (int i = 0; i < EFFECT_TARGETS_READ && TargetEntry(i, &column, &row); ++i) {
      GameObject* unit = UnitAtTile(static_cast<u8>(row), static_cast<u8>(column));
      if (!unit) continue;
      GameObject* star = SpawnObject();
      star->kind = KIND_HEXAGRAM_WALLS;
      star->x = unit->x;
      star->z = unit->z;
      star->y = TileHeightAt(row, column);
      last = unit;
    }
    if (last) SpawnCameraFocus(last, 0, 0);
    o->step = 1;
  }
  // Over 121 frames the yaw turns 121 * 16 = 1936 while zoom and pitch each gain 242.
  MapCamera.camZoom.vz += 2;
  MapCamera.camRot.vx = static_cast<s16>(MapCamera.camRot.vx + 2);
  MapCamera.camRot.vy = static_cast<s16>(MapCamera.camRot.vy + 16);
  s->counter = static_cast<s16>(s->counter + 1);
  if (s->counter == 121) {
    o->kind = 0;
    effectDone = 1;
  }
}

void RunSpawnHitKind(GameObject* o) {
  const s16 n = ObjectView<HitKindDispatch>(o)->n;
  SnapToUnit(o);
  // The burst ends the handshake; one lost to a full pool ends it here.
  GameObject* burst = SpawnHandshakeChild(o, static_cast<u16>(KIND_BURST_HIT_C + n), &effectDone, 1u);
  ObjectView<BurstEffect>(burst)->palette = 3;
  SpawnCameraShake(0);
  o->kind = 0;
}

void RunSpawnHitKind2(GameObject* o) {
  // The 186 is itself a handshake child, so a 186 lost to a full pool ends the wait right here.
  GameObject* d = SpawnHandshakeChild(o, KIND_SPAWN_HIT_KIND, &effectDone, 1u);
  ObjectView<HitKindDispatch>(d)->n = 2;
  o->kind = 0;
}

}  // namespace KS_EDITION_NS
