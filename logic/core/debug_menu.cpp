// Defaults until the debug menu and the ending pictures are built: the
// ending state and the parked debug start stay idle.
#include "logic/core/debug_menu.h"

namespace KS_EDITION_NS {

void RunEndingPictures() {}
void RunDebugMenu(GameObject*) {}

}  // namespace KS_EDITION_NS
