// Sparkles and sprays: small effects of animated sprites spawned, moved by
// simple rules and freed when their animation ends.
//
// Spawner fields (view SprayEffect unless named):
//   397 SparkleFountain   its tile (a unit on it); ends the handshake.
//   398 RisingSparkle     position, `target` [3], palette.
//   382 FacingSpray       x and z of the unit (the unit map object).
//   375 SprayParticle     position, MovingPiece::velocity, target velocity
//                         in MovingPiece::acceleration, palette.
//   76  FacingHaloSpawner its tile; ends the handshake.
//   119 ScatterBurst      `type` 0..6, `burstShape` (0: 4), palette (0: 4),
//                         blend, `once`, `radius`, `delay`.
//   325 FadingSprite      `tick` (countdown), spriteId, blend, position.
//   329 EmptyEffect       nothing; runs until freed.
#pragma once

#include "base/edition.h"
#include "base/types.h"
#include "logic/core/game_object.h"
#include "logic/core/piece_fields.h"

namespace KS_EDITION_NS {

inline constexpr u16 KIND_FACING_HALO_SPAWNER = 76;
inline constexpr u16 KIND_SCATTER_BURST = 119;
inline constexpr u16 KIND_FADING_SPRITE = 325;
inline constexpr u16 KIND_EMPTY_EFFECT = 329;
inline constexpr u16 KIND_SPRAY_PARTICLE = 375;
inline constexpr u16 KIND_FACING_SPRAY = 382;
inline constexpr u16 KIND_SPARKLE_FOUNTAIN = 397;
inline constexpr u16 KIND_FOUNTAIN_SPARKLE = 398;

struct SprayEffect {
  // tick: 325: countdown; 382: frames waited
  KS_PIECE_HEAD;
  s16 target[3];  // 398: the point it eases to
  s16 right;
  s16 bottom;
  u8 handlerB[6];
  // facing (382): added to the camera's quadrant (0 from the spawner)
  KS_PIECE_DRAWING;
  s16 countdown;  // 397, 382
  s16 counter;    // 76
  s16 anchor[3];  // 382
  s16 velocity[3];  // 382: handed to the particles
  s16 sprayAngle;   // 382
  s16 wobble;       // 382
  s16 axis;         // 76: 0 the halo faces along z, 1 along x
  s16 sign;         // 76: the sway's sign
  s16 type;         // 119
  s16 burstShape;   // 119
  s16 once;         // 119
  s16 radius;       // 119
  s16 delay;        // 119
  s16 angle;        // 119
  s16 lift;         // 119: height offset
  GameObject* record;  // 119
};
KS_CHECK_DRAWN_VIEW(SprayEffect);
static_assert(sizeof(SprayEffect) <= OBJECT_SIZE);

// Indexed by the view index (camera quadrant plus the spray's facing word).
extern const s16 SprayHeightTable[4];
extern const s16 SprayDistanceTable[4];
// Indexed by the unit's facing quadrant.
extern const s16 SprayAngleTable[4];

void RunSparkleFountain(GameObject* o);    // 397
void RunFountainSparkle(GameObject* o);      // 398
void RunFacingSpray(GameObject* o);        // 382
void RunSprayParticle(GameObject* o);      // 375
void RunFacingHaloSpawner(GameObject* o);  // 76
void RunScatterBurst(GameObject* o);       // 119
void RunFadingSprite(GameObject* o);       // 325
void RunEmptyEffect(GameObject* o);        // 329

}  // namespace KS_EDITION_NS
