// The states of the tavern and dojo until those screens are built: each
// hands the game back to the town at once, so no way out of a town ends in a
// state that does nothing. EnterTown is in town_menu.cpp, EnterShop in
// shop_screen.cpp, EnterDestinationMenu in destination_menu.cpp.
#include "logic/town/town_entries.h"

#include "logic/core/game_state.h"
#include "logic/town/screen_common.h"

namespace KS_EDITION_NS {

void EnterTavern() { LeaveForState(kTownAgain); }
void EnterDojo() { LeaveForState(kTownAgain); }

}  // namespace KS_EDITION_NS
