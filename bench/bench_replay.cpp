// The whole drawing pipeline on the battle-like trace (tools/tracegen): one
// iteration replays one frame (records, native drawing, the high-resolution
// pass in bands, present), at internal scales 1 to 4; the video-memory hash
// that the replayer adds for its result line is measured on its own. The
// band thread count is the process's (KS_RASTER_THREADS), so bench/replay.sh
// runs this program once per thread count. BM_Memset writes the
// high-resolution memory in use at each scale once, for comparison.
#define KS_EDITION_US 1

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "host/gpu/hires_vram.h"
#include "host/gpu/libgpu.h"
#include "host/gpu/raster_queue.h"
#include "host/gpu/trace.h"
#include "host/gpu/trace_format.h"
#include "tools/tracegen/trace_gen.h"

namespace {

using namespace KS_EDITION_NS;

const std::string& BattleTrace() {
  static const std::string bytes = kstrace::MakeBattleTrace(120);
  return bytes;
}

void BM_ReplayFrame(benchmark::State& state) {
  const int scale = static_cast<int>(state.range(0));
  PC_SetInternalScale(scale);
  std::string bytes = BattleTrace();
  FILE* file = fmemopen(bytes.data(), bytes.size(), "rb");
  GpuReplayReader reader{};
  reader.file = file;
  fseek(file, 4, SEEK_SET);
  for (auto _ : state) {
    if (PC_GpuReplayNextFrame(&reader) != GpuReplayStep::kFrame) {
      // The trace ended: start it again (not timed).
      state.PauseTiming();
      fseek(file, 4, SEEK_SET);
      state.ResumeTiming();
      PC_GpuReplayNextFrame(&reader);
    }
  }
  state.counters["threads"] = gRasterThreadCount;
  PC_GpuReplayRelease(&reader);
  fclose(file);
}

void BM_Memset(benchmark::State& state) {
  const int scale = static_cast<int>(state.range(0));
  const size_t bytes = static_cast<size_t>(scale) * scale * kVramPixels * sizeof(u16);
  std::vector<u16> memory(bytes / sizeof(u16));
  int value = 0;
  for (auto _ : state) {
    std::memset(memory.data(), ++value, bytes);
    benchmark::DoNotOptimize(memory.data());
    benchmark::ClobberMemory();
  }
}

void BM_FrameHash(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(PC_GpuTraceHash(gVram, sizeof gVram));
}

}  // namespace

// Wall-clock time per frame, and the CPU time of all the process's threads.
BENCHMARK(BM_ReplayFrame)->DenseRange(1, 4)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime()->MinTime(1.5);
BENCHMARK(BM_Memset)->DenseRange(1, 4)->Unit(benchmark::kMillisecond)->MinTime(0.5);
BENCHMARK(BM_FrameHash)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
