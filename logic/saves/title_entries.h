// The title, load and save screens' primary-state handlers, and the options
// overlay's return to the title that every pass of the main loop applies.
#pragma once

#include "base/edition.h"

namespace KS_EDITION_NS {

void CheckReturnToTitle();
void EnterSaveScreen();     // state 22
void EnterLoadScreen();     // state 24
void EnterTitle();          // state 51
void EnterLoadFromTitle();  // state 52

}  // namespace KS_EDITION_NS
