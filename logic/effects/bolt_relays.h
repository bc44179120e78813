// Bolt-burst relays and the spinning octahedron. The relays hand a target
// over to kind 148, which drops a descending bolt on the unit and then
// starts the flash-and-mote burst that ends the wait; the octahedron unfolds
// over a unit, spins and folds away.
//
// Spawner fields (views BoltRelay and Octahedron):
//   128, 129 BoltBurstRelay  the tile; hand the wait to a kind 148 at the
//       unit (its own position when the tile is empty) with `offset` 0
//       (128) or 2 (129). A 148 that cannot run ends the wait at once.
//   148 BoltThenBurst  position; `countdown` (0: `palette` becomes 3),
//       `offset` (added to 136 for the burst), `palette` handed to the bolt
//       and the burst. The burst sets effectDone.
//   172 SpinningOctahedron  the tile (its own position when empty); 154
//       drawing frames, never touches effectDone; a step other than 0 and 1
//       freezes it.
#pragma once

#include "base/edition.h"
#include "base/types.h"
#include "host/gte/gte_types.h"
#include "logic/core/game_object.h"

namespace KS_EDITION_NS {

inline constexpr u16 KIND_BOLT_BURST_RELAY = 128;
inline constexpr u16 KIND_BOLT_BURST_RELAY_DEFEAT = 129;
inline constexpr u16 KIND_BOLT_THEN_BURST = 148;
inline constexpr u16 KIND_SPINNING_OCTAHEDRON = 172;

inline constexpr int BOLT_BURST_DELAY = 24;

// Kind 148.
struct BoltRelay {
  KS_OBJECT_HEAD;
  s16 countdown;  // first field: 0 when the spawner leaves the palette to us
  s16 offset;     // 0 hit burst, 2 defeat burst
  s16 palette;
};
static_assert(IsObjectView<BoltRelay>());

// Kind 172.
struct Octahedron {
  KS_OBJECT_HEAD;
  s16 spin;     // a
  s16 fold;     // w
  s16 phase;    // 0 unfold, 1 spin, 2 fold
  s16 spinCount;
};
static_assert(IsObjectView<Octahedron>());

inline constexpr int OCTA_VERTICES = 6;
inline constexpr int OCTA_FACES = 8;

// The six vertices (top, four equator points, bottom) at spin `a`, fold `w`
// and `phase`, relative to the centre.
void OctahedronVertices(int a, int w, int phase, SVECTOR out[OCTA_VERTICES]);

void RunBoltBurstRelay(GameObject* o);       // 128, 129
void RunBoltThenBurst(GameObject* o);        // 148
void RunSpinningOctahedron(GameObject* o);   // 172

}  // namespace KS_EDITION_NS
