// The ring column cast (330): the camera turns to the first target, a
// spinning column of light widens round it and brightens, then a stack of
// rocking rune diamonds climbs out of the ground while strips spiral up
// round it and the column fades; the cast ends the handshake when the stack
// has risen 1536.
//
// Spawner fields (view RingColumnCast): the caster's tile; the target is
// the first pair of targetList (none, or the caster's own tile: the column
// stands on the caster).
#pragma once

#include "base/edition.h"
#include "base/types.h"
#include "logic/core/game_object.h"

namespace KS_EDITION_NS {

inline constexpr u16 KIND_RING_COLUMN_CAST = 330;

struct RingColumnCast {
  SVECTOR gtePos;
  u16 kind;
  s16 radius;  // the column's
  u16 step;    // phase 0..4
  u16 step2;   // phase 0: 1 once aimed at another unit
  u16 param;
  s16 x, y, z;
  s16 wait;
  s16 runeSize;
  s16 originHeight;
  s16 phase1, phase2;  // the rune's two rocking phases
  GameObject* column;  // its band block in BandParamsOf
  GameObject* runeR;
  GameObject* runeS;
};
static_assert(IsObjectView<RingColumnCast>());

// The unit vectors (x, z) the rune's corners lie along, and which of them
// each camera quadrant (yaw >> 10) takes, so the rune faces the camera.
struct RuneVector {
  s8 x, z;
};
inline constexpr RuneVector RuneCornerVectors[4] = {{-1, 0}, {0, 1}, {0, -1}, {1, 0}};
inline constexpr u8 RuneCornerOrder[4][4] = {{0, 1, 2, 3}, {2, 0, 3, 1}, {3, 2, 1, 0}, {1, 3, 0, 2}};

void RunRingColumnCast(GameObject* o);  // 330

}  // namespace KS_EDITION_NS
