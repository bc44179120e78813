// The camp menu (kind 598): "Move", "Items", "Status", "Options", "Save" and
// "Load" in window 52, opened by the town (state 7) and destination (state 6)
// screens before their own lists.
//
// Opening protocol: the opener calls OpenCampMenu (subMenuOpen := 1 and a
// kind-598 object) and waits each frame until subMenuOpen is 0 again, which
// "Move" does. "Items", "Save" and "Load" fade out and, 49 frames after the
// fade began, enter states 21, 22 and 24; the opener is then replaced, and
// starts afresh (with a new camp menu) when the player comes back. The list
// cannot be cancelled.
//
// What the menu leaves behind: `shopSource` (the state "Items" came from),
// `resumeState` (2 destination menu, 3 town) and `state6` (28 or 20, where
// the save and load screens return).
#pragma once

#include "base/edition.h"
#include "logic/core/game_object.h"
#include "logic/core/text_calls.h"
#include "base/types.h"

namespace KS_EDITION_NS {

inline constexpr u16 KIND_CAMP_MENU = 598;
inline constexpr int CAMP_WINDOW = 52;
// The list's box on screen.
inline constexpr ScreenBox CAMP_BOX = {10, 16, 104, 126};

extern u8 campLine;        // remembered 0-based line of the camp list
extern u8 campNextState;   // the state entered when the exit fade ends
extern u8 campExitFrames;  // countdown of the exit fade
extern u32 subMenuOpen;    // 1 while an opener waits for the camp menu

GameObject* OpenCampMenu();
void RunCampMenu(GameObject* o);

}  // namespace KS_EDITION_NS
