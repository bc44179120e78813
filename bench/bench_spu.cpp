// Rendering one 512-frame mixer block (11.6 ms of audio) with 0, 8, 24 and 32
// looping voices, reverb off and on. "xRealTime" is how many times faster
// than real time the block renders; "allocs" counts heap allocations inside
// the timed loop (the render path must make none).
#define KS_EDITION_US 1  // both editions run the same code; measure one copy

#include <benchmark/benchmark.h>

#include <vector>

#include "host/sound/spu_mixer.h"
#include "host/sound/spu_voice.h"
#include "tests/support/new_counter.h"

namespace {

using namespace KS_EDITION_NS;

constexpr u16 kAdsr1 = (8 << 10) | (6 << 4) | 11;  // attack, decay to 24576
constexpr u16 kAdsr2 = (31 << 8) | (3 << 6) | 10;  // held sustain

const std::vector<s16>& Sample() {
  static std::vector<s16> pcm = [] {
    std::vector<s16> p(4096);
    u32 seed = 12345;
    for (s16& s : p) {
      seed = seed * 1103515245 + 12345;
      s = static_cast<s16>((seed >> 16) % 40000 - 20000);
    }
    return p;
  }();
  return pcm;
}

void BM_SpuBlock(benchmark::State& state) {
  const int voices = static_cast<int>(state.range(0));
  const bool reverb = state.range(1) != 0;
  PC_SpuVoicesReset();
  const std::vector<s16>& pcm = Sample();
  for (int v = 0; v < voices; ++v) {
    // Pitches from a fifth below to two octaves above the sample's own rate.
    const u32 step = 2731 + static_cast<u32>(v) * 431;
    PC_SpuVoiceStart(static_cast<u32>(v), pcm.data(), static_cast<s32>(pcm.size()), 1024,
                     static_cast<s32>(pcm.size()), step, 0.3f, 0.25f, kAdsr1, kAdsr2, reverb && (v & 1) == 0);
  }
  PC_SpuSetMasterVolume(127, 127);
  PC_SpuSetReverb(reverb ? 1 : 0, 0.47f);
  PC_SpuRenderBlock();  // past the attack

  gNewCount = 0;
  gCountNew = true;
  for (auto _ : state) {
    PC_SpuRenderBlock();
    benchmark::DoNotOptimize(gSpuMixer.block);
  }
  gCountNew = false;
  for (int v = 0; v < voices; ++v) {
    if (!PC_SpuVoiceActive(static_cast<u32>(v))) state.SkipWithError("a voice fell silent");
  }
  const double blockSeconds = static_cast<double>(SPU_BLOCK_FRAMES) / SPU_MIX_RATE;
  state.counters["xRealTime"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * blockSeconds, benchmark::Counter::kIsRate);
  state.counters["allocs"] = static_cast<double>(gNewCount);
}

BENCHMARK(BM_SpuBlock)
    ->ArgNames({"voices", "reverb"})
    ->ArgsProduct({{0, 8, 24, 32}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
