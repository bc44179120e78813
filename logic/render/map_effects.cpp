/*
 * Runs the small map effects as per-frame object handlers. Each handler's step-0 call only sets
 * the object up; later calls animate, move and draw it until the handler clears its own kind.
 * Flares run their flight through `phase` inside step 2 and draw through a throwaway sprite object
 * each frame. Shimmer bursts keep one sprite child, and the emitters spawn puffs or rising
 * particles through SpawnAt. Several handlers rewrite the shared sprite shape 7 for one draw and
 * restore the saved record before returning.
 */
#include "logic/render/map_effects.h"

#include <cstdlib>

#include "host/gte/gte.h"
#include "host/start/kernel.h"
#include "logic/core/display_buffers.h"
#include "logic/core/game_state.h"
#include "logic/core/object_views.h"
#include "logic/core/effect_handshake.h"
#include "logic/render/animation.h"
#include "logic/render/map_view.h"
#include "logic/render/sprite_projection.h"
#include "logic/render/sprites.h"
#include "logic/render/tile_height.h"
#include "logic/sound/sound_driver.h"
#include "logic/stage/scene_helpers.h"

namespace KS_EDITION_NS {

namespace {

// The shared shape slot that SetSquare and RunRisingParticle rewrite for a single draw.
constexpr int kSquareShape = 7;
// The flare's ring sparks: vertical speed, gravity, lifetime in frames, and
// the palette (the one the spark takes itself).
constexpr s16 kRingSparkRise = 8;
constexpr s16 kRingSparkGravity = -2;
constexpr u16 kRingSparkLife = 24;
constexpr s16 kRingSparkPalette = 3;

// Sprites 100..104, 3 frames each, looping (shimmer copies: shape 7,
// particles: shape 5).
constexpr s16 kShimmerSequence[] = {7, 100, 3, 101, 3, 102, 3, 103, 3, 104, 3, 0, 1};
constexpr s16 kParticleSequence[] = {5, 100, 3, 101, 3, 102, 3, 103, 3, 104, 3, 0, 1};
// Sprites 113..122, 2 frames each, stopping: a puff's triples (shape 3) and
// a rising particle's words.
constexpr s16 kPuffTriples[] = {113, 2, 3, 114, 2, 3, 115, 2, 3, 116, 2, 3, 117, 2, 3, 118, 2, 3,
                                119, 2, 3, 120, 2, 3, 121, 2, 3, 122, 2, 3, 0, 0, 0};
constexpr s16 kRisingSequence[] = {7, 113, 2, 114, 2, 115, 2, 116, 2, 117, 2,
                                   118, 2, 119, 2, 120, 2, 121, 2, 122, 2, 0, 0};

MapEffect* Effect(GameObject* o, CodeSite where = CodeSite()) { return ObjectView<MapEffect>(o, where); }

// Null while no primitive buffer is set, and Draw then skips the sprite.
OtToken* Table() { return gPrimBuffer ? gPrimBuffer->ot : nullptr; }

void Draw(GameObject* o) {
  if (OtToken* ot = Table()) DrawSpriteIfShown(ot, o, 0);
}

// Shape 7 as a square of half size h turned by `angle`, for one draw; the
// caller puts the saved record back.
void SetSquare(int h, int angle) {
  // Corners are turned with rcos/rsin in 4.12 fixed point (4096 is 1) and shifted back by 12. With
  // angle 0 and h 12 they are (-12,-12), (12,-12), (-12,12), (12,12); angle 1024 turns (-h,-h)
  // into (h,-h).
  const int c = rcos(angle);
  const int s = rsin(angle);
  const int xs[4] = {-h, h, -h, h};
  const int ys[4] = {-h, -h, h, h};
  SpriteShape& shape = *SpriteShapes[kSquareShape];
  for (int i = 0; i < 4; ++i)
    shape.corners[i] = {static_cast<s16>((xs[i] * c - ys[i] * s) >> 12),
                        static_cast<s16>((xs[i] * s + ys[i] * c) >> 12), 0, 0};
}

void Move(MapEffect* e) {
  // Adds the current velocity, so callers that call Accelerate afterwards move with the previous
  // frame's speed.
  e->x = static_cast<s16>(e->x + e->vx);
  e->y = static_cast<s16>(e->y + e->vy);
  e->z = static_cast<s16>(e->z + e->vz);
}

void Accelerate(MapEffect* e) {
  e->vx = static_cast<s16>(e->vx + e->ax);
  e->vy = static_cast<s16>(e->vy + e->ay);
  e->vz = static_cast<s16>(e->vz + e->az);
}

// Remainder of ConsoleRand by n, so n must not be 0.
int Rand(int n) { return ConsoleRand() % n; }

void LaunchFlare(MapEffect* f) {
  // Timer 0 and countdown 1 make the first spark ring and the first shimmer burst come on the very
  // next call.
  f->step = 2;
  f->phase = 0;
  f->timer = 0;
  f->countdown = 1;
  f->vy = 64;
  f->ay = -6;
  if (f->kind != KIND_FLARE) f->y = static_cast<s16>(f->y + 64);
}

void FlareFlight(MapEffect* f) {
  // Vertical speed starts at 64 and loses 6 a frame (64, 58, ..., 4, -2), so the flare climbs for
  // eleven frames and then falls.
  f->y = static_cast<s16>(f->y + f->vy);
  f->vy = static_cast<s16>(f->vy + f->ay);
  const int h = TileHeightAt(TileOf(f->z), TileOf(f->x)) + (f->kind != KIND_FLARE ? 192 : 0);
  // Landing is tested only while falling. The flare then snaps to 256 above the tile height and
  // its square's turn resets to 0 for the hold phase.
  if (f->vy < 0 && f->y <= h + 255) {
    f->phase = 1;
    f->angle = 0;
    f->y = static_cast<s16>(h + 256);
  }
  // The timer is reset to 6, so kinds 290 and 294 get one ring every six flight frames.
  if (--f->timer <= 0 && f->kind != KIND_FLARE_EFFECT) {
    // A ring of eight sparks, written through the sparks' own view: they fly
    // out, rise and fall, and `tick` is their lifetime.
    for (int a = 0; a < 4096; a += 512) {
      GameObject* spark = SpawnAt(AsObject(f), KIND_FLARE_RING);
      MovingPiece* m = ObjectView<MovingPiece>(spark);
      m->velocity[0] = static_cast<s16>((rcos(a) * 12) >> 12);
      m->velocity[2] = static_cast<s16>((rsin(a) * 12) >> 12);
      m->velocity[1] = kRingSparkRise;
      m->acceleration[1] = kRingSparkGravity;
      m->tick = kRingSparkLife;
      Drawn(spark)->palette = kRingSparkPalette;
    }
    f->timer = 6;
  }
  // The half size grows by one a frame up to 12.
  if (f->size < 12) ++f->size;
}

void DrawFlare(MapEffect* f) {
  // A fresh object carries the flare's picture for this one draw and is freed again by clearing
  // its kind.
  GameObject* o = SpawnObject();
  o->kind = KIND_SPRITE_OBJECT;
  SpriteDrawFields* d = Drawn(o);
  d->shape = kSquareShape;
  d->spriteId = f->childSprite;
  d->x = f->x;
  d->y = f->y;
  d->z = f->z;
  // Shape 7 is shared, so it is saved before becoming this flare's square and restored after the
  // draw.
  const SpriteShape saved = *SpriteShapes[kSquareShape];
  SetSquare(f->size, f->angle);
  // Eases the turn a quarter of the way to 0 after the draw, so this frame shows the previous
  // angle. 10240 becomes 7680, then 5760, and small values reach 0 because the shift rounds down.
  f->angle = static_cast<s16>(f->angle + ((-f->angle) >> 2));
  Draw(o);
  *SpriteShapes[kSquareShape] = saved;
  o->kind = 0;
}

}  // namespace

GameObject* SpawnDelayedSound(u16 word, int delay) {
  GameObject* o = SpawnObject();
  if (IsDummyObject(o)) return nullptr;
  o->kind = KIND_DELAYED_SOUND;
  DelayedSoundView* v = ObjectView<DelayedSoundView>(o);
  v->sound = word;
  // Only the low byte is kept, so a delay of 300 becomes 44.
  v->delay = static_cast<u16>(delay & 0xFF);
  return o;
}

void RunFlare(GameObject* o) {
  MapEffect* f = Effect(o);
  switch (f->step) {
    case 0:
      // Lifts the flare 128 units and starts its square at half size 1 with angle 10240, which
      // DrawFlare eases back toward 0.
      f->y = static_cast<s16>(f->y + 128);
      f->timer = 0;
      f->size = 1;
      f->angle = 10240;
      if (f->kind == KIND_FLARE) SpawnAt(o, KIND_FLARE_SPARK);
      // Kind 761 launches at once, while 290 and 294 first wait in step 1.
      if (f->kind == KIND_FLARE_EFFECT)
        LaunchFlare(f);
      else
        f->step = 1;
      return;
    case 1:
      // The timer was set to 0 in step 0, so the launch comes on the sixteenth step-1 call.
      if (++f->timer >= 16) LaunchFlare(f);
      return;
    case 2:
      // Throughout step 2 a shimmer burst is spawned every 4..11 frames, offset by -96..95 units
      // on each axis.
      if (--f->countdown <= 0) {
        const int dx = Rand(192) - 96;
        const int dz = Rand(192) - 96;
        const int dy = Rand(192) - 96;
        GameObject* b = SpawnAt(o, KIND_SHIMMER_BURST);
        b->x = static_cast<s16>(b->x + dx);
        b->z = static_cast<s16>(b->z + dz);
        b->y = static_cast<s16>(b->y + dy);
        f->countdown = static_cast<s16>(Rand(8) + 4);
      }
      switch (f->phase) {
        case 0: FlareFlight(f); break;
        case 1:
          if (f->size < 12) ++f->size;
          // The hold ends only once effectDone reads 1.
          if (effectDone == 1) f->phase = 2;
          break;
        default:
          // Shrinks one a frame; at 0 the flare moves to step 3, and the next call frees it.
          if (--f->size <= 0) f->step = 3;
          break;
      }
      DrawFlare(f);
      return;
    default:
      o->kind = 0;
      return;
  }
}

void RunShimmerBurst(GameObject* o) {
  MapEffect* b = Effect(o);
  if (b->step == 0) {
    GameObject* c = KeptObject(SpawnAt(o, KIND_SPRITE_OBJECT));
    if (!c) {
      o->kind = 0;  // no room for its picture: the shimmer is simply missing
      return;
    }
    SpriteDrawFields* d = Drawn(c);
    d->blend = 4;
    d->spriteId = 235;
    d->shape = kSquareShape;
    d->palette = 4;
    d->animData = kShimmerSequence;
    b->child = c;
    b->step = 1;
    return;
  }
  // The burst draws while its timer is 0..16, 17 frames in all, then frees the child and itself.
  if (b->timer > 16) {
    b->child->kind = 0;
    o->kind = 0;
    return;
  }
  const SpriteShape saved = *SpriteShapes[kSquareShape];
  // Draws `phase` copies of the one child with squares of half size 0, 2, 4, ..., and each copy
  // advances the child's animation once more.
  for (int i = 0; i < b->phase; ++i) {
    SetSquare(2 * i, 0);
    StepAnimation(b->child);
    // Set back to 7 after each animation step, so the copy draws with the square just built.
    Drawn(b->child)->shape = kSquareShape;
    Draw(b->child);
  }
  *SpriteShapes[kSquareShape] = saved;
  ++b->timer;
  // Timer 1 gives rsin(16)*8>>12 = 0 and so 1 copy. Timer 16 gives rsin(256) of about 1567, and
  // 1567*8>>12 = 3, so 4 copies.
  b->phase = static_cast<s16>(std::abs((rsin(16 * b->timer) * 8) >> 12) + 1);
}

void RunParticle(GameObject* o) {
  MapEffect* p = Effect(o);
  if (p->step == 0) {
    p->animData = kParticleSequence;
    // The lifetime is kept in `phase`, and a spawner that leaves it 0 gets 32 frames.
    if (Lifetime(p) == 0) Lifetime(p) = 32;
    p->step = 1;
    return;
  }
  // Animates, moves with the old velocity, accelerates and draws, then frees the particle when its
  // lifetime counts down to 0.
  StepAnimation(o);
  Move(p);
  Accelerate(p);
  Draw(o);
  if (--Lifetime(p) <= 0) o->kind = 0;
}

void RunPuff(GameObject* o) {
  MapEffect* p = Effect(o);
  if (p->step == 0) {
    p->blend = 1;
    p->animData = kPuffTriples;
    // A random start: none, one or two frames in.
    for (int extra = ConsoleRand() % 3; extra > 0; --extra) StepTripleAnimation(o);
    p->step = 1;
    return;
  }
  Move(p);
  // Each axis loses a quarter of its speed a frame, rounded down: 40 becomes 30, then 22.
  p->vx = static_cast<s16>(p->vx + ((-p->vx) >> 2));
  p->vy = static_cast<s16>(p->vy + ((-p->vy) >> 2));
  p->vz = static_cast<s16>(p->vz + ((-p->vz) >> 2));
  StepTripleAnimation(o);
  Draw(o);
  if (p->animDone) o->kind = 0;
}

void RunPuffEmitter(GameObject* o) {
  MapEffect* e = Effect(o);
  if (e->step == 0) {
    // Sets the emitter on its tile's height plus 64, whatever y the spawner gave.
    e->y = static_cast<s16>(TileHeightAt(TileOf(e->z), TileOf(e->x)) + 64);
    e->phase = 48;
    e->step = 1;
    return;
  }
  if (gState.screenDone != 0) {
    o->kind = 0;
    return;
  }
  // Three puffs a frame, each flung along a random yaw 0..4095 and pitch 0..511 at length
  // spread..2*spread-1; a spread of 48 gives 48..95.
  for (int i = 0; i < 3; ++i) {
    const int spread = e->phase;
    const int yaw = Rand(4096);
    const int pitch = Rand(512);
    const int length = Rand(spread) + spread;
    SVECTOR v{};
    VectorFromAngles(&v, length, pitch, yaw);
    MapEffect* puff = Effect(SpawnAt(o, KIND_PUFF));
    puff->vx = v.vx;
    puff->vy = v.vy;
    puff->vz = v.vz;
    e->phase = static_cast<s16>(e->phase + 1 > 31 ? 48 : e->phase + 1);
  }
}

void RunRisingParticle(GameObject* o) {
  MapEffect* p = Effect(o);
  if (p->step == 0) {
    p->blend = 1;
    p->animData = kRisingSequence;
    p->step = 1;
    return;
  }
  Move(p);
  Accelerate(p);
  // For this draw shape 7 becomes a 48 by 48 square, and the saved record is put back afterwards.
  const SpriteShape saved = *SpriteShapes[kSquareShape];
  *SpriteShapes[kSquareShape] = SpriteShape{{{-24, -24, 0, 0}, {24, -24, 0, 0}, {-24, 24, 0, 0}, {24, 24, 0, 0}}};
  StepAnimation(o);
  // Hidden while its tile lies outside the visible window, though it keeps moving and animating.
  p->hidden = static_cast<u8>(IsOutsideViewWindow(o));
  Draw(o);
  *SpriteShapes[kSquareShape] = saved;
  if (p->animDone) o->kind = 0;
}

void RunParticleEmitter(GameObject* o) {
  MapEffect* e = Effect(o);
  if (e->step == 0) {
    // With countdown 2, the first particle comes on the second call after set-up.
    e->countdown = 2;
    e->step = 1;
    return;
  }
  if (--e->countdown > 0) return;
  MapEffect* p = Effect(SpawnAt(o, KIND_RISING_PARTICLE));
  // Z speed is -4..4, x speed -12..-15 growing by -5 or -6 a frame, y speed 12..15, and ay is left
  // as spawned. The next spawn follows after 1..3 calls.
  p->vz = static_cast<s16>(Rand(9) - 4);
  p->vx = static_cast<s16>(-12 - Rand(4));
  p->vy = static_cast<s16>(12 + Rand(4));
  p->az = 0;
  p->ax = static_cast<s16>(-5 - Rand(2));
  e->countdown = static_cast<s16>(Rand(3) + 1);
}

void RunDelayedSound(GameObject* o) {
  DelayedSoundView* v = ObjectView<DelayedSoundView>(o);
  // Counts down in the low byte and keeps the high byte. Delay 3 fires on the third call, and
  // delays 0 and 1 both fire on the first.
  const u8 delay = static_cast<u8>(v->delay);
  if (delay != 0) {
    v->delay = static_cast<u16>((v->delay & 0xFF00) | static_cast<u8>(delay - 1));
    if (delay - 1 != 0) return;
  }
  IssueSoundCommand(v->sound);
  o->kind = 0;
}

// Never clears its own kind.
void RunIdleKind(GameObject*) {}

}  // namespace KS_EDITION_NS
