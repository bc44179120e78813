// The whirlwind cast: a swaying centre on the command's target tile with a
// tower of eight ribbon bands, every affected unit lifted onto a circle
// around it, sparkles spiralling in, while the camera pulls to a fixed
// distance, makes one full turn and keeps its eye on the first affected unit.
//
// Spawner fields (view CirclingCast):
//   388 RunCirclingCameraCast  none: actionTargetRow/Column and targetList.
//       effectDone 1 and freed on its 259th frame. With no unit on the first
//       listed tile (or an empty list) it ends at once with effectDone 1.
#pragma once

#include "base/edition.h"
#include "base/types.h"
#include "logic/core/game_object.h"

namespace KS_EDITION_NS {

inline constexpr u16 KIND_CIRCLING_CAMERA_CAST = 388;
inline constexpr int CIRCLING_CAST_FRAMES = 256;
inline constexpr int CIRCLING_CAST_BANDS = 8;

struct CirclingCast {
  SVECTOR gtePos;
  u16 kind;
  s16 delay;  // the sparkle delay
  u16 step;
  u16 step2;  // the sub-state 0..3 the pieces follow
  s16 countdown;
  s16 x, y, z;
  s16 look[3];
  s16 waited;  // frames spent in step 99
  u8 handlerA[64];
  GameObject* centre;
};
static_assert(IsObjectView<CirclingCast>());

void RunCirclingCameraCast(GameObject* o);

}  // namespace KS_EDITION_NS
