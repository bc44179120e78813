// The streamed XA audio output.
#pragma once

#include "editions/edition.h"

namespace KS_EDITION_NS {

// Stops the XA output, takes back every queued buffer and clears the
// decoder's history and the data flag.
void PC_XaStop();

}  // namespace KS_EDITION_NS
