// Orbiting spark pairs: four pairs of bright sprites circle the target,
// each pair joined by a flickering three-fold arc; they widen to their
// orbit, swing back and forth, close in again and hand over to the
// flash-and-mote burst, which ends the wait.
//
// Spawner fields (views OrbitSparks, OrbitPair):
//   195 OrbitSparks  the tile; `defeat` 0 or 2 (added to 136 for the burst).
//       With no unit on its tile it sets effectDone 1 and ends at once.
//   200 OrbitDefeatRelay  the tile; hands the wait to a 195 with `defeat` 2.
//   196 OrbitPair    the tile; `startAngle`, `vertical`, `palette`. No unit
//       on its tile: it ends at once. 197 calls.
#pragma once

#include "base/edition.h"
#include "base/types.h"
#include "host/gte/gte_types.h"
#include "logic/core/game_object.h"

namespace KS_EDITION_NS {

inline constexpr u16 KIND_ORBIT_SPARKS = 195;
inline constexpr u16 KIND_ORBIT_PAIR = 196;
inline constexpr u16 KIND_ORBIT_DEFEAT_RELAY = 200;

inline constexpr u8 OrbitPaletteTable[4] = {3, 4, 8, 9};
inline constexpr int ORBIT_PAIRS = 4;
inline constexpr int ORBIT_BURST_CALL = 191;
inline constexpr int ORBIT_END_CALL = 196;
inline constexpr int ORBIT_PAIR_CALLS = 197;
inline constexpr int ORBIT_RADIUS = 256;
inline constexpr int ORBIT_HEIGHT = 128;

// Kinds 195 and 200.
struct OrbitSparks {
  KS_OBJECT_HEAD;
  s16 defeat;
  s16 counter;
};
static_assert(IsObjectView<OrbitSparks>());

// Kind 196.
struct OrbitPair {
  KS_OBJECT_HEAD;
  s16 startAngle;
  s16 vertical;  // v
  s16 radius;
  s16 subStep;  // 0 opening, 1 holding, 2 closing, 3 closed
  s16 swing;
  s16 palette;
  s16 t;
  s16 pad;
  GameObject* unit;
  GameObject* orb;
  GameObject* arc;
};
static_assert(IsObjectView<OrbitPair>());

// The pair's two points relative to the unit's feet (the mirrored one is
// its negation about the centre 128 up) at radius r, angle a, vertical v.
SVECTOR OrbitOffset(int r, int a, int v);

void RunOrbitSparks(GameObject* o);       // 195
void RunOrbitDefeatRelay(GameObject* o);  // 200
void RunOrbitPair(GameObject* o);         // 196

}  // namespace KS_EDITION_NS
