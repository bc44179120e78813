// The smoke test: a run that presses START through the opening and ends
// when the title screen is reached (KS_SMOKE).
#pragma once

#include "base/edition.h"
#include "base/types.h"

namespace KS_EDITION_NS {

// START (0x800) or 0, OR-ed into the pad word.
u32 PC_SmokePad();
// Ends the process when the smoke test is over.
void PC_SmokeCheck();

}  // namespace KS_EDITION_NS
