// The sound driver started on the call recorder, with the calls of the
// start-up forgotten.
#pragma once

#include <gtest/gtest.h>

#include <cstring>

#include "logic/sound/sound_loaders.h"
#include "tests/logic/sound/sound_call_recorder.h"

namespace KS_EDITION_NS {

#define SoundDriverTest KS_EDITION_NAME(SoundDriverTest)
class SoundDriverTest : public testing::Test {
 protected:
  void SetUp() override {
    std::memset(&gSoundDriver, 0, sizeof gSoundDriver);
    InstallSoundCallRecorder();
    StartSoundEngine();
    gSoundCallRecord.Clear();
  }

  // A sequence `id` of set `set` playing, with no step pending.
  static void PlayingSequence(s32 set, u8 id) {
    SetMusicData(gMusicData);
    SetMusicSet(set);
    gSoundDriver.seqRequest = id;
    QueueSoundAction(SOUND_STEP_START_SEQ);
    StartMusicSequence();
    gSoundCallRecord.Clear();
  }

  static void Ticks(int n) {
    for (int i = 0; i < n; ++i) SoundTick();
  }
};

}  // namespace KS_EDITION_NS
