// The debug start menu object (kind 414) and the ending pictures
// (primary 14).
#pragma once

#include "base/edition.h"
#include "logic/core/game_object.h"
#include "base/types.h"

namespace KS_EDITION_NS {

inline constexpr u16 KIND_DEBUG_MENU = 414;

// Frames the ending pictures' current wait has left.
extern s32 gEndingTimer;

// Primary 14: the last pictures of the story; the state is never left.
void RunEndingPictures();
// Kind 414: the debug menu; it chooses the next primary state.
void RunDebugMenu(GameObject* o);

}  // namespace KS_EDITION_NS
