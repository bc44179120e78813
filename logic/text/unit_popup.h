// The pop-up window pair over a unit: its panel and the amount the battle
// command stashed for it.
// Default until the window system builds it: the pop-up ends at once.
#pragma once

#include "base/edition.h"
#include "logic/core/game_object.h"

namespace KS_EDITION_NS {

inline constexpr u16 KIND_UNIT_POPUP = 32;
inline constexpr u16 KIND_UNIT_POPUP_SECOND = 33;

// Kinds 32 and 33, spawned with only the unit's tile bytes set.
void RunUnitPopup(GameObject* o);

}  // namespace KS_EDITION_NS
