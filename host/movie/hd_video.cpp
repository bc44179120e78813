// HD movies on FFmpeg. Only the mov/mp4 demuxer may read a movie, and only
// from the file opened here (a regular file, checked, read through our own
// reader), so a pack's file cannot be a playlist or a concat script that
// pulls in other files or URLs, nor a FIFO or a device that never ends.
#include "host/movie/hd_video.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "host/movie/ffmpeg_lib.h"
#include "host/platform/platform.h"
#include "host/platform/verbose.h"

namespace KS_EDITION_NS {

HdVideoState gHdVideo = {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0, -1, 0, 0, 0, -1, 0, 0, nullptr, 0, nullptr};

namespace {

// Only called while FFmpeg objects exist, which PC_HdVideoOpen makes only
// once the library is loaded.
const FfmpegLib& Ff() { return *PC_Ffmpeg(); }

// FFmpeg's log level is process-wide: set once by whichever edition opens first.
bool SizeOk(int w, int h) { return w >= 1 && w <= HD_VIDEO_MAX_SIDE && h >= 1 && h <= HD_VIDEO_MAX_SIDE; }

// The picture handed out may be what the present path shows: it stops being
// the source before the block goes.
void DropPixels() {
  if (gHdVideo.pixels) gHdVideoUnshow(gHdVideo.pixels);
  std::free(gHdVideo.pixels);
  gHdVideo.pixels = nullptr;
  gHdVideo.width = gHdVideo.height = 0;
}

constexpr int kIoBufferBytes = 1 << 16;

int ReadMovieBytes(void*, u8* buffer, int size) {
  const std::size_t n = std::fread(buffer, 1, static_cast<std::size_t>(size), gHdVideo.file);
  return n > 0 ? static_cast<int>(n) : AVERROR_EOF;
}

int64_t SeekMovie(void*, int64_t offset, int whence) {
  if (whence & AVSEEK_SIZE) return gHdVideo.fileSize;
  if (fseeko(gHdVideo.file, offset, whence & ~AVSEEK_FORCE) != 0) return -1;
  return ftello(gHdVideo.file);
}

// The movie file and FFmpeg's reader on it; false (and a line) when the file
// is not one to play.
bool OpenFile(const char* path) {
  std::int64_t size = 0;
  gHdVideo.file = platform::OpenInputFile(path, platform::InputKind::RegularFile, &size);
  if (!gHdVideo.file) {
    // A missing file is the usual case (no HD movie for this one): no line.
    if (errno == EINVAL) std::fprintf(stderr, "[HDvideo] %s is not a regular file -- the disc's movie plays\n", path);
    return false;
  }
  gHdVideo.fileSize = size;
  if (size > HD_VIDEO_MAX_BYTES) {
    std::fprintf(stderr, "[HDvideo] %s is larger than %lld GiB -- the disc's movie plays\n", path,
                 static_cast<long long>(HD_VIDEO_MAX_BYTES >> 30));
    return false;
  }
  auto* buffer = static_cast<u8*>(Ff().av_malloc(kIoBufferBytes));
  if (!buffer) return false;
  gHdVideo.io = Ff().avio_alloc_context(buffer, kIoBufferBytes, 0, nullptr, ReadMovieBytes, nullptr, SeekMovie);
  if (!gHdVideo.io) {
    Ff().av_free(buffer);
    return false;
  }
  return true;
}

void CloseFile() {
  if (gHdVideo.io) {
    Ff().av_freep(&gHdVideo.io->buffer);
    Ff().avio_context_free(&gHdVideo.io);
  }
  if (gHdVideo.file) std::fclose(gHdVideo.file);
  gHdVideo.file = nullptr;
  gHdVideo.fileSize = 0;
}

int FailOpen() {
  PC_HdVideoFree();
  DropPixels();
  return 0;
}

void Convert(const AVFrame* f) {
  u8* dst[4] = {gHdVideo.pixels, nullptr, nullptr, nullptr};
  int dstStride[4] = {gHdVideo.stride, 0, 0, 0};
  Ff().sws_scale(gHdVideo.scaler, f->data, f->linesize, 0, f->height, dst, dstStride);
}

// A picture of another size or format: new scaler and block first, so a
// failure keeps the last picture.
bool Resize(const AVFrame* f) {
  if (!SizeOk(f->width, f->height)) return false;
  const AVPixelFormat fmt = static_cast<AVPixelFormat>(f->format);
  SwsContext* scaler =
      Ff().sws_getContext(f->width, f->height, fmt, f->width, f->height, AV_PIX_FMT_RGB24, SWS_BILINEAR, nullptr, nullptr, nullptr);
  if (!scaler) return false;
  const std::size_t bytes = static_cast<std::size_t>(f->width) * 3 * static_cast<std::size_t>(f->height);
  u8* block = static_cast<u8*>(std::malloc(bytes));
  if (!block) {
    Ff().sws_freeContext(scaler);
    return false;
  }
  // The old picture may be on screen; the new one takes its place there.
  if (gHdVideo.pixels) gHdVideoUnshow(gHdVideo.pixels);
  std::free(gHdVideo.pixels);
  Ff().sws_freeContext(gHdVideo.scaler);
  gHdVideo.pixels = block;
  gHdVideo.scaler = scaler;
  gHdVideo.width = f->width;
  gHdVideo.height = f->height;
  gHdVideo.stride = f->width * 3;
  gHdVideo.pixelFormat = f->format;
  return true;
}

}  // namespace

void PC_HdVideoFree() {
  if (gHdVideo.scaler) Ff().sws_freeContext(gHdVideo.scaler);
  gHdVideo.scaler = nullptr;
  if (gHdVideo.frame) Ff().av_frame_free(&gHdVideo.frame);
  if (gHdVideo.packet) Ff().av_packet_free(&gHdVideo.packet);
  if (gHdVideo.codecContext) Ff().avcodec_free_context(&gHdVideo.codecContext);
  if (gHdVideo.formatContext) Ff().avformat_close_input(&gHdVideo.formatContext);
  CloseFile();  // after the demuxer, which reads through it to the end
  gHdVideo.streamIndex = -1;
  gHdVideo.decodedIndex = -1;
  gHdVideo.ended = 0;
  gHdVideo.isOpen = 0;
}

int PC_HdVideoOpen(const char* path) {
  PC_HdVideoFree();
  DropPixels();
  if (!path) return 0;
  // Without FFmpeg the disc's movie plays (PC_Ffmpeg said why, once).
  if (!PC_Ffmpeg()) return 0;
  static bool logLevelSet = false;
  if (!logLevelSet) {
    Ff().av_log_set_level(AV_LOG_ERROR);
    logLevelSet = true;
  }
  if (!OpenFile(path)) return FailOpen();

  gHdVideo.formatContext = Ff().avformat_alloc_context();
  if (!gHdVideo.formatContext) return FailOpen();
  gHdVideo.formatContext->pb = gHdVideo.io;
  AVDictionary* opts = nullptr;
  Ff().av_dict_set(&opts, "format_whitelist", "mov,mp4,m4a,3gp,3g2,mj2", 0);
  Ff().av_dict_set(&opts, "protocol_whitelist", "file", 0);
  const int opened = Ff().avformat_open_input(&gHdVideo.formatContext, path, nullptr, &opts);
  Ff().av_dict_free(&opts);
  if (opened < 0) {
    gHdVideo.formatContext = nullptr;  // freed by the failed open; the file is ours to close
    return FailOpen();
  }
  if (Ff().avformat_find_stream_info(gHdVideo.formatContext, nullptr) < 0) return FailOpen();
  const AVCodec* codec = nullptr;
  const int stream = Ff().av_find_best_stream(gHdVideo.formatContext, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
  if (stream < 0 || !codec) return FailOpen();
  gHdVideo.streamIndex = stream;
  gHdVideo.codecContext = Ff().avcodec_alloc_context3(codec);
  if (!gHdVideo.codecContext) return FailOpen();
  if (Ff().avcodec_parameters_to_context(gHdVideo.codecContext, gHdVideo.formatContext->streams[stream]->codecpar) < 0)
    return FailOpen();
  if (Ff().avcodec_open2(gHdVideo.codecContext, codec, nullptr) < 0) return FailOpen();
  const int w = gHdVideo.codecContext->width, h = gHdVideo.codecContext->height;
  if (!SizeOk(w, h)) return FailOpen();
  gHdVideo.width = w;
  gHdVideo.height = h;
  gHdVideo.frame = Ff().av_frame_alloc();
  gHdVideo.packet = Ff().av_packet_alloc();
  gHdVideo.stride = w * 3;
  gHdVideo.pixels = static_cast<u8*>(std::malloc(static_cast<std::size_t>(gHdVideo.stride) * static_cast<std::size_t>(h)));
  gHdVideo.pixelFormat = gHdVideo.codecContext->pix_fmt;
  gHdVideo.scaler = Ff().sws_getContext(w, h, gHdVideo.codecContext->pix_fmt, w, h, AV_PIX_FMT_RGB24, SWS_BILINEAR, nullptr,
                                   nullptr, nullptr);
  if (!gHdVideo.frame || !gHdVideo.packet || !gHdVideo.pixels || !gHdVideo.scaler) return FailOpen();
  gHdVideo.isOpen = 1;
  gHdVideo.decodedIndex = -1;
  gHdVideo.ended = 0;
  if (PC_Verbose()) std::fprintf(stderr, "[HDvideo] open %s (%dx%d)\n", path, w, h);
  return 1;
}

const u8* PC_HdVideoFrame(int n, int* width, int* height) {
  if (!gHdVideo.isOpen) return nullptr;
  while (gHdVideo.decodedIndex < n && !gHdVideo.ended) {
    const int r = Ff().avcodec_receive_frame(gHdVideo.codecContext, gHdVideo.frame);
    if (r == 0) {
      const AVFrame* f = gHdVideo.frame;
      const bool same = f->width == gHdVideo.width && f->height == gHdVideo.height && f->format == gHdVideo.pixelFormat;
      if (same || Resize(f)) {
        Convert(f);
        ++gHdVideo.decodedIndex;
      } else {
        gHdVideo.ended = 1;
      }
      Ff().av_frame_unref(gHdVideo.frame);
    } else if (r == AVERROR(EAGAIN)) {
      if (Ff().av_read_frame(gHdVideo.formatContext, gHdVideo.packet) < 0) {
        Ff().avcodec_send_packet(gHdVideo.codecContext, nullptr);  // drain what the decoder holds
      } else {
        if (gHdVideo.packet->stream_index == gHdVideo.streamIndex)
          Ff().avcodec_send_packet(gHdVideo.codecContext, gHdVideo.packet);
        Ff().av_packet_unref(gHdVideo.packet);
      }
    } else {
      gHdVideo.ended = 1;
    }
  }
  if (gHdVideo.decodedIndex < 0) return nullptr;
  if (width) *width = gHdVideo.width;
  if (height) *height = gHdVideo.height;
  return gHdVideo.pixels;
}

void PC_HdVideoClose() {
  if (!gHdVideo.isOpen) return;
  if (PC_Verbose()) std::fprintf(stderr, "[HDvideo] close\n");
  PC_HdVideoFree();
}

}  // namespace KS_EDITION_NS
