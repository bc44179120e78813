// Movie subtitles drawn into the present buffer.
#pragma once

#include "base/edition.h"
#include "base/types.h"
#include "host/movie/movie_subs.h"

namespace KS_EDITION_NS {

// Draws one cue into the present buffer of width x height.
void PC_PresentDrawCue(const SubtitleCue* cue, int width, int height);

// The glyph services the cues are drawn with: the language pack's fonts first
// (pc/lang fills these).
extern const u8* (*gSubtitleWideGlyph)(u32 code);              // PC_LangWideTextGlyph
extern const u8* (*gSubtitleTextGlyph)(u32 code);              // PC_LangTextGlyph
extern int (*gSubtitleDecodeUtf8)(const u8* text, u32* code);  // PC_LangDecodeUtf8

}  // namespace KS_EDITION_NS
