// The computed figures: the orb mesh's build (its 256 roughening passes),
// one orb frame (99 vertex transforms and 80 quads), and the folding box's
// whole life of 218 object passes.
#define KS_EDITION_US 1

#include <benchmark/benchmark.h>

#include <algorithm>

#include "bench/bench_effects/effect_bench.h"
#include "host/gpu/libgpu.h"
#include "host/start/kernel.h"
#include "logic/core/display_buffers.h"
#include "logic/core/object_views.h"
#include "logic/effects/folding_box.h"
#include "logic/effects/orb_mesh.h"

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

void BM_FoldingBoxLife(benchmark::State& state) {
  long total = 0, slowest = 0, frames = 0;
  int peak = 0;
  for (auto _ : state) {
    state.PauseTiming();
    EffectBenchScene scene;
    EffectRunOptions o;
    o.kind = KIND_FOLDING_BOX;
    if (!scene.Start(EffectBenchMap(5, 5, 1), o)) return state.SkipWithError("scene");
    for (int f = 0; f < 218; ++f) {
      const long ns = scene.Frame();
      total += ns;
      slowest = std::max(slowest, ns);
      ++frames;
    }
    peak = std::max(peak, scene.PeakQuads());
    state.ResumeTiming();
  }
  ReportFrames(state, total, slowest, frames, peak);
}
BENCHMARK(BM_FoldingBoxLife)->Iterations(10);

}  // namespace
}  // namespace KS_EDITION_NS
