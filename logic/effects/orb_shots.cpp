/*
 * Flies glowing orbs, each made of two kept sprites, a core and a halo, which every flight kind
 * drives the same way. StartOrb runs on the first call and DrawOrb runs each call with a position
 * derived from the counter t. ToBurst drops the halo and plays the burst, and EndOrb frees all
 * three objects. RunOrbSummon dims the map and launches a rising orb. That orb climbs while the
 * camera zooms, and at ORB_FIRE_CALL it sends one wobbling shot at the unit on each listed target
 * tile. RunOrbStrike instead launches one arcing projectile at the action target. A camera focus
 * follows the projectile's core, then the strike flashes the screen and sets effectDone.
 */
#include "logic/effects/orb_shots.h"

#include "host/gte/gte.h"
#include "host/start/kernel.h"
#include "logic/stage/battle_words.h"
#include "logic/stage/stage_grids.h"
#include "logic/effects/effect_common.h"
#include "logic/core/effect_handshake.h"
#include "logic/effects/screen_flashes.h"
#include "logic/render/animation.h"
#include "logic/render/battle_camera.h"
#include "logic/render/map_camera.h"
#include "logic/stage/map_tiles.h"
#include "logic/render/sprites.h"

namespace KS_EDITION_NS {

namespace {

constexpr u16 kOrbShape = 4;
// After the shape word come frames 236 up to 243 and back down to 237, one call each.
constexpr s16 kOrbCore[] = {kOrbShape, 236, 1, 237, 1, 238, 1, 239, 1, 240, 1, 241, 1, 242, 1, 243, 1,
                            242,       1,   241, 1, 240, 1, 239, 1, 238, 1, 237, 1, 0,   1};
constexpr s16 kOrbHalo[] = {kOrbShape, 149, 1, 150, 1, 151, 1, 152, 1, 153, 1, 154, 1, 155, 1, 156, 1,
                            155,       1,   154, 1, 153, 1, 152, 1, 151, 1, 150, 1, 0,   1};
constexpr s16 kOrbBurst[] = {0, 89, 1, 90, 1, 91, 1, 92, 1, 93, 1, 94, 1, 95, 1, 96, 1, 97, 1, 98, 1, 99, 1, 0, 0};
constexpr s16 kCorePalette = 4;
constexpr s16 kHaloPalette = 8;
constexpr s16 kBurstPalette = 3;

constexpr int kSummonDim = 4;
constexpr int kSummonDimFloor = 36;
constexpr int kSummonBrightenFrom = 57;
constexpr int kSummonEnd = 68;
constexpr int kSummonBrighten = 8;
constexpr int kRiseStart = 224;
constexpr int kRiseHaloEnd = 37;
constexpr int kShotHaloEnd = 22;
constexpr int kProjectileCalls = 64;
constexpr int kProjectileHaloDrawn = 52;
constexpr int kProjectileHaloEnd = 53;
constexpr int kStrikeAim = 512;
constexpr int kStrikeFlashFrom = 53;
constexpr int kStrikeEnd = 61;
constexpr int kStrikeFlashStep = 16;
constexpr u8 kStrikeQuadrant = 2;

s16 OrbNarrow(int v) { return static_cast<s16>(v); }
OrbFlight* FlightView(GameObject* o, CodeSite where = CodeSite()) { return ObjectView<OrbFlight>(o, where); }

// A sprite kept across frames; null when the pool is full (that part of the
// orb is then missing while the flight goes on).
GameObject* SpawnOrbSprite(const s16* sequence, s16 palette) {
  GameObject* s = KeptObject(SpawnObject());
  if (!s) return nullptr;
  s->kind = KIND_SPRITE_OBJECT;
  SpriteDrawFields* d = Drawn(s);
  d->animData = sequence;
  d->shape = kOrbShape;
  d->palette = palette;
  return s;
}

void StartOrb(OrbFlight* f) {
  f->core = SpawnOrbSprite(kOrbCore, kCorePalette);
  f->halo = SpawnOrbSprite(kOrbHalo, kHaloPalette);
}

void ToBurst(OrbFlight* f) {
  // The halo is freed at once; later DrawOrb calls skip it because it is null.
  if (f->halo) f->halo->kind = 0;
  f->halo = nullptr;
  if (!f->core) return;
  SpriteDrawFields* d = Drawn(f->core);
  d->animData = kOrbBurst;
  d->animState = 1;  // restart: the burst's shape from its first word
  d->palette = kBurstPalette;
}

// Both sprites are freed along with the flight. The flight's slot may then be reused, which
// FollowOrb guards against by checking the kind.
void EndOrb(GameObject* o) {
  OrbFlight* f = FlightView(o);
  if (f->halo) f->halo->kind = 0;
  if (f->core) f->core->kind = 0;
  o->kind = 0;
}

// Core and halo at (x, y, z); the halo (while it lives and `haloShown`),
// then the core in full white.
void DrawOrb(OrbFlight* f, int x, int y, int z, bool haloShown) {
  OtToken* ot = FrameTable();
  // Both sprites are moved every call. A hidden halo still follows the core, but its animation
  // does not step.
  for (GameObject* s : {f->halo, f->core}) {
    if (!s) continue;
    s->x = OrbNarrow(x);
    s->y = OrbNarrow(y);
    s->z = OrbNarrow(z);
  }
  if (f->halo && haloShown) {
    StepAnimation(f->halo);
    if (ot) DrawSpriteIfShown(ot, f->halo, 0);
  }
  if (!f->core) return;
  StepAnimation(f->core);
  if (!ot) return;
  // The mark taken before drawing picks out the core's quad for the recolour.
  const s32 mark = QuadMark();
  DrawSpriteIfShown(ot, f->core, 0);
  RecolourLinkedQuad(mark, 255);
}

void SetMapTint(int level) {
  // The level is clamped to 0..255 and every entry gets the same value, so gMapTint[0] stands for
  // the whole tint.
  for (u8& c : gMapTint) c = static_cast<u8>(level < 0 ? 0 : level > 255 ? 255 : level);
}

GameObject* UnitOnTile(int row, int column) { return UnitAtTile(static_cast<u8>(row), static_cast<u8>(column)); }

// One shot from the rising orb at every listed unit.
void FireShots(GameObject* o) {
  // Shots start ORB_SHOT_HEIGHT from the rising orb's base y, not from the core's drawn height.
  const int startY = o->y + ORB_SHOT_HEIGHT;
  for (int i = 0; i < EFFECT_TARGETS_READ; ++i) {
    int column = 0, row = 0;
    // The first entry that TargetEntry rejects ends the list; a tile without a unit is skipped.
    if (!TargetEntry(i, &column, &row)) break;
    const GameObject* unit = UnitOnTile(row, column);
    if (!unit) continue;
    GameObject* shot = SpawnObject();
    shot->kind = KIND_ORB_SHOT;
    shot->x = o->x;
    shot->y = OrbNarrow(startY);
    shot->z = o->z;
    OrbFlight* f = FlightView(shot);
    // The flight offsets are stored as x, z, y, and the y offset aims at the unit's y plus 128.
    f->flight[0] = OrbNarrow(unit->x - o->x);
    f->flight[1] = OrbNarrow(unit->z - o->z);
    f->flight[2] = OrbNarrow(unit->y + 128 - startY);
  }
}

void DrawStrikeFlash(OrbStrike* s) { DrawScreenFlash(2, OT_LAST_ENTRY, s->flash); }

void StartOrbStrike(GameObject* o) {
  OrbStrike* s = ObjectView<OrbStrike>(o);
  s->notedZoom = OrbNarrow(MapCamera.camZoom.vz);
  if (GameObject* caster = UnitOnTile(o->z >> 8, o->x >> 8)) {
    o->x = caster->x;
    o->y = caster->y;
    o->z = caster->z;
  }
  GameObject* target = UnitOnTile(actionTargetRow, actionTargetColumn);
  // Without a unit, the target is the tile's centre (column * 256 + 128) at the caster's own y.
  const int tx = target ? target->x : actionTargetColumn * 256 + 128;
  const int ty = target ? target->y : o->y;
  const int tz = target ? target->z : actionTargetRow * 256 + 128;
  GameObject* p = SpawnAt(o, KIND_ORB_PROJECTILE);
  OrbFlight* f = FlightView(p);
  f->flight[0] = OrbNarrow(tx - o->x);
  f->flight[1] = OrbNarrow(tz - o->z);
  // 512 is added to the target's y. The arc in RunOrbProjectile is back to zero at t = 64, so the
  // flight ends exactly on this point.
  f->flight[2] = OrbNarrow(ty + kStrikeAim - o->y);
  s->projectile = KeptObject(p);
  GameObject* focus = SpawnAt(o, KIND_CAMERA_FOCUS);
  CameraObject* c = ObjectView<CameraObject>(focus);
  c->target = target;
  c->quadrantMode = kStrikeQuadrant;
  s->focus = KeptObject(focus);
  o->step = 1;
}

void FollowOrb(GameObject* o) {
  OrbStrike* s = ObjectView<OrbStrike>(o);
  const GameObject* p = s->projectile;
  // The projectile frees itself after 64 calls and its slot can be taken by another kind, so the
  // kind is checked before its core is read. Without a core the camera is left alone.
  GameObject* core = p && p->kind == KIND_ORB_PROJECTILE ? ObjectView<OrbFlight>(p)->core : nullptr;
  if (core) {
    // This adds about 3/16 of the core's y: at y = 1024 the zoom grows by 64 + 32 = 96.
    const int zoom = s->notedZoom + (core->y >> 4) + (core->y >> 5);
    MapCamera.camZoom.vz = zoom;
    // A focus that was lost or reused is spawned again. KeptObject may leave it null, which the
    // next test covers.
    if (!s->focus || s->focus->kind != KIND_CAMERA_FOCUS) {
      GameObject* focus = SpawnAt(o, KIND_CAMERA_FOCUS);
      ObjectView<CameraObject>(focus)->quadrantMode = kStrikeQuadrant;
      s->focus = KeptObject(focus);
    }
    if (s->focus) {
      CameraObject* c = ObjectView<CameraObject>(s->focus);
      c->target = core;
      c->distanceOverride = OrbNarrow(zoom);
    }
  }
  ++s->counter;
  // Counters 53 through 61 draw nine flashes, each 16 brighter than the last.
  if (s->counter >= kStrikeFlashFrom) {
    DrawStrikeFlash(s);
    s->flash = OrbNarrow(s->flash + kStrikeFlashStep);
  }
  // effectDone is set here while the flash goes on fading in step 2.
  if (s->counter == kStrikeEnd) {
    if (s->focus && s->focus->kind == KIND_CAMERA_FOCUS) s->focus->kind = 0;
    effectDone = 1;
    o->step = 2;
  }
}

}  // namespace

void RunOrbSummon(GameObject* o) {
  OrbSummon* s = ObjectView<OrbSummon>(o);
  switch (o->step) {
    case 0: {
      s->notedZoom = OrbNarrow(MapCamera.camZoom.vz);
      if (GameObject* caster = UnitOnTile(o->z >> 8, o->x >> 8)) {
        o->x = caster->x;
        o->y = caster->y;
        o->z = caster->z;
      }
      // The rising orb is given a climb of 768 over ORB_RISE_CALLS calls.
      FlightView(SpawnAt(o, KIND_RISING_ORB))->flight[2] = 768;
      o->step = 1;
      break;
    }
    case 1:
      ++s->counter;
      // Each call darkens the map by 4 until entry 0 drops below 36. Starting from 128, the 24th
      // call reaches 32 and the 25th call moves to step 2.
      if (gMapTint[0] < kSummonDimFloor)
        o->step = 2;
      else
        SetMapTint(gMapTint[0] - kSummonDim);
      break;
    default:
      // The counter carries on from step 1. The map brightens by 8 on counters 57..67, from 32 to
      // 120, then at 68 it is reset to 128.
      ++s->counter;
      if (s->counter >= kSummonEnd) {
        SetMapTint(128);
        o->kind = 0;
        effectDone = 1;
      } else if (s->counter >= kSummonBrightenFrom) {
        SetMapTint(gMapTint[0] + kSummonBrighten);
      }
      break;
  }
}

void RunRisingOrb(GameObject* o) {
  OrbFlight* f = FlightView(o);
  if (o->step == 0) {
    StartOrb(f);
    o->step = 1;
  }
  // The orb is drawn at t before t is counted: the first call draws at the base plus 224, and the
  // last draw stops one step short of the full climb.
  DrawOrb(f, o->x, o->y + kRiseStart + f->t * f->flight[2] / ORB_RISE_CALLS, o->z, true);
  MapCamera.camZoom.vz += ORB_ZOOM_STEP;
  ++f->t;
  // From t = 37 the halo is gone and the core plays the burst.
  if (f->t == kRiseHaloEnd) ToBurst(f);
  if (f->t == ORB_FIRE_CALL) FireShots(o);
  if (f->t == ORB_RISE_CALLS) EndOrb(o);
}

void RunOrbShot(GameObject* o) {
  OrbFlight* f = FlightView(o);
  if (o->step == 0) {
    // A random sideways swing; for a non-negative draw it runs from 256 down to -255.
    f->wobbleX = OrbNarrow(256 - ConsoleRand() % 512);
    f->wobbleZ = OrbNarrow(256 - ConsoleRand() % 512);
    StartOrb(f);
    o->step = 1;
  }
  const int t = f->t;
  // 64 * t makes one full wave every 64 calls. The >> 11 doubles the amplitude, so at the peak x
  // swings by 2 * wobbleX and y by 768.
  const int s = rsin(64 * t);
  DrawOrb(f, o->x + f->flight[0] * t / ORB_SHOT_CALLS + ((f->wobbleX * s) >> 11),
          o->y + f->flight[2] * t / ORB_SHOT_CALLS + ((384 * s) >> 11),
          o->z + f->flight[1] * t / ORB_SHOT_CALLS + ((f->wobbleZ * s) >> 11), t < kShotHaloEnd);
  ++f->t;
  if (f->t == kShotHaloEnd) ToBurst(f);
  if (f->t == ORB_SHOT_CALLS) EndOrb(o);
}

void RunOrbStrike(GameObject* o) {
  OrbStrike* s = ObjectView<OrbStrike>(o);
  switch (o->step) {
    case 0: StartOrbStrike(o); break;
    case 1: FollowOrb(o); break;
    default:
      DrawStrikeFlash(s);
      s->flash = OrbNarrow(s->flash - kStrikeFlashStep);
      // The flash fades by 16 a call, and the strike frees itself once the flash drops below zero.
      if (s->flash < 0) o->kind = 0;
      break;
  }
}

void RunOrbProjectile(GameObject* o) {
  OrbFlight* f = FlightView(o);
  if (o->step == 0) {
    StartOrb(f);
    o->step = 1;
  }
  const int t = f->t;
  // rsin(32 * t) >> 2 is half a wave over 64 calls: 0 at the start, 1024 at t = 32, and back to 0
  // at t = 64.
  DrawOrb(f, o->x + f->flight[0] * t / kProjectileCalls, o->y + f->flight[2] * t / kProjectileCalls + (rsin(32 * t) >> 2),
          o->z + f->flight[1] * t / kProjectileCalls, t < kProjectileHaloDrawn);
  ++f->t;
  // The halo is hidden from t = 52 and freed when t reaches 53.
  if (f->t == kProjectileHaloEnd) ToBurst(f);
  if (f->t == kProjectileCalls) EndOrb(o);
}

}  // namespace KS_EDITION_NS
