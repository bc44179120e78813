/*
 * Storage for the AI decision and completion flags declared in ai_signals.h.
 */
#include "logic/combat/ai_signals.h"

namespace KS_EDITION_NS {

AiDecisionRecord AiDecision;
u8 aiActionKind;
u16 aiFacing;
u8 aiDone;
u8 evaluatorDone;
u8 gAiHealFallback;
u8 gAiSubDone;

}  // namespace KS_EDITION_NS
