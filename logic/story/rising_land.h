// The rising land and ramps of map 15. Default until that event is built:
// RaiseRamp reports itself and changes nothing.
#pragma once

#include "base/edition.h"

namespace KS_EDITION_NS {

// Builds the ramp of one column at once (map set-up outside the scenes).
void RaiseRamp(int column);

}  // namespace KS_EDITION_NS
