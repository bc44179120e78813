// The sequencer's clock: the block mixer calls it before every block it renders.
#pragma once

#include "editions/edition.h"
#include "logic/core/types.h"

namespace KS_EDITION_NS {

void SeqTick(s32 frames);

}  // namespace KS_EDITION_NS
