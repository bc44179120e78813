// Unit map objects, which run every frame for every unit on the map: a frame
// of sixteen idle units (state, mover, camera flags, animation step and the
// billboard with its tile marker), and a unit's whole walk over three tiles.
#define KS_EDITION_US 1  // both editions run the same code; measure one copy

#include <benchmark/benchmark.h>

#include <string>

#include "bench/battle_bench_frame.h"
#include "logic/stage/stage_grids.h"
#include "logic/battle/unit_map_object.h"
#include "logic/stage/range_grids.h"
#include "logic/core/battle_units.h"
#include "logic/core/effect_handshake.h"
#include "logic/render/map_view.h"
#include "tools/battlefixture/battle_fixture.h"

namespace {

using namespace KS_EDITION_NS;

// An 8 x 8 flat map with units on every other tile of its rows 0, 2, 4, 6.
std::string SixteenUnits() {
  std::string text = "anim 4\n";
  int id = 1;
  for (int r = 0; r < 8; ++r) {
    for (int c = 0; c < 8; ++c) {
      text += c ? " 0" : "0";
      if (r % 2 == 0 && c % 2 == 0) text += "@" + std::to_string(id++);
    }
    text += "\n";
  }
  return text;
}

void BM_SixteenIdleUnits(benchmark::State& state) {
  BattleFixture f;
  f.Load(SixteenUnits());
  BattleBenchCamera();
  viewColumns = viewRows = 8;
  f.SpawnUnitObjects();
  f.RunFrames(13);  // every unit idle
  for (auto _ : state) {
    BattleBenchFrame();
    RunObjects();
    benchmark::DoNotOptimize(gPrimCount);
  }
}
BENCHMARK(BM_SixteenIdleUnits);

// A level walk of three tiles along the row, there and back by turns, from
// the post to the frame that ends the walk.
void BM_UnitWalkThreeTiles(benchmark::State& state) {
  BattleFixture f;
  f.Load("anim 4\n0@1 0 0 0\nunit 1 moveType=1 moveRange=3\n");
  BattleBenchCamera();
  viewColumns = viewRows = 4;
  f.SpawnUnitObjects();
  f.RunFrames(13);
  const BattleUnit* u = &gBattleUnits[1];
  int frames = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const int row = u->spriteObject->z >> 8, column = u->spriteObject->x >> 8;
    FloodMoveRangeMenu(row, column, u->moveRange);
    TraceMovePath(0, column == 0 ? 3 : 0);
    effectDone = 0;
    PostTileCommand(row, column, REQUEST_WALK);
    state.ResumeTiming();
    for (int n = 0; n < 200 && effectDone == 0; ++n, ++frames) {
      BattleBenchFrame();
      RunObjects();
    }
  }
  state.counters["frames"] = benchmark::Counter(frames, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_UnitWalkThreeTiles);

}  // namespace

BENCHMARK_MAIN();
