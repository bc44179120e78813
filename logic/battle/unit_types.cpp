/*
 * Defines the storage for the per-unit-type portrait and palette tables.
 */
#include "logic/battle/unit_types.h"

namespace KS_EDITION_NS {

s16 UnitPortraitTable[UNIT_TYPE_COUNT];
u8 gUnitTypePalettes[UNIT_TYPE_COUNT];

}  // namespace KS_EDITION_NS
