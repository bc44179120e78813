// Movie subtitles.
#pragma once

#include "editions/edition.h"

namespace KS_EDITION_NS {

// Frees the loaded cues and forgets the movie.
void PC_MovieSubsReset();

}  // namespace KS_EDITION_NS
