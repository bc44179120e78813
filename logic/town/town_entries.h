// The camp, town and shop screens' primary-state handlers.
#pragma once

#include "base/edition.h"

namespace KS_EDITION_NS {

void EnterShop();             // states 5 (town shop) and 21 (camp items)
void EnterDestinationMenu();  // states 6 and 28
void EnterTown();             // states 7 and 20
void EnterTavern();           // state 8
void EnterDojo();             // states 9 and 29

}  // namespace KS_EDITION_NS
