// The edition's start on the PC: the disc image mounted and checked, then the
// window opened (or the run made headless). The process-wide entry reaches it
// through editions/editions.h.
#pragma once

#include "base/edition.h"

namespace KS_EDITION_NS {

void PC_Bootstrap(const char* discPath);

}  // namespace KS_EDITION_NS
