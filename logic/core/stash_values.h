// Small stashes through which the battle actions hand the amounts of a blow
// or a heal to the pop-up and panel objects that show them. Flag 0 keeps the
// given values; any other flag gives them back through the pointers.
#pragma once

#include "base/edition.h"
#include "base/types.h"

namespace KS_EDITION_NS {

// The kept values; the unit pop-up reads them directly.
extern s16 gStashOne;
extern s16 gStashTwo[2];
extern u16 gStashThreeA;
extern s16 gStashThreeB;
extern u16 gStashThreeC;
extern s16 gStashTwoB[2];  // the pop-up's screen position, read by window presets

void StashOneValue(s16* p, int flag);
void StashTwoValues(s16* p, s16* q, int flag);
void StashThreeValues(u16* p, s16* q, u16* r, int flag);
void StashTwoValuesB(s16* p, s16* q, int flag);

}  // namespace KS_EDITION_NS
