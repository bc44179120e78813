// Per-unit-type tables the screens read: the portrait and the sprite palette
// of each of the 144 unit types. Both are initial data of each edition.
#pragma once

#include "editions/edition.h"
#include "logic/core/types.h"

namespace KS_EDITION_NS {

inline constexpr int UNIT_TYPE_COUNT = 144;

// Portrait id of each unit type; for the party's types 1..60 the member's
// base portrait whatever the class tier.
extern s16 UnitPortraitTable[UNIT_TYPE_COUNT];
// Palette number the unit type's sprites are drawn with.
extern u8 gUnitTypePalettes[UNIT_TYPE_COUNT];

}  // namespace KS_EDITION_NS
