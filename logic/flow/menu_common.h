// What the game core's debug and start menus share: their list window, the
// list-window defaults they set, and entering a primary state.
#pragma once

#include "base/edition.h"
#include "logic/core/game_state.h"
#include "base/types.h"
#include "logic/text/window_answer.h"
#include "logic/text/windows.h"

namespace KS_EDITION_NS {

inline constexpr int MENU_WINDOW = 52;
inline constexpr u8 ANSWER_CANCEL = 0xFF;

// The list-window defaults every menu of the core sets, and its focus.
inline void SetMenuWindowDefaults() {
  gWindowLinePitch = 17;
  gWindowCursorTop = 10;
  focusWindow = MENU_WINDOW;
}

inline void EnterPrimaryState(u32 primary) {
  gState.primary = primary;
  gState.secondary = gState.state3 = gState.state4 = 0;
}

// The chosen line (1-based, or ANSWER_CANCEL) when this frame's answer is
// from the menu window, else 0.
inline int MenuAnswer() { return WindowAnswer >> 8 == MENU_WINDOW ? WindowAnswer & 0xFF : 0; }

}  // namespace KS_EDITION_NS
