// Volume fades and the dimming of streamed audio, run by the per-frame
// service while their speed or mode is set.
#pragma once

#include "base/edition.h"

namespace KS_EDITION_NS {

void FadeOutStep();  // every frame while fadeOutSpeed is not 0
void FadeInStep();   // every 4th frame while fadeInSpeed is not 0
void XaDimStep();    // every frame while xaDimMode is not 0

}  // namespace KS_EDITION_NS
