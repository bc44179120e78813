// The groundwork's heavy cases: fifteen bursts at once (one on each of 15
// units, every burst kind), a sphere of 128 quads and a patterned copy of a
// unit. Each iteration is a whole life of the bursts, its object passes
// timed; the routines are timed a call at a time.
#define KS_EDITION_US 1

#include <benchmark/benchmark.h>

#include <cstring>

#include "bench/bench_effects/effect_bench.h"
#include "logic/core/battle_units.h"
#include "host/gpu/libgpu.h"
#include "logic/core/display_buffers.h"
#include "logic/core/object_views.h"
#include "logic/effects/bursts.h"
#include "logic/effects/effect_routines.h"
#include "logic/flow/frame_driver.h"

namespace KS_EDITION_NS {
namespace {

constexpr u16 kBurstKinds[] = {KIND_BURST_HIT_A, KIND_BURST_DEFEAT_A, KIND_BURST_HIT_B,  KIND_BURST_DEFEAT_B,
                               KIND_BURST_HIT_C, KIND_BURST_DEFEAT_C, KIND_BURST_HIT_D,  KIND_BURST_DEFEAT_D};

void BM_FifteenBursts(benchmark::State& state) {
  EffectLife life;
  life.fixture = EffectBenchMap(12, 12, 15);
  life.options.kind = kBurstKinds[0];
  life.frames = 78;  // every burst lives at most 78 frames (the slow dissolves)
  life.prepare = [](EffectBenchScene& scene) {
    for (int id = 2; id <= 15; ++id) SpawnAtUnit(scene, id, kBurstKinds[(id - 1) % 8]);
  };
  RunEffectLives(state, life);
}
BENCHMARK(BM_FifteenBursts)->Iterations(20);

void BM_Sphere(benchmark::State& state) {
  EffectBenchScene scene;
  EffectRunOptions o;
  o.kind = KIND_BURST_HIT_A;  // any kind: the scene's camera and pictures
  if (!scene.Start(EffectBenchMap(5, 5, 1), o)) return state.SkipWithError("scene");
  GameObject sphere{};
  sphere.x = sphere.z = 640;
  sphere.y = 256;
  sphere.tick = 384;
  sphere.param = 256;
  Drawn(&sphere)->spriteId = 88;
  Drawn(&sphere)->blend = 2;
  for (auto _ : state) {
    ClearOTag(gPrimBuffer->ot, FRAME_OT_SIZE);
    gPrimCount = 0;
    sphere.step2 = static_cast<u16>(sphere.step2 + 32);
    DrawSphere(&sphere);
    benchmark::DoNotOptimize(gPrimCount);
  }
  state.counters["quads"] = gPrimCount;
}
BENCHMARK(BM_Sphere);

void BM_PatternedCopy(benchmark::State& state) {
  EffectBenchScene scene;
  EffectRunOptions o;
  o.kind = KIND_BURST_HIT_A;
  if (!scene.Start(EffectBenchMap(5, 5, 1), o)) return state.SkipWithError("scene");
  const GameObject* unit = scene.Fixture().Unit(1)->spriteObject;
  PatternCopyParams p{172, 25, 0, 0, 2, 4, 200, 200, 200};
  for (auto _ : state) {
    ClearOTag(gPrimBuffer->ot, FRAME_OT_SIZE);
    gPrimCount = 0;
    p.scrollY = static_cast<u8>(p.scrollY + 1);
    DrawPatternedCopy(unit, &p);
    benchmark::DoNotOptimize(gPrimCount);
  }
}
BENCHMARK(BM_PatternedCopy);

}  // namespace
}  // namespace KS_EDITION_NS
