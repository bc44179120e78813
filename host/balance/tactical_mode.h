// Tactical Mode (PC_Balance): the rebalanced way of playing.
#pragma once

#include "base/edition.h"
#include "base/types.h"

namespace KS_EDITION_NS {

// 0 off, non-zero on; chooses the save folder among other things.
extern s32 gTacticalMode;

// Run once, at the first VSync.
void PC_InitTacticalMode();

// Applies the balance values of the current gTacticalMode to the game's tables.
void PC_ApplyBalance();

// Called by the load screen just before a chosen save is read: switches
// Tactical Mode to what the save file in the save folder was made with (byte
// 68 'T'). The card keeps reading from that folder until the load is
// finished with PC_FinishTacticalLoad, so the slot comes from the file that
// was listed.
void PC_LoadTacticalFromSave();
// The load is over: after a failed one (loaded 0) the mode in force before
// PC_LoadTacticalFromSave comes back; either way the save folder follows the
// mode again.
void PC_FinishTacticalLoad(int loaded);

// 1 while the title screen (primary state 51) runs.
int PC_AtTitle();

}  // namespace KS_EDITION_NS
