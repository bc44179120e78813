// The shared scene of the effect benchmarks: a battle fixture with units,
// the effect run's camera and pictures (tools/fx/effect_run.h), and a frame
// whose object pass alone is timed (thread CPU time).
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <string>

#include "base/edition.h"
#include "logic/core/game_object.h"
#include "tools/battlefixture/battle_fixture.h"
#include "tools/fx/effect_run.h"

namespace KS_EDITION_NS {

// A flat rows x columns map with `units` units placed two tiles apart.
std::string EffectBenchMap(int rows, int columns, int units);

class EffectBenchScene {
 public:
  // Loads the fixture and starts `first` as ks-fx would; false on a failure.
  bool Start(const std::string& fixture, const EffectRunOptions& first);
  // One frame: the map part, then the timed object pass; nanoseconds.
  long Frame();
  BattleFixture& Fixture() { return fixture_; }
  EffectRun& Run() { return run_; }
  int PeakQuads() const { return peakQuads_; }

 private:
  BattleFixture fixture_;
  EffectRun run_;
  int peakQuads_ = 0;
};

// Whole runs of an effect, one an iteration, each on a fresh scene of
// `fixture` started with `options`: `prepare` once after the start, then
// frames 1..frames, `beforeFrame(f, scene)` ahead of frame f. Frames
// firstTimed..lastTimed count in the report.
struct EffectLife {
  std::string fixture;
  EffectRunOptions options;
  int frames = 0;
  int firstTimed = 1;
  int lastTimed = INT_MAX;
  std::function<void(EffectBenchScene&)> prepare;
  std::function<void(int, EffectBenchScene&)> beforeFrame;
};
void RunEffectLives(benchmark::State& state, const EffectLife& life);

// A new object of `kind` at unit `id`'s x and z.
GameObject* SpawnAtUnit(EffectBenchScene& scene, int id, u16 kind);

// Counters: frames timed, mean and slowest frame in microseconds, the
// slowest as a share of a 59.94 Hz field, the most quads a frame took.
void ReportFrames(benchmark::State& state, long totalNs, long maxNs, long frames, int peakQuads);

}  // namespace KS_EDITION_NS
