// The per-field CSV dumps, each written only when its own variable is set.
#pragma once

#include "editions/edition.h"

namespace KS_EDITION_NS {

void PC_DumpFrameLogs();

}  // namespace KS_EDITION_NS
