// The switch events' drawing frames: map 17's flood water over its channel
// (30 squares, one to four draws each by its level) and a frame of a
// drawbridge falling (two work tiles turned about the hinge, normals and
// draws). "quads" counts the quads drawn in the frame.
#define KS_EDITION_US 1  // both editions run the same code; measure one copy

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "bench/battle_bench_frame.h"
#include "host/gpu/libgpu.h"
#include "host/gte/gte.h"
#include "logic/core/display_buffers.h"
#include "logic/core/game_object.h"
#include "logic/core/game_state.h"
#include "logic/story/drawbridge.h"
#include "logic/story/floodgate.h"
#include "tools/battlefixture/battle_fixture.h"

namespace {

using namespace KS_EDITION_NS;

GameObject* LoadMap(int map, int rows, int columns, u16 kind) {
  static BattleFixture fixture;
  std::string text;
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) text += c ? " 0" : "0";
    text += '\n';
  }
  text += "mesh\nstate mapNum=" + std::to_string(map) + "\nobject " + std::to_string(kind) + " 0 0\n";
  if (!fixture.Load(text)) std::abort();
  MapEventBenchCamera();
  return FindKind(kind);
}

void Frame() {
  ClearOTag(gPrimBuffer->ot, FRAME_OT_SIZE);
  gPrimCount = 0;
  RunObjects();
}

void BM_FloodWaterFrame(benchmark::State& state) {
  GameObject* o = LoadMap(17, 17, 11, KIND_FLOOD_WATER);
  Frame();  // the first frame's set-up
  FloodWater* w = ObjectView<FloodWater>(o);
  for (auto _ : state) {
    w->level = static_cast<s16>(state.range(0));
    w->step = 3;
    Frame();
    benchmark::ClobberMemory();
  }
  state.counters["quads"] = gPrimCount;
}
BENCHMARK(BM_FloodWaterFrame)->Arg(128)->Arg(40);

void BM_DrawbridgeFallFrame(benchmark::State& state) {
  GameObject* o = LoadMap(26, 12, 42, KIND_DRAWBRIDGE);
  Frame();  // built upright
  Drawbridge* b = ObjectView<Drawbridge>(o);
  for (auto _ : state) {
    b->step = 6;
    b->tilt = 700;
    b->speed = 8;
    b->bounces = 0;
    Frame();
    benchmark::ClobberMemory();
  }
  state.counters["quads"] = gPrimCount;
}
BENCHMARK(BM_DrawbridgeFallFrame);

}  // namespace

BENCHMARK_MAIN();
