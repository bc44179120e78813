// The answer word every menu screen polls, and the fixed object (kind 2,
// pool slot 3) that publishes it once a frame.
#pragma once

#include "editions/edition.h"
#include "logic/core/game_object.h"

namespace KS_EDITION_NS {

inline constexpr u16 KIND_WINDOW_ANSWER = 2;

// Window id << 8 | the chosen line (1-based), or | 255 when cancelled;
// visible for one frame.
extern u16 WindowAnswer;
extern u16 pendingWindowAnswer;

// Kind 2: publishes pendingWindowAnswer into WindowAnswer.
void RunWindowAnswer(GameObject* o);

}  // namespace KS_EDITION_NS
