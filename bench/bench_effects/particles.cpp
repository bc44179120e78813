// The particle family's heavy cases, each a whole life of the effect with
// its object passes timed: a rockfall with 120 free slots (four waves of
// five rock pairs and eight sparks), the converging shards (80 shards in
// flight at the fifth burst) and the bursting projectile (96 bouncing
// pieces).
#define KS_EDITION_US 1

#include <benchmark/benchmark.h>

#include <algorithm>

#include "bench/bench_effects/effect_bench.h"
#include "logic/effects/converging_shards.h"
#include "logic/effects/projectile_particles.h"
#include "logic/effects/rockfall.h"

namespace KS_EDITION_NS {
namespace {

void RunParticleLife(benchmark::State& state, const EffectRunOptions& o, int frames) {
  long total = 0, slowest = 0, counted = 0;
  int peak = 0;
  for (auto _ : state) {
    state.PauseTiming();
    EffectBenchScene scene;
    if (!scene.Start(EffectBenchMap(8, 8, 2), o)) {
      state.SkipWithError("scene");
      return;
    }
    for (int f = 0; f < frames; ++f) {
      const long ns = scene.Frame();
      total += ns;
      slowest = std::max(slowest, ns);
      ++counted;
    }
    peak = std::max(peak, scene.PeakQuads());
    state.ResumeTiming();
  }
  ReportFrames(state, total, slowest, counted, peak);
}

void BM_RockfallWith120FreeSlots(benchmark::State& state) {
  EffectRunOptions o;
  o.kind = KIND_ROCKFALL_HIT;
  o.freeSlots = 121;  // 120 once its flash is in
  RunParticleLife(state, o, 101);
}
BENCHMARK(BM_RockfallWith120FreeSlots)->Iterations(20);

void BM_ConvergingShards(benchmark::State& state) {
  EffectRunOptions o;
  o.kind = KIND_CONVERGING_SHARDS;
  RunParticleLife(state, o, 67);
}
BENCHMARK(BM_ConvergingShards)->Iterations(20);

void BM_BurstingProjectile(benchmark::State& state) {
  EffectRunOptions o;
  o.kind = KIND_BURSTING_PROJECTILE;
  o.cursorRow = 2, o.cursorColumn = 2;
  RunParticleLife(state, o, 80);
}
BENCHMARK(BM_BurstingProjectile)->Iterations(20);

}  // namespace
}  // namespace KS_EDITION_NS
