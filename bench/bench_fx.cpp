// Map effects: a frame of 40 unit billboards (the battle's most units) on a
// flat map, one ripple frame of a water block, one fade frame, one sky frame.
#define KS_EDITION_US 1  // both editions run the same code; measure one copy

#include <benchmark/benchmark.h>

#include <cstring>

#include "host/gpu/libgpu.h"
#include "host/gte/gte.h"
#include "logic/battle/stage_grids.h"
#include "logic/core/display_buffers.h"
#include "logic/core/game_state.h"
#include "logic/render/animation.h"
#include "logic/render/map_camera.h"
#include "logic/render/map_textures.h"
#include "logic/render/map_view.h"
#include "logic/render/screen_fade.h"
#include "logic/render/sky_backdrop.h"
#include "logic/render/sprite_drawers.h"
#include "logic/render/sprite_projection.h"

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

void NewFrame() {
  gPrimBuffer = &PrimBuffer[0];
  ClearOTag(gPrimBuffer->ot, FRAME_OT_SIZE);
  gPrimCount = 0;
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
    NewFrame();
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
    NewFrame();
    FadeScreenOut(2, 1);
    RunScreenFade(fade);
    RunSkyBackdrop(sky);
    benchmark::DoNotOptimize(gPrimCount);
  }
}
BENCHMARK(BM_FadeAndSkyFrame);

}  // namespace

BENCHMARK_MAIN();
