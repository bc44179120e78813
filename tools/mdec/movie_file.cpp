#include "tools/mdec/movie_file.h"

#include <algorithm>

#include "host/movie/ffmpeg_lib.h"

namespace ksmdec {

namespace {

// Only called once WriteMovie has found the library loaded.
const FfmpegLib& Ff() { return *PC_Ffmpeg(); }

constexpr int kAudioRate = 8000;

struct Writer {
  AVFormatContext* oc = nullptr;
  AVStream* video = nullptr;
  AVStream* audio = nullptr;
  AVPacket* pkt = nullptr;
  std::string* err;
  std::int64_t audioPts = 0;

  ~Writer() {
    if (!PC_Ffmpeg()) return;  // nothing was made
    Ff().av_packet_free(&pkt);
    if (oc) {
      if (oc->pb) Ff().avio_closep(&oc->pb);
      Ff().avformat_free_context(oc);
    }
  }

  bool Fail(const std::string& what) {
    if (err) *err = what;
    return false;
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
      if (Ff().av_interleaved_write_frame(oc, pkt) < 0) return Fail("cannot write a picture");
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
    return ok || Fail("cannot write sound");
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
  if (Ff().avio_open(&w.oc->pb, path.c_str(), AVIO_FLAG_WRITE) < 0) {
    Ff().avcodec_free_context(&c);
    return w.Fail("cannot create " + path);
  }
  if (Ff().avformat_write_header(w.oc, nullptr) < 0) {
    Ff().avcodec_free_context(&c);
    return w.Fail("cannot write the header");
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
  if (ok && Ff().av_write_trailer(w.oc) < 0) ok = w.Fail("cannot finish the file");
  return ok;
}

}  // namespace ksmdec
