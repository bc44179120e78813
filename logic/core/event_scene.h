// Event-scene entry: the handler of primary states 4, 16, 17 and 25.
#pragma once

#include "editions/edition.h"

namespace KS_EDITION_NS {

void EnterEventScene();

}  // namespace KS_EDITION_NS
