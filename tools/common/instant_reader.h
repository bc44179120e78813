// The instant reader of the screen tools and screen tests: before a frame,
// any text window is taken as read -- freed, with both of its flags set (the
// window has closed, and its page signal) -- so the conversations of a screen
// run on without waiting for text to type out or for a button.
#pragma once

#include "base/edition.h"
#include "logic/core/game_object.h"
#include "logic/core/game_state.h"
#include "logic/text/text_window.h"

namespace KS_EDITION_NS {

inline void ReadTextInstantly() {
  KillKind(KIND_TEXT_WINDOW);
  gState.textWindowFlags[0] = 1;
  gState.textWindowFlags[1] = 1;
}

}  // namespace KS_EDITION_NS
