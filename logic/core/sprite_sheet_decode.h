// Decoding a unit's sprite sheet into its graphics slot, for a unit whose
// look changes (a level-up can change it).
#pragma once

#include "editions/edition.h"

namespace KS_EDITION_NS {

// Default until unit graphics loading is built: nothing is decoded.
void StartSpriteSheetDecode(int slot);

}  // namespace KS_EDITION_NS
