// What the battle's results count while the battle runs: the defeats of
// each enemy type (DefeatTally) and the fallen party members (BattleTable).
#pragma once

#include "base/edition.h"

namespace KS_EDITION_NS {

struct BattleUnit;

// Notes a unit that has fallen: a party character 1..12 (unit types up to 60)
// in BattleTable[characterId - 1]; any other unit of such a type counts
// nowhere; a unit of a later type adds 1 to every DefeatTally row of its type.
void RecordDefeat(const BattleUnit* unit);

}  // namespace KS_EDITION_NS
