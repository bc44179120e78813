#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "host/sound/seq_slots.h"
#include "host/sound/spu_mixer.h"
#include "host/sound/ss_audio.h"
#include "host/sound/vab_bank.h"
#include "host/sound/voice_slots.h"
#include "host/sound/xa_stream.h"
#include "tests/host/sound/al_fake.h"
#include "tests/support/test_support.h"
#include "tests/host/sound/sound_test_helpers.h"

namespace KS_EDITION_NS {
namespace {

TEST(KS_EDITION_NAME(SsAudio), StartValues) {
  EXPECT_EQ(gAlContext, nullptr);
  EXPECT_EQ(gMasterVolL, 127);
  EXPECT_EQ(gMasterVolR, 127);
  EXPECT_EQ(gReverbOn, 0);
  EXPECT_EQ(gReverbDepth, 1.0f);
  EXPECT_EQ(gSpuMixer.masterL, 1.0f);
  EXPECT_EQ(gSpuMixer.masterR, 1.0f);
  EXPECT_EQ(gSpuMixer.traceState, -1);
}

// Closing lets the context go before the device; a second close, or one
// without a device, asks nothing of OpenAL.
TEST(KS_EDITION_NAME(SsAudio), CloseReleasesTheContextThenTheDeviceOnce) {
  InstallAlFake(false);
  PC_SsClose();
  EXPECT_TRUE(gAlFake.calls.empty());
  SsInit();
  gAlFake.calls.clear();
  PC_SsClose();
  EXPECT_EQ(gAlFake.calls, (std::vector<std::string>{"makeContextCurrent", "destroyContext", "closeDevice"}));
  EXPECT_EQ(gAlFake.current, nullptr);
  EXPECT_EQ(gAlDevice, nullptr);
  EXPECT_EQ(gAlContext, nullptr);
  PC_SsClose();
  EXPECT_EQ(gAlFake.calls.size(), 3u);
}

TEST(KS_EDITION_NAME(SsAudio), SsInitOpensTheDeviceAndClearsTheTables) {
  InstallAlFake(false);
  gVoiceSlots[4] = {1, 2, 3, 1, 5, 60};
  gVabBanks[6].inUse = 1;
  gSeqSlots[1].open = 1;
  SsInit();
  EXPECT_EQ(gAlFake.calls, (std::vector<std::string>{"openDevice", "createContext", "makeContextCurrent"}));
  EXPECT_NE(gAlContext, nullptr);
  EXPECT_EQ(gAlFake.current, gAlContext);
  for (const VoiceSlot& slot : gVoiceSlots) {
    EXPECT_EQ(slot.inUse, 0);
    EXPECT_EQ(slot.ownSeq, -1);
    EXPECT_EQ(slot.note, 0);
  }
  EXPECT_EQ(gVabBanks[6].inUse, 0);
  EXPECT_EQ(gSeqSlots[1].open, 1);  // sequence slots are not SsInit's
}

TEST(KS_EDITION_NAME(SsAudio), WithoutADeviceNothingElseHappens) {
  InstallAlFake(false);
  gAlFake.openFails = true;
  gVoiceSlots[4].inUse = 1;
  SsInit();
  EXPECT_EQ(gAlFake.calls, (std::vector<std::string>{"openDevice"}));
  EXPECT_EQ(gAlContext, nullptr);
  EXPECT_EQ(gVoiceSlots[4].inUse, 1);

  SsSetMVol(127, 0);  // stored, but no listener to set
  EXPECT_EQ(gAlFake.Count("listenerf"), 0);
  EXPECT_EQ(gMasterVolR, 0);
  AudioUpdate();  // still runs: the mixer finds no context and renders nothing
  EXPECT_EQ(gAlFake.Count("bufferData"), 0);
  EXPECT_EQ(gSpuMixer.masterR, 0.0f);
}

// What the audio library writes while it fails to open a device is held
// back and one line says the game goes on without sound; a device that
// opens passes the library's lines on as they were, and so does KS_VERBOSE
// (each case in a child of its own: the switch is read once).
TEST(KS_EDITION_NAME(SsAudio), NoDeviceIsOneLineInPlaceOfTheLibrarysOwn) {
  const std::string library =
      "ALSA lib pcm.c:2666:(snd_pcm_open_noupdate) Unknown PCM default\n"
      "AL lib: (EE) ALCplaybackAlsa_open: Could not open playback device 'default': No such file or directory\n";
  const std::string said = "[sound] no audio device could be opened -- the game goes on without sound";
  struct Case {
    const char* what;
    bool opens, verbose;
    std::string stderrText;
  } cases[] = {
      {"no device", false, false, said + " (KS_VERBOSE=1 shows the audio library's messages)\n"},
      {"a device", true, false, library},
      {"no device, verbose", false, true, library + said + "\n"},
      {"a device, verbose", true, true, library},
  };
  for (const Case& c : cases) {
    EXPECT_EXIT(
        {
          if (c.verbose) setenv("KS_VERBOSE", "1", 1);
          else unsetenv("KS_VERBOSE");
          InstallAlFake(false);
          gAlFake.openFails = !c.opens;
          gAlFake.openWrites = library;
          SsInit();
          std::_Exit(gAlDevice ? 0 : 1);
        },
        testing::ExitedWithCode(c.opens ? 0 : 1), testing::StrEq(c.stderrText))
        << c.what;
  }
}

TEST(KS_EDITION_NAME(SsAudio), MasterVolumeSetsListenerAndMixer) {
  const struct {
    s16 left, right;
    float listener, masterL, masterR;
  } cases[] = {
      {127, 0, 63.0f / 127.0f, 1.0f, 0.0f},
      {127, 127, 1.0f, 1.0f, 1.0f},
      {0, 0, 0.0f, 0.0f, 0.0f},
      {-3, 0, -1.0f / 127.0f, 0.0f, 0.0f},
      {254, 254, 2.0f, 2.0f, 2.0f},
  };
  InstallAlFake(false);
  SsInit();
  for (const auto& c : cases) {
    SsSetMVol(c.left, c.right);
    EXPECT_EQ(gAlFake.listenerGain, c.listener) << c.left << "/" << c.right;
    AudioUpdate();
    EXPECT_EQ(gSpuMixer.masterL, c.masterL) << c.left;
    EXPECT_EQ(gSpuMixer.masterR, c.masterR) << c.right;
  }
}

TEST(KS_EDITION_NAME(SsAudio), ReverbDepthTable) {
  const struct {
    s16 left, right;
    float depth;
  } cases[] = {{60, 60, 60.0f / 127.0f}, {200, 100, 1.0f}, {-5, 0, 0.0f}, {-1, 0, 0.0f},
               {255, 0, 1.0f},           {0, 0, 0.0f},      {1, 0, 0.0f}, {127, 127, 1.0f}};
  for (const auto& c : cases) {
    SsUtSetReverbDepth(c.left, c.right);
    EXPECT_EQ(gReverbDepth, c.depth) << c.left << "+" << c.right;
  }
  InstallAlFake();
  SsUtSetReverbDepth(60, 60);
  AudioUpdate();
  EXPECT_EQ(gSpuMixer.revOn, 0);
  EXPECT_EQ(gSpuMixer.revDepth, 60.0f / 127.0f);
  SsUtReverbOn();
  AudioUpdate();
  EXPECT_EQ(gSpuMixer.revOn, 1);
}

TEST(KS_EDITION_NAME(SsAudio), SerialVolumeGoesToTheXaStream) {
  const struct {
    s16 left, right;
    float gain;
  } cases[] = {{127, 127, 1.0f}, {100, 100, 100.0f / 127.0f}, {255, 0, 1.0f}, {128, 128, 1.0f},
               {-1, 0, 0.0f},    {-3, 1, 0.0f}};
  for (const auto& c : cases) {
    SsSetSerialVol(0, c.left, c.right);
    EXPECT_EQ(gXaStream.gain, c.gain) << c.left << "," << c.right;
  }
}

TEST(KS_EDITION_NAME(SsAudio), EntryPointsWithoutWork) {
  EXPECT_EQ(SsSetReservedVoice(20), 20);
  EXPECT_EQ(SsUtSetReverbType(4), 0);
}

TEST(KS_EDITION_NAME(SsAudio), AllVoicesOffSilencesAtOnceAndFreesTheSlots) {
  const s16 pcm[64] = {};
  StartHeld(3, pcm, 64, 0, 64, 4096);
  StartHeld(20, pcm, 64, 0, 64, 4096);
  gVoiceSlots[3] = {1, 1, 7, 2, 9, 60};
  gVoiceSlots[20] = {1, 0, 4, -1, 0, 0};
  PC_AllVoicesOff();
  EXPECT_EQ(PC_SpuVoiceActive(3), 0u);
  EXPECT_EQ(PC_SpuVoiceActive(20), 0u);
  EXPECT_EQ(gVoiceSlots[3].inUse, 0);
  EXPECT_EQ(gVoiceSlots[20].inUse, 0);
  EXPECT_EQ(gVoiceSlots[3].ownSeq, 2);  // the rest of the record stays
  EXPECT_EQ(gVoiceSlots[3].note, 60);
}

TEST(KS_EDITION_NAME(SsAudio), VoicesReportEveryTenthUpdate) {
  kstest::TempDir dir;
  ASSERT_EQ(chdir(dir.path().c_str()), 0);
  setenv("KS_SEQ_LOG", "1", 1);
  InstallAlFake();
  const s16 pcm[64] = {};
  StartHeld(3, pcm, 64, 0, 64, 4096);
  StartHeld(5, pcm, 64, 0, 64, 4096);
  PC_SpuVoiceKeyOff(5);  // release shift 31: sounds on, releasing
  gVoiceSlots[3] = {1, 0, 0, 2, 9, 60};
  gSeqSlots[2].open = 1;
  gSeqSlots[2].playing = 1;
  gSeqSlots[2].ppqn = 480;  // the next event a quarter note ahead: the tick has nothing to do
  gSeqSlots[2].tempo = 500000;
  gSeqSlots[2].ticksToNext = 480;
  gSeqSlots[2].voiceMap[9][60] = 3;
  for (int n = 0; n < 9; ++n) AudioUpdate();
  EXPECT_TRUE(Lines("ks_seq_log.txt").empty());
  AudioUpdate();
  const std::vector<std::string> lines = Lines("ks_seq_log.txt");
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].rfind("[voices] t=", 0), 0u);
  EXPECT_NE(lines[0].find("ms activeSeq=2 seqPlaying=1 ons=0 offs=0 mvol=127/127 reverbOn=0 depth=1.00 | "
                          "seqSetIdx=0 seqCurrentID=0"),
            std::string::npos)
      << lines[0];
  EXPECT_EQ(lines[1], "    voice=3 ownSeq=2 ch=9 note=60 HELD");
  EXPECT_EQ(lines[2], "    voice=5 ownSeq=0 ch=0 note=0 releasing");
  EXPECT_EQ(gVoicesLogCount, 10);
}

TEST(KS_EDITION_NAME(SsAudio), NoSequenceLogNoCount) {
  kstest::TempDir dir;
  ASSERT_EQ(chdir(dir.path().c_str()), 0);
  unsetenv("KS_SEQ_LOG");
  InstallAlFake();
  for (int n = 0; n < 20; ++n) AudioUpdate();
  EXPECT_EQ(gVoicesLogCount, 0);
  EXPECT_NE(access("ks_seq_log.txt", F_OK), 0);
}

// The real library on OpenAL Soft's null device (set by the test helpers).
TEST(KS_EDITION_NAME(SsAudioOpenAl), FirstUpdateQueuesTwelveBlocks) {
  ASSERT_EQ(gAlBackend, &PC_AL_OPENAL);
  SsInit();
  ASSERT_NE(gAlContext, nullptr) << "OpenAL Soft's null device did not open";
  static const s16 pcm[64] = {0, 8000, 16000, 8000, 0, -8000, -16000, -8000};
  StartHeld(0, pcm, 64, 0, 8, 4096);
  SsSetMVol(100, 100);
  AudioUpdate();
  ALint queued = 0;
  alGetSourcei(gSpuMixer.source, AL_BUFFERS_QUEUED, &queued);
  EXPECT_EQ(queued, 12);
  EXPECT_EQ(alGetError(), AL_NO_ERROR);
  ALfloat gain = 0;
  alGetListenerf(AL_GAIN, &gain);
  EXPECT_FLOAT_EQ(gain, 100.0f / 127.0f);
}

// A reset of the game initialises the library again: the device and context
// stay, so the mixer's source still plays in the current context, and its
// buffers keep coming back to it.
TEST(KS_EDITION_NAME(SsAudioOpenAl), InitialisingAgainKeepsTheDeviceAndTheMixersSource) {
  ASSERT_EQ(gAlBackend, &PC_AL_OPENAL);
  SsInit();
  ASSERT_NE(gAlContext, nullptr) << "OpenAL Soft's null device did not open";
  ALCdevice* const device = gAlDevice;
  ALCcontext* const context = gAlContext;
  AudioUpdate();
  ASSERT_EQ(gSpuMixer.created, 1);
  SsInit();
  EXPECT_EQ(gAlDevice, device);
  EXPECT_EQ(gAlContext, context);
  EXPECT_EQ(alcGetCurrentContext(), context);
  EXPECT_EQ(alIsSource(gSpuMixer.source), AL_TRUE);
  AudioUpdate();
  EXPECT_EQ(alGetError(), AL_NO_ERROR);
}

// With the fake: the second initialisation opens nothing and makes the same
// context current; after a close, the next one opens again.
TEST(KS_EDITION_NAME(SsAudio), InitialisingAgainOpensNothingNew) {
  InstallAlFake(false);
  SsInit();
  gAlFake.calls.clear();
  SsInit();
  EXPECT_EQ(gAlFake.calls, (std::vector<std::string>{"makeContextCurrent"}));
  PC_SsClose();
  gAlFake.calls.clear();
  SsInit();
  EXPECT_EQ(gAlFake.calls, (std::vector<std::string>{"openDevice", "createContext", "makeContextCurrent"}));
}

// A device whose context did not come is closed before the next one opens,
// not left open beside it.
TEST(KS_EDITION_NAME(SsAudio), ADeviceWithoutAContextIsClosedBeforeTheNextOpens) {
  InstallAlFake(false);
  gAlFake.contextFails = true;
  SsInit();
  EXPECT_EQ(gAlContext, nullptr);
  gAlFake.contextFails = false;
  gAlFake.calls.clear();
  SsInit();
  EXPECT_EQ(gAlFake.calls,
            (std::vector<std::string>{"closeDevice", "openDevice", "createContext", "makeContextCurrent"}));
  EXPECT_NE(gAlContext, nullptr);
}

}  // namespace
}  // namespace KS_EDITION_NS
