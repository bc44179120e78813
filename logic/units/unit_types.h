// Per-unit-type tables: the unit-type rows the unit creators read, and the
// portrait and sprite palette of each of the 144 unit types. All three are
// initial data of each edition.
#pragma once

#include "base/edition.h"
#include "base/types.h"

namespace KS_EDITION_NS {

inline constexpr int UNIT_TYPE_COUNT = 144;
inline constexpr int PARTY_TYPE_LAST = 60;    // types 1..60: member m + 12 x class index
inline constexpr int GUEST_UNIT_TYPE = 132;   // always takes the guest record

// One unit type: what a created unit takes over. Types 1..60 are the party
// classes; the item bytes of types 1..12 are the members' starting kit.
struct UnitTypeRow {
  u8 characterId;   // 1..12 the party members
  u8 unitTag;
  u8 damageClass;
  u8 unitCategory;
  u8 moveType;
  u8 magicClass;
  u8 statusResist;
  u8 attackRangeKind;
  u8 weapon;
  u8 armour1;
  u8 armour2;
  u8 dropItem;      // a created unit's drop; a preset member's first carried item
  u8 mp;
  u8 spell1;
  u8 spell2;
};
static_assert(sizeof(UnitTypeRow) == 15);

extern UnitTypeRow UnitTypeRows[UNIT_TYPE_COUNT];
// The row of `type`; the empty row 0 for a type outside 0..143.
const UnitTypeRow& UnitTypeOf(int type);

// Portrait id of each unit type; for the party's types 1..60 the member's
// base portrait whatever the class tier.
extern s16 UnitPortraitTable[UNIT_TYPE_COUNT];
// Palette number the unit type's sprites are drawn with.
extern u8 gUnitTypePalettes[UNIT_TYPE_COUNT];

}  // namespace KS_EDITION_NS
