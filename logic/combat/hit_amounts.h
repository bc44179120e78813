// What one weapon strike or one spell does to its target: whether a strike
// lands, the health it takes, the status it may inflict, the health a spell
// removes or restores, and the experience each earns. ConsoleRand is the only
// source of chance: one draw for a strike's evade roll (none when the strike
// cannot miss), then one per status attempt. The tables they read are
// logic/units/strike.h's and spells.h's.
#pragma once

#include "base/edition.h"
#include "base/types.h"

namespace KS_EDITION_NS {

struct BattleUnit;

// Damage of one strike of `striker` on `target` in health units, 0 for a miss
// or a guarded target. Does not change the target's health; clears its
// guard, may inflict a status and sets gState.combatWork for a side-1
// striker.
s32 ComputeDamage(BattleUnit* striker, BattleUnit* target);

// Kind 0 the counter status (poisonCounter), kind 1 bind.
void RollStatusEffect(const BattleUnit* striker, BattleUnit* target, int kind);

// Health a spell of currentSpell removes from (category 0) or restores to
// (category 1) `target`, 0 for any other category or a spell outside the
// tables. Does not change the target; adds the caster's award to
// gState.combatWork.
s32 ComputeSpellAmount(const BattleUnit* caster, const BattleUnit* target);

}  // namespace KS_EDITION_NS
