// Default until the smoke test lands: it never presses and never ends the run.
#include "host/diag/smoke_test.h"

namespace KS_EDITION_NS {

u32 PC_SmokePad() { return 0; }

void PC_SmokeCheck() {}

}  // namespace KS_EDITION_NS
