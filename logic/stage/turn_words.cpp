/*
 * Defines the three turn-controller bytes; as namespace-scope variables they start at zero.
 */
#include "logic/stage/turn_words.h"

namespace KS_EDITION_NS {

u8 enemyPhase;
u8 battleEventBusy;
u8 gridShown;

}  // namespace KS_EDITION_NS
