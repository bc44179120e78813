// The sluice and flood of map 38: a plate at (row 4, column 21) opens the
// sluice of row 4, columns 25-27; water pours down the channel of columns
// 25-27 from row 5 to row 15, every unit in it is asked (action 32,
// unitFallAck) one at a time, row by row, then swept away downstream, and
// the channel becomes water. Kind 657 directs, 655 lifts the sluice, 658
// draws the water (and turns the channel to water at its end), 654 carries
// one unit away. Units of category 4 (fliers) are neither asked nor swept.
#pragma once

#include "base/edition.h"
#include "base/types.h"
#include "logic/core/game_object.h"
#include "logic/render/camera_pose.h"

namespace KS_EDITION_NS {

inline constexpr u16 KIND_SWEPT_UNIT = 654;
inline constexpr u16 KIND_WALL_RAISE = 655;
inline constexpr u16 KIND_SLUICE_EVENT = 657;
inline constexpr u16 KIND_WATER_SHEET = 658;
inline constexpr int WATER_SPRITE = 452;

struct SluiceEvent {
  SVECTOR gtePos;
  u16 kind;
  u16 tick;
  u16 step;
  s16 step2;
  s16 counter;
  s16 x, y, z;
  u8 scanColumn;
  u8 scanRow;
  CameraPose pose;
  u8 handlerA[56];
  GameObject* link;  // the object waited for (the record's link field)
  GameObject* sweeper;  // the first unit swept away
};
static_assert(IsObjectView<SluiceEvent>());
static_assert(offsetof(SluiceEvent, link) == 96);

struct WallRaise {
  SVECTOR gtePos;
  u16 kind;
  s16 progress;
  u16 step;
  s16 step2;  // the speed
  u16 param;
  s16 x, y, z;
  s16 base[3];  // faces 1..3 of (4, 25), world units
};
static_assert(IsObjectView<WallRaise>());

struct WaterSheet {
  SVECTOR gtePos;
  u16 kind;
  s16 passes;
  u16 step;
  s16 step2;  // the phase: 0 rising, 1 flowing, 2 the signal to stop, 3 settling
  s16 counter;
  s16 x, y, z;
  s16 front;  // world z past row 5, 0..2816
  s16 frontSpeed;
  s16 wavePhase;
  s16 amplitude;
  s16 splashCountdown;
};
static_assert(IsObjectView<WaterSheet>());

struct SweptUnit {
  SVECTOR gtePos;
  u16 kind;
  u16 tick;
  u16 step;
  s16 step2;
  s16 counter;
  s16 x, y, z;
  s16 velocityZ;
  s16 startColumn;
  s16 startRow;
  s16 splashCountdown;
  u8 handlerA[64];
  GameObject* unit;  // the unit's drawing object (the record's link field)
};
static_assert(IsObjectView<SweptUnit>());
static_assert(offsetof(SweptUnit, unit) == 96);

// The sluice's sides raised (faces 1 and 2 three levels, 3 one level).
void ApplyWallRaise();
// The channel one level up and water: texture 452, terrain 4, the height
// byte -(y0 >> 4) (the shift before the negation; the level not touched).
void ApplyChannelWater();

void RunSluiceEvent(GameObject* o);  // 657
void RunWallRaise(GameObject* o);    // 655
void RunWaterSheet(GameObject* o);   // 658
void RunSweptUnit(GameObject* o);    // 654

}  // namespace KS_EDITION_NS
