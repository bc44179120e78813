/*
 * Storage for the unit-type tables; UnitTypeOf maps any type outside 0..143 to row 0.
 */
#include "logic/units/unit_types.h"

namespace KS_EDITION_NS {

UnitTypeRow UnitTypeRows[UNIT_TYPE_COUNT];
s16 UnitPortraitTable[UNIT_TYPE_COUNT];
u8 gUnitTypePalettes[UNIT_TYPE_COUNT];

const UnitTypeRow& UnitTypeOf(int type) {
  return UnitTypeRows[type >= 0 && type < UNIT_TYPE_COUNT ? type : 0];
}

}  // namespace KS_EDITION_NS
