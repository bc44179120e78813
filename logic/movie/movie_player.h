// The game's movie playback.
#pragma once

#include "editions/edition.h"
#include "logic/core/types.h"

namespace KS_EDITION_NS {

// Starts the movie stream at `startSector` for `frameLimit` frames; rgb24
// non-zero decodes 24-bit frames.
void PlayMovie(s32 startSector, s32 frameLimit, s32 rgb24);
// Decodes and shows the next frame; non-zero once the movie has ended.
s32 DecodeMovieFrame();
// Stops the decode and pauses the drive.
void StopMovieStream();

}  // namespace KS_EDITION_NS
