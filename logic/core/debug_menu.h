// The debug start menu object and the ending pictures (primary 14).
#pragma once

#include "editions/edition.h"
#include "logic/core/game_object.h"

namespace KS_EDITION_NS {

inline constexpr u16 KIND_DEBUG_MENU = 414;

void RunEndingPictures();
// Kind 414: the debug menu; it chooses the next primary state.
void RunDebugMenu(GameObject* o);

}  // namespace KS_EDITION_NS
