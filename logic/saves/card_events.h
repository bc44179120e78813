// The memory-card events the save screens wait on.
#pragma once

#include "editions/edition.h"

namespace KS_EDITION_NS {

// Opens and enables the eight card events and starts the card interface;
// called once by the graphics start-up.
void OpenCardEvents();

}  // namespace KS_EDITION_NS
