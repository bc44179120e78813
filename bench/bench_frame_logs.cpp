// One call of the per-field log dump that every VSync makes: with every log
// off (the normal run) and with all five on, writing into a temporary folder
// from a pool with live objects (turn controllers, an AI chain, a camera
// mover and a spread of other objects).
#define KS_EDITION_US 1  // both editions run the same code; measure one copy

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "host/start/vsync.h"
#include "logic/combat/ai_signals.h"
#include "logic/core/game_state.h"
#include "logic/render/map_camera.h"
#include "pc/diag/frame_logs.h"

namespace {

using namespace KS_EDITION_NS;

constexpr const char* kVariables[] = {"KS_CAM_LOG", "KS_RAND_LOG", "KS_AI_LOG", "KS_MTX_LOG", "KS_TERRAIN_LOG"};

void ResetLogs(bool on) {
  for (DiagCsvWriter& w : gFrameLogs) {
    if (w.file) std::fclose(w.file);
    w.file = nullptr;
    w.on = -1;
  }
  gFrameLogsAny = -1;
  for (const char* v : kVariables) {
    if (on) setenv(v, "1", 1);
    else unsetenv(v);
  }
}

void FillPool() {
  std::memset(ObjectPool, 0, sizeof ObjectPool);
  for (int i = 20; i < 220; i += 2) ObjectPool[i].kind = static_cast<u16>(100 + i);  // unrelated objects
  ObjectPool[25].kind = 13;
  ObjectPool[300].kind = 13;
  ObjectPool[40].kind = KIND_AI_CONTROLLER;
  ObjectPool[41].kind = 402;
  ObjectPool[42].kind = 589;
  ObjectPool[50].kind = KIND_CAMERA_FOCUS;
  ObjectView<CameraMover>(&ObjectPool[50])->followed = &ObjectPool[120];
  gState.primary = 3;
  gState.mapNum = 7;
}

void BM_DumpFrameLogs(benchmark::State& state) {
  const bool on = state.range(0) != 0;
  const std::filesystem::path old = std::filesystem::current_path();
  std::string tmpl = (std::filesystem::temp_directory_path() / "ks-bench-logs.XXXXXX").string();
  const char* dir = mkdtemp(tmpl.data());
  if (!dir) {
    state.SkipWithError("no temporary folder");
    return;
  }
  std::filesystem::current_path(dir);
  FillPool();
  ResetLogs(on);
  PC_DumpFrameLogs();  // reads the switches and creates the files
  for (auto _ : state) {
    gVSync.count++;
    PC_DumpFrameLogs();
  }
  ResetLogs(false);
  std::filesystem::current_path(old);
  std::filesystem::remove_all(dir);
  state.SetLabel(on ? "all five logs" : "every log off");
}
BENCHMARK(BM_DumpFrameLogs)->Arg(0)->Arg(1);

}  // namespace

BENCHMARK_MAIN();
