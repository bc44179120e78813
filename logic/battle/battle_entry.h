// Battle entry: the handler of primary states 3, 23, 27, 30 and 31.
#pragma once

#include "editions/edition.h"
#include "logic/core/types.h"

namespace KS_EDITION_NS {

// Signal word between the battle command menu, the unit actions and the pickers.
extern u32 gCommandSignal;

void EnterBattle();

}  // namespace KS_EDITION_NS
