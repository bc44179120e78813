// Tactical Mode tier hooks: chapter-scaled numbers the game logic asks for.
// Each takes the tier (the chapter byte, zero-extended) and clamps it to
// 1..6. Only the level cap looks at gTacticalMode; callers of the other four
// test the flag (and the map) themselves.
#pragma once

#include "base/edition.h"

namespace KS_EDITION_NS {

int PC_TacticalLevelCap(int tier);      // 50 while Tactical Mode is off
int PC_TacticalExpBase(int tier);       // ExperienceTable row of the awards
int PC_TacticalExpShift(int tier);      // experience weight of an enemy
int PC_TacticalEnemyValue(int tier);    // reward value per enemy type
int PC_TacticalResultsValue(int tier);  // deduction per fallen party member

}  // namespace KS_EDITION_NS
