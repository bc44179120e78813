// Rain over a 12 x 24 battle map of water tiles: one frame of the object pass
// with the drops falling, drawing and splashing, for one shower source (the
// map's own rain: some 250 drops and splashes alive) and for eight (the pool
// full, so most new drops land in the pool's dummy after a full scan).
// "objects" counts the live objects, "quads" the quads drawn in the frame.
#define KS_EDITION_US 1  // both editions run the same code; measure one copy

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "bench/battle_bench_frame.h"
#include "host/gpu/libgpu.h"
#include "host/gte/gte.h"
#include "logic/core/display_buffers.h"
#include "logic/core/game_object.h"
#include "logic/story/ambient_emitters.h"
#include "tools/battlefixture/battle_fixture.h"

namespace {

using namespace KS_EDITION_NS;

void LoadRainyMap(int emitters) {
  static BattleFixture fixture;
  std::string text;
  for (int r = 0; r < 12; ++r) {
    for (int c = 0; c < 24; ++c) text += c ? " 4" : "4";
    text += '\n';
  }
  text += "mesh\nseed 3\n";
  for (int i = 0; i < emitters; ++i) text += "object 676 0 0\n";
  if (!fixture.Load(text)) std::abort();
  MapEventBenchCamera();
}

void Frame() {
  ClearOTag(gPrimBuffer->ot, FRAME_OT_SIZE);
  gPrimCount = 0;
  RunObjects();
}

void BM_RainFrame(benchmark::State& state) {
  LoadRainyMap(static_cast<int>(state.range(0)));
  for (int i = 0; i < 60; ++i) Frame();  // the showers reach their steady state
  for (auto _ : state) {
    Frame();
    benchmark::ClobberMemory();
  }
  state.counters["objects"] = OBJECT_POOL_SIZE - FIRST_SPAWN_SLOT - CountFreeObjects();
  state.counters["quads"] = gPrimCount;
}
BENCHMARK(BM_RainFrame)->Arg(1)->Arg(8);

}  // namespace

BENCHMARK_MAIN();
