// The game state record and its 16-bit pair words.
#include "logic/core/game_state.h"

#include "host/start/game_reads.h"

namespace KS_EDITION_NS {

GameState gState;

// The reads the console library makes of the state.
u32 (*gGamePrimaryState)() = [] { return gState.primary; };
u8 (*gGameMovieIndex)() = [] { return gState.movieIdx; };
u8 (*gGameFrameRateMode)() = [] { return gState.frameRateMode; };

// The console stores such pairs as one little-endian halfword: the first
// field is the low byte.
void SetFieldDisAndRate(u16 word) {
  gState.fieldDis = static_cast<u8>(word & 0xFF);
  gState.frameRateMode = static_cast<u8>(word >> 8);
}

u16 ChapterWord() { return static_cast<u16>(gState.chapter | gState.section << 8); }

void SetChapterWord(u16 word) {
  gState.chapter = static_cast<u8>(word & 0xFF);
  gState.section = static_cast<u8>(word >> 8);
}

}  // namespace KS_EDITION_NS
