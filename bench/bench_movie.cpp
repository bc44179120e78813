// Movie pictures: nanoseconds per 320 x 240 frame through the movie-frame
// decoder (DC-only, a typical picture, escape-dense blocks), each with the
// checksum of its output; milliseconds per 1920 x 1080 HD picture decoded
// and converted to RGB24 from an .mp4 file.
#define KS_EDITION_US 1  // both editions run the same code; measure one copy

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "host/movie/hd_video.h"
#include "host/movie/mdec.h"
#include "tools/mdec/mdec_encode.h"
#include "tools/mdec/movie_file.h"

namespace {

using namespace KS_EDITION_NS;

constexpr int kW = 320, kH = 240;

// A picture with edges, gradients and texture, like a rendered scene.
std::vector<std::uint8_t> Scene(int w, int h, int phase) {
  // Three bytes per pixel, row by row, so pixel (x, y) starts at byte (y * w + x) * 3.
  std::vector<std::uint8_t> rgb(static_cast<std::size_t>(w) * h * 3);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      std::uint8_t* p = &rgb[(static_cast<std::size_t>(y) * w + x) * 3];
      // Red rings around the centre, a green checkerboard of 24-pixel squares that slides 4 pixels
      // per phase, and a blue diagonal ramp; at (0, 0) with phase 0 green is 60, since (0 / 24 + 0
      // / 24) % 2 is 0.
      const double r = std::hypot(x - w / 2.0, y - h / 2.0);
      p[0] = static_cast<std::uint8_t>(128 + 100 * std::sin(r / 9.0 + phase * 0.3));
      p[1] = static_cast<std::uint8_t>(((x + phase * 4) / 24 + y / 24) % 2 ? 200 : 60);
      p[2] = static_cast<std::uint8_t>((x * 7 + y * 13 + phase) % 256);
    }
  return rgb;
}

std::vector<u8> Frame(int kind) {
  // Macroblocks of 16 x 16 rounded up: 20 columns by 15 rows, so 300 macroblocks of six blocks
  // each.
  const int cols = (kW + 15) / 16, rows = (kH + 15) / 16;
  if (kind == 1) {
    const auto rgb = Scene(kW, kH, 0);
    return ksmdec::EncodePicture(rgb.data(), kW, kH, 6, 2);
  }
  ksmdec::Encoder enc(8, 2);
  std::uint32_t seed = 99;
  for (int m = 0; m < cols * rows; ++m)
    for (int b = 0; b < 6; ++b) {
      int levels[64] = {};
      // The seed's upper half is 0..65535, so the DC level falls in -200..199; for kind 0 it is
      // the only non-zero level.
      seed = seed * 1103515245 + 12345;
      levels[0] = static_cast<int>(seed >> 16) % 400 - 200;
      if (kind == 2)  // escape-dense: every position, levels the table has no code for
        for (int p = 1; p < 64; ++p) levels[p] = (p & 1 ? 1 : -1) * (45 + p);
      enc.Block(static_cast<ksmdec::Component>(b), levels);
    }
  return enc.Finish();
}

void BM_MdecFrame(benchmark::State& state) {
  const std::vector<u8> frame = Frame(static_cast<int>(state.range(0)));
  std::vector<u16> out(kW * kH);
  for (auto _ : state) {
    const int r = PC_MdecDecodeFrame(frame.data(), static_cast<int>(frame.size()), kW, kH, out.data());
    if (r != 0) state.SkipWithError("decode failed");
    benchmark::DoNotOptimize(out.data());
  }
  // FNV-1a over whole 16-bit pixels of the last decode, so runs can be compared by this one
  // number.
  std::uint32_t sum = 2166136261u;
  for (u16 p : out) sum = (sum ^ p) * 16777619u;
  state.counters["checksum"] = static_cast<double>(sum);
  state.counters["bytes"] = static_cast<double>(frame.size());
}
BENCHMARK(BM_MdecFrame)->Arg(0)->ArgName("dc_only")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MdecFrame)->Arg(1)->ArgName("typical")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MdecFrame)->Arg(2)->ArgName("escape_dense")->Unit(benchmark::kMicrosecond);

void BM_HdPicture(benchmark::State& state) {
  constexpr int kPictures = 24;
  const char* tmp = std::getenv("TMPDIR");
  // The process id keeps concurrent runs from sharing a file; an unset or empty TMPDIR falls back
  // to /tmp.
  const std::string path = std::string(tmp && *tmp ? tmp : "/tmp") + "/ks_bench_hd_" + std::to_string(getpid()) + ".mp4";
  std::vector<ksmdec::Picture> pics;
  for (int i = 0; i < kPictures; ++i) pics.push_back({1920, 1080, Scene(1920, 1080, i)});
  std::string err;
  if (!ksmdec::WriteMovie(path, {}, pics, &err)) {
    state.SkipWithError(err.c_str());
    return;
  }
  // The pictures are on disk now and are not used again.
  pics.clear();
  int next = 0;
  if (!PC_HdVideoOpen(path.c_str())) state.SkipWithError("cannot open the movie");
  for (auto _ : state) {
    // After the last of the 24 pictures, reopening rewinds to picture 0 outside the timing, so
    // each timed iteration decodes exactly one picture.
    if (next == kPictures) {
      state.PauseTiming();
      PC_HdVideoOpen(path.c_str());
      next = 0;
      state.ResumeTiming();
    }
    int w = 0, h = 0;
    const u8* px = PC_HdVideoFrame(next++, &w, &h);
    if (!px || w != 1920) state.SkipWithError("no picture");
    benchmark::DoNotOptimize(px);
  }
  // The movie is closed before its temporary file is deleted.
  PC_HdVideoClose();
  std::remove(path.c_str());
}
BENCHMARK(BM_HdPicture)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
