// The movie and XA feeders and the subtitle drawer: a normal frame read, the
// longest frame scan (6,000 sectors), one pump pass of 400 sectors, and one
// cue drawn at 1280 x 960. The decoder is left out (it has its own bench).
#define KS_EDITION_US 1

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "host/movie/movie_subs.h"
#include "host/present/present_buffer.h"
#include "host/present/subtitle_draw.h"
#include "host/start/cdrom.h"
#include "host/start/disc_image.h"
#include "host/start/movie_feeder.h"
#include "host/start/xa_pump.h"
#include "tools/discbuilder/streams.h"

namespace {

using namespace us;

constexpr s32 kMovie = 1000;
constexpr s32 kFrames = 200;

int AcceptDecode(const u8*, s32, s32, s32, u16*) { return 0; }
int NoSector(const u8*, s32, s32) { return 0; }
int NoneQueued() { return 0; }
void Nothing() {}
int Stopped() { return 0; }

// A movie of 200 frames of 9 chunks with an audio sector after every 8, and
// 6,500 plain sectors after it; mounted once.
void Mount() {
  static bool done = false;
  if (done) return;
  done = true;
  ksdisc::DiscBuilder disc;
  ksdisc::PutMovieStream(&disc, kMovie, {.frames = kFrames, .chunks = 9, .videoPerAudio = 8, .minSectors = 9000});
  const std::string path = std::string(getenv("TMPDIR") ? getenv("TMPDIR") : "/tmp") + "/ks_bench_feeders.bin";
  std::string err;
  if (!disc.Write(path, &err) || !PC_OpenDiscImage(path.c_str())) std::abort();
  gMovieOutput.decode = AcceptDecode;
  gXaOutput = {NoSector, NoneQueued, Nothing, Nothing, Nothing, Stopped};
}

void StartMovie() {
  CdlLOC loc;
  CdIntToPos(kMovie, &loc);
  CdControl(CdlSetloc, reinterpret_cast<u8*>(&loc), nullptr);
  CdRead2(0x1C0);
}

void BM_ReadMovieFrame(benchmark::State& state) {
  Mount();
  StartMovie();
  s32 n = 1;
  for (auto _ : state) {
    if (++n > kFrames) {
      state.PauseTiming();
      StartMovie();
      n = 2;
      state.ResumeTiming();
    }
    PC_ReadMovieFrame(n);
  }
}
BENCHMARK(BM_ReadMovieFrame);

// A frame no sector carries: the scan reads its whole 6,000 sectors.
void BM_ReadMovieFrameFullScan(benchmark::State& state) {
  Mount();
  for (auto _ : state) {
    state.PauseTiming();
    StartMovie();
    gDiscImage.movieCursor = kMovie + kFrames * 11;  // past the frames
    gDiscImage.movieLastFrame = 1;
    state.ResumeTiming();
    PC_ReadMovieFrame(2);
  }
}
BENCHMARK(BM_ReadMovieFrameFullScan)->Unit(benchmark::kMicrosecond);

// One pass that reads its 400 sectors (nothing taken, as without sound).
void BM_PumpPass(benchmark::State& state) {
  Mount();
  for (auto _ : state) {
    state.PauseTiming();
    gDiscImage.xaActive = 1;
    gDiscImage.xaCursor = kMovie;
    gDiscImage.xaMisses = 0;
    gDiscImage.xaHeard = 0;
    state.ResumeTiming();
    PC_PumpXa();
  }
}
BENCHMARK(BM_PumpPass)->Unit(benchmark::kMicrosecond);

void BM_DrawCue(benchmark::State& state) {
  constexpr int W = 1280, H = 960;
  PC_PresentBufferReserve(W * H * 3);
  SubtitleCue cue{};
  cue.x = 20;
  cue.y = 180;
  cue.w = 280;
  cue.h = 50;
  cue.lineCount = 2;
  std::strcpy(cue.lines[0], state.range(0) ? "The old road east is closed, captain." : "The old road # east");
  std::strcpy(cue.lines[1], "We march at dawn, with or without them.");
  for (auto _ : state) PC_PresentDrawCue(&cue, W, H);
}
BENCHMARK(BM_DrawCue)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

}  // namespace
BENCHMARK_MAIN();
