// Weapon strikes: whether a strike lands, how much health it takes, the
// status it may inflict and the experience it earns. ConsoleRand is the only
// source of chance: one draw for the evade roll (none when the strike cannot
// miss), then one per status attempt.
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

// Damage of one strike of `striker` on `target` in health units, 0 for a miss
// or a guarded target. Does not change the target's health; clears its
// guard, may inflict a status and sets gState.combatWork for a side-1
// striker.
s32 ComputeDamage(BattleUnit* striker, BattleUnit* target);

// Kind 0 the counter status (poisonCounter), kind 1 bind.
void RollStatusEffect(const BattleUnit* striker, BattleUnit* target, int kind);

}  // namespace KS_EDITION_NS
