// The movie feeder: a movie streams from the current drive position; each
// frame is gathered from its video sectors and decoded, or taken from an HD
// .mp4 file named after the movie's first sector, and handed to the present.
#pragma once

#include "base/edition.h"
#include "base/types.h"

namespace KS_EDITION_NS {

inline constexpr s32 MOVIE_FRAME_DATA_BYTES = 32768;
inline constexpr s32 MOVIE_CHUNK_BYTES = 2016;     // frame data carried by one video sector
inline constexpr s32 MOVIE_MAX_WIDTH = 320;
inline constexpr s32 MOVIE_MAX_HEIGHT = 240;
inline constexpr s32 MOVIE_SCAN_SECTORS = 6000;    // sectors one frame scan may read
inline constexpr int HD_VIDEO_PATH_BYTES = 1100;

// Layout of a video sector's user data.
inline constexpr int kVideoTypeAt = 2;
inline constexpr int kVideoChunkAt = 4;
inline constexpr int kVideoChunksAt = 6;
inline constexpr int kVideoFrameAt = 8;
inline constexpr int kVideoWidthAt = 16;
inline constexpr int kVideoHeightAt = 18;
inline constexpr int kVideoDataAt = 32;
inline constexpr u16 kVideoSectorType = 0x8001;

// The compressed frame being gathered: the chunks' data back to back.
extern u8 gMovieFrameData[MOVIE_FRAME_DATA_BYTES];
// The last decoded native frame, `width` pixels a row.
extern u16 gMovieFrame15[MOVIE_MAX_WIDTH * MOVIE_MAX_HEIGHT];

// The frame header the console's streaming library hands out; the PC fills
// the frame number and the two check words only.
struct StreamFrameHeader {
  u16 id;
  u16 type;
  u16 chunk;
  u16 chunks;
  u32 frame;
  u32 frameSize;
  u16 width;
  u16 height;
  u32 check0;
  u32 check1;
  u8 loc[4];
};

struct StreamState {
  s32 streamFrame;  // frame number StGetNext reports
  s32 streamCalls;  // StGetNext calls since the last frame advance
};
extern StreamState gStreamState;

// What the feeder drives: the HD movie player and the frame decoder. Tests
// point these at fakes.
struct PC_MovieOutput {
  int (*hdOpen)(const char* path);
  const u8* (*hdFrame)(s32 index, s32* width, s32* height);
  void (*hdClose)();
  int (*decode)(const u8* data, s32 size, s32 width, s32 height, u16* out);
};
extern PC_MovieOutput gMovieOutput;
// The real player and decoder.
extern const PC_MovieOutput kMovieOutputDefault;

// Starts streaming a movie at the drive position; 1 when mode has the
// streaming bit (0x40), else 0 (only the drive mode changes).
int CdRead2(s32 mode);
// HD .mp4 playback or native frames for the movie starting at `base`.
void PC_SelectHdVideo(s32 base);
// Shows movie frame `frame` (1 first).
void PC_ReadMovieFrame(s32 frame);
// 1 once the streaming movie's video sectors have run out before the frame
// asked for: a frame number going back (what follows the movie on the disc),
// or a whole scan without a video sector.
int PC_MovieStreamEnded();
// The console's stream set-up: only resets the frame cadence.
void StSetStream(s32 mode, s32 startFrame, s32 endFrame, void (*callback0)(), void (*callback1)());
// 0: a frame is ready; advances the movie one frame every fourth call. 1 (no
// frame, nothing written) once the stream has ended.
s32 StGetNext(u32** data, u32** header);

}  // namespace KS_EDITION_NS
