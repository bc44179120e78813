// Small map effects: flares, shimmer bursts, particles, puffs and their
// emitters, rising particles, the delayed sound and the idle kind. Each is
// an ordinary object: the spawner sets the kind and the position (mostly
// through SpawnAt) and the fields named below; the handler frees itself
// when done. None is reported when the pool is full: spawns then go to the
// dummy object and are lost.
//
//   290, 294, 761 Flare: `childSprite` (the picture). Rises, lands on its
//                 tile (294 and 761 192 units higher), holds full size until
//                 effectDone is 1, shrinks and ends. 290 spawns kind 291
//                 once; 290 and 294 spawn rings of kind 383 in flight.
//   293 Particle: vx..az and `lifetime` (0: 32 frames).
//   300 ParticleEmitter, 385 PuffEmitter (ends when gState.screenDone is
//                 set): at their position.
//   581 DelayedSound: DelayedSoundView::sound and ::delay (frames, low byte).
#pragma once

#include "base/edition.h"
#include "logic/core/game_object.h"
#include "logic/core/piece_fields.h"
#include "base/types.h"

namespace KS_EDITION_NS {

inline constexpr u16 KIND_FLARE = 290;
inline constexpr u16 KIND_FLARE_SPARK = 291;  // an effect of its own, spawned once by kind 290
inline constexpr u16 KIND_SHIMMER_BURST = 292;
inline constexpr u16 KIND_PARTICLE = 293;
inline constexpr u16 KIND_FLARE_HIGH = 294;
inline constexpr u16 KIND_PUFF = 295;
inline constexpr u16 KIND_PARTICLE_EMITTER = 300;
inline constexpr u16 KIND_RISING_PARTICLE = 301;
inline constexpr u16 KIND_IDLE = 316;
inline constexpr u16 KIND_FLARE_RING = 383;  // an effect of its own, spawned in rings of eight
inline constexpr u16 KIND_PUFF_EMITTER = 385;
inline constexpr u16 KIND_DELAYED_SOUND = 581;
inline constexpr u16 KIND_FLARE_EFFECT = 761;

// The family's view: the drawing fields with the kinds' own fields in the
// handler areas.
struct MapEffect {
  SVECTOR gtePos;
  u16 kind;
  s16 countdown;  // Flare: frames to the next spark; ParticleEmitter: to the next particle
  u16 step;
  u16 step2;
  u16 animState;
  s16 x, y, z;
  s16 phase;   // Flare: flight phase; Particle: lifetime; ShimmerBurst: copies; PuffEmitter: spread
  s16 timer;   // Flare, ShimmerBurst: frame counter
  s16 size;    // Flare: half size of its square
  s16 right;
  s16 bottom;
  s16 angle;   // Flare: turn of its square
  s16 childSprite;  // Flare: the picture (set by the spawner)
  u8 handlerB[2];
  KS_PIECE_DRAWING;
  s16 vx, vy, vz;  // velocity, world units a frame
  s16 ax, ay, az;  // added to the velocity every frame
  u8 handlerD[4];
  GameObject* child;   // ShimmerBurst: its drawing child
  u8 handlerF[24];
};
KS_CHECK_DRAWN_VIEW(MapEffect);
static_assert(sizeof(MapEffect) == OBJECT_SIZE);

inline s16& Lifetime(MapEffect* e) { return e->phase; }

// Kind 581.
struct DelayedSoundView {
  KS_OBJECT_HEAD;
  u16 sound;  // the sound command word
  u16 delay;  // frames to wait, in the low byte
};
static_assert(IsObjectView<DelayedSoundView>());

// Spawns a DelayedSound that issues `word` after `delay` calls (0: at its
// first call); null when the pool is full.
GameObject* SpawnDelayedSound(u16 word, int delay);

void RunFlare(GameObject* o);            // 290, 294, 761
void RunShimmerBurst(GameObject* o);     // 292
void RunParticle(GameObject* o);         // 293
void RunPuff(GameObject* o);             // 295
void RunPuffEmitter(GameObject* o);      // 385
void RunRisingParticle(GameObject* o);   // 301
void RunParticleEmitter(GameObject* o);  // 300
void RunDelayedSound(GameObject* o);     // 581
void RunIdleKind(GameObject* o);         // 316

}  // namespace KS_EDITION_NS
