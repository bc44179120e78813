// The computed figures: the orb mesh's build (its 256 roughening passes),
// one orb frame (99 vertex transforms and 80 quads), the folding box's and
// the prisms' whole lives, and the whirlwind lifting fifteen units.
#define KS_EDITION_US 1

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>

#include "bench/bench_effects/effect_bench.h"
#include "host/gpu/libgpu.h"
#include "host/start/kernel.h"
#include "logic/core/display_buffers.h"
#include "logic/core/object_views.h"
#include "logic/effects/circling_cast.h"
#include "logic/effects/folding_box.h"
#include "logic/effects/orb_mesh.h"
#include "logic/effects/orbiting_prisms.h"

namespace KS_EDITION_NS {
namespace {

void BM_OrbMeshBuild(benchmark::State& state) {
  PC_SetRandSeed(1);
  for (auto _ : state) {
    BuildDeformedOrbMesh();
    benchmark::DoNotOptimize(gDeformedOrbMesh[40].vx);
  }
}
BENCHMARK(BM_OrbMeshBuild);

void BM_OrbMeshFrame(benchmark::State& state) {
  EffectBenchScene scene;
  EffectRunOptions o;
  o.kind = KIND_DEFORMED_ORB;
  o.fields = {{"size", 128}};
  if (!scene.Start(EffectBenchMap(5, 5, 1), o)) return state.SkipWithError("scene");
  GameObject* orb = scene.Run().Root();
  long total = 0, slowest = 0, frames = 0;
  for (auto _ : state) {
    ObjectView<DeformedOrb>(orb)->a1 = static_cast<s16>(ObjectView<DeformedOrb>(orb)->a1 + 32);
    const long ns = scene.Frame();
    total += ns;
    slowest = std::max(slowest, ns);
    ++frames;
  }
  ReportFrames(state, total, slowest, frames, scene.PeakQuads());
}
BENCHMARK(BM_OrbMeshFrame);

// A whole life of kind `kind` on `fixture`, its object passes timed.
void RunLife(benchmark::State& state, const std::string& fixture, u16 kind, int frames) {
  EffectLife life;
  life.fixture = fixture;
  life.options.kind = kind;
  life.frames = frames;
  RunEffectLives(state, life);
}

void BM_FoldingBoxLife(benchmark::State& state) { RunLife(state, EffectBenchMap(5, 5, 1), KIND_FOLDING_BOX, 218); }
BENCHMARK(BM_FoldingBoxLife)->Iterations(10);

void BM_OrbitingPrismsLife(benchmark::State& state) {
  RunLife(state, EffectBenchMap(5, 5, 1), KIND_ORBITING_PRISMS, 196);
}
BENCHMARK(BM_OrbitingPrismsLife)->Iterations(10);

// Fifteen units two tiles apart, every one of them in the target list.
std::string FifteenTargets() {
  std::string targets = "state actionTargetRow=0 actionTargetColumn=0\ntargets";
  for (int i = 0; i < 15; ++i) targets += " " + std::to_string(2 * (i / 6)) + "," + std::to_string(2 * (i % 6));
  return targets + "\n" + EffectBenchMap(12, 12, 15);
}

void BM_WhirlwindFifteenLifted(benchmark::State& state) {
  RunLife(state, FifteenTargets(), KIND_CIRCLING_CAMERA_CAST, 259);
}
BENCHMARK(BM_WhirlwindFifteenLifted)->Iterations(5);

}  // namespace
}  // namespace KS_EDITION_NS
