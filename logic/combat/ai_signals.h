// The enemy AI's completion flags: the AI controller (kind 570) sets aiDone
// at its end, for the turn controller; each evaluator sets evaluatorDone
// when it has finished, for the controller.
#pragma once

#include "editions/edition.h"
#include "logic/core/types.h"

namespace KS_EDITION_NS {

extern u8 aiDone;
extern u8 evaluatorDone;

}  // namespace KS_EDITION_NS
