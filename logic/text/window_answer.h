// The answer word every menu screen polls, and the fixed object (kind 2,
// pool slot 3) that publishes it once a frame.
#pragma once

#include "base/edition.h"
#include "logic/core/game_object.h"

namespace KS_EDITION_NS {

inline constexpr u16 KIND_WINDOW_ANSWER = 2;

// Window id << 8 | the chosen line (1-based), or | 255 when cancelled, 0
// nothing; the focused window's answer, visible for one frame.
extern u16 WindowAnswer;
// Written by the focused window on a confirm or cancel press.
extern u16 pendingWindowAnswer;

// Kind 2, once a frame before every menu and window: a change of focus
// (focusWindow's id not in WindowAnswer's high byte) drops any answer and
// starts the word afresh; otherwise a new pending answer is published, and
// one published in the previous frame ends. An answer made in frame n is
// seen throughout frame n + 1.
void PublishWindowAnswer(GameObject* o);

}  // namespace KS_EDITION_NS
