// One battle frame in the enemy phase: the map part of the frame driver and
// the object pass over 39 units with their unit map objects, the turn
// controller (map 8: the phase never ends, every unit keeps taking turns
// with the real AI, walks and actions), the battle end, the cursor, its
// marker and the compass. The frame's budget in the 30-frames-a-second mode
// is 33.4 ms.
#define KS_EDITION_US 1  // both editions run the same code; measure one copy

#include <benchmark/benchmark.h>

#include <string>

#include "bench/battle_bench_units.h"
#include "host/gte/gte.h"
#include "host/start/kernel.h"
#include "logic/stage/battle_maps.h"
#include "logic/stage/battle_objects.h"
#include "logic/stage/stage_grids.h"
#include "logic/battle/turn_controller.h"
#include "logic/core/battle_units.h"
#include "logic/core/display_buffers.h"
#include "logic/core/game_state.h"
#include "logic/flow/frame_driver.h"
#include "logic/render/map_camera.h"
#include "logic/render/map_cursor.h"
#include "logic/render/sprite_projection.h"
#include "tools/battlefixture/battle_fixture.h"

namespace {

using namespace KS_EDITION_NS;

// Units 1..39 spread over a plains map, all able to walk.
std::string Battle() {
  return SpreadUnitsBattle("moveType=1 moveRange=4 attackRangeKind=1 shownStats[0]=30 shownStats[1]=30") +
         "anim 6\nstate mapNum=8 turnNumber=1\n";
}

void BM_BattleFrame(benchmark::State& state) {
  BattleFixture f;
  if (!f.Load(Battle()) || !f.SpawnUnitObjects()) {
    state.SkipWithError(f.Error().c_str());
    return;
  }
  InitGeom();
  SetGeomOffset(160, 120);
  SetGeomScreen(512);
  ResetSpriteShapes();
  MapCamera.camRot = {384, 512, 0, 0};
  MapCamera.camZoom.vz = 640;
  viewColumns = viewRows = 17;
  for (u16 kind : {KIND_BATTLE_END, KIND_MAP_CURSOR, KIND_TILE_HIGHLIGHT, KIND_MAP_COMPASS, KIND_TURN_CONTROLLER})
    SpawnObject()->kind = kind;
  enemyPhase = 1;
  int frames = 0;
  for (auto _ : state) {
    PrepareMapFrame();
    RunObjects();
    f.Respond();
    ResetRCnt(1);
    ++frames;
    benchmark::DoNotOptimize(gPrimCount);
  }
  int units = 0;
  for (int id = 1; id < BATTLE_UNIT_COUNT; ++id) units += gBattleUnits[id].id != 0;
  state.counters["units_left"] = units;
  state.counters["turns"] = gState.turnNumber;
  state.counters["frames"] = frames;
}
BENCHMARK(BM_BattleFrame)->Unit(benchmark::kMillisecond)->Iterations(3000);

}  // namespace
BENCHMARK_MAIN();
