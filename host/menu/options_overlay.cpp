// Default until the options overlay lands: it opens and closes, takes the
// ESC key's quit path, and remembers the actions routed to it; it draws
// nothing and has no rows.
#include "host/menu/options_overlay.h"

#include <cstdlib>

#include "host/menu/overlay_state.h"
#include "logic/core/game_state.h"

namespace KS_EDITION_NS {

MenuOverlayState gMenuOverlay;
s32 gHdPackOption;

int PC_MenuIsOpen() { return gMenuOverlay.open; }

void PC_MenuToggle() { gMenuOverlay.open = !gMenuOverlay.open; }

void PC_MenuInput(int action) {
  gMenuOverlay.lastAction = action;
  gMenuOverlay.actionCount++;
}

void PC_MenuOnEscape() {
  if (gMenuOverlay.open) {
    gMenuOverlay.open = 0;
    return;
  }
  // The title screen, and the opening movies (movie state, movies 0 and 1).
  if (gState.primary == 51 || (gState.primary == 10 && gState.movieIdx <= 1)) std::exit(0);
  gMenuOverlay.open = 1;
}

void PC_MenuDraw(int, int) {}

}  // namespace KS_EDITION_NS
