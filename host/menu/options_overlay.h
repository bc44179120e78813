// The options overlay as the pads, the event pump and the present see it.
#pragma once

#include "base/edition.h"
#include "base/types.h"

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

// 1 while the overlay is open.
int PC_MenuIsOpen();
// Opens the overlay when closed, closes it when open (START+SELECT).
void PC_MenuToggle();
// One action while the overlay is open.
void PC_MenuInput(int action);
// The ESC key: closes the overlay when open; quits at the title and during
// the opening movies; otherwise opens the overlay on its QUIT confirmation.
void PC_MenuOnEscape();
// Draws the open overlay into the present buffer of width x height.
void PC_MenuDraw(int width, int height);

// The HD PACK row's flag (KS_HDPACK): 0 until the HD pack probe or the row sets it.
extern s32 gHdPackOption;

}  // namespace KS_EDITION_NS
