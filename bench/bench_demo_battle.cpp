// The demo battle (map 8's demonstration on the demo disc: terrain, every
// unit, the enemy AI deciding, walks, attacks and casts with their effects).
//
// BM_DemoBattleReplay: the drawing of its busiest frames, replayed from the
// trace kept in bench/data (recorded from the game, cut by `ks-tracegen cut`
// to the twelve frames with the most primitives: the terrain, the units, a
// heavy effect and the enemy banner window), at internal scales 1, 2 and 4. The
// band threads are the process's (KS_RASTER_THREADS); bench/demo_battle.sh
// runs it on 1, 2 and 4. Goal: scale 4 on 2 threads within a quarter of a
// field, 4.17 ms.
//
// BM_DemoBattleLogic: one main-loop pass of the same battle with the drawing
// left out (the rasteriser's sink discards what DrawOTag hands it): the state
// handler, the map part, every object, the AI's thinking and the effects.
// Goal: within 1 ms a frame. The battle starts again when the demonstration
// ends.
#define KS_EDITION_US 1  // both editions run the same code; measure one copy

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "host/gpu/hires_vram.h"
#include "host/gpu/raster.h"
#include "host/gpu/raster_queue.h"
#include "host/gpu/trace.h"
#include "logic/core/game_state.h"
#include "logic/flow/main_loop.h"
#include "logic/saves/title_entries.h"
#include "tools/common/deployed_disc.h"
#include "tools/common/virtual_clock.h"
#include "tools/discbuilder/demo.h"

namespace {

using namespace KS_EDITION_NS;

// The kept trace, unpacked once.
const std::string& DemoTrace() {
  static const std::string bytes = [] {
    std::string out;
    gzFile f = gzopen(KS_DEMO_BATTLE_TRACE, "rb");
    if (!f) return out;
    char buffer[1 << 16];
    for (int n; (n = gzread(f, buffer, sizeof buffer)) > 0;) out.append(buffer, static_cast<size_t>(n));
    gzclose(f);
    return out;
  }();
  return bytes;
}

void BM_DemoBattleReplay(benchmark::State& state) {
  PC_SetInternalScale(static_cast<int>(state.range(0)));
  std::string bytes = DemoTrace();
  if (bytes.size() < 8) {
    state.SkipWithError("cannot read " KS_DEMO_BATTLE_TRACE);
    return;
  }
  FILE* file = fmemopen(bytes.data(), bytes.size(), "rb");
  GpuReplayReader reader{};
  reader.file = file;
  fseek(file, 4, SEEK_SET);
  // The first frame is the video memory as the busy stretch found it.
  PC_GpuReplayNextFrame(&reader);
  const long busy = ftell(file);
  u64 prims = 0;
  for (auto _ : state) {
    if (PC_GpuReplayNextFrame(&reader) != GpuReplayStep::kFrame) {
      state.PauseTiming();
      fseek(file, busy, SEEK_SET);
      state.ResumeTiming();
      PC_GpuReplayNextFrame(&reader);
    }
    prims += reader.primCount;
  }
  state.counters["threads"] = gRasterThreadCount;
  state.counters["prims"] = benchmark::Counter(static_cast<double>(prims), benchmark::Counter::kAvgIterations);
  PC_GpuReplayRelease(&reader);
  fclose(file);
}

void DiscardPolygon(const RasterTarget*, const RasterVertex*, const RasterVertex*, const RasterVertex*,
                    const RasterVertex*, s32, s32, s32, s32, s32, s32, s32, s32) {}
void DiscardRect(const RasterTarget*, s32, s32, s32, s32, s32, s32, s32) {}

constexpr u32 kDemoBattleState = 27;

// The demo deployment, its disc mounted and the boot pass run; false when
// any step fails.
bool BootDemo() {
  static int booted = -1;
  if (booted >= 0) return booted;
  booted = 0;
  static char dir[] = "/tmp/ks-bench-demo-XXXXXX";
  if (!mkdtemp(dir)) return false;
  // The mounted image stays open; its folder goes when the program ends.
  std::atexit([] {
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
  });
  std::string err;
  if (!ksdisc::WriteDemoDeploy(dir, {ksdisc::Release::Usa}, &err)) {
    std::fprintf(stderr, "bench_demo_battle: %s\n", err.c_str());
    return false;
  }
  setenv("KS_DEPLOY_DIR", dir, 1);
  kstools::UseVirtualClock();
  if (!MountDeployedDisc("bench_demo_battle")) return false;
  std::memset(&gState, 0, sizeof gState);
  MainLoopPass();
  booted = 1;
  return true;
}

void EnterDemoBattle() {
  gState.primary = kDemoBattleState;
  gState.mapNum = 8;
  gState.secondary = gState.state3 = gState.state4 = 0;
  // The stage's loads and the intro.
  for (int i = 0; i < 60; ++i) MainLoopPass();
}

void BM_DemoBattleLogic(benchmark::State& state) {
  if (!BootDemo()) {
    state.SkipWithError("cannot boot the demo disc");
    return;
  }
  const RasterSink drawing = gRasterSink;
  gRasterSink = {DiscardPolygon, DiscardRect};
  EnterDemoBattle();
  std::vector<double> times;
  times.reserve(static_cast<size_t>(state.max_iterations));
  int restarts = 0;
  for (auto _ : state) {
    if (gState.primary != kDemoBattleState) {
      state.PauseTiming();
      EnterDemoBattle();
      ++restarts;
      state.ResumeTiming();
    }
    const auto start = std::chrono::steady_clock::now();
    MainLoopPass();
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    times.push_back(ms);
  }
  std::sort(times.begin(), times.end());
  if (!times.empty()) {
    state.counters["p99_ms"] = times[times.size() * 99 / 100];
    state.counters["worst_ms"] = times.back();
    state.counters["over_1ms"] = static_cast<double>(times.end() - std::upper_bound(times.begin(), times.end(), 1.0));
  }
  state.counters["restarts"] = restarts;
  gRasterSink = drawing;
}

}  // namespace

BENCHMARK(BM_DemoBattleReplay)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime()->MinTime(1.0);
// About two rounds of the demonstration's turns.
BENCHMARK(BM_DemoBattleLogic)->Unit(benchmark::kMillisecond)->Iterations(2400);

BENCHMARK_MAIN();
