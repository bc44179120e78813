// The sinking events' busiest frames, one object pass each: map 39's row
// shifter while stage 2 raises its four blocks (95 old tiles drawn from the
// alternate columns, the dust of the new ones), map 38's water sheet at its
// full flow over the channel, and eight bridge chunks in the air. "quads"
// counts the quads drawn in the frame.
#define KS_EDITION_US 1  // both editions run the same code; measure one copy

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "bench/battle_bench_frame.h"
#include "logic/stage/stage_grids.h"
#include "logic/core/game_object.h"
#include "logic/core/game_state.h"
#include "logic/story/row_shifter.h"
#include "logic/story/sinking_bridge.h"
#include "logic/story/sluice.h"
#include "logic/story/terrain_events.h"
#include "logic/story/terrain_particles.h"
#include "tools/battlefixture/battle_fixture.h"

namespace {

using namespace KS_EDITION_NS;

BattleFixture& Load(const std::string& text) {
  static BattleFixture fixture;
  if (!fixture.Load(text)) std::abort();
  // The fixture's tops are listed for the grids; wind them as the stage
  // meshes do, so that they face a camera above the map and are drawn.
  for (int r = 0; r < MAX_MESH_ROWS; ++r)
    for (int c = 0; c < MAX_MESH_COLUMNS; ++c)
      if (MapTile* t = MapTileAt(r, c)) {
        const u8 top[4] = {0, 2, 3, 1};
        for (int k = 0; k < 4; ++k) t->faceVertices[0][k] = top[k];
        ComputeTileFaceNormals(t);
      }
  BattleBenchCamera();
  MapCamera.camZoom.vz = 1600;
  MapCamera.camPos = {-1792, 0, -256, 0};
  return fixture;
}

std::string Rows(int rows, int columns, const char* cell) {
  std::string text;
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) text += std::string(c ? " " : "") + cell;
    text += '\n';
  }
  return text + "mesh\nseed 5\n";
}

// The frame's camera as the frame driver builds it from the fields the
// events move, then the object pass.
void Frame() {
  BattleBenchFrame();
  LoadCameraMatrix(0);
  RunObjects();
}

GameObject* StartStageTwo() {
  Load(Rows(SHIFTER_ROWS, 2 * SHIFTER_LIVE_COLUMNS, "0") +
       "bounds 0 13 0 27\nstate mapNum=39 primary=3 mapEventBytes[0]=1\nsetup\n");
  for (int i = 0; i < 2; ++i) Frame();
  gState.mapEventBytes[MAP_EVENT_STAGE] = 2;
  GameObject* shifter = nullptr;
  for (GameObject& o : ObjectPool)
    if (o.kind == KIND_ROW_SHIFTER) shifter = &o;
  while (shifter->step != 14) Frame();
  return shifter;
}

void BM_RowShifterStage(benchmark::State& state) {
  GameObject* shifter = StartStageTwo();
  for (auto _ : state) {
    if (shifter->step > 15) {
      state.PauseTiming();
      shifter = StartStageTwo();
      state.ResumeTiming();
    }
    Frame();
    benchmark::ClobberMemory();
  }
  state.counters["quads"] = gPrimCount;
}
BENCHMARK(BM_RowShifterStage);

void BM_WaterSheet(benchmark::State& state) {
  Load(Rows(17, 30, "0") + "state mapNum=38 primary=3\nobject 658 0 0\n");
  for (int i = 0; i < 200; ++i) Frame();  // the front has reached row 15
  for (auto _ : state) {
    Frame();
    benchmark::ClobberMemory();
  }
  state.counters["quads"] = gPrimCount;
}
BENCHMARK(BM_WaterSheet);

void ThrowEightChunks() {
  Load(Rows(16, 20, "4") + "state mapNum=35 primary=3\n");
  gBridgeTemplate = *MapTileAt(0, 0);
  for (int i = 0; i < 8; ++i) {
    GameObject* o = SpawnObject();
    o->kind = KIND_TILE_CHUNK;
    TileChunk* t = ObjectView<TileChunk>(o);
    t->x = static_cast<s16>(256 * (6 + i));
    t->y = 640;
    t->z = 2048;
    t->source = &gBridgeTemplate;
    t->waterDriftZ = 16;
  }
  Frame();
}

void BM_TileChunks(benchmark::State& state) {
  ThrowEightChunks();
  for (auto _ : state) {
    bool flying = false;
    for (const GameObject& o : ObjectPool) flying = flying || o.kind == KIND_TILE_CHUNK;
    if (!flying) {
      state.PauseTiming();
      ThrowEightChunks();
      state.ResumeTiming();
    }
    Frame();
    benchmark::ClobberMemory();
  }
  state.counters["quads"] = gPrimCount;
}
BENCHMARK(BM_TileChunks);

}  // namespace

BENCHMARK_MAIN();
