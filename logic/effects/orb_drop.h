// The orb drop: a lumpy orb (211) grows over the caster while six sparkles
// climb around it and the camera turns; it is lifted high with the camera
// following, then dropped in an arc onto the target.
//
// Spawner fields (views OrbDrop, OrbitingSparkle):
//   184 RunRisingOrbDrop  the caster's tile; aims at the unit on the
//       command's target tile (actionTargetRow/Column), read when the lift
//       ends. effectDone 1 when its drop counter reaches 6 (39 frames into
//       the drop), freed with its orb 7 frames later. Without a unit on the target tile the orb
//       comes down on the tile's ground.
//   185 RunOrbitingSparkle  `parent`; climbs on a circle of radius 96 from
//       the parent's position to 768 above it, again and again, until its
//       step is set to 99.
#pragma once

#include "base/edition.h"
#include "base/types.h"
#include "logic/core/game_object.h"

namespace KS_EDITION_NS {

inline constexpr u16 KIND_RISING_ORB_DROP = 184;
inline constexpr u16 KIND_ORBITING_SPARKLE = 185;
inline constexpr int ORB_DROP_SPARKLES = 6;
inline constexpr int ORB_DROP_LIFT = 768;

struct OrbDrop {
  KS_OBJECT_HEAD;
  s16 rise;     // the rise counter, then d
  s16 drop;     // the drop counter
  s16 fall;     // H, the orb's height above the target when the lift ends
  s16 reached;  // h, the height above the caster reached on the last frame
  s16 dx, dz;   // the target's offsets from the caster
  u8 handlerA[12];
  GameObject* orb;
  GameObject* focus;
  GameObject* sparkle[ORB_DROP_SPARKLES];
};
static_assert(IsObjectView<OrbDrop>());

struct OrbitingSparkle {
  KS_OBJECT_HEAD;
  s16 angle;
  s16 climb;
  s16 speed;
  u8 handlerA[66];
  GameObject* parent;
  GameObject* record;
};
static_assert(IsObjectView<OrbitingSparkle>());

void RunRisingOrbDrop(GameObject* o);
void RunOrbitingSparkle(GameObject* o);

}  // namespace KS_EDITION_NS
