#include "tools/mdec/movie_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "host/movie/ffmpeg_lib.h"
#include "host/platform/output_file.h"

namespace ksmdec {

namespace {

// Only called once WriteMovie has found the library loaded.
const FfmpegLib& Ff() { return *PC_Ffmpeg(); }

constexpr int kAudioRate = 8000;
constexpr int kIoBufferBytes = 1 << 16;

// FFmpeg writes through an I/O context of ours into the writer's temporary
// (host/platform/output_file.h), never to a path of its own: the movie takes
// its name only once complete, a link there is replaced and never written
// through, and a failed write leaves the old movie as it was.
struct Writer {
  AVFormatContext* oc = nullptr;
  AVStream* video = nullptr;
  AVStream* audio = nullptr;
  AVPacket* pkt = nullptr;
  std::string* err;
  std::int64_t audioPts = 0;
  platform::OutputFile out;
  bool opened = false;  // the temporary exists until committed or dropped
  int ioErrno = 0;      // the first failed write's reason

  ~Writer() {
    if (opened) platform::OutputCommit(&out, false);
    if (!PC_Ffmpeg()) return;  // nothing was made
    Ff().av_packet_free(&pkt);
    if (oc) {
      if (oc->pb) {
        Ff().av_freep(&oc->pb->buffer);
        Ff().avio_context_free(&oc->pb);
      }
      Ff().avformat_free_context(oc);
    }
  }

  bool Fail(const std::string& what) {
    if (err) *err = what;
    return false;
  }

  // A write of the muxer failed: the file and the system's reason when a
  // write said one, else what failed.
  bool FailWrite(const std::string& what) {
    if (ioErrno) return Fail("cannot write '" + std::string(out.target) + "': " + std::strerror(ioErrno));
    return Fail(what + " '" + std::string(out.target) + "'");
  }

  static int WritePacket(void* opaque, std::uint8_t* buf, int size) {
    Writer* w = static_cast<Writer*>(opaque);
    errno = 0;
    if (platform::FileWrite(w->out.file, buf, static_cast<std::size_t>(size)) == size) return size;
    if (!w->ioErrno) w->ioErrno = errno ? errno : ENOSPC;  // a short write says no more
    return AVERROR(w->ioErrno);
  }

  static std::int64_t Seek(void* opaque, std::int64_t offset, int whence) {
    Writer* w = static_cast<Writer*>(opaque);
    if (whence & AVSEEK_SIZE) {
      const off_t at = ftello(w->out.file);
      if (at < 0 || fseeko(w->out.file, 0, SEEK_END) != 0) return AVERROR(errno);
      const off_t size = ftello(w->out.file);
      fseeko(w->out.file, at, SEEK_SET);
      return size;
    }
    if (fseeko(w->out.file, static_cast<off_t>(offset), whence & ~AVSEEK_FORCE) != 0) return AVERROR(errno);
    return ftello(w->out.file);
  }

  // The temporary and the muxer's I/O context over it.
  bool OpenOutput(const std::string& path) {
    if (!platform::OutputOpen(&out, path.c_str())) return Fail(out.error);
    opened = true;
    // The context buffers; each of its writes then reaches the file at once,
    // so a failure is seen by the write that met it.
    std::setvbuf(out.file, nullptr, _IONBF, 0);
    auto* buffer = static_cast<unsigned char*>(Ff().av_malloc(kIoBufferBytes));
    if (buffer) oc->pb = Ff().avio_alloc_context(buffer, kIoBufferBytes, 1, this, nullptr, WritePacket, Seek);
    if (!oc->pb) {
      Ff().av_free(buffer);
      return Fail("out of memory");
    }
    return true;
  }

  // Puts the complete movie in place.
  bool Commit() {
    opened = false;
    if (platform::OutputCommit(&out, true) == platform::kNotReplaced) return Fail(out.error);
    return true;
  }

  // Sends one picture (or null to flush) and writes what comes out.
  bool Encode(AVCodecContext* c, AVFrame* f) {
    if (Ff().avcodec_send_frame(c, f) < 0) return Fail("encoder refused a picture");
    for (;;) {
      const int r = Ff().avcodec_receive_packet(c, pkt);
      if (r == AVERROR(EAGAIN) || r == AVERROR_EOF) return true;
      if (r < 0) return Fail("encoder failed");
      // Every picture lasts one step; without it the container may cut the last.
      if (pkt->duration <= 0) pkt->duration = 1;
      Ff().av_packet_rescale_ts(pkt, c->time_base, video->time_base);
      pkt->stream_index = video->index;
      if (Ff().av_interleaved_write_frame(oc, pkt) < 0) return FailWrite("cannot write a picture to");
    }
  }

  // Silence covering one picture's time.
  bool Silence(int rate) {
    if (!audio) return true;
    const int samples = kAudioRate / rate;
    AVPacket* a = Ff().av_packet_alloc();
    if (!a || Ff().av_new_packet(a, samples * 2) < 0) {
      Ff().av_packet_free(&a);
      return Fail("out of memory");
    }
    std::fill(a->data, a->data + samples * 2, 0);
    a->pts = a->dts = audioPts;
    a->duration = samples;
    audioPts += samples;
    a->stream_index = audio->index;
    Ff().av_packet_rescale_ts(a, AVRational{1, kAudioRate}, audio->time_base);
    const bool ok = Ff().av_interleaved_write_frame(oc, a) >= 0;
    Ff().av_packet_free(&a);
    return ok || FailWrite("cannot write sound to");
  }
};

AVCodecContext* OpenEncoder(const AVCodec* codec, const MovieSpec& format, int w, int h, bool globalHeader) {
  AVCodecContext* c = Ff().avcodec_alloc_context3(codec);
  if (!c) return nullptr;
  c->width = w;
  c->height = h;
  c->time_base = AVRational{1, format.rate};
  c->framerate = AVRational{format.rate, 1};
  c->pix_fmt = format.codec == "png" ? AV_PIX_FMT_RGB24 : AV_PIX_FMT_YUV420P;
  c->gop_size = 12;
  c->max_b_frames = 0;
  c->bit_rate = format.bitRate;
  if (format.bitRate >= 4000000) {  // near-lossless: tests compare picture values
    c->qmin = 1;
    c->qmax = 4;
  }
  c->thread_count = 1;
  if (globalHeader) c->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  if (Ff().avcodec_open2(c, codec, nullptr) < 0) Ff().avcodec_free_context(&c);
  return c;
}

}  // namespace

bool WriteMovie(const std::string& path, const MovieSpec& format, const std::vector<Picture>& pictures, std::string* err) {
  Writer w;
  w.err = err;
  if (pictures.empty()) return w.Fail("no pictures");
  if (!PC_Ffmpeg()) return w.Fail("FFmpeg cannot be loaded");
  const AVCodec* codec = Ff().avcodec_find_encoder_by_name(format.codec.c_str());
  if (!codec) return w.Fail("no encoder " + format.codec);
  if (Ff().avformat_alloc_output_context2(&w.oc, nullptr, format.container.c_str(), path.c_str()) < 0 || !w.oc)
    return w.Fail("no muxer " + format.container);
  const bool globalHeader = (w.oc->oformat->flags & AVFMT_GLOBALHEADER) != 0;
  w.pkt = Ff().av_packet_alloc();
  if (!w.pkt) return w.Fail("out of memory");

  const bool eachOwnSize = format.codec == "png";
  AVCodecContext* c = OpenEncoder(codec, format, pictures[0].width, pictures[0].height, globalHeader);
  if (!c) return w.Fail("cannot open the encoder");
  w.video = Ff().avformat_new_stream(w.oc, nullptr);
  if (!w.video) {
    Ff().avcodec_free_context(&c);
    return w.Fail("no stream");
  }
  Ff().avcodec_parameters_from_context(w.video->codecpar, c);
  w.video->time_base = c->time_base;
  if (format.audio) {
    w.audio = Ff().avformat_new_stream(w.oc, nullptr);
    if (!w.audio) {
      Ff().avcodec_free_context(&c);
      return w.Fail("no stream");
    }
    AVCodecParameters* p = w.audio->codecpar;
    p->codec_type = AVMEDIA_TYPE_AUDIO;
    p->codec_id = AV_CODEC_ID_PCM_S16LE;
    p->sample_rate = kAudioRate;
    p->format = AV_SAMPLE_FMT_S16;
    Ff().av_channel_layout_default(&p->ch_layout, 1);
    p->bits_per_coded_sample = 16;
    p->block_align = 2;
    w.audio->time_base = AVRational{1, kAudioRate};
  }
  if (!w.OpenOutput(path)) {
    Ff().avcodec_free_context(&c);
    return false;
  }
  if (Ff().avformat_write_header(w.oc, nullptr) < 0) {
    Ff().avcodec_free_context(&c);
    return w.FailWrite("cannot write the header of");
  }

  bool ok = true;
  AVFrame* f = Ff().av_frame_alloc();
  for (std::size_t i = 0; ok && i < pictures.size(); ++i) {
    const Picture& pic = pictures[i];
    if (eachOwnSize && (pic.width != c->width || pic.height != c->height)) {
      // A picture of another size gets an encoder of its own; the stream
      // carries whatever each packet says.
      ok = w.Encode(c, nullptr);
      Ff().avcodec_free_context(&c);
      c = OpenEncoder(codec, format, pic.width, pic.height, globalHeader);
      if (!c) ok = w.Fail("cannot open the encoder");
      if (!ok) break;
    }
    if (!eachOwnSize && (pic.width != c->width || pic.height != c->height)) {
      ok = w.Fail("every picture must have the first one's size");
      break;
    }
    Ff().av_frame_unref(f);
    f->format = c->pix_fmt;
    f->width = pic.width;
    f->height = pic.height;
    if (Ff().av_frame_get_buffer(f, 0) < 0) {
      ok = w.Fail("out of memory");
      break;
    }
    const std::uint8_t* src[4] = {pic.rgb.data(), nullptr, nullptr, nullptr};
    const int srcStride[4] = {pic.width * 3, 0, 0, 0};
    SwsContext* sws = Ff().sws_getContext(pic.width, pic.height, AV_PIX_FMT_RGB24, pic.width, pic.height, c->pix_fmt,
                                     SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!sws) {
      ok = w.Fail("no scaler");
      break;
    }
    Ff().sws_scale(sws, src, srcStride, 0, pic.height, f->data, f->linesize);
    Ff().sws_freeContext(sws);
    f->pts = static_cast<std::int64_t>(i);
    ok = w.Encode(c, f) && w.Silence(format.rate);
  }
  Ff().av_frame_free(&f);
  if (ok) ok = w.Encode(c, nullptr);
  Ff().avcodec_free_context(&c);
  if (ok && Ff().av_write_trailer(w.oc) < 0) ok = w.FailWrite("cannot finish");
  if (ok && w.ioErrno) ok = w.FailWrite("cannot finish");
  return ok && w.Commit();
}

}  // namespace ksmdec
