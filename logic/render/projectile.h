// The projectile: an arrow, rock or missile that flies from a shooting unit
// to its target along a parabola solved from the terrain between them, with
// the camera riding along.
//
// The shooter's unit map object spawns kind 22 (a unit on the target tile)
// or kind 29 (a treasure chest there: information byte 101) on its own tile
// with SpawnAt, together with the camera turn of kind 23, and waits for
// effectDone 1. The target tile is (actionTargetRow, actionTargetColumn).
// When the projectile lands it sets effectDone and gState.unitSignal to 1,
// the distance to 250 and the pitch to 384, and frees itself and its sprite.
#pragma once

#include "base/edition.h"
#include "logic/core/game_object.h"
#include "base/types.h"

namespace KS_EDITION_NS {

inline constexpr u16 KIND_PROJECTILE_AT_UNIT = 22;
inline constexpr u16 KIND_PROJECTILE_AT_TILE = 29;
inline constexpr s32 PROJECTILE_GRAVITY = 3000;

// The one flight under way; positions in 1/256 world unit, y upward.
struct ProjectileFlightState {
  s32 x, y, z;
  s32 targetX, targetZ, targetY;
  s32 stepX, stepZ;
  s32 verticalSpeed;
  s32 frame;
  s32 frames;
};
extern ProjectileFlightState ProjectileFlight;

// Kinds 22 and 29.
struct Projectile {
  SVECTOR gtePos;
  u16 kind;
  u16 tick;
  u16 step;
  u16 step2;
  u16 param;
  s16 x, y, z;  // the shooter's tile (high bytes of x and z)
  u8 unused[4];
  GameObject* sprite;  // the drawn projectile (kind 1)
  s16 midX, midZ;
  s16 halfDistance;    // |dx / 2| + |dz / 2|
  s16 halfDz;          // |dz / 2|
  u16 yawOffset;       // 1024 when the flight runs along z, else 0
  u16 rollOffset;      // 2048 when the flight runs along z, else 0
  s16 roll;            // the last roll given to the picture
};
static_assert(IsObjectView<Projectile>());

struct ProjectileArc {
  s32 step;           // horizontal step a frame
  s32 verticalSpeed;  // upward speed at the start
  s32 frames;         // at least 1
};

// The parabola from horizontal s at height y0 to e at height y1 under
// gravity G with the arc measure M (all in 1/256 world unit). A shot of no
// length still takes one frame; a gravity below 256 counts as 256.
ProjectileArc SolveProjectileArc(s32 s, s32 y0, s32 e, s32 y1, s32 gravity, s32 measure);

// Mode 0 prepares ProjectileFlight from the sprite's position toward
// (targetX, targetZ) and the target tile's surface; mode 1 moves the sprite
// one frame and answers 1 on the last frame, else 0.
int ProjectileStep(GameObject* sprite, int targetX, int targetZ, s32 measure, int mode);

// Shape 7 becomes the 30 x 12 projectile picture turned by the angles.
void BuildProjectileShape(int ax, int ay, int az);

void RunProjectile(GameObject* o);

}  // namespace KS_EDITION_NS
