// The bursting projectile (a glowing piece tossed up over the cursor tile
// that sheds rings of bouncing pieces on its way down) and the small
// particles other effects and the unit map object start: drifting, orbiting
// and spreading sparks, easing motes, shrinking streaks, a one-shot
// animation, and the emitter that surrounds a unit with particles while a
// command runs.
//
// Spawner fields (view ProjectilePiece; the pieces are their own drawing
// records):
//   80  BurstingProjectile   none: it lands on mapCursorZ, mapCursorX.
//   81  BouncingDebris       MovingPiece::velocity, `gravity`, animData.
//   82  OrbitSparkPair       LinkedEffect::link, the followed object.
//   309 DriftingSpark        velocity, acceleration; a non-null animData
//                            picks the fast sequence.
//   321 SpreadingSparkRing   position.
//   291 OneShotAnimation     position.
//   284 EasingMote           position, the point in MovingPiece::velocity.
//   285 ChargeEmitter        the unit's tile.
//   286 ShrinkingStreak      the centre in MovingPiece::velocity.
//   287 ChargeEmitterStarter the unit's tile.
#pragma once

#include "base/edition.h"
#include "base/types.h"
#include "logic/core/game_object.h"
#include "logic/core/piece_fields.h"

namespace KS_EDITION_NS {

inline constexpr u16 KIND_BURSTING_PROJECTILE = 80;
inline constexpr u16 KIND_BOUNCING_DEBRIS = 81;
inline constexpr u16 KIND_ORBIT_SPARK_PAIR = 82;
inline constexpr u16 KIND_EASING_MOTE = 284;
inline constexpr u16 KIND_CHARGE_EMITTER = 285;
inline constexpr u16 KIND_SHRINKING_STREAK = 286;
inline constexpr u16 KIND_CHARGE_EMITTER_STARTER = 287;
inline constexpr u16 KIND_ONE_SHOT_ANIMATION = 291;
inline constexpr u16 KIND_DRIFTING_SPARK = 309;
inline constexpr u16 KIND_SPREADING_SPARK_RING = 321;

inline constexpr u16 CHARGE_START_SOUND = 0x05E6;
inline constexpr u16 CHARGE_END_SOUND = 0x05E7;

struct ProjectilePiece {
  // tick: 284: life; step: 81: landings
  KS_PIECE_HEAD;
  s16 velocity[3];  // 284: target; 286: centre
  s16 right;        // acceleration x (309)
  s16 bottom;       // acceleration y: the gravity (81, 309)
  s16 accelerationZ;
  u8 handlerB[4];
  KS_PIECE_DRAWING;
  GameObject* record;  // 80, 82, 321: the drawing record
  GameObject* anchor;  // 80
  GameObject* focus;   // 80: the camera focus
  s16 countdown;       // 80, 285
  s16 speed;           // 80
  s16 fall;            // 80: gravity
  s16 angles[2];       // 82: two; 286: one; 321: the spin of its pairs
  s16 radius;          // 82, 321
  s16 length;          // 286
  u16 followedKind;    // 82
};
KS_CHECK_DRAWN_VIEW(ProjectilePiece);
static_assert(sizeof(ProjectilePiece) <= OBJECT_SIZE);

void RunBurstingProjectile(GameObject* o);    // 80
void RunBouncingDebris(GameObject* o);        // 81
void RunOrbitSparkPair(GameObject* o);        // 82
void RunDriftingSpark(GameObject* o);         // 309
void RunSpreadingSparkRing(GameObject* o);    // 321
void RunOneShotAnimation(GameObject* o);      // 291
void RunEasingMote(GameObject* o);            // 284
void RunChargeEmitter(GameObject* o);         // 285
void RunShrinkingStreak(GameObject* o);       // 286
void RunChargeEmitterStarter(GameObject* o);  // 287

}  // namespace KS_EDITION_NS
