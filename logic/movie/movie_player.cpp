// Default until movie playback is built: every movie ends at once, so the
// opening goes on to the title screen.
#include "logic/movie/movie_player.h"

namespace KS_EDITION_NS {

void PlayMovie(s32, s32, s32) {}
s32 DecodeMovieFrame() { return 1; }
void StopMovieStream() {}

}  // namespace KS_EDITION_NS
