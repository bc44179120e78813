// The unit glows' heavy cases: fifteen sparkle glows at once (one on each of
// 15 units: fifteen pattern images rebuilt and 180 sparkles a frame) and the
// walled glow with its 64 wall quads. Each iteration is a whole life of the
// effects, its object passes timed.
#define KS_EDITION_US 1

#include <benchmark/benchmark.h>

#include <algorithm>

#include "bench/bench_effects/effect_bench.h"
#include "logic/core/battle_units.h"
#include "logic/core/game_object.h"
#include "logic/effects/glow_family.h"

namespace KS_EDITION_NS {
namespace {

// Runs `frames` frames of `kind` on each of `units` units; reports the
// frames' times and the most quads one took.
void RunGlows(benchmark::State& state, u16 kind, int units, int frames) {
  long total = 0, slowest = 0, count = 0;
  int peak = 0;
  for (auto _ : state) {
    state.PauseTiming();
    EffectBenchScene scene;
    EffectRunOptions o;
    o.kind = kind;
    if (!scene.Start(EffectBenchMap(12, 12, units), o)) {
      state.SkipWithError("scene");
      return;
    }
    for (int id = 2; id <= units; ++id) {
      const GameObject* unit = scene.Fixture().Unit(id)->spriteObject;
      GameObject* g = SpawnObject();
      g->kind = kind;
      g->x = unit->x;
      g->z = unit->z;
    }
    for (int f = 0; f < frames; ++f) {
      const long ns = scene.Frame();
      total += ns;
      slowest = std::max(slowest, ns);
      ++count;
    }
    peak = std::max(peak, scene.PeakQuads());
    state.ResumeTiming();
  }
  ReportFrames(state, total, slowest, count, peak);
}

void BM_FifteenSparkleGlows(benchmark::State& state) { RunGlows(state, KIND_SPARKLE_GLOW, 15, 61); }
BENCHMARK(BM_FifteenSparkleGlows)->Iterations(20);

void BM_WalledGlow(benchmark::State& state) { RunGlows(state, KIND_WALLED_GLOW, 1, 160); }
BENCHMARK(BM_WalledGlow)->Iterations(20);

}  // namespace
}  // namespace KS_EDITION_NS
