// Small particles: the one-sprite particle other effects and map events
// throw (710, drawn with one of the sixteen ParticleSquares), the one-shot
// particles that start one (764-769), the rising-puff fountain (790, 739),
// the streak launcher and its thrown streak (87, 98), and the one view that
// every piece of this file, of debris_waves.h and of unit_aura.h uses.
//
// Spawner fields (view ParticlePiece; `velocity` and `acceleration` are
// MovingPiece's words):
//   710 Particle         `tick` lifetime, `step2` size index (low 4 bits),
//                        animData (started, or advanced by the spawner),
//                        velocity, acceleration.
//   764-769 OneShot      position.
//   790 Fountain         position; never ends, its owner frees it.
//   739 RisingPuff       set up by 790.
//   87  StreakLauncher   LinkedEffect::link, the followed object (none: its
//                        own x and z).
//   98  ThrownStreak     set up by 87.
#pragma once

#include "base/edition.h"
#include "base/types.h"
#include "logic/core/game_object.h"
#include "logic/core/object_views.h"
#include "logic/core/piece_fields.h"
#include "logic/render/sprite_projection.h"

namespace KS_EDITION_NS {

inline constexpr u16 KIND_STREAK_LAUNCHER = 87;
inline constexpr u16 KIND_THROWN_STREAK = 98;
inline constexpr u16 KIND_SQUARE_PARTICLE = 710;  // glow_family.h's KIND_RISING_MOTE
inline constexpr u16 KIND_RISING_PUFF_PIECE = 739;
inline constexpr u16 KIND_GLITTER_PARTICLE = 764;
inline constexpr u16 KIND_SMALL_PUFF_PARTICLE = 765;
inline constexpr u16 KIND_WIDE_PUFF_PARTICLE = 766;
inline constexpr u16 KIND_TWINKLE_PARTICLE_A = 767;
inline constexpr u16 KIND_TWINKLE_PARTICLE_B = 768;
inline constexpr u16 KIND_TWINKLE_PARTICLE_C = 769;
inline constexpr u16 KIND_PUFF_FOUNTAIN = 790;

inline constexpr int PARTICLE_SQUARE_COUNT = 16;

// Set n is the square (-n, -n)..(n, n); set 0 is set 1, so the smallest
// particle still covers 2 x 2.
inline constexpr SpriteShape ParticleSquare(int n) {
  const s16 h = static_cast<s16>(n == 0 ? 1 : n);
  return SpriteShape{{{static_cast<s16>(-h), static_cast<s16>(-h), 0, 0},
                      {h, static_cast<s16>(-h), 0, 0},
                      {static_cast<s16>(-h), h, 0, 0},
                      {h, h, 0, 0}}};
}
inline constexpr SpriteShape ParticleSquares[PARTICLE_SQUARE_COUNT] = {
    ParticleSquare(0),  ParticleSquare(1),  ParticleSquare(2),  ParticleSquare(3),
    ParticleSquare(4),  ParticleSquare(5),  ParticleSquare(6),  ParticleSquare(7),
    ParticleSquare(8),  ParticleSquare(9),  ParticleSquare(10), ParticleSquare(11),
    ParticleSquare(12), ParticleSquare(13), ParticleSquare(14), ParticleSquare(15)};

struct ParticlePiece {
  KS_PIECE_HEAD;     // tick: the lifetime; 710: step2 the size index
  s16 velocity[3];
  s16 right;         // acceleration x
  s16 bottom;        // acceleration y
  s16 accelerationZ;
  u8 handlerB[4];
  KS_PIECE_DRAWING;
  s16 timer;       // emitters: frames to the next spawn; 759: start delay
  s16 count;       // 757: waves left; 737: frames left; 760: frames run
  s16 variant;     // 759: 0 slow, 1 fast
  s16 clut;        // 759, 685: the CLUT word the pieces' quads take (0: none)
  s16 wait;        // 737: frames after the unit is shown
  s16 angle;       // 737: its spare angle
  s16 previous[3]; // 98: the position of the last frame
  GameObject* link;  // 760, 737: the unit
};
KS_CHECK_DRAWN_VIEW(ParticlePiece);
static_assert(sizeof(ParticlePiece) <= OBJECT_SIZE);
static_assert(offsetof(ParticlePiece, velocity) == offsetof(MovingPiece, velocity) &&
              offsetof(ParticlePiece, right) == offsetof(MovingPiece, acceleration));

inline ParticlePiece* ParticleOf(GameObject* o, CodeSite where = CodeSite()) {
  return ObjectView<ParticlePiece>(o, where);
}
// Position += velocity, then velocity += acceleration, on each axis.
void MoveParticle(GameObject* o);
// A piece of `kind` at `at` with its sequence started and stepped `advance`
// times before its own first frame.
GameObject* SpawnParticle(const GameObject* at, u16 kind, const s16* sequence, int advance);
// The object's sprite in this frame, if shown; true when a quad was linked.
bool DrawParticleSprite(GameObject* o);

void RunSquareParticle(GameObject* o);        // 710
void RunOneShotParticle(GameObject* o); // 764-769
void RunPuffFountain(GameObject* o);    // 790
void RunRisingPuffPiece(GameObject* o); // 739
void RunStreakLauncher(GameObject* o);  // 87
void RunThrownStreak(GameObject* o);    // 98

}  // namespace KS_EDITION_NS
