// Battle effects, one frame's object pass at a time. Each family times its
// own effects in bench_effects/<family>.cpp; this file holds the shared
// scene. The figures to compare with: 3% of a 16.7 ms frame (0.5 ms) for
// one effect, 6% (1 ms) for the heavy sets.
#define KS_EDITION_US 1  // both editions run the same code; measure one copy

#include "bench/bench_effects/effect_bench.h"

#include <benchmark/benchmark.h>

#include <time.h>

#include "logic/core/battle_units.h"
#include "logic/core/display_buffers.h"
#include "logic/core/game_object.h"
#include "logic/flow/frame_driver.h"

namespace KS_EDITION_NS {

std::string EffectBenchMap(int rows, int columns, int units) {
  std::string text;
  int id = 1;
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      text += c ? " 0" : "0";
      // Units every other tile of every other row, up to `units`.
      if (r % 2 == 0 && c % 2 == 0 && id <= units) text += "@" + std::to_string(id++);
    }
    text += "\n";
  }
  return text;
}

bool EffectBenchScene::Start(const std::string& fixture, const EffectRunOptions& first) {
  if (!fixture_.Load(fixture)) return false;
  std::string error;
  return run_.Start(&fixture_, first, &error);
}

long EffectBenchScene::Frame() {
  gPrimCount = 0;
  PrepareMapFrame();
  timespec a{}, b{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &a);
  RunObjects();
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &b);
  const long ns = (b.tv_sec - a.tv_sec) * 1000000000L + (b.tv_nsec - a.tv_nsec);
  peakQuads_ = std::max(peakQuads_, static_cast<int>(gPrimCount));
  return ns;
}

void RunEffectLives(benchmark::State& state, const EffectLife& life) {
  long total = 0, slowest = 0, timed = 0;
  int peak = 0;
  for (auto _ : state) {
    state.PauseTiming();
    EffectBenchScene scene;
    if (!scene.Start(life.fixture, life.options)) return state.SkipWithError("scene");
    if (life.prepare) life.prepare(scene);
    for (int f = 1; f <= life.frames; ++f) {
      if (life.beforeFrame) life.beforeFrame(f, scene);
      const long ns = scene.Frame();
      if (f < life.firstTimed || f > life.lastTimed) continue;
      total += ns;
      slowest = std::max(slowest, ns);
      ++timed;
    }
    peak = std::max(peak, scene.PeakQuads());
    state.ResumeTiming();
  }
  ReportFrames(state, total, slowest, timed, peak);
}

GameObject* SpawnAtUnit(EffectBenchScene& scene, int id, u16 kind) {
  const GameObject* unit = scene.Fixture().Unit(id)->spriteObject;
  GameObject* o = SpawnObject();
  o->kind = kind;
  o->x = unit->x;
  o->z = unit->z;
  return o;
}

void ReportFrames(benchmark::State& state, long totalNs, long maxNs, long frames, int peakQuads) {
  state.counters["frames"] = static_cast<double>(frames);
  state.counters["mean_us"] = frames ? totalNs / 1000.0 / static_cast<double>(frames) : 0;
  state.counters["max_us"] = maxNs / 1000.0;
  state.counters["max_frame_%"] = 100.0 * static_cast<double>(maxNs) / 16683350.0;
  state.counters["peak_quads"] = peakQuads;
}

}  // namespace KS_EDITION_NS

BENCHMARK_MAIN();
