#include "host/balance/tactical_mode.h"

namespace KS_EDITION_NS {

// Default until Tactical Mode lands: off unless something sets it.
s32 gTacticalMode = 0;

}  // namespace KS_EDITION_NS
