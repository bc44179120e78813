// Gathering orbs: eight orbs appear far out round the caster and spiral in;
// when the cast lets them go each flies to a target (the spare ones drift
// up). On each target three flat glows stacked over the unit shrink away
// before the plain hit or defeat effect ends the wait.
//
// Spawner fields (views GatherCast, GatherOrb, GatherTarget):
//   94 GatherCast    the caster's tile; `targetList` gives the orbs their
//       targets (the first eight tiles). Sets effectDone 1 on its 63rd call.
//   95 GatherOrb     set by the cast: position, `origin`, `target`,
//       `angle`, `radius`, `cast`.
//   96 GatherTarget  the tile; `defeat` 0 or 1. With no unit on its tile it
//       sets effectDone 1 and ends at once; otherwise kind 78 or 79 does.
//   97 GatherDefeat  the tile; becomes a 96 with `defeat` 1.
#pragma once

#include "base/edition.h"
#include "base/types.h"
#include "host/gte/gte_types.h"
#include "logic/core/game_object.h"

namespace KS_EDITION_NS {

inline constexpr u16 KIND_GATHER_CAST = 94;
inline constexpr u16 KIND_GATHER_ORB = 95;
inline constexpr u16 KIND_GATHER_TARGET = 96;
inline constexpr u16 KIND_GATHER_DEFEAT = 97;

inline constexpr int GATHER_ORBS = 8;
inline constexpr int GATHER_ORB_RADIUS = 2048;
inline constexpr int GATHER_SPARE_HEIGHT = 384;  // above the caster

// Kind 94.
struct GatherCast {
  KS_OBJECT_HEAD;
  s16 origin[3];  // the caster's x, y, z
  s16 counter;
  u8 released;  // 1 once the orbs may fly
};
static_assert(IsObjectView<GatherCast>());

// Kind 95.
struct GatherOrb {
  KS_OBJECT_HEAD;
  s16 origin[3];
  s16 target[3];
  s16 angle;
  s16 radius;
  s16 size;
  s16 counter;
  s16 pad[2];
  GameObject* cast;
};
static_assert(IsObjectView<GatherOrb>());

// Kinds 96 and 97.
struct GatherTarget {
  KS_OBJECT_HEAD;
  s16 size;
  s16 counter;
  s16 defeat;
  s16 pad;
  GameObject* unit;
};
static_assert(IsObjectView<GatherTarget>());

// A flat square glow lying at o's height, its diagonal 2 size long, drawn
// as two halves (sprites 136 and 135) that keep facing the camera's way as
// its yaw turns; `angle` tilts the halves, `palette` colours both.
// -1 where the glow's halves turn round (yaw quadrant 0, or past 2560), else 1.
inline int FlatGlowSide(int yaw) { return (yaw & 3072) == 0 || (yaw & 4095) > 2560 ? -1 : 1; }
void DrawFlatGlow(const GameObject* o, int size, int angle, s16 palette);

void RunGatherCast(GameObject* o);    // 94
void RunGatherOrb(GameObject* o);     // 95
void RunGatherTarget(GameObject* o);  // 96
void RunGatherDefeat(GameObject* o);  // 97

}  // namespace KS_EDITION_NS
