// The unit glows' heavy cases: fifteen sparkle glows at once (one on each of
// 15 units: fifteen pattern images rebuilt and 180 sparkles a frame) and the
// walled glow with its 64 wall quads. Each iteration is a whole life of the
// effects, its object passes timed.
#define KS_EDITION_US 1

#include <benchmark/benchmark.h>

#include "bench/bench_effects/effect_bench.h"
#include "logic/effects/glow_family.h"

namespace KS_EDITION_NS {
namespace {

// Runs `frames` frames of `kind` on each of `units` units; reports the
// frames' times and the most quads one took.
void RunGlows(benchmark::State& state, u16 kind, int units, int frames) {
  EffectLife life;
  life.fixture = EffectBenchMap(12, 12, units);
  life.options.kind = kind;
  life.frames = frames;
  life.prepare = [kind, units](EffectBenchScene& scene) {
    for (int id = 2; id <= units; ++id) SpawnAtUnit(scene, id, kind);
  };
  RunEffectLives(state, life);
}

void BM_FifteenSparkleGlows(benchmark::State& state) { RunGlows(state, KIND_SPARKLE_GLOW, 15, 61); }
BENCHMARK(BM_FifteenSparkleGlows)->Iterations(20);

void BM_WalledGlow(benchmark::State& state) { RunGlows(state, KIND_WALLED_GLOW, 1, 160); }
BENCHMARK(BM_WalledGlow)->Iterations(20);

}  // namespace
}  // namespace KS_EDITION_NS
