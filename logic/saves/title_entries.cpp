// Defaults until the title and save screens are built: the title state
// stays idle on a black screen; no return to the title is ever pending.
#include "logic/saves/title_entries.h"

namespace KS_EDITION_NS {

void CheckReturnToTitle() {}
void EnterSaveScreen() {}
void EnterLoadScreen() {}
void EnterTitle() {}
void EnterLoadFromTitle() {}

}  // namespace KS_EDITION_NS
