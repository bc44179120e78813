// The least answer a unit gives to the battle commands' requests: enough for
// a command to run to its end, with no animation. The battle fixture answers
// through it for every unit that has no unit map object, and the default unit
// map object (kind 14) answers its own unit's cell through it.
#pragma once

#include "base/edition.h"

namespace KS_EDITION_NS {

// Answers the request in the cell of (row, column), for the unit standing
// there, and clears it:
//   5, 10          effectDone 1, unitSignal 1 (the strike and its recovery)
//   1, 2, 21, 30   effectDone 1
//   8              effectDone 2 (the release point of a cast)
//   3, 23          the unit leaves the map (its TileUnitMap cell 0, its
//                  sprite hidden); effectDone 1
//   12, 24         once effectDone is not 0 (the spell's defeat effect has
//                  ended; until then the request stays): as 3; 24 also
//                  unitSignal 1
// Any other request is cleared unanswered.
void AnswerUnitRequest(int row, int column);

}  // namespace KS_EDITION_NS
