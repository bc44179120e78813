#include "host/start/movie_feeder.h"

#include <cstdio>
#include <cstring>

#include "host/gpu/hd_pack.h"
#include "host/movie/hd_video.h"
#include "host/movie/mdec.h"
#include "host/movie/movie_subs.h"
#include "host/platform/verbose.h"
#include "host/present/present.h"
#include "host/start/disc_image.h"
#include "host/start/xa_pump.h"

namespace KS_EDITION_NS {

u8 gMovieFrameData[MOVIE_FRAME_DATA_BYTES];
u16 gMovieFrame15[MOVIE_MAX_WIDTH * MOVIE_MAX_HEIGHT];
StreamState gStreamState;

const PC_MovieOutput kMovieOutputDefault = {PC_HdVideoOpen, PC_HdVideoFrame, PC_HdVideoClose, PC_MdecDecodeFrame};
PC_MovieOutput gMovieOutput = kMovieOutputDefault;

namespace {

// The block StGetNext hands out with the header: the game compares its first
// two words with the header's check words.
u32 gStreamBlock[2];
StreamFrameHeader gStreamHeader;

constexpr u8 kSubmodeAudio = 0x04;
constexpr s32 kDefaultChunks = 9;

u16 Le16(const u8* p) { return static_cast<u16>(p[0] | (p[1] << 8)); }
s32 Le32(const u8* p) { return static_cast<s32>(p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<u32>(p[3]) << 24)); }

void CloseHd() {
  DiscImage& d = gDiscImage;
  gMovieOutput.hdClose();
  d.hdActive = 0;
  d.hdBase = -1;
}

// Gathers frame n from the video sectors at the movie cursor and shows it
// when it decodes; otherwise the last good picture stays.
void ReadNativeFrame(s32 n) {
  DiscImage& d = gDiscImage;
  if (d.movieLastFrame > n) {
    d.movieLastFrame = 0;
    d.movieCursor = d.movieStart;
    d.movieSeenFrame = 0;
    d.movieEnded = 0;
  }
  if (d.movieEnded) return;  // nothing of the movie lies further on
  s32 size = 0;
  bool started = false;
  s32 width = MOVIE_MAX_WIDTH, height = MOVIE_MAX_HEIGHT, chunks = kDefaultChunks;
  const s64 limit = static_cast<s64>(d.movieCursor) + MOVIE_SCAN_SECTORS;
  s64 c = d.movieCursor;
  bool met = false;  // a video sector of this movie was read
  u8 raw[kRawSectorSize];
  for (; c < limit; ++c) {
    const s32 at = static_cast<s32>(c);
    if (!PC_ReadRawSector(c, raw)) PC_DiscDamaged(at, "is missing mid-movie (the image ends early -- truncated)");
    PC_CheckSectorHeader(raw, at);
    const u8* data = raw + 24;
    if ((raw[18] & kSubmodeAudio) || Le16(data + kVideoTypeAt) != kVideoSectorType) continue;
    const s32 frame = Le32(data + kVideoFrameAt);
    // A frame number below one already met belongs to whatever follows the
    // movie on the disc (another movie's start): the stream is over.
    if (frame < d.movieSeenFrame) {
      d.movieEnded = 1;
      break;
    }
    d.movieSeenFrame = frame;
    met = true;
    if (frame < n) continue;
    if (frame > n) break;  // the next call starts at this sector
    const s32 chunk = Le16(data + kVideoChunkAt);
    if (chunk == 0) {
      width = Le16(data + kVideoWidthAt);
      height = Le16(data + kVideoHeightAt);
      chunks = Le16(data + kVideoChunksAt);
      memcpy(gMovieFrameData, data + kVideoDataAt, MOVIE_CHUNK_BYTES);
      size = MOVIE_CHUNK_BYTES;
      started = true;
    } else if (!started) {
      continue;  // a chunk before its frame's chunk 0 is no use
    } else if (size <= MOVIE_FRAME_DATA_BYTES - MOVIE_CHUNK_BYTES) {
      memcpy(gMovieFrameData + size, data + kVideoDataAt, MOVIE_CHUNK_BYTES);
      size += MOVIE_CHUNK_BYTES;
    }
    if (chunk >= chunks - 1) {
      ++c;
      break;
    }
  }
  d.movieCursor = static_cast<s32>(c);
  d.movieLastFrame = n;
  // A whole scan without one video sector: nothing of the movie is left.
  if (!met && c >= limit) d.movieEnded = 1;
  if (d.movieEnded) return;
  if (!started || size < 8 || width < 1 || width > MOVIE_MAX_WIDTH || height < 1 || height > MOVIE_MAX_HEIGHT) return;
  if (gMovieOutput.decode(gMovieFrameData, size, width, height, gMovieFrame15) == 0) {
    PC_SetMovieFrame15(gMovieFrame15, width, height);
  }
}

}  // namespace

int CdRead2(s32 mode) {
  DiscImage& d = gDiscImage;
  d.mode = static_cast<u8>(mode & 0xff);
  if (!(d.mode & 0x40)) return 0;
  if (d.sector != d.xaBase) {
    gXaOutput.stop();
    d.xaBase = d.sector;
    d.xaCursor = d.sector;
  }
  d.movieStart = d.sector;
  d.movieCursor = d.sector;
  d.xaActive = 1;
  d.movieStreaming = 1;
  d.fastBoot = 0;  // console drive timing from the first movie on
  d.movieLastFrame = 0;
  d.movieSeenFrame = 0;
  d.movieEnded = 0;
  d.xaFile = -1;
  d.xaChannel = -1;
  PC_SelectHdVideo(d.sector);
  PC_MovieSubsSelect(d.movieStart);
  PC_ReadMovieFrame(1);
  return 1;
}

void PC_SelectHdVideo(s32 base) {
  DiscImage& d = gDiscImage;
  if (d.hdActive) {
    if (d.hdBase == base) return;
    CloseHd();
  }
  d.hdBase = -1;
  if (const char* dir = PC_HdVideosDir()) {
    char path[HD_VIDEO_PATH_BYTES];
    const int length = snprintf(path, sizeof path, "%s/%x.mp4", dir, static_cast<unsigned>(base));
    if (length >= 0 && length < HD_VIDEO_PATH_BYTES) {
      d.hdActive = gMovieOutput.hdOpen(path) ? 1 : 0;
      d.hdBase = d.hdActive ? base : -1;
    } else if (PC_Verbose()) {
      // A path cut to the buffer would name another file: play natively.
      fprintf(stderr, "[HDvideo] movie baseLBA=0x%x: path of %d characters is too long\n", static_cast<unsigned>(base),
              length);
    }
  }
  if (PC_Verbose()) {
    fprintf(stderr, "[HDvideo] movie baseLBA=0x%x -> %s\n", static_cast<unsigned>(base),
            d.hdActive ? "HD" : "native MDEC");
  }
}

int PC_MovieStreamEnded() {
  const DiscImage& d = gDiscImage;
  return d.movieStreaming && d.movieEnded ? 1 : 0;
}

void PC_ReadMovieFrame(s32 n) {
  DiscImage& d = gDiscImage;
  if (!PC_DiscImageIsOpen() || !d.movieStreaming || n <= 0) return;
  PC_MovieSubsSetFrame(n);
  if (d.hdActive) {
    s32 width = 0, height = 0;
    const u8* rgb = gMovieOutput.hdFrame(n - 1, &width, &height);
    if (rgb) {
      PC_SetMovieFrameRgb(rgb, width, height);
      d.movieLastFrame = n;
      return;
    }
    CloseHd();  // the player has nothing: go on natively from this frame
  }
  ReadNativeFrame(n);
}

void StSetStream(s32, s32, s32, void (*)(), void (*)()) {
  gStreamState.streamFrame = 0;
  gStreamState.streamCalls = 0;
}

s32 StGetNext(u32** data, u32** header) {
  StreamState& s = gStreamState;
  // A stream that ran out before the game's frame limit has no next frame:
  // the game's fetch gives up and ends the movie instead of holding the
  // last picture until the limit.
  if (PC_MovieStreamEnded()) return 1;
  if (++s.streamCalls > 3) {
    s.streamCalls = 0;
    s.streamFrame += 1;
    PC_ReadMovieFrame(s.streamFrame);
    if (PC_MovieStreamEnded()) return 1;
  }
  gStreamBlock[0] = gStreamBlock[1] = 0;
  gStreamHeader.check0 = gStreamHeader.check1 = 0;
  gStreamHeader.frame = static_cast<u32>(s.streamFrame);
  if (data) *data = gStreamBlock;
  if (header) *header = reinterpret_cast<u32*>(&gStreamHeader);
  return 0;
}

}  // namespace KS_EDITION_NS
