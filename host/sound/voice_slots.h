// The console sound library's voice slots.
#pragma once

#include "editions/edition.h"

namespace KS_EDITION_NS {

// Silences all 32 voices at once and frees every voice slot.
void PC_AllVoicesOff();

}  // namespace KS_EDITION_NS
