// Lifted units and the ribbon tower: the pieces of the whirlwind cast (388).
// A swaying centre carries a tower of eight ribbon bands; every affected unit
// is lifted onto a circle around it, spinning at half size; sparkles spiral
// in. The pieces follow the cast through its sub-state (0..3) and its step
// becoming 99. The hit kinds then drop each unit from high above.
//
// Spawner fields:
//   281, 282 RunLiftAndDrop (view DroppedUnit)  the tile: the unit's copy
//       falls from 2048, bounces once; 281 ends 15 frames after the second
//       landing, 282 blinks the unit out (62) 10 frames after it and ends 15
//       frames later. effectDone 1 when they end; with no unit on the tile,
//       at once.
//   280 RunSpiralLift (view LiftedUnit)  the tile; `centre`. Ends the frame
//       after the centre's step turns 99, leaving the unit hidden for the
//       drop; with no unit on its tile it ends at once.
//   389 RunSwayMarker (view SwayMarker)  position; `parent` (the cast).
//   390 RunRibbonFunnel (view RibbonBand)  `parent` (the centre or the band
//       below); `targetRadius`.
//   283 RunShrinkingOrbit (view InwardSparkle)  `parent` (the centre).
#pragma once

#include "base/edition.h"
#include "base/types.h"
#include "logic/core/game_object.h"
#include "logic/core/piece_fields.h"

namespace KS_EDITION_NS {

inline constexpr u16 KIND_SPIRAL_LIFT = 280;
inline constexpr u16 KIND_LIFT_AND_DROP = 281;
inline constexpr u16 KIND_LIFT_AND_DROP_DEFEAT = 282;
inline constexpr u16 KIND_SHRINKING_ORBIT = 283;
inline constexpr u16 KIND_SWAY_MARKER = 389;
inline constexpr u16 KIND_RIBBON_FUNNEL = 390;
inline constexpr int LIFT_CEILING = 1024;
inline constexpr int DROP_HEIGHT = 2048;

struct DroppedUnit {
  SVECTOR gtePos;
  u16 kind;
  u16 tick;
  u16 step;
  u16 step2;  // 0 falling, 1 bouncing
  u16 param;
  s16 x, y, z;
  s16 speed, gravity, spin, counter;
  u8 handlerA[64];
  GameObject* unit;
};
static_assert(IsObjectView<DroppedUnit>());

struct LiftedUnit {
  SVECTOR gtePos;
  u16 kind;
  u16 tick;
  u16 step;
  u16 step2;  // 0 lifting, 1 released
  u16 param;
  s16 x, y, z;
  s16 speed, gravity, spin, phase;
  u8 handlerA[56];
  GameObject* unit;
  GameObject* centre;
};
static_assert(IsObjectView<LiftedUnit>());

struct SwayMarker {
  SVECTOR gtePos;
  u16 kind;
  u16 tick;
  u16 step;
  u16 step2;  // the parent's sub-state, copied
  u16 param;
  s16 x, y, z;
  s16 base[3];
  s16 counter;
  s16 phase;  // phi, +64 a frame
  u8 handlerA[62];
  GameObject* parent;
};
static_assert(IsObjectView<SwayMarker>());

struct RibbonBand {
  SVECTOR gtePos;
  u16 kind;
  u16 tick;
  u16 step;
  u16 step2;  // sub-state 0..3
  u16 param;
  s16 x, y, z;
  s16 targetRadius;
  s16 radius;  // R
  s16 orbit;   // r
  s16 angle;
  s16 height;  // h
  s16 counter;
  s16 phase;
  u8 handlerA[58];
  GameObject* parent;
};
static_assert(IsObjectView<RibbonBand>());

struct InwardSparkle {
  KS_PIECE_HEAD;
  u8 handlerA[6];
  s16 right, bottom;
  u8 handlerB[6];
  KS_PIECE_DRAWING;
  s16 radius, angle, counter, flying;
  s16 velocity[3];
  u8 handlerF[2];
  GameObject* parent;
};
KS_CHECK_DRAWN_VIEW(InwardSparkle);

void RunLiftAndDrop(GameObject* o);
void RunSpiralLift(GameObject* o);
void RunSwayMarker(GameObject* o);
void RunRibbonFunnel(GameObject* o);
void RunShrinkingOrbit(GameObject* o);

}  // namespace KS_EDITION_NS
