// The options overlay as the console library reaches it: the pads send it
// actions, VSync asks whether it is open, the event pump hands it Escape and
// the present draws it, and the game asks it for a return to the title. The
// overlay (pc/menu) sits above all of them and fills these hooks where its
// calls are defined.
#pragma once

#include "base/edition.h"

namespace KS_EDITION_NS {

// Overlay actions that the pad reader sends while the overlay is open.
enum MenuAction {
  MENU_UP = 0,
  MENU_DOWN = 1,
  MENU_LEFT = 2,
  MENU_RIGHT = 3,
  MENU_CIRCLE = 4,
  MENU_CROSS = 5,
  MENU_SQUARE = 6,
  MENU_TRIANGLE = 7,
  MENU_START = 8,
};

extern int (*gOverlayIsOpen)();                  // PC_MenuIsOpen
extern void (*gOverlayToggle)();                 // PC_MenuToggle
extern void (*gOverlayInput)(int action);        // PC_MenuInput
extern void (*gOverlayOnEscape)();               // PC_MenuOnEscape
extern void (*gOverlayDraw)(int width, int height);  // PC_MenuDraw
// The game's title check asks it whether a return to the title was chosen.
extern int (*gOverlayTakeReturnToTitle)();  // PC_MenuTakeReturnToTitle

}  // namespace KS_EDITION_NS
