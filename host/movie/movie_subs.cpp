// Default until movie subtitles land: no movie has cues, none are loaded.
#include "host/movie/movie_subs.h"

namespace KS_EDITION_NS {

void PC_MovieSubsReset() {}

int PC_MovieSubsPresent() { return 0; }

int PC_MovieSubsActiveCues(const SubtitleCue**, int) { return 0; }

}  // namespace KS_EDITION_NS
