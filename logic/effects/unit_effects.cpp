/*
 * Ends the effect handshake: sets effectDone to 1 and frees itself at once.
 */
#include "logic/effects/unit_effects.h"

#include "logic/effects/effect_handshake.h"

namespace KS_EDITION_NS {

void RunHandshakeEffect(GameObject* o) {
  effectDone = 1;
  o->kind = 0;
}

}  // namespace KS_EDITION_NS
