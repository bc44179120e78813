// The aura the phase upkeep puts round a freed unit (737): the unit drawn
// plainly while sprays rise from it; each spray blob (736) bursts into four
// sparks (740) that each leave a drop (735), which sparkles in place and
// then falls.
//
// Spawner fields (view ParticlePiece, small_particles.h):
//   737 UnitAura   the unit's tile; `GameObject::param` the frames it lasts
//                  (0: 256). No unit: freed at once.
//   736 SprayBlob  velocity, acceleration, `tick` lifetime (set by 737).
//   740 AuraSpark  velocity, acceleration, `tick` lifetime (set by 736).
//   735 AuraDrop   position (set by 740).
#pragma once

#include "base/edition.h"
#include "base/types.h"
#include "logic/core/game_object.h"

namespace KS_EDITION_NS {

inline constexpr u16 KIND_AURA_DROP = 735;
inline constexpr u16 KIND_SPRAY_BLOB = 736;
inline constexpr u16 KIND_UNIT_AURA = 737;
inline constexpr u16 KIND_AURA_SPARK = 740;

void RunUnitAura(GameObject* o);  // 737
void RunSprayBlob(GameObject* o); // 736
void RunAuraSpark(GameObject* o); // 740
void RunAuraDrop(GameObject* o);  // 735

}  // namespace KS_EDITION_NS
