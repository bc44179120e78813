// The row shifter of map 39. Default until it is built: PrepareRowShifter
// reports itself and changes nothing.
#pragma once

#include "base/edition.h"
#include "base/types.h"

namespace KS_EDITION_NS {

inline constexpr u16 KIND_ROW_SHIFTER = 656;

// Lines the alternate tiles up with the live ones and puts the first
// stage's result in place (map set-up outside the scenes).
void PrepareRowShifter();

}  // namespace KS_EDITION_NS
