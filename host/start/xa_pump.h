// Streamed XA audio fed from the disc image, one pump a field.
#pragma once

#include "editions/edition.h"

namespace KS_EDITION_NS {

// Called by every VSync that waits, before the audio update.
void PC_PumpXa();

}  // namespace KS_EDITION_NS
