// The disc loader's animated frame loop: a black screen with three loading
// sprites, drawn every frame while the read job steps.
#pragma once

#include "base/edition.h"

namespace KS_EDITION_NS {

// Runs frames until the read job is idle, then frees its sprites.
void RunLoadingScreen();

}  // namespace KS_EDITION_NS
