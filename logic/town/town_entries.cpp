// The states of the shop, destination menu, tavern and dojo until those
// screens are built: each hands the game back to the town at once (the
// camp item screen to the screen it was opened from), so no way out of a
// town ends in a state that does nothing. EnterTown is in town_menu.cpp.
#include "logic/town/town_entries.h"

#include "logic/core/game_state.h"
#include "logic/town/screen_common.h"

namespace KS_EDITION_NS {

namespace {


}  // namespace

void EnterShop() {
  const bool fromDestinations = gState.shopSource == 6 || gState.shopSource == kDestinationAgain;
  LeaveForState(gState.primary == kCampItemState && fromDestinations ? kDestinationAgain : kTownAgain);
}

void EnterDestinationMenu() { LeaveForState(kTownAgain); }
void EnterTavern() { LeaveForState(kTownAgain); }
void EnterDojo() { LeaveForState(kTownAgain); }

}  // namespace KS_EDITION_NS
