// Units of a battle: each is a BattleUnit record and its unit map object
// (kind 14), made from a roster member or from a line-up slot's unit type.
// A creator that finds no free record, or no free object, makes nothing and
// returns null; a record it took is given back.
#pragma once

#include "base/edition.h"
#include "base/types.h"

namespace KS_EDITION_NS {

struct BattleUnit;
struct PartyMember;
struct UnitTypeRow;

inline constexpr u16 KIND_UNIT_MAP_OBJECT = 14;

// Member 1..12 on (row, column) facing 0..3, with the unit type of line-up
// slot m - 1.
BattleUnit* DeployPartyUnit(int member, int row, int column, int facing);
// The fields a unit of `type` takes from its unit-type row `row`: its
// character, tag, classes, move type and range, attack range kind.
void SetUnitTypeFields(BattleUnit* unit, int type, const UnitTypeRow& row);
// A unit of a unit-type row's kit: its weapon, armour, magic points and two
// spells, its drop item, nothing carried, every growth 100.
void SetTypeKit(BattleUnit* unit, const UnitTypeRow& row);
// A party member's kit: his equipment, carried items, growth and
// experience, with the level it gives; no drop item.
void SetMemberKit(BattleUnit* unit, const PartyMember& member);
// A unit of the unit type in line-up slot `slot` (0..22).
BattleUnit* CreateUnitFromType(int slot, int row, int column, int level, int side, int facing, int aiMode,
                               int expShift, int aiWakeCount);
// A new unit map object for an existing unit, on its saved tile; false when
// the pool is full (the unit keeps no object).
bool SpawnUnitObject(BattleUnit* unit);

// The placement lists of gState.mapNum: enemies, then party members, in list
// order.
void DeployStageUnits();
// A member who joins during the battle: deployed on maps above 5, or when
// present.
void DeployMemberIfPresent(int member, int row, int column, int facing);

}  // namespace KS_EDITION_NS
