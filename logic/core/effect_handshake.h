// The handshake word between the issuer of a unit command or effect and the
// unit map object or effect that carries it out.
#pragma once

#include "base/edition.h"
#include "base/types.h"

namespace KS_EDITION_NS {

// The issuer writes 0, before it starts the effect or posts the command;
// 2 at the release point of a cast; 1 when the animation, reaction or
// effect has finished. Only the issuer clears it: an end written before the
// one carrying out the command first looks (an effect that could not run
// ends at once) must stay for it.
extern u32 effectDone;

}  // namespace KS_EDITION_NS
