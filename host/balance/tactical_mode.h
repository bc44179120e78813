// Tactical Mode (PC_Balance): the rebalanced way of playing.
#pragma once

#include "editions/edition.h"
#include "logic/core/types.h"

namespace KS_EDITION_NS {

// 0 off, non-zero on; chooses the save folder among other things.
extern s32 gTacticalMode;

// Run once, at the first VSync.
void PC_InitTacticalMode();

// Applies the balance values of the current gTacticalMode to the game's tables.
void PC_ApplyBalance();
// Switches Tactical Mode to what the save file in the save folder was made with.
void PC_LoadTacticalFromSave();
// 1 while the title screen (primary state 51) runs.
int PC_AtTitle();

}  // namespace KS_EDITION_NS
