// Levels and the statistics shown to the player: a unit's level follows from
// its experience, its ratings and shown numbers from its level, growth and
// category. Also the end-of-action hand-over of gState.combatWork.
#pragma once

#include <array>

#include "base/edition.h"
#include "base/big_number.h"
#include "base/types.h"

namespace KS_EDITION_NS {

struct BattleUnit;

inline constexpr int STAT_BASE_ENTRIES = 16;  // by unitCategory; 9..15 are 0
inline constexpr int MP_FACTOR_ENTRIES = 8;
inline constexpr int EXPERIENCE_WINDOW = 60;

// Bases of hit points, attack, defence and the fourth value by category.
extern std::array<s16, STAT_BASE_ENTRIES> HitPointBase;
extern std::array<s16, STAT_BASE_ENTRIES> AttackBase;
extern std::array<s16, STAT_BASE_ENTRIES> DefenceBase;
extern std::array<s16, STAT_BASE_ENTRIES> FourthBase;
// Magic points per level by category; entry 7 serves characterId 1.
extern std::array<u8, MP_FACTOR_ENTRIES> MpFactor;

// Level of a unit with this experience: the number of ExperienceTable rows
// that do not exceed it (row 0 is 0, so at least 1), at most 112.
int LevelFromExperience(const BigNumber& experience);
// Magic points of a party unit at its level: the category's factor (entry 7
// for characterId 1) times the level, plus the member's first-change byte
// for category 2 outside Tactical Mode; at most 99.
int PartyMagicPoints(const BattleUnit* unit);

// Recomputes the ratings, level, shown statistics and expPercent.
void ApplyLevelUp(BattleUnit* unit);
// Rebuilds battle unit record m from roster member m (1..12) for the status
// screens; other ids do nothing.
void RefreshRosterUnit(int member);
// A side-1 unit's new maxMp (at most 99), then four new growth values 80..119
// for every unit (four ConsoleRand draws).
void RerollGrowth(BattleUnit* unit);
// Mode 0 remembers the shown hit points and maximum; mode 1 raises health so
// the same deficit stays after a recomputation, never above full health.
void CarryHpOverLevelUp(BattleUnit* unit, int mode);
// Hands gState.combatWork to a living side-1 unit at the end of its action
// (nothing is added at the level cap), applies a level-up and opens the
// experience message when expPercent moved. 1 when the level changed.
int CollectExperience(BattleUnit* unit);
// The experience message box for a gain of `n` percent points.
void ShowExperienceGained(int n, int windowId);
// `value` in `width` ASCII digits (1..6) and four spaces, no terminator; a
// value too wide shows nines. Writes width + 4 bytes.
void FormatPaddedNumber(s32 value, char* text, int width);

}  // namespace KS_EDITION_NS
