// Experience awards: what a strike, a status, a spell or a support earns.
// Every award adds to gState.combatWork (the experience of the action under
// way); the action hands the total to its unit at its end.
#pragma once

#include "base/edition.h"
#include "base/big_number.h"
#include "base/types.h"

namespace KS_EDITION_NS {

struct BattleUnit;

// The award unit of ExperienceTable row `row` for weight `weight`:
// floor(floor((T[row] - T[row-1]) / 20) x weight / 15). A row outside 1..112
// gives 0.
BigNumber ExperienceUnit(int row, int weight);

// How many thousands an amount counts for: 1 up to 1000, then the rounded-up
// thousands, at most 10.
int AmountSizeCount(s32 amount);

// A side-1 striker's hit of `damage` on `target` (not side 1, damage not 0).
// In Tactical Mode on maps 0..5 it first sets expBaseRow from the chapter and
// gives a weightless target the chapter's weight.
void AwardWeaponHit(BattleUnit* target, s32 damage);
// A newly inflicted status: 5 units at the current expBaseRow.
void AwardStatus(const BattleUnit* target);
// A side-1 caster's damage spell on a non-side-1 target.
void AwardSpellDamage(const BattleUnit* target, s32 amount);
// A side-1 caster healing a side-1 unit by `amount`; `healthBefore` is the
// unit's health before the healing.
void AwardHealing(const BattleUnit* target, s32 amount, s32 healthBefore);
// Support spell on `unit`: 5 units measured from its level, side 1 only.
void AwardSpellExperience(const BattleUnit* unit);

}  // namespace KS_EDITION_NS
