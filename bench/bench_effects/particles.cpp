// The particle family's heavy cases, each a whole life of the effect with
// its object passes timed: a rockfall with 120 free slots (four waves of
// five rock pairs and eight sparks), the converging shards (80 shards in
// flight at the fifth burst), the bursting projectile (96 bouncing
// pieces), the unit debris burst (16 pieces, then 128 in four frames, timed
// until the last has landed), the light column cast (its step 2: 80 strips
// and the streaks round the column), the ring column cast (the rune stack,
// the column and two strips a frame) and the unit aura of the phase upkeep.
#define KS_EDITION_US 1

#include <benchmark/benchmark.h>

#include <string>

#include "bench/bench_effects/effect_bench.h"
#include "logic/effects/converging_shards.h"
#include "logic/effects/debris_waves.h"
#include "logic/effects/projectile_particles.h"
#include "logic/effects/ring_column.h"
#include "logic/effects/rockfall.h"
#include "logic/effects/streak_columns.h"
#include "logic/effects/unit_aura.h"

namespace KS_EDITION_NS {
namespace {

// `settings`: fixture lines after the map (the casts' target list).
void RunParticleLife(benchmark::State& state, const EffectRunOptions& o, int frames,
                     const std::string& settings = "") {
  EffectLife life;
  life.fixture = EffectBenchMap(8, 8, 2) + settings;
  life.options = o;
  life.frames = frames;
  RunEffectLives(state, life);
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

void BM_UnitDebrisBurst(benchmark::State& state) {
  EffectRunOptions o;
  o.kind = KIND_UNIT_DEBRIS_BURST;
  RunParticleLife(state, o, 33 + 40);
}
BENCHMARK(BM_UnitDebrisBurst)->Iterations(20);

void BM_ColumnCast(benchmark::State& state) {
  EffectRunOptions o;
  o.kind = KIND_COLUMN_CAST;
  RunParticleLife(state, o, 153, "targets 0,0\n");
}
BENCHMARK(BM_ColumnCast)->Iterations(10);

void BM_RingColumnCast(benchmark::State& state) {
  EffectRunOptions o;
  o.kind = KIND_RING_COLUMN_CAST;
  RunParticleLife(state, o, 83, "targets 0,0\n");
}
BENCHMARK(BM_RingColumnCast)->Iterations(10);

void BM_UnitAura(benchmark::State& state) {
  EffectRunOptions o;
  o.kind = KIND_UNIT_AURA;
  RunParticleLife(state, o, 120);
}
BENCHMARK(BM_UnitAura)->Iterations(10);

}  // namespace
}  // namespace KS_EDITION_NS
