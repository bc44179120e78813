// Default until the battle flow is built: a battle state stays idle (objects
// keep running, the window stays responsive).
#include "logic/battle/battle_entry.h"

namespace KS_EDITION_NS {

s32 actionDone;
s16 actionTargetRow;
s16 actionTargetColumn;
u8 showBlue = 1;  // the movement range shows unless a screen turns it off

void EnterBattle() {}

}  // namespace KS_EDITION_NS
