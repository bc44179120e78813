/*
 * Defines the effect handshake word; as a global it starts at zero.
 */
#include "logic/core/effect_handshake.h"

namespace KS_EDITION_NS {

u32 effectDone;

}  // namespace KS_EDITION_NS
