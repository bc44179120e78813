// HD movies played from .mp4 files.
#pragma once

#include "editions/edition.h"

namespace KS_EDITION_NS {

// Releases the open HD movie's decoder state; nothing when none is open.
void PC_HdVideoClose();

}  // namespace KS_EDITION_NS
