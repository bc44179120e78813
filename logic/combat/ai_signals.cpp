#include "logic/combat/ai_signals.h"

namespace KS_EDITION_NS {

u8 aiDone;
u8 evaluatorDone;

}  // namespace KS_EDITION_NS
