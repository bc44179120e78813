// Default until Tactical Mode lands: off, and the original balance stays.
#include "host/balance/tactical_mode.h"

namespace KS_EDITION_NS {

s32 gTacticalMode = 0;

void PC_InitTacticalMode() {}

}  // namespace KS_EDITION_NS
