// Battle entry: the handler of primary states 3, 23, 27, 30 and 31.
#pragma once

#include "base/edition.h"
#include "logic/stage/battle_words.h"  // the words it shares with the subsystems

namespace KS_EDITION_NS {

void EnterBattle();

}  // namespace KS_EDITION_NS
