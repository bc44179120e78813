// Weapon strikes' tables: the class divisors, equipment bonuses, terrain
// defence and evasion, and the direction a strike comes from. The strike
// itself (logic/combat/hit_amounts.h) reads them.
#pragma once

#include <array>

#include "base/edition.h"
#include "base/types.h"

namespace KS_EDITION_NS {

struct BattleUnit;

inline constexpr int DAMAGE_CLASSES = 49;
inline constexpr int EQUIPMENT_BONUS_ITEMS = 104;
inline constexpr int TERRAIN_CODES = 16;
inline constexpr int UNIT_CATEGORIES = 9;
inline constexpr int UNIT_TYPE_BACK_ONLY = 94;  // can be struck only from behind

// Divisor base by striker class (row) and target class (column); smaller
// means more damage. A class above 48 reads 20.
int ClassDivisor(int strikerClass, int targetClass);
// Divisor change of an item: subtracted for a player's weapon, added for a
// player's armour. Patched in place by the balance values.
extern std::array<u8, EQUIPMENT_BONUS_ITEMS> EquipmentBonus;
int EquipmentBonusOf(int item);        // 0 outside the table
int TerrainDefenceOf(int terrain);     // 0 outside the table
int EvadeByCategoryOf(int category);   // 0 outside the table
int LevelGapOf(int gap);               // min(3 x gap, 240), gap >= 0

// Where the strike comes from, as the target faces.
enum StrikeDirection : int { STRIKE_FRONT = 0, STRIKE_SIDE = 1, STRIKE_BACK = 2 };
StrikeDirection AttackDirection(int facing, int strikerRow, int strikerColumn, int targetRow, int targetColumn);

}  // namespace KS_EDITION_NS
