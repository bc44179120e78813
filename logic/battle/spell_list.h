// The spells a unit can cast, rebuilt when its level changes.
#pragma once

#include "editions/edition.h"

namespace KS_EDITION_NS {

struct BattleUnit;

// Default until the battle menus are built: the unit's list stays as it is.
void BuildSpellList(BattleUnit* unit);

}  // namespace KS_EDITION_NS
