// Movie subtitles: timed text boxes for each movie, from a cue file named by
// KS_MOVIE_SUBS (a file, or a folder of "<movie id in hex>.txt" files) or
// from the language pack's cue section; the present path asks which cues
// cover the current movie frame. A movie's id is its first sector.
#pragma once

#include "base/edition.h"
#include "base/types.h"

namespace KS_EDITION_NS {

inline constexpr int SUBTITLE_LINES = 4;
inline constexpr int SUBTITLE_LINE_BYTES = 160;
inline constexpr int SUBTITLE_PACK_MOVIES = 32;
inline constexpr int SUBTITLE_PACK_MAX_CUES = 512;
// A cue file holds at most as many cues as a pack's movie, and is at most
// this large (docs/movie-subtitles.md).
inline constexpr int SUBTITLE_FILE_MAX_CUES = SUBTITLE_PACK_MAX_CUES;
inline constexpr s64 SUBTITLE_FILE_MAX_BYTES = 1 << 20;

// One subtitle: a box in 320 x 240 units and up to four UTF-8 lines, shown
// from startFrame to endFrame inclusive (movie frames count from 1).
struct SubtitleCue {
  s32 startFrame;
  s32 endFrame;
  s32 x, y, w, h;
  s32 lineCount;  // 1..4
  char lines[SUBTITLE_LINES][SUBTITLE_LINE_BYTES];  // NUL-terminated
};

// One movie of the language pack's cue table.
struct SubtitleMovie {
  s32 movieId;
  SubtitleCue* cues;
  s32 cueCount;
};

// The cues of the playing movie.
struct SubtitleState {
  s32 currentFrame;  // 0 after a select
  s32 ownsCues;      // 1: `cues` came from a cue file and is freed here
  s32 cueCount;
  SubtitleCue* cues;  // null: the movie has no cues
  s32 movieId;        // -1: none
};

// Appended to by every cue section, never shrunk or freed.
extern SubtitleMovie gPackSubtitles[SUBTITLE_PACK_MOVIES];
extern s32 gPackSubtitleCount;
extern SubtitleState gSubtitles;

// Parses one cue section (type 8) of the language pack into gPackSubtitles.
void PC_MovieSubsLoadPackSection(const u8* payload, u32 size);
// Chooses the cues of the movie whose stream starts; the same movie again
// keeps its cues and only goes back to frame 0.
void PC_MovieSubsSelect(s32 movieId);
// Reads one cue file for `movieId` into gSubtitles (inner step of the select).
void PC_MovieSubsLoadFile(const char* path, s32 movieId);
// Frees the loaded cues and forgets the movie.
void PC_MovieSubsReset();
// The movie frame about to be shown.
void PC_MovieSubsSetFrame(s32 frame);
// 1 when cues are selected for the current movie.
int PC_MovieSubsPresent();
// Writes at most `room` cues showing at the current movie frame, in stored
// order; returns how many.
int PC_MovieSubsActiveCues(const SubtitleCue** cues, int room);

}  // namespace KS_EDITION_NS
