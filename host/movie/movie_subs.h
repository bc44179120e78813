// Movie subtitles: the cues of the movie that plays, chosen by its frame.
#pragma once

#include "editions/edition.h"
#include "logic/core/types.h"

namespace KS_EDITION_NS {

inline constexpr int SUBTITLE_LINES = 4;
inline constexpr int SUBTITLE_LINE_BYTES = 160;

// One subtitle: a box in 320 x 240 units and up to four UTF-8 lines.
struct SubtitleCue {
  s32 startFrame;
  s32 endFrame;
  s32 x, y, w, h;
  s32 lineCount;  // 1..4
  char lines[SUBTITLE_LINES][SUBTITLE_LINE_BYTES];  // NUL-terminated
};

// 1 when cues are selected for the current movie.
int PC_MovieSubsPresent();
// Writes at most `room` cues showing at the current movie frame; returns how many.
int PC_MovieSubsActiveCues(const SubtitleCue** cues, int room);
// Frees the loaded cues and forgets the movie.
void PC_MovieSubsReset();

}  // namespace KS_EDITION_NS
