// One frame of the object pass over a 16 x 16 map with the terrain particles
// and props of the map events: eight tile chunks in flight (each turning its
// tile through the geometry engine and drawing it, trailing sprite
// particles), a ring of 43 burning flames, and both together. The chunks'
// frame is replayed from a snapshot of the pool taken in mid-flight (the
// copy back is not timed).
// "objects" counts the live objects, "quads" the quads drawn in the frame.
#define KS_EDITION_US 1  // both editions run the same code; measure one copy

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "host/gpu/libgpu.h"
#include "host/gte/gte.h"
#include "host/start/kernel.h"
#include "logic/stage/stage_grids.h"
#include "logic/core/display_buffers.h"
#include "logic/core/game_object.h"
#include "logic/core/object_views.h"
#include "logic/battle/turn_controller.h"
#include "logic/render/map_camera.h"
#include "logic/stage/map_tiles.h"
#include "logic/story/sprite_ring.h"
#include "logic/story/terrain_particles.h"
#include "tools/battlefixture/battle_fixture.h"

namespace {

using namespace KS_EDITION_NS;

constexpr int kChunks = 8;
MapTile gChunkTemplate;  // tile (0, 0) laid round the origin
GameObject gSnapshot[OBJECT_POOL_SIZE];

void LoadField() {
  static BattleFixture fixture;
  std::string text;
  for (int r = 0; r < 16; ++r) {
    for (int c = 0; c < 16; ++c) text += c ? " 0" : "0";
    text += '\n';
  }
  text += "mesh\nseed 7\n";
  if (!fixture.Load(text)) std::abort();
  InitGeom();
  SetGeomOffset(160, 120);
  SetGeomScreen(512);
  ResetMapLighting();
  // The battle camera over the middle of the map, held (no pad steps).
  battleEventBusy = 1;
  MapCamera.camRot = {384, 512, 0, 0};
  MapCamera.camZoom = {0, 0, 640, 0};
  MapCamera.camPos = {-256, 0, -256, 0};
  UpdateMapCamera();
  ComputeDirectionShades(DEFAULT_AMBIENT);
  TranslateMapCamera();
  gPrimBuffer = &PrimBuffer[0];
  gChunkTemplate = *MapTileAt(0, 0);
  for (SVECTOR& v : gChunkTemplate.vertices) {
    v.vx = static_cast<s16>(v.vx - 16);
    v.vz = static_cast<s16>(v.vz - 16);
  }
}

void Frame() {
  ClearOTag(gPrimBuffer->ot, FRAME_OT_SIZE);
  gPrimCount = 0;
  RunObjects();
}

void ThrowChunks() {
  for (int i = 0; i < kChunks; ++i) {
    GameObject* o = SpawnObject();
    o->kind = KIND_TILE_CHUNK;
    o->x = static_cast<s16>(1024 + 256 * (i % 4));
    o->z = static_cast<s16>(1024 + 512 * (i / 4));
    TileChunk* c = ObjectView<TileChunk>(o);
    c->source = &gChunkTemplate;
    c->counter = static_cast<s16>(1 + i % 3);
  }
}

void LayRing() {
  GameObject* ring = SpawnObject();
  ring->kind = KIND_SPRITE_RING;
  ring->x = 2048;
  ring->z = 2048;
}

void Measure(benchmark::State& state, bool chunks, bool ring) {
  LoadField();
  if (ring) {
    LayRing();
    for (int i = 0; i < 50; ++i) Frame();  // all 43 flames lit and burning
  }
  if (chunks) {
    ThrowChunks();
    for (int i = 0; i < state.range(0); ++i) Frame();  // every chunk in the air
  }
  std::memcpy(gSnapshot, ObjectPool, sizeof ObjectPool);
  for (auto _ : state) {
    if (chunks) {
      state.PauseTiming();
      std::memcpy(ObjectPool, gSnapshot, sizeof ObjectPool);
      PC_SetRandSeed(11);
      state.ResumeTiming();
    }
    Frame();
    benchmark::ClobberMemory();
  }
  state.counters["objects"] = OBJECT_POOL_SIZE - FIRST_SPAWN_SLOT - CountFreeObjects();
  state.counters["quads"] = gPrimCount;
}

void BM_TileChunksInFlight(benchmark::State& state) { Measure(state, true, false); }
void BM_SpriteRingBurning(benchmark::State& state) { Measure(state, false, true); }
void BM_ChunksAndRing(benchmark::State& state) { Measure(state, true, true); }
// The argument: frames thrown before the measured one. After 5 the chunks
// are rising with their tops turned toward the camera; after 12 they are
// upside down (their tiles culled) and falling.
BENCHMARK(BM_TileChunksInFlight)->Arg(5)->Arg(12);
BENCHMARK(BM_SpriteRingBurning)->Arg(0);
BENCHMARK(BM_ChunksAndRing)->Arg(5);

}  // namespace

BENCHMARK_MAIN();
