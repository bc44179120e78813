// Orbiting light prisms: four textured triangles, each spinning about its
// own centre in its own way, circle the struck unit, joined pairwise into
// two prisms by six more quads. The figure grows out of the unit while the
// map darkens, circles it, shrinks back while the map brightens, and hands
// over to the hit (78) or defeat (79) effect, which ends the wait.
//
// Spawner fields (view OrbitingPrisms):
//   193 RunOrbitingPrisms  the tile; `defeat` (0: the hit effect follows,
//       1: the defeat effect). 10 quads a frame for 196 frames; the follow-up
//       at the end of frame 191. No unit on the tile: freed at once with
//       effectDone 1, as is a follow-up that cannot run.
//   194 RunOrbitingPrismsDefeat  the tile; starts a 193 with `defeat` 1 and
//       frees itself (a 193 that cannot run ends the wait at once).
#pragma once

#include "base/edition.h"
#include "base/types.h"
#include "logic/core/game_object.h"

namespace KS_EDITION_NS {

inline constexpr u16 KIND_ORBITING_PRISMS = 193;
inline constexpr u16 KIND_ORBITING_PRISMS_DEFEAT = 194;
inline constexpr int PRISM_FRAMES = 196;
inline constexpr int PRISM_FOLLOW_UP = 191;  // the counter value that starts 78 or 79
inline constexpr int PRISM_GROW_FRAMES = 32;
inline constexpr int PRISM_SHRINK_FROM = 164;

struct OrbitingPrisms {
  KS_OBJECT_HEAD;
  s16 defeat;
  s16 counter;  // t
  s16 radius;   // R, the triangles'
  s16 orbit;    // c
  u8 handlerA[64];
  GameObject* unit;
};
static_assert(IsObjectView<OrbitingPrisms>());

void RunOrbitingPrisms(GameObject* o);
void RunOrbitingPrismsDefeat(GameObject* o);

}  // namespace KS_EDITION_NS
