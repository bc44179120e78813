// The ring-band family's heavy frames: the dome burst while its dome of 80
// quads stands with its rings and flash, the swelling bubble's 136 quads,
// and the darkening ring with 128 motes alive. Each iteration is one run
// of the cast; only the frames named are timed.
#define KS_EDITION_US 1

#include <benchmark/benchmark.h>

#include <functional>
#include <utility>

#include "bench/bench_effects/effect_bench.h"
#include "logic/core/object_views.h"
#include "logic/effects/light_bands.h"

namespace KS_EDITION_NS {
namespace {

// Runs `kind` on unit 1's tile for `frames` frames, timing frames first..last.
void RunCast(benchmark::State& state, u16 kind, int frames, int first, int last,
             std::function<void(int, EffectBenchScene&)> before = nullptr) {
  EffectLife life;
  life.fixture = EffectBenchMap(9, 9, 3) + "targets 0,0 0,2 0,4\n";
  life.options.kind = kind;
  life.frames = frames;
  life.firstTimed = first;
  life.lastTimed = last;
  life.beforeFrame = std::move(before);
  RunEffectLives(state, life);
}

void BM_DomeBurstDome(benchmark::State& state) { RunCast(state, KIND_DOME_BURST, 135, 61, 127); }
BENCHMARK(BM_DomeBurstDome)->Iterations(20);

void BM_SwellingBubble(benchmark::State& state) { RunCast(state, KIND_SWELLING_BUBBLE, 256, 1, 256); }
BENCHMARK(BM_SwellingBubble)->Iterations(20);

void BM_DarkeningRingMotes(benchmark::State& state) {
  // Three more rounds of 32 motes beside the cast's own at its frame 33.
  RunCast(state, KIND_DARKENING_RING, 64, 34, 64, [](int f, EffectBenchScene& scene) {
    if (f != 33) return;
    const GameObject* unit = scene.Fixture().Unit(1)->spriteObject;
    for (int i = 0; i < 96; ++i) {
      GameObject* m = SpawnObject();
      m->kind = KIND_RING_MOTE;
      m->x = unit->x, m->y = unit->y, m->z = unit->z;
      MovingPiece* p = ObjectView<MovingPiece>(m);
      p->velocity[0] = static_cast<s16>(i % 7 * 4 - 12);
      p->velocity[2] = static_cast<s16>(i % 5 * 4 - 8);
      m->tick = 64;
    }
  });
}
BENCHMARK(BM_DarkeningRingMotes)->Iterations(20);

}  // namespace
}  // namespace KS_EDITION_NS
