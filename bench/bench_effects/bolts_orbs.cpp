// The bolt family's heavy cases: a charged strike while six falling bolts
// overlap (its frames 48..150), a bolt-burst relay's descending bolt, the
// lightning between orbs with its 28 bolt nodes and a fifteen-target arc
// volley. Each iteration is a whole effect, its object passes timed.
#define KS_EDITION_US 1

#include <benchmark/benchmark.h>

#include "bench/bench_effects/effect_bench.h"
#include "logic/effects/bolt_relays.h"
#include "logic/effects/arc_volleys.h"
#include "logic/effects/charged_strikes.h"
#include "logic/effects/effect_common.h"
#include "logic/effects/orb_lightning.h"
#include "logic/effects/orbit_sparks.h"

namespace KS_EDITION_NS {
namespace {

// Runs `kind` on the bench map for `frames` frames; frames before `from`
// run untimed.
void RunBoltEffect(benchmark::State& state, u16 kind, int from, int frames) {
  EffectLife life;
  life.fixture = EffectBenchMap(6, 6, 1);
  life.options.kind = kind;
  life.frames = frames;
  life.firstTimed = from;
  RunEffectLives(state, life);
}

void BM_ChargedStrikeSixBolts(benchmark::State& state) { RunBoltEffect(state, KIND_CHARGED_STRIKE, 48, 150); }
BENCHMARK(BM_ChargedStrikeSixBolts)->Iterations(10);

void BM_BoltBurstRelay(benchmark::State& state) { RunBoltEffect(state, KIND_BOLT_BURST_RELAY, 1, 86); }
BENCHMARK(BM_BoltBurstRelay)->Iterations(10);

// A volley on fifteen targets: a piece per target a frame for 17 frames,
// each drawing up to 16 quads (up to 1,200 quads).
void BM_FifteenTargetArcVolley(benchmark::State& state) {
  EffectLife life;
  life.fixture = EffectBenchMap(12, 12, 16);
  life.options.kind = KIND_ARC_VOLLEY_AREA;
  life.frames = 52;
  life.prepare = [](EffectBenchScene& scene) {
    ClearTargetList();
    for (int id = 2; id <= 16; ++id) {
      const GameObject* unit = scene.Fixture().Unit(id)->spriteObject;
      AppendTarget(static_cast<u8>(unit->x >> 8), static_cast<u8>(unit->z >> 8));
    }
  };
  RunEffectLives(state, life);
}
BENCHMARK(BM_FifteenTargetArcVolley)->Iterations(10);

void BM_OrbitingPairs(benchmark::State& state) { RunBoltEffect(state, KIND_ORBIT_SPARKS, 1, 190); }
BENCHMARK(BM_OrbitingPairs)->Iterations(10);

// The 28 nodes with their 32 ribbons while the orbs close in, then 28 rays
// and the pillars: the whole cast, 200 frames.
void BM_OrbLightning(benchmark::State& state) { RunBoltEffect(state, KIND_ORB_LIGHTNING_CAST, 1, 200); }
BENCHMARK(BM_OrbLightning)->Iterations(10);

}  // namespace
}  // namespace KS_EDITION_NS
