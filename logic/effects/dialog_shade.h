// The dialog shade: the screen-fade object dims the picture behind a
// dialog, and lets it go again when the dialog ends. Both calls only set
// the fade object's fields (nothing when there is none); the fade object
// moves its colour from frame to frame with the steps it already holds.
// Each reports itself (alone) to the service listener.
#pragma once

#include "base/edition.h"

namespace KS_EDITION_NS {

inline constexpr int DIALOG_SHADE_LEVEL = 64;
inline constexpr int DIALOG_SHADE_DEPTH = -10;

// The fade in its fading-out state at colour (64, 64, 64), ten entries
// further back (depth -10).
void StartDialogShade();
// The fade in its fading-in state at colour (0, 0, 0), semi-transparency
// rate 2, depth 0.
void EndDialogShade();

}  // namespace KS_EDITION_NS
