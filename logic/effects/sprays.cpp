/*
 * Runs the spray family, all sharing the SprayEffect view and step as their state. The fountain
 * and the facing spray emit short-lived children (sparkles and particles) that ease toward stored
 * targets and free themselves when their sequence ends. The fountain and the halo spawner release
 * effectDone through EndSprayHandshake, including at once when their tile holds no unit. The
 * scatter burst draws through a kept record and either ends or restarts with a fresh angle.
 */
#include "logic/effects/sprays.h"

#include "host/gte/gte.h"
#include "host/start/kernel.h"
#include "logic/stage/stage_grids.h"
#include "logic/core/object_views.h"
#include "logic/effects/effect_common.h"
#include "logic/core/effect_handshake.h"
#include "logic/effects/glow_family.h"
#include "logic/render/animation.h"
#include "logic/render/map_camera.h"
#include "logic/render/sprites.h"
#include "logic/render/tile_height.h"
#include "logic/stage/scene_helpers.h"

namespace KS_EDITION_NS {

// Height and distance are read by camera view quarter q. Angle is read by the unit's facing
// quarter: facing 0 sprays at 1024 and facing 3 at 2048.
const s16 SprayHeightTable[4] = {160, 160, 32, 32};
const s16 SprayDistanceTable[4] = {192, 192, 240, 240};
const s16 SprayAngleTable[4] = {1024, 0, 3072, 2048};

namespace {

constexpr s16 kRisingSparkleSequence[] = {3, 89, 1, 90, 1, 91, 1, 92, 1, 93, 2, 94, 2, 95, 2,
                                          96, 2, 97, 2, 98, 2, 99, 2, 0, 0};
constexpr s16 kSprayParticleSequence[] = {92, 2, 4, 93, 2, 4, 94, 2, 4, 95, 2, 4,
                                          96, 2, 3, 97, 2, 3, 98, 2, 3, 99, 2, 3, 0, 0};

// The scatter burst's sequences by type; each one's first word (its shape)
// is rewritten by the burst that starts it, so they are writable and shared.
s16 gScatterType0[] = {4, 67, 2, 68, 2, 69, 2, 70, 2, 71, 2, 72, 2, 73, 2, 0, 0};
s16 gScatterType1[] = {4, 89, 2, 90, 2, 91, 2, 92, 2, 93, 2, 94, 2, 95, 2, 96, 2, 97, 2, 98, 2, 99, 2, 0, 0};
s16 gScatterType2[] = {4, 113, 2, 114, 2, 115, 2, 116, 2, 117, 2, 118, 2, 119, 2, 120, 2, 121, 2, 122, 2, 0, 0};
s16 gScatterType3[] = {4, 100, 2, 101, 2, 103, 2, 104, 2, 103, 2, 102, 2, 101, 2, 0, 0};
s16 gScatterType4[] = {4, 105, 2, 106, 2, 107, 2, 108, 2, 109, 2, 110, 2, 111, 2, 112, 2, 0, 0};
s16 gScatterType5[] = {4, 149, 2, 150, 2, 151, 2, 152, 2, 153, 2, 154, 2, 155, 2, 156, 2, 0, 0};
s16 gScatterType6[] = {4, 89, 2, 90, 2, 91, 2, 90, 2, 89, 2, 0, 0};
// The type index goes through unsigned, so any type gives one of the seven arrays; for example, -1
// becomes 4294967295 % 7 = 3.
s16* const kScatterSequences[7] = {gScatterType0, gScatterType1, gScatterType2, gScatterType3,
                                   gScatterType4, gScatterType5, gScatterType6};

// The fountain's countdown sheds a sparkle on 126, 123 and so on down to 3: 42 in all. The spray
// emits on even countdowns from 48 to 16: 17 particles.
constexpr int kFountainFrames = 127;
constexpr int kSprayWait = 24;
constexpr int kSprayFrames = 48;
constexpr int kHaloCount = 3;
constexpr int kHaloWait = 16;

SprayEffect* SprayView(GameObject* o, CodeSite where = CodeSite()) { return ObjectView<SprayEffect>(o, where); }

// The tile is found from x >> 8 as the column and z >> 8 as the row.
GameObject* SprayUnitOnTile(const GameObject* o) {
  return UnitAtTile(static_cast<u8>(o->z >> 8), static_cast<u8>(o->x >> 8));
}

void EndSprayHandshake(GameObject* o) {
  o->kind = 0;
  effectDone = 1;
}


}  // namespace

void RunSparkleFountain(GameObject* o) {
  SprayEffect* e = SprayView(o);
  // Step 2 is reached on the frame the countdown hits 0, so the handshake ends one call later.
  if (e->step == 2) {
    EndSprayHandshake(o);
    return;
  }
  if (e->step == 0) {
    // Nothing on the tile: the command waiting on it goes on at once.
    if (!SprayUnitOnTile(o)) {
      EndSprayHandshake(o);
      return;
    }
    MapCamera.camZoom.vz = 512;
    SnapToUnit(o);
    e->countdown = kFountainFrames;
    MapCamera.camRot.vy = static_cast<s16>(MapCamera.camRot.vy + 4);
    e->palette = static_cast<s16>(3 + (ConsoleRand() >> 2) % 3);
    e->step = 1;
    return;
  }
  MapCamera.camRot.vy = static_cast<s16>(MapCamera.camRot.vy + 4);
  if (e->countdown % 3 == 0) {
    const int r = ConsoleRand();
    const int r1 = ConsoleRand();
    const int a = (ConsoleRand() >> 2) & 4095;
    SprayEffect* k = SprayView(SpawnAt(o, KIND_FOUNTAIN_SPARKLE));
    k->palette = e->palette;
    k->target[0] = static_cast<s16>(e->x + ((rcos(a) * 128) >> 12));
    // Each target sits on a circle of radius 128 at a random angle, and 640 to 895 up, because
    // rsin near 1024 is about 4096.
    k->target[1] = static_cast<s16>(e->y + ((((r % 256) + 640) * rsin(1008 + ((r1 >> 2) % 32))) >> 12));
    k->target[2] = static_cast<s16>(e->z + ((rsin(a) * 128) >> 12));
  }
  e->countdown = static_cast<s16>(e->countdown - 1);
  if (e->countdown == 0) e->step = 2;
}

void RunFountainSparkle(GameObject* o) {
  SprayEffect* e = SprayView(o);
  if (e->step == 2) {
    o->kind = 0;
    return;
  }
  if (e->step == 0) {
    e->animData = kRisingSparkleSequence;
    e->animState = 1;
    e->blend = static_cast<u8>((ConsoleRand() & 4) ? 2 : 0);
    e->step = 1;
  }
  // Each axis closes 1/16 of the remaining gap per frame; a gap of 640 moves 40 on the first
  // frame.
  e->x = static_cast<s16>(e->x + ((e->target[0] - e->x) >> 4));
  e->y = static_cast<s16>(e->y + ((e->target[1] - e->y) >> 4));
  e->z = static_cast<s16>(e->z + ((e->target[2] - e->z) >> 4));
  StepAnimation(o);
  if (OtToken* ot = FrameTable()) DrawSpriteIfShown(ot, o, 0);
  if (e->animDone) e->step = 2;
}

void RunFacingSpray(GameObject* o) {
  SprayEffect* e = SprayView(o);
  // The view index reads four-entry tables: a facing word other than 0 would
  // run past them, so it wraps.
  const int q = (((MapCamera.camRot.vy & 0xC00) + e->facing) / 1024) & 3;
  if (e->step == 3) {
    o->kind = 0;
    return;
  }
  if (e->step == 0) {
    // After the 24th frame, step 1 runs on the next call.
    e->tick = static_cast<u16>(e->tick + 1);
    if (e->tick >= kSprayWait) e->step = 1;
    return;
  }
  if (e->step == 1) {
    GameObject* unit = SprayUnitOnTile(o);
    if (!unit) {  // no one to spray from
      o->kind = 0;
      return;
    }
    SnapToUnit(o);
    e->y = static_cast<s16>(e->y + 128);
    if (e->palette == 0) e->palette = 3;
    // Facing quarter 0 gives angle 1024, so the velocity is 0, 16, 40. The anchor stays above the
    // unit while the origin moves out d along the angle.
    e->sprayAngle = SprayAngleTable[(Drawn(unit)->facing >> 10) & 3];
    e->velocity[0] = static_cast<s16>((rcos(e->sprayAngle) * 40) >> 12);
    e->velocity[1] = 16;
    e->velocity[2] = static_cast<s16>((rsin(e->sprayAngle) * 40) >> 12);
    e->anchor[0] = e->x, e->anchor[1] = e->y, e->anchor[2] = e->z;
    const int d = SprayDistanceTable[q];
    e->x = static_cast<s16>(e->x + ((rcos(e->sprayAngle) * d) >> 12));
    e->z = static_cast<s16>(e->z + ((rsin(e->sprayAngle) * d) >> 12));
    e->countdown = kSprayFrames;
    e->wobble = 0;
    e->step = 2;
  }
  // The ground is read again every frame, from the unit on the anchor tile or, if it has gone,
  // from the tile's height.
  const GameObject* unit = UnitAtTile(static_cast<u8>(e->anchor[2] >> 8), static_cast<u8>(e->anchor[0] >> 8));
  const int ground = unit ? unit->y : TileHeightAt(e->anchor[2] >> 8, e->anchor[0] >> 8);
  e->y = static_cast<s16>(SprayHeightTable[q] + ground);
  // The inner angle swings ±768 and the vertical speed about ±22; wobble gains 32 a frame, so the
  // 48 frames cover 3/8 of a swing.
  e->velocity[1] = static_cast<s16>((rsin((rsin(e->wobble) * 768) >> 12) * 24) >> 12);
  e->wobble = static_cast<s16>(e->wobble + 32);
  if (e->countdown > 15 && e->countdown % 2 == 0) {
    const int jx = (ConsoleRand() >> 2) % 13 - 6;
    const int jz = (ConsoleRand() >> 2) % 13 - 6;
    GameObject* p = SpawnAt(o, KIND_SPRAY_PARTICLE);
    Drawn(p)->palette = e->palette;
    MovingPiece* m = ObjectView<MovingPiece>(p);
    m->velocity[0] = static_cast<s16>(e->velocity[0] + jx);
    m->velocity[1] = e->velocity[1];
    m->velocity[2] = static_cast<s16>(e->velocity[2] + jz);
    // A particle eases from its start velocity toward a quarter of it. For example, x velocity 40
    // targets 10, so the first frame gives 40 + ((10 - 40) >> 3) = 36.
    for (int i = 0; i < 3; ++i) m->acceleration[i] = static_cast<s16>(m->velocity[i] >> 2);
  }
  e->countdown = static_cast<s16>(e->countdown - 1);
  if (e->countdown <= 0) e->step = 3;
}

void RunSprayParticle(GameObject* o) {
  SpriteDrawFields* d = Drawn(o);
  MovingPiece* m = ObjectView<MovingPiece>(o);
  if (d->step == 0) {
    d->blend = 0;
    d->animData = kSprayParticleSequence;
    d->animState = 1;
    d->step = 1;
  }
  StepTripleAnimation(o);
  if (OtToken* ot = FrameTable()) DrawSpriteIfShown(ot, o, 0);
  // The target velocity sits where a moving piece keeps its acceleration.
  d->x = static_cast<s16>(d->x + m->velocity[0]);
  d->y = static_cast<s16>(d->y + m->velocity[1]);
  d->z = static_cast<s16>(d->z + m->velocity[2]);
  for (int i = 0; i < 3; ++i)
    m->velocity[i] = static_cast<s16>(m->velocity[i] + ((m->acceleration[i] - m->velocity[i]) >> 3));
  if (d->animDone) o->kind = 0;
}

void RunFacingHaloSpawner(GameObject* o) {
  SprayEffect* e = SprayView(o);
  if (e->step == 0) {
    GameObject* unit = SprayUnitOnTile(o);
    if (!unit) {
      EndSprayHandshake(o);
      return;
    }
    e->x = unit->x, e->y = static_cast<s16>(unit->y + 192), e->z = unit->z;
    // The halo stands 192 above the unit and 144 out along its facing quarter. The sign and axis
    // passed on depend on which side that is.
    switch ((Drawn(unit)->facing >> 10) & 3) {
      case 0: e->z = static_cast<s16>(e->z + 144), e->axis = 0, e->sign = -1; break;
      case 1: e->x = static_cast<s16>(e->x + 144), e->axis = 1, e->sign = -1; break;
      case 2: e->z = static_cast<s16>(e->z - 144), e->axis = 0, e->sign = 1; break;
      default: e->x = static_cast<s16>(e->x - 144), e->axis = 1, e->sign = 1; break;
    }
    e->counter = 0;
    e->step = 1;
  }
  // The setup call falls through, so pulses spawn on calls 1 to 3 and the handshake ends on call
  // 19.
  if (e->step == 1) {
    GlowFx* h = GlowOf(SpawnAt(o, KIND_HALO_PULSE));
    h->variant = e->axis;
    h->sign = e->sign;
    e->counter = static_cast<s16>(e->counter + 1);
    if (e->counter >= kHaloCount) {
      e->counter = 0;
      e->step = 2;
    }
    return;
  }
  e->counter = static_cast<s16>(e->counter + 1);
  if (e->counter >= kHaloWait) EndSprayHandshake(o);
}

void RunScatterBurst(GameObject* o) {
  SprayEffect* e = SprayView(o);
  if (e->step == 0) {
    if (e->burstShape == 0) e->burstShape = 4;
    if (e->palette == 0) e->palette = 4;
    e->angle = static_cast<s16>(ConsoleRand() & 4095);
    // The lift is chosen anew on every repeat, between -127 and 128 from a non-negative random
    // value.
    e->lift = static_cast<s16>(128 - ConsoleRand() % 256);
    s16* sequence = kScatterSequences[static_cast<unsigned>(e->type) % 7];
    sequence[0] = e->burstShape;
    GameObject* r = KeptObject(SpawnObject());
    if (!r) {
      // No room for its picture: a single burst is simply missing, a
      // repeating one tries again on the next frame.
      if (e->once) o->kind = 0;
      return;
    }
    r->kind = KIND_SPRITE_OBJECT;
    SpriteDrawFields* d = Drawn(r);
    d->animData = sequence;
    d->animState = 1;
    d->palette = e->palette;
    d->blend = e->blend;
    e->record = r;
    e->step = 1;
    return;
  }
  // Delay is counted down only once, since a repeat returns to step 0 with it already at 0.
  if (e->step == 1) {
    if (e->delay > 0) {
      e->delay = static_cast<s16>(e->delay - 1);
      return;
    }
    e->step = 2;
  }
  GameObject* r = e->record;
  r->x = static_cast<s16>(e->x + ((e->radius * rcos(e->angle)) >> 12));
  r->y = static_cast<s16>(e->y + e->lift);
  r->z = static_cast<s16>(e->z + ((e->radius * rsin(e->angle)) >> 12));
  StepAnimation(r);
  if (!Drawn(r)->animDone) {
    if (OtToken* ot = FrameTable()) DrawSpriteIfShown(ot, r, 0);
    return;
  }
  r->kind = 0;
  // A repeating burst returns to step 0 and takes a new angle, lift and record on its next call.
  if (e->once)
    o->kind = 0;
  else
    e->step = 0;
}

void RunFadingSprite(GameObject* o) {
  SprayEffect* e = SprayView(o);
  // The countdown lives in tick. The palette cycles through 3, 4 and 5 (countdown 10 gives 4), and
  // the sprite is freed after drawing once the countdown is 1 or less.
  const s16 countdown = static_cast<s16>(e->tick);
  e->palette = static_cast<s16>(countdown % 3 + 3);
  if (OtToken* ot = FrameTable()) {
    const s32 mark = QuadMark();
    DrawSpriteIfShown(ot, o, 0);
    if (e->blend != 0) RecolourLinkedQuad(mark, static_cast<u8>(countdown));
  }
  e->tick = static_cast<u16>(countdown - 1);
  if (countdown <= 1) o->kind = 0;
}

// Never frees its object; something else must free it.
void RunEmptyEffect(GameObject*) {}

}  // namespace KS_EDITION_NS
