/*
 * Only records the BuildSpellList call with the unit's id, or 0 for a null unit.
 */
#include "logic/battle/spell_list.h"

#include "logic/core/battle_units.h"
#include "logic/core/service_trace.h"

namespace KS_EDITION_NS {

void BuildSpellList(BattleUnit* unit) { TraceService("BuildSpellList", {unit ? unit->id : 0}); }

}  // namespace KS_EDITION_NS
