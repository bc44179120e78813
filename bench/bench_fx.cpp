// Map effects: a frame of 40 unit billboards (the battle's most units) on a
// flat map, one ripple frame of a water block, one fade frame, one sky frame;
// and a frame of hit effects: two flash bursts at their peak with four unit
// flashes and their sparks.
#define KS_EDITION_US 1  // both editions run the same code; measure one copy

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

#include "bench/battle_bench_frame.h"
#include "host/gpu/libgpu.h"
#include "host/gte/gte.h"
#include "logic/stage/stage_grids.h"
#include "logic/core/display_buffers.h"
#include "logic/core/game_state.h"
#include "logic/effects/hit_effects.h"
#include "logic/render/animation.h"
#include "logic/render/map_camera.h"
#include "logic/render/map_textures.h"
#include "logic/render/map_view.h"
#include "logic/render/screen_fade.h"
#include "logic/render/sky_backdrop.h"
#include "logic/render/sprite_drawers.h"
#include "logic/render/sprite_projection.h"
#include "tools/battlefixture/battle_fixture.h"

namespace {

using namespace KS_EDITION_NS;

MapTile gBenchTiles[8 * 8];

void Scene() {
  InitGeom();
  SetGeomOffset(160, 120);
  SetGeomScreen(512);
  ResetSpriteShapes();
  MapCamera = MapCameraState{};
  MapCamera.camRot.vx = 384;
  MATRIX m = {};
  m.m[0][0] = m.m[1][1] = m.m[2][2] = 4096;
  m.t[0] = -128;
  m.t[2] = 1600;
  SetRotMatrix(&m);
  SetTransMatrix(&m);
  winOriginX = winOriginZ = 0;
  viewColumns = viewRows = 8;
  meshRows = meshColumns = 8;
  for (int r = 0; r < 8; ++r) MapTileRows[r] = &gBenchTiles[r * 8];
}

void BM_Billboards40(benchmark::State& state) {
  Scene();
  static const u8 walk[] = {1, 8, 2, 8, 3, 8, 0, 1};
  for (int i = 0; i < 40; ++i) {
    GameObject* o = &ObjectPool[40 + i];
    std::memset(o, 0, sizeof *o);
    o->kind = KIND_SPRITE_OBJECT;
    o->x = static_cast<s16>((i % 8) * 256 + 128);
    o->z = static_cast<s16>((i / 8) * 256 + 128);
    Drawn(o)->colourSet = static_cast<s16>(i % 25);
    Drawn(o)->animData = walk;
  }
  for (auto _ : state) {
    BattleBenchFrame();
    for (int i = 0; i < 40; ++i) {
      GameObject* o = &ObjectPool[40 + i];
      StepActorAnimation(o);
      DrawBillboard(gPrimBuffer->ot, o, 2);
    }
    benchmark::DoNotOptimize(gPrimCount);
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * 40));
}
BENCHMARK(BM_Billboards40);

void BM_RippleFrame(benchmark::State& state) {
  GameObject* o = &ObjectPool[40];
  std::memset(o, 0, sizeof *o);
  o->kind = KIND_RIPPLE_B;
  RunWaterTexture(o);
  for (auto _ : state) RunWaterTexture(o);
}
BENCHMARK(BM_RippleFrame);

void BM_FadeAndSkyFrame(benchmark::State& state) {
  Scene();
  GameObject* fade = &ObjectPool[4];
  std::memset(fade, 0, sizeof *fade);
  fade->kind = KIND_SCREEN_FADE;
  gState.fadeObject = fade;
  GameObject* sky = &ObjectPool[25];
  std::memset(sky, 0, sizeof *sky);
  sky->kind = KIND_SKY_BACKDROP;
  for (auto _ : state) {
    BattleBenchFrame();
    FadeScreenOut(2, 1);
    RunScreenFade(fade);
    RunSkyBackdrop(sky);
    benchmark::DoNotOptimize(gPrimCount);
  }
}
BENCHMARK(BM_FadeAndSkyFrame);

// Two flash bursts (kind 205, each throwing 35 pieces) and four unit flashes
// (kind 202, each with eight sparks) on six units of a 4 x 4 map. The pool is
// kept as it stood before the frame that drew the most quads, and every
// iteration puts it back and runs that frame again.
void BM_HitEffectsAtPeak(benchmark::State& state) {
  BattleFixture f;
  f.Load("0@1 0@2 0@3 0\n0@4 0@5 0@6 0\n0 0 0 0\n0 0 0 0\n");
  Scene();
  viewColumns = viewRows = 4;
  const int kinds[] = {KIND_UNIT_FLASH_BURST, KIND_UNIT_FLASH_BURST, KIND_UNIT_FLASH_SPARKS,
                       KIND_UNIT_FLASH_SPARKS, KIND_UNIT_FLASH_SPARKS, KIND_UNIT_FLASH_SPARKS};
  for (int i = 0; i < 6; ++i) {
    GameObject* o = SpawnObject();
    o->kind = static_cast<u16>(kinds[i]);
    o->x = static_cast<s16>((i % 3) << 8);
    o->z = static_cast<s16>((i / 3) << 8);
  }
  static GameObject before[OBJECT_POOL_SIZE], peak[OBJECT_POOL_SIZE];
  s32 peakQuads = -1;
  for (int frame = 0; frame < 23; ++frame) {
    std::memcpy(before, ObjectPool, sizeof ObjectPool);
    BattleBenchFrame();
    RunObjects();
    if (gPrimCount > peakQuads) {
      peakQuads = gPrimCount;
      std::memcpy(peak, before, sizeof peak);
    }
  }
  for (auto _ : state) {
    std::memcpy(ObjectPool, peak, sizeof ObjectPool);
    BattleBenchFrame();
    RunObjects();
    benchmark::DoNotOptimize(gPrimCount);
  }
  state.counters["quads"] = static_cast<double>(gPrimCount);
}
BENCHMARK(BM_HitEffectsAtPeak);

}  // namespace

BENCHMARK_MAIN();
