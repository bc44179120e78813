/*
 * Runs the cast, orb and target objects of the gathering-orb effect, which talk to each other only
 * through object fields. The cast's first call snaps to the caster unit, spawns a camera focus and
 * eight orbs, each given its origin, target and a pointer back to the cast. The cast's counters
 * then set `released`, which circling orbs poll before flying to their targets. Target objects,
 * spawned separately, draw three shrinking flat glows over their unit and hand the handshake to a
 * follow-up. Every glow goes through DrawFlatGlow, which splits a flat square into two
 * camera-turned sprite halves.
 */
#include "logic/effects/gathering_orbs.h"

#include <cstdlib>

#include "host/gte/gte.h"
#include "logic/stage/stage_grids.h"
#include "logic/effects/effect_common.h"
#include "logic/core/effect_handshake.h"
#include "logic/effects/hit_effects.h"
#include "logic/render/battle_camera.h"
#include "logic/render/map_camera.h"
#include "logic/render/sprites.h"
#include "logic/stage/scene_helpers.h"

namespace KS_EDITION_NS {

namespace {

constexpr s16 kGlowHalfA = 136;
constexpr s16 kGlowHalfB = 135;
constexpr u16 kGlowShape = 3;
constexpr s16 kOrbSprite = 134;
constexpr int kOrbLift = 256;
constexpr int kOrbFlight = 16;
constexpr int kOrbSpinStep = 64;
constexpr int kOrbFlightSize = 128;
constexpr int kCastCircling = 56;
constexpr int kCastReleasing = 3;
constexpr int kCastFocusDistance = 512;
constexpr int kTargetGlowGrow = 96;
constexpr int kTargetShrink = 16;
constexpr int kTargetStart = 128;
constexpr int kTargetWait = 31;
constexpr int kTargetHeights[3] = {192, 128, 64};

s16 GatherNarrow(int v) { return static_cast<s16>(v); }
// Palettes cycle 3, 4, 5, 3 … as the counter rises.
s16 CyclePalette(int counter) { return GatherNarrow(3 + counter % 3); }

// The record lives on the stack for this call only. Corners go in as x, z, y, and the anchor
// becomes its position.
void DrawGlowHalf(s16 sprite, s16 palette, const SVECTOR corners[4], const SVECTOR& anchor, OtToken* ot) {
  GameObject rec{};
  rec.kind = KIND_SPRITE_OBJECT;
  SpriteDrawFields* d = Drawn(&rec);
  d->spriteId = sprite;
  d->shape = kGlowShape;
  d->palette = palette;
  for (int i = 0; i < 4; ++i) {
    d->corners[3 * i] = corners[i].vx;
    d->corners[3 * i + 1] = corners[i].vz;
    d->corners[3 * i + 2] = corners[i].vy;
  }
  rec.x = anchor.vx;
  rec.y = anchor.vy;
  rec.z = anchor.vz;
  DrawCornerQuadIfShown(ot, &rec);
}

// The orb's target: the unit on list entry `index` (128 above it), or
// the spare point above its own start.
void AimOrb(GatherOrb* orb, int index, const s16 origin[3]) {
  // TargetEntry yields column, then row, while UnitAtTile takes row first.
  int column = 0, row = 0;
  GameObject* unit = nullptr;
  if (TargetEntry(index, &column, &row)) unit = UnitAtTile(static_cast<u8>(row), static_cast<u8>(column));
  if (unit) {
    orb->target[0] = unit->x;
    orb->target[1] = GatherNarrow(unit->y + 128);
    orb->target[2] = unit->z;
  } else {
    orb->target[0] = orb->x;
    orb->target[1] = GatherNarrow(origin[1] + GATHER_SPARE_HEIGHT);
    orb->target[2] = orb->z;
  }
}

void StartGatherCast(GameObject* o) {
  GatherCast* c = ObjectView<GatherCast>(o);
  // The cast snaps onto the unit on its tile and points a camera focus at it. With no unit there,
  // it stays where it was spawned and spawns no focus.
  if (GameObject* unit = UnitAtTile(static_cast<u8>(o->z >> 8), static_cast<u8>(o->x >> 8))) {
    o->x = unit->x;
    o->y = unit->y;
    o->z = unit->z;
    CameraObject* focus = ObjectView<CameraObject>(SpawnAt(o, KIND_CAMERA_FOCUS));
    focus->target = unit;
    focus->distanceOverride = kCastFocusDistance;
    focus->quadrantMode = 0;
  }
  c->origin[0] = o->x;
  c->origin[1] = o->y;
  c->origin[2] = o->z;
  for (int i = 0; i < GATHER_ORBS; ++i) {
    // 512 is an eighth of a 4096 turn, so the eight orbs start evenly spaced. Shifting rcos and
    // rsin right by one puts them 2048 out, matching GATHER_ORB_RADIUS, and 256 up.
    const int a = 512 * i;
    GameObject* g = SpawnObject();
    g->kind = KIND_GATHER_ORB;
    g->x = GatherNarrow(c->origin[0] + (rcos(a) >> 1));
    g->y = GatherNarrow(c->origin[1] + kOrbLift);
    g->z = GatherNarrow(c->origin[2] + (rsin(a) >> 1));
    GatherOrb* orb = ObjectView<GatherOrb>(g);
    orb->angle = GatherNarrow(a);
    orb->radius = GATHER_ORB_RADIUS;
    // This back link is what the orb polls for `released`.
    orb->cast = o;
    for (int k = 0; k < 3; ++k) orb->origin[k] = c->origin[k];
    AimOrb(orb, i, c->origin);
  }
  c->counter = kCastCircling;
  o->step = 1;
}

void DrawTargetGlows(GameObject* o, GatherTarget* t) {
  GameObject at{};
  at.x = o->x;
  at.z = o->z;
  for (int h : kTargetHeights) {
    at.y = GatherNarrow(t->unit->y + h);
    DrawFlatGlow(&at, t->size + kTargetGlowGrow, 0, CyclePalette(t->counter));
  }
}

}  // namespace

void DrawFlatGlow(const GameObject* o, int size, int angle, s16 palette) {
  OtToken* ot = FrameTable();
  if (!ot) return;
  const int yaw = MapCamera.camRot.vy;
  // FlatGlowSide sets the sign of s, so when the yaw crosses quadrants p0 and p1 swap and both
  // halves turn with them.
  const int s = FlatGlowSide(yaw) * size;
  SVECTOR d{};
  // d is how far each half reaches out from the shared edge p0–p1: |s|·362/256, about |s|·√2, so
  // size 128 gives 181.
  VectorFromAngles(&d, std::abs(s) * 362 / 256, angle, 512);
  const int x = o->x, y = o->y, z = o->z;
  const SVECTOR p0{GatherNarrow(x - s), GatherNarrow(y), GatherNarrow(z + s), 0};
  const SVECTOR p1{GatherNarrow(x + s), GatherNarrow(y), GatherNarrow(z - s), 0};
  auto moved = [](const SVECTOR& p, const SVECTOR& by, int sign) {
    return SVECTOR{GatherNarrow(p.vx + sign * by.vx), GatherNarrow(p.vy + sign * by.vy),
                   GatherNarrow(p.vz + sign * by.vz), 0};
  };
  // Half A runs from p0–p1 out to that edge moved by +d, and half B from the edge moved by -d back
  // to p0–p1, so the two halves meet along p0–p1.
  const SVECTOR a[4] = {p0, p1, moved(p0, d, 1), moved(p1, d, 1)};
  DrawGlowHalf(kGlowHalfA, palette, a, a[3], ot);
  const SVECTOR b[4] = {moved(p0, d, -1), moved(p1, d, -1), p0, p1};
  DrawGlowHalf(kGlowHalfB, palette, b, b[0], ot);
}

void RunGatherCast(GameObject* o) {
  GatherCast* c = ObjectView<GatherCast>(o);
  // Call 1 starts the cast. Step 1 then lasts 57 calls as the counter runs from 56 down past 0,
  // and step 2 lasts 4. The next call, the 63rd, frees the cast and sets effectDone.
  switch (o->step) {
    case 0: StartGatherCast(o); break;
    case 1:
      if (--c->counter < 0) {
        o->step = 2;
        c->counter = kCastReleasing;
      }
      break;
    case 2:
      // Released stays 1 for four calls before the cast frees itself, so each orb still circling
      // sees it while the cast is still kind 94.
      c->released = 1;
      if (--c->counter < 0) o->step = 3;
      break;
    default:
      o->kind = 0;
      effectDone = 1;
      break;
  }
}

void RunGatherOrb(GameObject* o) {
  GatherOrb* orb = ObjectView<GatherOrb>(o);
  // Started without its cast, or circling for one that has gone: nothing
  // will let it fly.
  if (o->step <= 1 && (!orb->cast || orb->cast->kind != KIND_GATHER_CAST)) {
    o->kind = 0;
    return;
  }
  if (o->step == 0) {
    SpriteDrawFields* d = Drawn(o);
    d->spriteId = kOrbSprite;
    d->shape = kGlowShape;
    orb->counter = 0;
    orb->size = 512;
    o->step = 1;
  }
  if (o->step == 1) {
    orb->angle = GatherNarrow(orb->angle + kOrbSpinStep);
    // The radius loses a sixteenth each call (2048, 1920, 1800 …), so the orb spirals inward. The
    // angle gains 64, a full turn every 64 calls.
    orb->radius = GatherNarrow(orb->radius - (orb->radius >> 4));
    o->x = GatherNarrow(orb->origin[0] + ((orb->radius * rcos(orb->angle)) >> 12));
    o->z = GatherNarrow(orb->origin[2] + ((orb->radius * rsin(orb->angle)) >> 12));
    DrawFlatGlow(o, orb->size, 0, CyclePalette(orb->counter));
    // Size eases toward 32: 512 - (480 >> 4) = 482 on the first call.
    orb->size = GatherNarrow(orb->size - ((orb->size - 32) >> 4));
    if (ObjectView<GatherCast>(orb->cast)->released == 1) {
      o->step = 2;
      // Flight begins on the next call, and the counter switches from palette counting to the 16
      // flight calls.
      orb->counter = kOrbFlight;
    } else {
      ++orb->counter;
    }
    return;
  }
  orb->size = kOrbFlightSize;
  // Each flight call covers a quarter of the distance left, so after 16 calls about 1% remains
  // ((3/4)^16) when the orb frees itself.
  o->x = GatherNarrow(o->x - ((o->x - orb->target[0]) >> 2));
  o->y = GatherNarrow(o->y - ((o->y - orb->target[1]) >> 2));
  o->z = GatherNarrow(o->z - ((o->z - orb->target[2]) >> 2));
  DrawFlatGlow(o, kOrbFlightSize, 0, CyclePalette(orb->counter));
  if (--orb->counter <= 0) o->kind = 0;
}

void RunGatherTarget(GameObject* o) {
  GatherTarget* t = ObjectView<GatherTarget>(o);
  switch (o->step) {
    case 0: {
      GameObject* unit = UnitAtTile(static_cast<u8>(o->z >> 8), static_cast<u8>(o->x >> 8));
      if (!unit) {
        o->kind = 0;
        effectDone = 1;  // nothing to glow over: the wait ends here
        return;
      }
      t->unit = unit;
      o->x = unit->x;
      o->y = unit->y;
      o->z = unit->z;
      // The glows start at 128 + 96 = 224 and shrink by 16 per call. After 8 calls size reaches 0
      // and the follow-up is spawned.
      t->size = kTargetStart;
      t->counter = 0;
      o->step = 1;
      [[fallthrough]];
    }
    case 1:
      DrawTargetGlows(o, t);
      t->size = GatherNarrow(t->size - kTargetShrink);
      ++t->counter;
      if (t->size < 1) {
        // The follow-up ends the handshake; one lost to a full pool ends it here.
        SpawnHandshakeChild(o, t->defeat ? KIND_DEFEAT_EFFECT : KIND_TARGET_EFFECT, &effectDone, 1u);
        o->step = 2;
      }
      break;
    case 2:
      // Size, at 0 after the shrink, now serves as the wait counter: 32 calls until it passes 31.
      if (++t->size > kTargetWait) o->step = 3;
      break;
    // Steps 3 and 5 each take one call, with 4 skipped, and the call after step 6 frees the
    // object.
    case 3: o->step = 5; break;
    case 5: o->step = 6; break;
    default: o->kind = 0; break;
  }
}

void RunGatherDefeat(GameObject* o) {
  // Defeat is written before the kind changes, so the first call as kind 96 picks the defeat
  // follow-up.
  ObjectView<GatherTarget>(o)->defeat = 1;
  o->kind = KIND_GATHER_TARGET;
}

}  // namespace KS_EDITION_NS
