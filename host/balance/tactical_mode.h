// Tactical Mode (PC_Balance): the rebalanced way of playing.
#pragma once

#include "base/edition.h"
#include "base/types.h"

namespace KS_EDITION_NS {

// 0 off, non-zero on; chooses the save folder among other things.
extern s32 gTacticalMode;

// Run once, at the first VSync, after the language pack is loaded: the flag
// from KS_TACTICAL (on when its first character is '1'), the patches applied
// or not, and a line saying which.
void PC_InitTacticalMode();

// Brings the game's tables in line with gTacticalMode: the balance patches
// are built at the first call, written while the mode is on and put back
// when it goes off; every call sets the save marker (byte 68 of the card
// header, 'T' or 0). With KS_BALANCE_DUMP set, an apply that writes the
// patches is followed by the balance dump on standard error.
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
