// Battle-map objects that run every frame: the cursor with its marker (square
// and 13 rings) and compass, a flare with its shimmer bursts in flight, and a
// projectile's flight step with the camera riding along.
#define KS_EDITION_US 1  // both editions run the same code; measure one copy

#include <benchmark/benchmark.h>

#include <string>

#include "bench/battle_bench_frame.h"
#include "host/gpu/libgpu.h"
#include "host/gte/gte.h"
#include "logic/battle/battle_entry.h"
#include "logic/stage/stage_grids.h"
#include "logic/core/display_buffers.h"
#include "logic/core/effect_handshake.h"
#include "logic/render/map_camera.h"
#include "logic/render/map_cursor.h"
#include "logic/render/map_effects.h"
#include "logic/render/map_view.h"
#include "logic/render/projectile.h"
#include "logic/render/sprite_projection.h"
#include "logic/stage/scene_helpers.h"
#include "tools/battlefixture/battle_fixture.h"

namespace {

using namespace KS_EDITION_NS;

std::string FlatMap(int rows, int columns) {
  std::string text;
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) text += c ? " 0" : "0";
    text += "\n";
  }
  return text;
}

// One frame of the three standing cursor objects.
void BM_CursorMarkerCompass(benchmark::State& state) {
  BattleFixture f;
  f.Load(FlatMap(16, 16) + "state mapNum=10\n");
  BattleBenchCamera();
  viewColumns = viewRows = 16;
  for (u16 kind : {KIND_MAP_CURSOR, KIND_TILE_HIGHLIGHT, KIND_MAP_COMPASS}) SpawnObject()->kind = kind;
  for (auto _ : state) {
    BattleBenchFrame();
    RunObjects();
    benchmark::DoNotOptimize(gPrimCount);
  }
}
BENCHMARK(BM_CursorMarkerCompass);

// One frame of a flare in flight with the shimmer bursts it keeps spawning
// (about four alive at a time).
void BM_FlareInFlight(benchmark::State& state) {
  BattleFixture f;
  f.Load(FlatMap(4, 4));
  BattleBenchCamera();
  effectDone = 0;
  for (auto _ : state) {
    state.PauseTiming();
    ClearObjects();
    GameObject* flare = SpawnObject();
    flare->kind = KIND_FLARE_EFFECT;
    flare->x = flare->z = 0x180;
    for (int i = 0; i < 8; ++i) {
      BattleBenchFrame();
      RunObjects();
    }
    state.ResumeTiming();
    BattleBenchFrame();
    RunObjects();
    benchmark::DoNotOptimize(gPrimCount);
  }
}
BENCHMARK(BM_FlareInFlight);

// A projectile's whole flight across eight tiles, frame by frame.
void BM_ProjectileFlight(benchmark::State& state) {
  BattleFixture f;
  f.Load("0@1 0 0 0 0 0 0 0 0@2\n");
  BattleBenchCamera();
  actionTargetRow = 0;
  actionTargetColumn = 8;
  int frames = 0;
  for (auto _ : state) {
    GameObject* p = SpawnAt(f.Unit(1)->spriteObject, KIND_PROJECTILE_AT_UNIT);
    while (p->kind != 0) {
      BattleBenchFrame();
      RunObjects();
      ++frames;
    }
  }
  state.counters["frames"] = benchmark::Counter(frames, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ProjectileFlight);

}  // namespace

BENCHMARK_MAIN();
