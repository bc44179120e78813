// Movie subtitles drawn into the present buffer.
#pragma once

#include "base/edition.h"
#include "host/movie/movie_subs.h"

namespace KS_EDITION_NS {

// Draws one cue into the present buffer of width x height.
void PC_PresentDrawCue(const SubtitleCue* cue, int width, int height);

}  // namespace KS_EDITION_NS
