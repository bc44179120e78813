#include "host/movie/movie_subs.h"

namespace KS_EDITION_NS {

// Default until subtitles land: no cues are ever loaded.
void PC_MovieSubsReset() {}

}  // namespace KS_EDITION_NS
