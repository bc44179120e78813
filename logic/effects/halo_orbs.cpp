/*
 * Runs two effect objects, each called once a frame. The halo orb settles at step 0 on its link,
 * or else the unit on its tile, and takes a kept drawing record. At step 1 it advances its phase,
 * sheds streak sparks (and scatter sparks for kind 328) and draws the halo layers, until something
 * outside changes its step and EndHalo frees its records and sets effectDone. The falling orb
 * walks steps 0 to 3: StartFall links the unit and spawns the orb record high above, Fall lowers
 * it with a spark trail, Impact bursts it, and Afterglow emits motes before setting effectDone.
 */
#include "logic/effects/halo_orbs.h"

#include <algorithm>
#include <cstdlib>

#include "host/gte/gte.h"
#include "host/start/kernel.h"
#include "logic/stage/stage_grids.h"
#include "logic/effects/bursts.h"
#include "logic/effects/effect_common.h"
#include "logic/core/effect_handshake.h"
#include "logic/effects/projectile_particles.h"
#include "logic/effects/sparks.h"
#include "logic/render/animation.h"
#include "logic/render/battle_camera.h"
#include "logic/render/sprites.h"
#include "logic/stage/scene_helpers.h"

namespace KS_EDITION_NS {

// The folder is compiled as one unit: this file's helpers live here.
namespace halo_orbs {

constexpr s16 kHaloSprite = 244;
// DrawHalo replaces kHaloSprite each frame with an id in kHaloFirstSprite..kHaloLastSprite chosen
// by the halo's size.
constexpr s16 kHaloFirstSprite = 236;
constexpr s16 kHaloLastSprite = 243;
constexpr s16 kHaloPalette = 8;
constexpr u8 kHaloBlend = 4;
constexpr int kSparkLift = 128;
constexpr int kStreakSparks = 3;
constexpr int kScatterWait = 8;  // + ConsoleRand % 16

constexpr u16 kFallingOrbShape = 3;
constexpr s16 kFallingOrbPalette = 3;
constexpr s16 kFallingOrbSequence[] = {kFallingOrbShape, 236, 1, 237, 1, 238, 1, 239, 1, 240, 1,
                                       241,              1,   242, 1, 243, 1, 0,   1};
constexpr s16 kFastSparkFlag[] = {0};  // any sequence: the drifting spark's fast one
constexpr int kTrailDrift = 6;
// The map events' fire drop: it waits 0..7 frames, then falls by the
// velocity and gravity given here, trailing sparks, until it meets the ground.
constexpr u16 kEmberKind = 702;
// Eight embers spaced 512 apart in angle cover one 4096 turn, so they leave in directions 45
// degrees apart.
constexpr int kEmbers = 8;
constexpr int kEmberSpeed = 48;
constexpr int kEmberRise = 96;
constexpr int kEmberGravity = -12;
constexpr int kAfterglowLift = 128;

// Keeps the low 16 bits: positions wrap rather than saturate when a sum leaves the s16 range.
s16 Narrow(int v) { return static_cast<s16>(v); }

// The high byte of z is the row and the high byte of x the column; for example, x = 0x0380 gives
// column 3.
GameObject* TileUnit(const GameObject* o) {
  return UnitAtTile(static_cast<u8>(o->z >> 8), static_cast<u8>(o->x >> 8));
}

// Null and dummy objects are left alone; any other record is freed by clearing its kind.
void FreeRecord(GameObject* r) {
  if (r && !IsDummyObject(r)) r->kind = 0;
}

// A plain drawing record `lift` above o.
GameObject* SpawnRecordAbove(const GameObject* o, int lift) {
  GameObject* r = SpawnAt(o, KIND_SPRITE_OBJECT);
  r->y = Narrow(o->y + lift);
  return r;
}

// The halo's record, kept across frames; none (the halo not drawn) while a
// full pool has no room, taken again on a later frame.
void TakeHaloRecord(GameObject* o, HaloOrb* h) {
  GameObject* halo = KeptObject(SpawnRecordAbove(o, HALO_LIFT));
  // With no room, h->halo keeps its old value (none), and HaloOrbBody tries again on each later
  // glowing frame.
  if (!halo) return;
  SpriteDrawFields* d = Drawn(halo);
  d->spriteId = kHaloSprite;
  d->shape = SHAPE_EFFECT;
  d->palette = kHaloPalette;
  d->blend = kHaloBlend;
  h->halo = halo;
}

void StartHalo(GameObject* o, HaloOrb* h) {
  // The found unit is stored as the link. Without a link or a tile unit, the orb stays at its own
  // spawned position.
  GameObject* at = h->link ? h->link : TileUnit(o);
  h->link = at;
  if (at) {
    o->x = at->x;
    o->y = at->y;
    o->z = at->z;
  }
  TakeHaloRecord(o, h);
  o->step = 1;
}

void ShedSparks(GameObject* o, HaloOrb* h, bool wide) {
  // After a burst, the countdown is rearmed to 0..2, so the next three sparks come one or two
  // frames later: 0 or 1 decrements to 0 or below at once, and 2 needs two frames.
  h->sparkCountdown = Narrow(h->sparkCountdown - 1);
  if (h->sparkCountdown <= 0) {
    for (int i = 0; i < kStreakSparks; ++i) {
      Spark* s = ObjectView<Spark>(SpawnAt(o, KIND_STREAK_SPARK));
      s->target[0] = o->x;
      s->target[1] = Narrow(o->y + kSparkLift);
      s->target[2] = o->z;
      s->variant = wide ? 1 : 0;
    }
    h->sparkCountdown = Narrow(ConsoleRand() % 3);
  }
  if (!wide) return;
  // Rearmed to 8..23, so scatter sparks come 8 to 23 frames apart; only the wide kind counts this
  // down.
  h->scatterCountdown = Narrow(h->scatterCountdown - 1);
  if (h->scatterCountdown <= 0) {
    GameObject* s = SpawnAt(o, KIND_SCATTER_SPARK);
    s->y = Narrow(o->y + kSparkLift);
    h->scatterCountdown = Narrow(ConsoleRand() % 16 + kScatterWait);
  }
}

// The halo: a stack of squares, the innermost brightest, each layer 2
// units wider and 8 darker than the one before.
void DrawHalo(HaloOrb* h, bool wide) {
  OtToken* ot = FrameTable();
  GameObject* halo = h->halo;
  if (!ot || !halo) return;
  // Size 0..24 picks the sprite: u = 0 gives 236, u = 12 gives 240, and u = 24 would give 244 but
  // is capped at 243.
  const int u = HaloSize(h->phase);
  Drawn(halo)->spriteId = static_cast<s16>(std::min(u / 3 + kHaloFirstSprite, static_cast<int>(kHaloLastSprite)));
  // Worked case: u = 5 draws i = 0, 2, 4, with half-sizes 0, 2, 4 (16, 18, 20 when wide) and greys
  // 20, 12, 4.
  for (int i = 0; i < u; i += 2) {
    const int half = (wide ? HALO_WIDE_START : 0) + i;
    SetEffectShape(-half, -half, half, half);
    // The mark is taken just before each layer's draw, so the recolour that follows applies to
    // that layer.
    const s32 mark = QuadMark();
    DrawSpriteIfShown(ot, halo, 0);
    RecolourLinkedQuad(mark, static_cast<u8>(4 * u - 4 * i));
  }
}

void EndHalo(GameObject* o, HaloOrb* h) {
  // Both children are freed before the orb itself. Setting effectDone 1 releases whatever waits on
  // this effect.
  FreeRecord(h->halo);
  FreeRecord(h->extra);
  o->kind = 0;
  effectDone = 1;
}

void HaloOrbBody(GameObject* o) {
  HaloOrb* h = ObjectView<HaloOrb>(o);
  const bool wide = o->kind == KIND_WIDE_HALO_ORB;
  if (o->step == 0) StartHalo(o, h);
  if (o->step != 1) {  // moved on from outside
    EndHalo(o, h);
    return;
  }
  // The phase wraps as an s16; HaloSize depends only on 32 times it, so the breathing continues
  // through the wrap.
  h->phase = Narrow(h->phase + 1);
  ShedSparks(o, h, wide);
  if (!h->halo) TakeHaloRecord(o, h);
  DrawHalo(h, wide);
}

bool StartFall(GameObject* o, FallingOrb* f) {
  // A dummy result means no unit: the object ends and reports done, and returns false so
  // FallingOrbBody does not fall through into Fall.
  GameObject* unit = SnapToUnit(o);
  if (IsDummyObject(unit)) {
    o->kind = 0;
    effectDone = 1;  // nothing to fall on: the wait ends here
    return false;
  }
  f->link = unit;
  GameObject* orb = SpawnRecordAbove(o, FALLING_ORB_HEIGHT);
  SpriteDrawFields* d = Drawn(orb);
  d->animData = kFallingOrbSequence;
  d->shape = kFallingOrbShape;
  d->palette = kFallingOrbPalette;
  // KeptObject can leave f->orb empty; Fall then skips straight to the impact.
  f->orb = KeptObject(orb);
  o->step = 1;
  return true;
}

void Fall(GameObject* o, FallingOrb* f) {
  GameObject* orb = f->orb;
  if (!orb) {  // lost to a full pool: nothing falls
    o->step = 2;
    return;
  }
  if (OtToken* ot = FrameTable()) {
    StepAnimation(orb);
    const s32 mark = QuadMark();
    DrawSpriteIfShown(ot, orb, 0);
    RecolourLinkedQuad(mark, 220, 128, 128);
  }
  // The trail's random angle sets a horizontal drift of at most 6: a = 0 gives velocity (6, 12,
  // 0), and a = 1024 gives (0, 12, 6).
  const int a = ConsoleRand() % 4096;
  ProjectilePiece* trail = ObjectView<ProjectilePiece>(SpawnAt(orb, KIND_DRIFTING_SPARK));
  trail->velocity[0] = Narrow((kTrailDrift * rcos(a)) >> 12);
  trail->velocity[1] = Narrow(FALLING_ORB_SPEED >> 3);
  trail->velocity[2] = Narrow((kTrailDrift * rsin(a)) >> 12);
  trail->animData = kFastSparkFlag;
  // The orb starts FALLING_ORB_HEIGHT above and drops 96 a call, so 1536 / 96 = 16 calls bring it
  // to o->y and end the fall.
  orb->y = Narrow(orb->y - FALLING_ORB_SPEED);
  if (orb->y <= o->y) {
    FreeRecord(orb);
    f->orb = nullptr;
    o->step = 2;
  }
}

void Impact(GameObject* o) {
  SpawnAt(o, KIND_CAMERA_SHAKE);  // strength 0: the strong shake
  // Each ember has a horizontal speed of 48 and a vertical speed of 96 plus a random -32..32,
  // pulled down by 12 a frame.
  const int a = (ConsoleRand() >> 2) % 4096;
  for (int k = 0; k < kEmbers; ++k) {
    const int angle = a + 512 * k;
    MovingPiece* e = ObjectView<MovingPiece>(SpawnAt(o, kEmberKind));
    e->velocity[0] = Narrow((kEmberSpeed * rcos(angle)) >> 12);
    e->velocity[1] = Narrow(kEmberRise + ((32 * rsin(ConsoleRand() % 4096)) >> 12));
    e->velocity[2] = Narrow((kEmberSpeed * rsin(angle)) >> 12);
    e->acceleration[1] = kEmberGravity;
  }
  GameObject* ring = SpawnAt(o, KIND_SPREADING_SPARK_RING);
  ring->y = Narrow(o->y + kAfterglowLift);
  // Step 3 and above go to the default branch, Afterglow.
  o->step = 3;
}

void Afterglow(GameObject* o, FallingOrb* f) {
  f->counter = Narrow(f->counter + 1);
  // Emitters are spawned only on odd counts, which is every second afterglow frame.
  if (f->counter & 1) {
    ColumnMote* e = ObjectView<ColumnMote>(SpawnAt(o, KIND_COLUMN_EMITTER_C));
    e->y = Narrow(o->y + kAfterglowLift);
    e->count = 0;
    e->palette = 3;
    e->blend = 2;
    e->size = 32;
    e->phaseStep = 170;
    e->radius = 112;
    e->delay = 1;
  }
  if (f->counter >= FALLING_ORB_AFTERGLOW) {
    o->kind = 0;
    effectDone = 1;
  }
}

void FallingOrbBody(GameObject* o) {
  FallingOrb* f = ObjectView<FallingOrb>(o);
  // Step 0 falls through into Fall in the same call once StartFall succeeds.
  switch (o->step) {
    case 0:
      if (!StartFall(o, f)) return;
      [[fallthrough]];
    case 1:
      Fall(o, f);
      break;
    case 2:
      Impact(o);
      break;
    default:
      Afterglow(o, f);
      break;
  }
}

}  // namespace halo_orbs

// rsin completes its period over 4096, so 32 * phase repeats every 128 phases. The absolute value
// makes the halo peak twice per period: phase 32 gives rsin(1024) = 4096, and size 24.
int HaloSize(int phase) { return std::abs((rsin(32 * phase) * 24) >> 12); }

void RunHaloOrb(GameObject* o) { halo_orbs::HaloOrbBody(o); }
void RunFallingOrb(GameObject* o) { halo_orbs::FallingOrbBody(o); }

}  // namespace KS_EDITION_NS
