// Tactical Mode (PC_Balance): the rebalanced way of playing.
#pragma once

#include "editions/edition.h"
#include "logic/core/types.h"

namespace KS_EDITION_NS {

// 0 off, non-zero on; chooses the save folder among other things.
extern s32 gTacticalMode;

// Run once, at the first VSync.
void PC_InitTacticalMode();

}  // namespace KS_EDITION_NS
