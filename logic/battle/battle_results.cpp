#include "logic/battle/battle_results.h"

#include "logic/units/battle_table.h"
#include "logic/units/party_roster.h"
#include "logic/units/unit_types.h"
#include "logic/core/battle_units.h"

namespace KS_EDITION_NS {

void RecordDefeat(const BattleUnit* unit) {
  if (unit->unitType <= PARTY_TYPE_LAST) {
    // Only the twelve members have a byte; other story characters of the
    // party's types would write past it.
    if (unit->characterId >= 1 && unit->characterId <= BATTLE_TABLE_BYTES) BattleTable[unit->characterId - 1] = 1;
    return;
  }
  for (DefeatTallyRow& row : DefeatTally)
    if (row.unitType == unit->unitType) ++row.count;
}

}  // namespace KS_EDITION_NS
