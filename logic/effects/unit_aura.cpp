/*
 * Runs an aura round one unit as four chained effect kinds. The aura hides the unit, draws a plain
 * copy of it each frame and every fourth frame spawns a spray blob. Each blob flies for four
 * frames and bursts into four sparks. Each spark leaves a drop that plays the sparkle animation
 * and then falls. Every kind keeps its stage in the ParticlePiece `step` and frees itself by
 * setting `kind` to 0, and a parent fills its child's motion fields right after the spawn.
 */
#include "logic/effects/unit_aura.h"

#include "host/gte/gte.h"
#include "host/start/kernel.h"
#include "logic/effects/effect_common.h"
#include "logic/effects/small_particles.h"
#include "logic/render/animation.h"
#include "logic/render/sprite_drawers.h"
#include "logic/stage/scene_helpers.h"

namespace KS_EDITION_NS {

namespace unit_aura {

// Animation played by both sparks and drops from their start; a drop waits for it to finish before
// it falls.
constexpr s16 kDropSparkle[] = {SHAPE_EFFECT, 100, 1, 101, 1, 102, 1, 103, 1, 104, 1,
                                100, 1, 101, 1, 102, 1, 103, 1, 104, 1, 0, 0};

constexpr int kAuraLift = 256;
constexpr int kAuraDefaultFrames = 256;
// Frames the aura object stays after the unit is shown again.
constexpr int kAuraLinger = 48;
constexpr int kSprayEvery = 4;
constexpr int kSprayLife = 4;
constexpr int kSparksPerBlob = 4;
constexpr int kSparkLife = 4;
constexpr s16 kBlobSprite = 89;
constexpr u16 kBlobShape = 5;
constexpr s16 kDropSprite = 123;
constexpr int kDropFall = -8;
constexpr int kDropLife = 32;
constexpr s16 kAuraPalette = 3;

// The blobs, sparks and drops draw as a 4 x 8 upright rectangle.
void SetSprayRectangle() { SetEffectShape(-2, -4, 2, 4); }

// The unit drawn from a copy: shown, without its side and height offsets.
void DrawPlainCopy(const GameObject* unit) {
  GameObject* copy = CopyForDraw(unit);
  SpriteDrawFields* d = Drawn(copy);
  d->sideOffset = 0;
  d->heightOffset = 0;
  // With no frame table nothing is drawn, but the copy is still freed.
  if (OtToken* ot = FrameTable()) DrawBillboard(ot, copy, 0);
  FreeCopy(copy);
}

// Returns the unit SnapToUnit gives for o, or null for a dummy object; o is lifted kAuraLift on
// each call, so blobs spawned at o start that much higher.
GameObject* AuraUnit(GameObject* o) {
  GameObject* unit = SnapToUnit(o);
  o->y = static_cast<s16>(o->y + kAuraLift);
  return IsDummyObject(unit) ? nullptr : unit;
}

// Counts `tick` down as a signed value and reports when it reaches 0 or below: a tick of 4 reports
// true on the fourth call.
bool CountLife(ParticlePiece* p) {
  p->tick = static_cast<u16>(static_cast<s16>(p->tick) - 1);
  return static_cast<s16>(p->tick) <= 0;
}

}  // namespace unit_aura

void RunUnitAura(GameObject* o) {
  using namespace unit_aura;
  ParticlePiece* a = ParticleOf(o);
  // Step 2 only counts down the linger and then frees the aura; the unit was already shown when
  // the step was set.
  if (a->step == 2) {
    a->wait = static_cast<s16>(a->wait - 1);
    if (a->wait <= 0) o->kind = 0;
    return;
  }
  GameObject* unit = AuraUnit(o);
  if (a->step == 0) {
    // No one to wrap: nothing is hidden, nothing to wait for.
    if (!unit) {
      o->kind = 0;
      return;
    }
    a->angle = static_cast<s16>(ConsoleRand() % 4096);
    // A `param` of 0 gives 256 frames; any other value is the frame count as it stands.
    a->count = static_cast<s16>(o->param == 0 ? kAuraDefaultFrames : o->param);
    DrawPlainCopy(unit);
    Drawn(unit)->hidden = 1;
    // The unit stays linked, so it can be shown again even after it leaves the tile.
    a->link = unit;
    a->step = 1;
    return;
  }
  // The unit left its tile: show it again wherever it went, and stop.
  if (!unit) {
    Drawn(a->link)->hidden = 0;
    a->wait = kAuraLinger;
    a->step = 2;
    return;
  }
  a->timer = static_cast<s16>(a->timer - 1);
  if (a->timer < 1) {
    const int d = ConsoleRand() % 4096;
    ParticlePiece* b = ParticleOf(SpawnAt(o, KIND_SPRAY_BLOB));
    // Sideways speed 20 along the random angle: d = 1024 gives rcos 0 and rsin 4096, so the
    // velocity is (0, 20, 20). Each acceleration is half its sideways velocity.
    b->velocity[0] = static_cast<s16>((rcos(d) * 20) >> 12);
    b->velocity[1] = 20;
    b->velocity[2] = static_cast<s16>((rsin(d) * 20) >> 12);
    b->right = static_cast<s16>(b->velocity[0] >> 1);
    b->bottom = 10;
    b->accelerationZ = static_cast<s16>(b->velocity[2] >> 1);
    b->tick = kSprayLife;
    a->timer = kSprayEvery;
  }
  DrawPlainCopy(unit);
  a->count = static_cast<s16>(a->count - 1);
  // After `count` frames (256 by default) the unit is shown and the aura lingers for kAuraLinger
  // frames.
  if (a->count <= 0) {
    Drawn(unit)->hidden = 0;
    a->wait = kAuraLinger;
    a->step = 2;
  }
}

void RunSprayBlob(GameObject* o) {
  using namespace unit_aura;
  ParticlePiece* b = ParticleOf(o);
  SetSprayRectangle();
  if (b->step == 0) {
    b->spriteId = kBlobSprite;
    b->shape = kBlobShape;
    b->step = 1;
  }
  if (b->step == 1) {
    MoveParticle(o);
    // The palette alternates between 3 and 4 with the parity of `tick`.
    b->palette = static_cast<s16>(kAuraPalette + static_cast<s16>(b->tick) % 2);
    DrawParticleSprite(o);
    if (CountLife(b)) b->step = 2;
    return;
  }
  // The burst runs on the frame after the blob's last draw, because step 1 returns. It makes four
  // sparks a quarter turn (1024) apart from one random angle, at speed 8, each with acceleration a
  // quarter of its velocity.
  const int a = ConsoleRand() % 4096;
  for (int i = 0; i < kSparksPerBlob; ++i) {
    const int angle = a + i * 1024;
    ParticlePiece* s = ParticleOf(SpawnAt(o, KIND_AURA_SPARK));
    s->velocity[0] = static_cast<s16>((rcos(angle) * 8) >> 12);
    s->velocity[2] = static_cast<s16>((rsin(angle) * 8) >> 12);
    s->right = static_cast<s16>(s->velocity[0] >> 2);
    s->accelerationZ = static_cast<s16>(s->velocity[2] >> 2);
    s->tick = kSparkLife;
  }
  o->kind = 0;
}

void RunAuraSpark(GameObject* o) {
  using namespace unit_aura;
  ParticlePiece* s = ParticleOf(o);
  // A spark's last step spawns a drop at its place and frees the spark.
  if (s->step == 2) {
    SpawnAt(o, KIND_AURA_DROP);
    o->kind = 0;
    return;
  }
  if (s->step == 0) {
    s->animData = kDropSparkle;
    s->animState = 1;
    s->palette = kAuraPalette;
    s->step = 1;
  }
  // Its own rectangle, whatever another effect left in the shape.
  SetSprayRectangle();
  MoveParticle(o);
  StepAnimation(o);
  DrawParticleSprite(o);
  if (CountLife(s)) s->step = 2;
}

void RunAuraDrop(GameObject* o) {
  using namespace unit_aura;
  ParticlePiece* d = ParticleOf(o);
  SetSprayRectangle();
  if (d->step == 0) {
    d->animData = kDropSparkle;
    d->animState = 1;
    d->palette = kAuraPalette;
    d->step = 1;
  }
  // The drop sparkles in place until the animation ends, then turns into the falling sprite on
  // that same frame.
  if (d->step == 1) {
    StepAnimation(o);
    if (!d->animDone) {
      DrawParticleSprite(o);
      return;
    }
    d->step = 2;
  }
  if (d->step == 2) {
    d->spriteId = kDropSprite;
    d->shape = SHAPE_EFFECT;
    d->palette = kAuraPalette;
    d->velocity[1] = kDropFall;
    d->tick = kDropLife;
    d->step = 3;
  }
  // Falls 8 a frame for 32 frames, 256 in all, moved here rather than by MoveParticle.
  d->y = static_cast<s16>(d->y + d->velocity[1]);
  DrawParticleSprite(o);
  if (CountLife(d)) o->kind = 0;
}

}  // namespace KS_EDITION_NS
