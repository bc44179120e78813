// The unit pop-up (kinds 32 and 33): over a unit whose health an attack, a
// spell or an item changed, for 40 frames, a gauge whose bar slides from
// the old to the new level (window 27) and a counter that runs from the old
// value to the new one beside the maximum (window 28); a damage number
// (kind 51) rises from the unit when the change is not zero.
//
// The spawner stores the damage (StashOneValue), the gauge level before and
// after in percent (StashTwoValues) and the maximum, the value before and
// the value after (StashThreeValues), then spawns the pop-up with the
// unit's tile in the high bytes of x and z. The pop-up keeps its screen
// position in the StashTwoValuesB places, where the presets of windows 27
// and 28 read it. A pop-up on a tile without a unit frees itself unshown.
#pragma once

#include "base/edition.h"
#include "base/types.h"
#include "logic/core/game_object.h"

namespace KS_EDITION_NS {

inline constexpr u16 KIND_UNIT_POPUP = 32;
inline constexpr u16 KIND_UNIT_POPUP_SECOND = 33;
inline constexpr int UNIT_POPUP_FRAMES = 40;

struct UnitPopup {
  SVECTOR gtePos;
  u16 kind;
  u16 tick;
  u16 step;  // 0 first frame, 1 shown; others only draw
  u16 step2;
  u16 param;
  s16 x, y, z;  // the unit's tile: column in the high byte of x, row in that of z
  GameObject* bar;
  GameObject* gaugeFrame;
  s16 barTarget;  // screen x where the bar's right end settles
  s16 countdown;
  s32 maximum;
  s32 shown;   // 16.16
  s32 target;  // 16.16
};
static_assert(IsObjectView<UnitPopup>());

void RunUnitPopup(GameObject* o);

}  // namespace KS_EDITION_NS
