// Battle entry: the handler of primary states 3, 23, 27, 30 and 31.
#pragma once

#include "base/edition.h"
#include "logic/stage/battle_words.h"  // the words it shares with the subsystems

namespace KS_EDITION_NS {

void EnterBattle();

// Starts the map's battle music in states 23 and 31, or where the map's
// flag asks for it; otherwise the scene's music keeps playing.
void StartBattleMusic();
// Stops all sound and starts the battle music of `map` (the turn
// controller calls it again during the battle).
void PlayBattleMusic(int map);
// Null when the in-battle resume record can be used on its map; else the
// field that is refused, with its value in *value.
const char* ResumeRecordFault(int* value);

}  // namespace KS_EDITION_NS
