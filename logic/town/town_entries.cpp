// Defaults until the town screens are built: each state stays idle.
#include "logic/town/town_entries.h"

namespace KS_EDITION_NS {

void EnterShop() {}
void EnterDestinationMenu() {}
void EnterTown() {}
void EnterTavern() {}
void EnterDojo() {}

}  // namespace KS_EDITION_NS
