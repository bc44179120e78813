// The system menu's threat display: the checksum it takes every frame while
// the display is on (39 unit records and the 1,950-byte stacked-object
// grid), the recomputation of the enemies' threat area that the checksum
// saves whenever nothing moved, and the menu's whole idle frame with the
// display on and nothing changed.
#define KS_EDITION_US 1  // both editions run the same code; measure one copy

#include <benchmark/benchmark.h>

#include <string>

#include "bench/battle_bench_units.h"
#include "logic/stage/battle_maps.h"
#include "logic/stage/stage_grids.h"
#include "logic/battle/system_menu.h"
#include "logic/battle/turn_controller.h"
#include "logic/combat/range_markers.h"
#include "logic/core/game_state.h"
#include "tools/battlefixture/battle_fixture.h"

namespace {

using namespace KS_EDITION_NS;

// 19 enemies among the 39 units, all able to walk four tiles.
std::string ThreatBattle() { return SpreadUnitsBattle("moveType=1 moveRange=4 attackRangeKind=1"); }

bool LoadThreatBattle(BattleFixture& f, benchmark::State& state) {
  if (!f.Load(ThreatBattle())) {
    state.SkipWithError(f.Error().c_str());
    return false;
  }
  // A few stacked boxes, so the grid is not all zero.
  for (int i = 0; i < TILE_MAP_CELLS; i += 37) gPropHeightGrid[i - TILE_MAP_COLUMNS] = static_cast<u8>(i & 3);
  return true;
}

void BM_ThreatChecksum(benchmark::State& state) {
  BattleFixture f;
  if (!LoadThreatBattle(f, state)) return;
  for (auto _ : state) benchmark::DoNotOptimize(ThreatChecksum());
}
BENCHMARK(BM_ThreatChecksum);

// What each frame without a change saves.
void BM_ThreatRecompute(benchmark::State& state) {
  BattleFixture f;
  if (!LoadThreatBattle(f, state)) return;
  for (auto _ : state) {
    MarkEnemyThreatArea();
    benchmark::DoNotOptimize(gEnemyThreatGridBuffer[TILE_MAP_COLUMNS]);
  }
}
BENCHMARK(BM_ThreatRecompute);

// The system menu's idle frame with the display on and nothing moving: the
// checksum alone, the recomputation skipped.
void BM_SystemMenuIdleFrame(benchmark::State& state) {
  BattleFixture f;
  if (!LoadThreatBattle(f, state)) return;
  GameObject* menu = SpawnObject();
  menu->kind = KIND_SYSTEM_MENU;
  uiBusy = 0;
  battleEventBusy = 0;
  gridShown = 1;
  RunSystemMenu(menu);  // the first frame computes the area
  gEnemyThreatGridBuffer[0] = 7;  // a mark that only a recomputation clears
  for (auto _ : state) RunSystemMenu(menu);
  state.counters["recomputed"] = gEnemyThreatGridBuffer[0] == 7 ? 0 : 1;
}
BENCHMARK(BM_SystemMenuIdleFrame);

}  // namespace

BENCHMARK_MAIN();
