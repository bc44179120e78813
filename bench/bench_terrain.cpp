// The terrain of one frame on synthetic meshes of maps 26, 36, 40, 5 and 32:
// the map part of the frame driver (camera, shades, buffer switch, window,
// DrawTerrain) alone, and with DrawOTag at native resolution; window mode
// (arg 0) and whole-map mode (arg 2). Counters: quads linked and front faces
// dropped for want of quads, per frame, and operator new calls per frame
// (expected 0).
#define KS_EDITION_US 1  // both editions run the same code; measure one copy

#include <benchmark/benchmark.h>

#include <vector>

#include "host/gpu/libgpu.h"
#include "logic/stage/stage_grids.h"
#include "logic/core/display_buffers.h"
#include "logic/stage/map_tiles.h"
#include "logic/flow/frame_driver.h"
#include "logic/core/game_state.h"
#include "logic/core/initial_data.h"
#include "logic/core/lz_decode.h"
#include "logic/render/map_camera.h"
#include "logic/render/sprite_tables.h"
#include "logic/render/terrain.h"
#include "tests/support/new_counter.h"
#include "tools/discbuilder/demo_stage.h"
#include "tools/discbuilder/lz_encode.h"

namespace {

using namespace KS_EDITION_NS;

void SetUpGraphics() {
  static bool done = false;
  if (done) return;
  done = true;
  ResetGraph(0);
  InitGeom();
  SetGeomOffset(160, 120);
  SetGeomScreen(512);
  SetDefDrawEnv(&PrimBuffer[0].draw, 0, 16, 320, 240);
  SetDefDispEnv(&PrimBuffer[0].disp, 0, 272, 320, 240);
  SetDefDrawEnv(&PrimBuffer[1].draw, 0, 272, 320, 240);
  SetDefDispEnv(&PrimBuffer[1].disp, 0, 16, 320, 240);
  for (DisplayBuffer& half : PrimBuffer)
    for (POLY_FT4& quad : half.prims) SetPolyFT4(&quad);
  gPrimBuffer = &PrimBuffer[0];
  // A 4-bit stage page at (320, 0) and one colour table, no transparent texel.
  std::vector<u16> page(64 * 256);
  for (std::size_t i = 0; i < page.size(); ++i) page[i] = static_cast<u16>(0x1111 * (1 + i % 15));
  RECT pageRect = {320, 0, 64, 256};
  LoadImage(&pageRect, reinterpret_cast<u32*>(page.data()));
  std::vector<u16> clut(16);
  for (int k = 0; k < 16; ++k) clut[k] = static_cast<u16>(0x8000 | (k * 2) << 5 | k);
  RECT clutRect = {640, 496, 16, 1};
  LoadImage(&clutRect, reinterpret_cast<u32*>(clut.data()));
  for (int id = 400; id < SPRITE_ID_COUNT; ++id) {
    const int n = id - 400;
    SpriteRect[id] = {static_cast<u8>((n % 8) * 32), static_cast<u8>((n / 8) % 8 * 32), 31, 31};
    gSpriteCluts[id] = static_cast<s16>(GetClut(640, 496));
    gSpriteTpages[id] = static_cast<s16>(GetTPage(0, 0, 320, 0));
  }
}

// Loads the synthetic map as the battle does and puts the cursor on its
// middle tile; the camera at the middle pitch and zoom.
void LoadMap(int map, int mode) {
  SetUpGraphics();
  gMapTileData = gLoadBuffer;
  gState.mapNum = static_cast<u8>(map);
  ApplyStageBounds(map, nullptr);
  const std::vector<u8> block =
      ksdisc::LzBlock(ksdisc::EncodeMeshLz(ksdisc::SyntheticMapMesh(map, meshRows, meshColumns)));
  SetStageBoundsFromMesh(block.data(), block.size());
  ResetMapLighting();
  MapCamera.camRot = {384, 512, 0, 0};
  MapCamera.camZoom = {0, 0, 640, 0};
  mapCursorX = static_cast<s16>(MapBounds.maxColumn / 2);
  mapCursorZ = static_cast<s16>(MapBounds.maxRow / 2);
  gTerrainDrawMode = static_cast<u8>(mode);
  for (int i = 0; i < 30; ++i) {  // let the camera settle on the cursor
    gPrimCount = 0;
    PrepareMapFrame();
  }
}

void Run(benchmark::State& state, bool draw) {
  const int map = static_cast<int>(state.range(0));
  const int mode = static_cast<int>(state.range(1));
  LoadMap(map, mode);
  long quads = 0, dropped = 0;
  gNewCount = 0;
  gCountNew = true;
  for (auto _ : state) {
    gPrimCount = 0;
    PrepareMapFrame();
    quads += gPrimCount;
    dropped += gTerrainQuadsDropped;
    if (draw) ShowDisplayBuffer();
  }
  gCountNew = false;
  state.counters["quads"] = benchmark::Counter(static_cast<double>(quads), benchmark::Counter::kAvgIterations);
  state.counters["dropped"] = benchmark::Counter(static_cast<double>(dropped), benchmark::Counter::kAvgIterations);
  state.counters["news"] = benchmark::Counter(static_cast<double>(gNewCount), benchmark::Counter::kAvgIterations);
}

void BM_TerrainBuild(benchmark::State& state) { Run(state, false); }
void BM_TerrainWithDrawOTag(benchmark::State& state) { Run(state, true); }

void Maps(benchmark::internal::Benchmark* b) {
  for (int mode : {0, 2})
    for (int map : {26, 36, 40, 5, 32}) b->Args({map, mode});
  b->ArgNames({"map", "mode"})->Unit(benchmark::kMicrosecond);
}
BENCHMARK(BM_TerrainBuild)->Apply(Maps);
BENCHMARK(BM_TerrainWithDrawOTag)->Apply(Maps);

}  // namespace

BENCHMARK_MAIN();
