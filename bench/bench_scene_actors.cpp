// The scene actors' share of a frame: a full cast of walking, waiting
// actors (the common case), and one actor that runs its whole per-frame
// budget of instructions in a loop that never waits.
#define KS_EDITION_US 1  // both editions run the same code; measure one copy

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "logic/core/disc_loader.h"
#include "logic/core/game_object.h"
#include "logic/core/game_routines.h"
#include "logic/core/game_state.h"
#include "logic/story/actor_scripts.h"
#include "logic/story/scene_actor.h"
#include "tools/discbuilder/scene_file.h"

namespace {

using namespace KS_EDITION_NS;

void Stage(const std::vector<ksdisc::SceneScript>& scripts) {
  std::memset(&gState, 0, sizeof gState);
  ClearAllObjects();
  StopAllStreams();
  const std::vector<u8> file = ksdisc::BuildSceneFile(scripts);
  std::memset(gSceneBuffer, 0, sizeof gSceneBuffer);
  std::memcpy(gSceneBuffer, file.data(), file.size());
  const int n = SplitActorScripts();
  for (int i = 0; i < n; ++i) SpawnSceneActor(nullptr, nullptr, gActorScripts[i], 0, 0);
  RunObjects();  // sprites made
}

void BM_WalkingCast(benchmark::State& state) {
  // Back and forth along x, then a wait on a cue that never comes.
  const ksdisc::SceneScript walker = {{7, 4}, {3, 2048}, {9, 0}, {3, 0}, {9, 0}, {12, -4}};
  Stage(std::vector<ksdisc::SceneScript>(static_cast<std::size_t>(state.range(0)), walker));
  for (auto _ : state) {
    RunObjects();
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_WalkingCast)->Arg(8)->Arg(100);

void BM_RunawayLoop(benchmark::State& state) {
  Stage({{{17, 1}, {12, -1}}});
  for (auto _ : state) {
    RunObjects();
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * ACTOR_FETCHES_PER_FRAME);
}
BENCHMARK(BM_RunawayLoop);

}  // namespace

BENCHMARK_MAIN();
