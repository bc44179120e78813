// Default until Tactical Mode lands: off, and the original balance stays.
#include "host/balance/tactical_mode.h"

#include "logic/core/game_state.h"

namespace KS_EDITION_NS {

s32 gTacticalMode = 0;

void PC_InitTacticalMode() {}
void PC_ApplyBalance() {}
void PC_LoadTacticalFromSave() {}

int PC_AtTitle() { return gState.primary == 51 ? 1 : 0; }

}  // namespace KS_EDITION_NS
