// The enemy AI's completion flags: the AI controller (kind 570) sets aiDone
// at its end, for the turn controller; each evaluator sets evaluatorDone
// when it has finished, for the controller.
#pragma once

#include "base/edition.h"
#include "base/types.h"

namespace KS_EDITION_NS {

extern u8 aiDone;
extern u8 evaluatorDone;

inline constexpr u16 KIND_AI_CONTROLLER = 570;
// The evaluators that search in time slices.
inline bool IsAiEvaluatorKind(u16 kind) { return (kind >= 400 && kind <= 404) || kind == 589; }

}  // namespace KS_EDITION_NS
