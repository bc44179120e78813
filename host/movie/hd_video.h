// HD movies: a movie played from an .mp4 file (FFmpeg) in place of the disc's
// movie stream, each decoded picture converted to packed RGB24 of the file's
// own size and handed out by picture number.
#pragma once

#include <cstdio>

#include "base/edition.h"
#include "base/types.h"

struct AVFormatContext;
struct AVCodecContext;
struct SwsContext;
struct AVFrame;
struct AVPacket;
struct AVIOContext;

namespace KS_EDITION_NS {

inline constexpr int HD_VIDEO_MAX_SIDE = 8192;
// A larger movie file is not opened (docs/hd-packs.md).
inline constexpr s64 HD_VIDEO_MAX_BYTES = s64{4} << 30;

struct HdVideoState {
  AVFormatContext* formatContext;  // null when closed
  AVCodecContext* codecContext;
  SwsContext* scaler;  // one picture to RGB24 of the same size, bilinear
  AVFrame* frame;
  AVPacket* packet;
  u8* pixels;  // RGB24, rows top first, packed; kept after a close until the next open
  s32 stride;  // width x 3
  s32 streamIndex;  // -1 when closed
  s32 width, height;  // 1..8192 while open; 0 after a failed open
  s32 pixelFormat;
  s32 decodedIndex;  // last picture converted into `pixels`; -1 before the first
  s32 ended;  // no further picture will come
  s32 isOpen;
  // The file, opened by us and read through `io`: FFmpeg never opens a path
  // itself, so what it reads is the regular file that was checked.
  std::FILE* file;
  s64 fileSize;
  AVIOContext* io;
};

extern HdVideoState gHdVideo;

// Opens an .mp4 (or .mov) file: 1 when ready, 0 otherwise. Anything but a
// regular file of at most HD_VIDEO_MAX_BYTES is refused with one line.
int PC_HdVideoOpen(const char* path);
// Decodes forward to picture n (0 = the first) and returns the RGB24 picture
// with its size; a request at or below the last picture returns that one.
// Null when no movie is open or not even picture 0 could be decoded.
const u8* PC_HdVideoFrame(int n, int* width, int* height);
// Closes the open movie; nothing when none is open.
void PC_HdVideoClose();
// Releases every FFmpeg object and resets the state (not `pixels`).
void PC_HdVideoFree();

// The present (host/present fills this): when `pixels` are the picture it
// shows, it stops showing them, so they can be freed or replaced.
extern void (*gHdVideoUnshow)(const u8* pixels);

}  // namespace KS_EDITION_NS
