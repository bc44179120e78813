// The sound driver's share of a frame: the per-frame tick with nothing to
// do (most frames), and a busy frame of an effect, a music change and its
// three queue steps. The library answers as with no bank loaded.
#define KS_EDITION_US 1  // both editions run the same code; measure one copy

#include <benchmark/benchmark.h>

#include <cstring>

#include "logic/sound/sound_loaders.h"
#include "logic/sound/sound_driver.h"
#include "logic/sound/sound_effects.h"

namespace {

using namespace KS_EDITION_NS;

void Start() {
  std::memset(&gSoundDriver, 0, sizeof gSoundDriver);
  gSoundDriver.soundOn = 1;
  ResetSoundDriver();
  SetMusicData(gMusicData);
  SfxTable[1] = {2, 0, 26, 85, SFX_ONE_SHOT, 4};
}

void BM_SoundTickIdle(benchmark::State& state) {
  Start();
  for (auto _ : state) {
    SoundTick();
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_SoundTickIdle);

void BM_SoundBusyFrame(benchmark::State& state) {
  Start();
  for (auto _ : state) {
    IssueSoundCommand(0x0501);
    IssueSoundCommand(0x0216);
    for (int i = 0; i < 3; ++i) SoundTick();
    IssueSoundCommand(3);
    SoundTick();
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_SoundBusyFrame);

}  // namespace

BENCHMARK_MAIN();
