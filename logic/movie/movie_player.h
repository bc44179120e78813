// The game's movie player. It drives the console's movie interface as a
// console program does: drive commands and the streaming calls pull frames
// off the disc, the decoder calls turn them into strips in video memory. On
// the PC the decoder calls produce no picture; the stream's frame counter
// paces the movie and the PC movie reader shows each frame. The player
// decides when a movie starts, how long it runs and when it ends.
#pragma once

#include "base/edition.h"
#include "host/gpu/gpu_types.h"
#include "host/start/cdrom.h"
#include "base/types.h"

namespace KS_EDITION_NS {

// The decode record: every buffer is a fixed slice of gLoadBuffer.
struct MovieState {
  u32* runLevelBuf[2];  // DecDCTvlc's output, two frames alternately
  s32 runLevelIndex;    // which holds the frame unpacked last
  u32* stripBuf;        // one decoded strip (at most 24 x 240 units)
  RECT displayRect[2];  // the two display halves, 160 x mode units wide
  s32 rectIndex;        // the half the strips go to
  RECT strip;           // where the next strip goes
  s16 frameDone;        // the last strip of a frame has been uploaded
  s16 mode;             // 2: 16-bit colour, 3: 24-bit colour
};

inline constexpr std::size_t MOVIE_RUN_LEVEL_AT = 0;
inline constexpr std::size_t MOVIE_RUN_LEVEL_BYTES = 140000;
inline constexpr std::size_t MOVIE_STRIP_AT = 280000;
inline constexpr std::size_t MOVIE_RING_AT = 291520;
inline constexpr u32 MOVIE_RING_SECTORS = 32;
inline constexpr s32 MOVIE_START_TRIES = 17;
inline constexpr s32 MOVIE_FETCH_TRIES = 1 << 20;

extern MovieState gMovieState;
extern CdlLOC gMovieStartPos;
extern u8 gMovieSpeedParam;       // the Setmode byte: double speed
extern s32 gMovieFrameLimit;      // the frame number at which the movie ends
extern u32 gMovieHighestFrame;    // the highest frame number fetched so far
// Set when a fetched frame reaches the limit or runs backwards. The movie
// state keeps DecodeMovieFrame's result here too.
extern s32 gMovieEnded;
extern u32* gMovieHeader;         // the last frame's header; null: no movie

// The console calls whose answers decide the player's course, reached through
// a table so that tests can refuse them; everything else is called directly.
struct MovieConsole {
  s32 (*cdControl)(u8 command, u8* parameter, u8* result);
  s32 (*cdControlB)(u8 command, u8* parameter, u8* result);
  s32 (*cdSync)(s32 mode, u8* result);
  int (*cdRead2)(s32 mode);
  int (*vsync)(int mode);
  s32 (*stGetNext)(u32** data, u32** header);
  void (*setSerialVol)(s16 channel, s16 left, s16 right);
};
extern MovieConsole gMovieConsole;
extern const MovieConsole kMovieConsoleDefault;

// Starts the movie at `startSector`, ending at frame number `frameLimit`;
// rgb24 non-zero decodes 24-bit frames. Always 0.
s32 PlayMovie(s32 startSector, s32 frameLimit, s32 rgb24);
// One step a game frame: 0 go on; non-zero the movie is over (1 when no frame
// could be fetched, else gMovieEnded).
s32 DecodeMovieFrame();
// Stops after the end or a skip; the caller has muted the XA volume.
void StopMovieStream();
// Stops a playing movie from anywhere (muting the XA volume); nothing when
// none plays.
void StopMovie();

// Inner steps.
void InitMovieDisplay();
void StartMovieRead(CdlLOC* position);
u32* NextMovieFrame();
void SwapMovieBuffers();
void MovieDecodeOutCallback();

}  // namespace KS_EDITION_NS
