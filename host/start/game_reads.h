// What the console library reads of the game's state. The game's records sit
// above the console library, so it names these reads here and the game fills
// them where its state is defined (logic/core/game_state.cpp).
#pragma once

#include "base/edition.h"
#include "base/types.h"

namespace KS_EDITION_NS {

extern u32 (*gGamePrimaryState)();  // the primary state (gState.primary)
extern u8 (*gGameMovieIndex)();     // the movie of the movie state (gState.movieIdx)
extern u8 (*gGameFrameRateMode)();  // 2 in the 30-fps mode (gState.frameRateMode)

}  // namespace KS_EDITION_NS
