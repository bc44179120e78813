/*
 * Computes the health change a spell makes and holds the spell tables it reads. The constexpr
 * start tables are copied during static initialisation into the writable arrays SpellRecords,
 * SpellEffectTable, CastSound and HitSound, which the rest of the file reads. ComputeSpellAmount
 * takes the spell in currentSpell, measures its level against the target's and, by the effect's
 * category, hands off to the damage or the healing formula. Both formulas also grant experience
 * when a player-side caster (side 1) hurts another side or heals its own. Categories other than
 * damage and healing yield 0.
 */
#include "logic/units/spells.h"

#include "logic/combat/awards.h"
#include "logic/core/battle_units.h"

namespace KS_EDITION_NS {

namespace {

// Indexed by spell number; within this file only each record's level field is read, by
// ComputeSpellAmount.
constexpr SpellRecord kStartSpellRecords[SPELL_RECORDS] = {
    {0, 0, 0, 0, 0, 0},  // 0
    {1, 1, 0, 0, 4, 2},  // 1
    {1, 0, 1, 0, 2, 4},  // 2
    {2, 3, 2, 1, 8, 8},  // 3
    {1, 1, 2, 0, 28, 5},  // 4
    {1, 0, 1, 0, 18, 10},  // 5
    {1, 0, 4, 0, 1, 2},  // 6
    {1, 0, 5, 0, 1, 2},  // 7
    {2, 3, 4, 1, 2, 4},  // 8
    {1, 0, 5, 0, 1, 3},  // 9
    {2, 3, 0, 7, 9, 12},  // 10
    {2, 3, 5, 2, 7, 6},  // 11
    {2, 3, 5, 2, 1, 4},  // 12
    {2, 3, 0, 3, 13, 7},  // 13
    {1, 0, 6, 0, 18, 9},  // 14
    {2, 3, 0, 10, 13, 14},  // 15
    {1, 1, 4, 0, 2, 3},  // 16
    {1, 1, 4, 0, 1, 3},  // 17
    {1, 1, 4, 0, 1, 2},  // 18
    {2, 4, 4, 1, 9, 4},  // 19
    {1, 1, 4, 0, 1, 3},  // 20
    {1, 0, 4, 0, 7, 7},  // 21
    {2, 4, 5, 2, 28, 5},  // 22
    {1, 1, 4, 0, 1, 10},  // 23
    {2, 3, 5, 1, 13, 7},  // 24
    {2, 4, 255, 255, 28, 30},  // 25
    {2, 3, 0, 1, 4, 10},  // 26
    {2, 4, 0, 1, 1, 4},  // 27
    {2, 4, 0, 1, 15, 6},  // 28
    {1, 1, 4, 0, 1, 15},  // 29
    {2, 3, 0, 2, 14, 12},  // 30
    {2, 4, 0, 2, 28, 10},  // 31
    {1, 1, 4, 0, 1, 15},  // 32
    {1, 1, 0, 0, 13, 2},  // 33
    {1, 1, 4, 0, 17, 3},  // 34
    {2, 4, 5, 1, 23, 5},  // 35
    {2, 4, 5, 2, 28, 8},  // 36
    {2, 4, 0, 1, 28, 5},  // 37
    {1, 0, 4, 0, 3, 3},  // 38
    {1, 0, 6, 0, 9, 5},  // 39
    {2, 3, 5, 1, 17, 5},  // 40
    {2, 3, 5, 2, 12, 5},  // 41
    {2, 3, 6, 1, 20, 8},  // 42
    {2, 3, 4, 2, 5, 7},  // 43
    {2, 3, 0, 1, 16, 5},  // 44
    {2, 3, 0, 255, 22, 15},  // 45
    {2, 3, 5, 2, 20, 15},  // 46
    {1, 0, 6, 0, 22, 15},  // 47
    {2, 3, 0, 2, 23, 20},  // 48
    {1, 1, 1, 0, 5, 0},  // 49
    {1, 1, 1, 0, 15, 0},  // 50
    {1, 1, 1, 0, 1, 0},  // 51
    {1, 1, 1, 0, 1, 0},  // 52
    {1, 1, 1, 0, 1, 0},  // 53
    {1, 1, 1, 0, 99, 0},  // 54
    {2, 4, 255, 255, 99, 0},  // 55
    {2, 3, 3, 1, 1, 0},  // 56
    {2, 3, 0, 2, 1, 0},  // 57
    {2, 3, 5, 3, 1, 0},  // 58
    {2, 3, 0, 8, 19, 0},  // 59
    {1, 0, 8, 0, 15, 5},  // 60
    {1, 0, 8, 0, 16, 5},  // 61
    {1, 0, 9, 0, 20, 8},  // 62
    {1, 0, 5, 0, 1, 0},  // 63
    {2, 3, 5, 2, 1, 0},  // 64
    {1, 1, 0, 0, 5, 0},  // 65
    {1, 1, 4, 0, 1, 0},  // 66
    {2, 3, 4, 2, 5, 0},  // 67
    {2, 4, 0, 1, 28, 0},  // 68
    {2, 3, 5, 2, 14, 0},  // 69
    {2, 3, 0, 1, 16, 0},  // 70
    {2, 3, 6, 1, 20, 0},  // 71
    {2, 3, 5, 2, 7, 0},  // 72
    {2, 3, 5, 2, 8, 0},  // 73
    {1, 0, 6, 0, 9, 0},  // 74
    {1, 1, 4, 0, 10, 0},  // 75
    {1, 0, 5, 0, 9, 0},  // 76
    {1, 0, 4, 0, 10, 0},  // 77
    {1, 0, 4, 0, 10, 0},  // 78
    {2, 3, 5, 2, 8, 0},  // 79
};
// Indexed by spell number; ComputeSpellAmount reads each entry's category to choose the formula,
// and this table's size is the bound it checks before reading either table.
constexpr SpellEffectRecord kStartSpellEffects[SPELL_EFFECT_RECORDS] = {
    {0, 0, 0, 0, 0},  // 0
    {60, 115, 143, 130, 1},  // 1
    {189, 78, 79, 76, 0},  // 2
    {332, 132, 134, 130, 0},  // 3
    {60, 115, 143, 130, 1},  // 4
    {156, 799, 800, 130, 0},  // 5
    {207, 193, 194, 130, 0},  // 6
    {181, 715, 716, 130, 4},  // 7
    {170, 78, 79, 130, 0},  // 8
    {210, 102, 227, 76, 3},  // 9
    {378, 78, 79, 130, 0},  // 10
    {80, 344, 345, 76, 0},  // 11
    {210, 102, 227, 76, 3},  // 12
    {180, 78, 79, 130, 0},  // 13
    {184, 338, 317, 76, 0},  // 14
    {334, 132, 134, 130, 0},  // 15
    {60, 100, 79, 130, 1},  // 16
    {60, 112, 79, 130, 6},  // 17
    {60, 104, 104, 76, 8},  // 18
    {60, 791, 79, 130, 1},  // 19
    {60, 111, 110, 76, 5},  // 20
    {208, 144, 146, 130, 0},  // 21
    {60, 792, 79, 130, 1},  // 22
    {330, 372, 106, 10, 11},  // 23
    {177, 78, 79, 130, 0},  // 24
    {60, 793, 79, 130, 1},  // 25
    {163, 165, 166, 130, 0},  // 26
    {60, 104, 104, 76, 8},  // 27
    {381, 327, 327, 76, 1},  // 28
    {209, 192, 192, 76, 9},  // 29
    {178, 78, 79, 76, 0},  // 30
    {381, 327, 327, 76, 1},  // 31
    {60, 113, 143, 76, 7},  // 32
    {60, 100, 79, 130, 1},  // 33
    {60, 100, 79, 130, 1},  // 34
    {60, 306, 79, 130, 1},  // 35
    {60, 306, 79, 130, 1},  // 36
    {381, 327, 327, 76, 1},  // 37
    {161, 78, 79, 76, 0},  // 38
    {176, 78, 79, 130, 0},  // 39
    {199, 78, 79, 130, 0},  // 40
    {224, 128, 129, 76, 0},  // 41
    {388, 281, 282, 76, 0},  // 42
    {175, 78, 79, 76, 0},  // 43
    {92, 90, 93, 76, 0},  // 44
    {170, 78, 79, 130, 0},  // 45
    {122, 132, 134, 130, 0},  // 46
    {158, 220, 221, 130, 0},  // 47
    {394, 136, 138, 76, 0},  // 48
    {60, 100, 79, 130, 1},  // 49
    {60, 100, 79, 130, 1},  // 50
    {60, 104, 79, 130, 8},  // 51
    {330, 370, 79, 4, 10},  // 52
    {330, 372, 79, 10, 10},  // 53
    {313, 327, 79, 130, 1},  // 54
    {60, 793, 100, 130, 1},  // 55
    {151, 132, 134, 76, 0},  // 56
    {94, 96, 97, 76, 0},  // 57
    {170, 78, 79, 130, 0},  // 58
    {363, 132, 134, 130, 0},  // 59
    {197, 195, 200, 76, 0},  // 60
    {210, 108, 108, 76, 0},  // 61
    {169, 324, 307, 130, 0},  // 62
    {181, 715, 716, 130, 4},  // 63
    {210, 102, 227, 76, 3},  // 64
    {60, 100, 79, 130, 1},  // 65
    {209, 192, 192, 76, 9},  // 66
    {175, 78, 79, 76, 0},  // 67
    {381, 327, 327, 76, 1},  // 68
    {224, 128, 129, 76, 0},  // 69
    {92, 90, 93, 76, 0},  // 70
    {388, 281, 282, 76, 0},  // 71
    {0, 0, 0, 0, 0},  // 72
};

// Sound ids per spell, eight to a row, read through CastSoundOf and HitSoundOf.
constexpr s16 kStartCastSounds[SPELL_SOUNDS] = {
    0x334, 0x333, 0x334, 0x335, 0x333, 0x337, 0x338, 0x339,  // 0
    0x33A, 0x33C, 0x343, 0x3B8, 0x33C, 0x33E, 0x340, 0x341,  // 8
    0x38D, 0x38F, 0x395, 0x38D, 0x38F, 0x390, 0x38D, 0x3A9,  // 16
    0x391, 0x38D, 0x393, 0x395, 0x397, 0x348, 0x399, 0x397,  // 24
    0x38F, 0x38D, 0x38D, 0x38D, 0x38D, 0x397, 0x33A, 0x39A,  // 32
    0x39C, 0x39E, 0x3A0, 0x39A, 0x3A2, 0x345, 0x3A4, 0x3A6,  // 40
    0x3A7, 0x38D, 0x38D, 0x395, 0x3A9, 0x3A9, 0x3AA, 0x38D,  // 48
    0x3AC, 0x3AE, 0x345, 0x3B2, 0x3B4, 0x3B5, 0x3B6, 0x339,  // 56
    0x33C, 0x38D, 0x348, 0x39A, 0x397, 0x39E, 0x3A2, 0x3A0,  // 64
};
// A 0 entry is returned as is, the same value HitSoundOf gives outside the table.
constexpr s16 kStartHitSounds[SPELL_SOUNDS] = {
    0, 0, 0, 0x3B3, 0, 0, 0, 0,  // 0
    0x33B, 0, 0x344, 0x3B9, 0x33D, 0x33F, 0, 0x342,  // 8
    0, 0, 0, 0x38E, 0, 0, 0x38E, 0,  // 16
    0x392, 0x38E, 0x394, 0x395, 0x398, 0, 0x33B, 0x398,  // 24
    0, 0, 0, 0x38E, 0x38E, 0x398, 0x33B, 0,  // 32
    0x39D, 0x39F, 0x3A1, 0x39B, 0x3A3, 0x346, 0x3B3, 0x3A5,  // 40
    0x3A8, 0, 0, 0, 0, 0, 0, 0x38E,  // 48
    0x3AD, 0x3AF, 0x346, 0x3B3, 0, 0, 0, 0,  // 56
    0x33D, 0x38E, 0, 0x39B, 0x398, 0x39F, 0x3A3, 0x3A1,  // 64
};

// Element-wise copy usable in constant initialisation, turning a constant C array into a
// std::array that later code can change while the start tables stay as they are.
template <typename T, std::size_t N>
constexpr std::array<T, N> Copy(const T (&from)[N]) {
  std::array<T, N> to{};
  for (std::size_t i = 0; i < N; ++i) to[i] = from[i];
  return to;
}

s32 DamageAmount(const BattleUnit* caster, const BattleUnit* target, int gap) {
  // The divisor shrinks as the spell's level exceeds the target's, and a smaller divisor means a
  // larger 100000 / d term: gap 0 gives 10, gap 3 gives 4 and gap -5 gives 20. From gap 5 up, d
  // would be 0 or less and is held at 1.
  int d = 10 - 2 * gap;
  if (gap > 0 && d <= 0) d = 1;
  s16 d16 = static_cast<s16>(d);
  // Magic classes 1 and 2 raise the divisor by a half and a quarter, so less damage; 4 and 5 lower
  // it by a quarter and a half, so more. With d = 4, class 1 gives 6 and class 5 gives 2.
  switch (target->magicClass) {
    case 1: d16 = static_cast<s16>(d16 + (d16 >> 1)); break;
    case 2: d16 = static_cast<s16>(d16 + (d16 >> 2)); break;
    case 4: d16 = static_cast<s16>(d16 - (d16 >> 2)); break;
    case 5: d16 = static_cast<s16>(d16 - (d16 >> 1)); break;
    default: break;
  }
  // Keeps the division below defined whatever the class adjustment did.
  if (d16 <= 0) d16 = 1;
  s32 raw = caster->attackRating - target->defenceRating + 100000 / d16;
  // A result of zero or less is replaced by 100, not by 0.
  if (raw <= 0) raw = 100;
  // When the hit would leave the target under 100 health, all of its remaining health is taken:
  // with 5000 left and raw 4950 the result is 5000.
  s32 amount = target->healthRatio - raw < 100 ? target->healthRatio : raw;
  // Experience only for a player-side caster hitting a unit of another side, and only for a
  // nonzero amount.
  if (caster->side == 1 && target->side != 1 && amount != 0) AwardSpellDamage(target, amount);
  return amount;
}

s32 HealingAmount(const BattleUnit* caster, const BattleUnit* target, int gap) {
  // At a gap of 0 or above, the spell restores everything that is missing.
  s32 missing = UNIT_FULL_HEALTH - target->healthRatio;
  s32 amount = missing;
  if (gap < 0) {
    // Each level below the target's takes 500 off a full heal, never going below 500: gap -2 gives
    // UNIT_FULL_HEALTH - 1000.
    s32 a = UNIT_FULL_HEALTH + 500 * gap;
    if (a < 500) a = 500;
    // The reduced amount is used only when it fits under full health; otherwise exactly the
    // missing health is given, so health never rises above UNIT_FULL_HEALTH.
    amount = a + target->healthRatio <= UNIT_FULL_HEALTH ? a : missing;
  }
  // Healing experience only for a player caster on a player unit; the health passed is the value
  // before the heal.
  if (caster->side == 1 && target->side == 1 && amount != 0) AwardHealing(target, amount, target->healthRatio);
  return amount;
}

}  // namespace

std::array<SpellRecord, SPELL_RECORDS> SpellRecords = Copy(kStartSpellRecords);
std::array<SpellEffectRecord, SPELL_EFFECT_RECORDS> SpellEffectTable = Copy(kStartSpellEffects);
std::array<s16, SPELL_SOUNDS> CastSound = Copy(kStartCastSounds);
std::array<s16, SPELL_SOUNDS> HitSound = Copy(kStartHitSounds);
// The spell being resolved; ComputeSpellAmount reads it here instead of taking it as a parameter.
s16 currentSpell = 0;

// Ids outside 0..SPELL_SOUNDS-1 give 0 instead of reading past the arrays.
s16 CastSoundOf(int spell) { return spell >= 0 && spell < SPELL_SOUNDS ? CastSound[spell] : 0; }
s16 HitSoundOf(int spell) { return spell >= 0 && spell < SPELL_SOUNDS ? HitSound[spell] : 0; }

s32 ComputeSpellAmount(const BattleUnit* caster, const BattleUnit* target) {
  if (currentSpell < 0 || currentSpell >= SPELL_EFFECT_RECORDS) return 0;
  // The gap is taken in 8 bits, so the level difference wraps into -128..127.
  int gap = static_cast<s8>(SpellRecords[currentSpell].level - target->level);
  switch (SpellEffectTable[currentSpell].category) {
    case SPELL_DAMAGE: return DamageAmount(caster, target, gap);
    case SPELL_HEALING: return HealingAmount(caster, target, gap);
    default: return 0;
  }
}

}  // namespace KS_EDITION_NS
