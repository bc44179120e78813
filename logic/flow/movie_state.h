// The movie state (primary 10) and the picture state (primary 13).
#pragma once

#include "base/edition.h"
#include "base/types.h"

namespace KS_EDITION_NS {

struct MovieRow {
  s32 startSector;  // the movie's first sector on this edition's disc
  s32 frameLimit;   // frames to play
  s32 endMode;      // 0, 1: skippable; 2: skippable, and the natural end waits for a confirm
  s32 nextStep;     // step after the movie: 99 finish, 20 play row + 7, 30 wait, then row + 1
  s16 xaVolume;
  s16 pad;
};
static_assert(sizeof(MovieRow) == 20);

inline constexpr int MOVIE_ROWS = 16;
extern const MovieRow MovieTable[MOVIE_ROWS];

extern s32 gMovieRow;    // the row being played
extern s32 gMovieWait;   // frame countdown
// gMovieEnded (logic/movie/movie_player.h) holds the last DecodeMovieFrame result.

void RunMovieState();
void RunPictureState();

}  // namespace KS_EDITION_NS
