/*
 * These tests check the SPU mixer's OpenAL queueing, block rendering and trace files, against the
 * recording AL fake. PC_SpuMix does nothing until a context exists. After that it creates one
 * source and twelve buffers, renders a 512-frame stereo block into each free buffer, queues them
 * and starts the source. Later calls unqueue the played buffers one at a time, refill them, and
 * restart a source that stopped. PC_SpuRenderBlock is driven directly with held voices from
 * StartHeld, so each output frame can be computed from the Gaussian taps, the gains, the master
 * volume and the reverb return.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "host/sound/spu_gauss_table.h"
#include "host/sound/spu_mixer.h"
#include "host/sound/spu_reverb.h"
#include "tests/host/sound/al_fake.h"
#include "tests/support/test_support.h"
#include "tests/host/sound/sound_test_helpers.h"

namespace KS_EDITION_NS {
namespace {

TEST(KS_EDITION_NAME(SpuMixQueue), FirstCallWithAContextRendersTwelveBlocks) {
  InstallAlFake();
  PC_SpuMix();
  EXPECT_EQ(gAlFake.Count("genSources"), 1);
  EXPECT_EQ(gAlFake.Count("genBuffers"), 1);
  EXPECT_EQ(gSpuMixer.created, 1u);
  // Each of the twelve buffers holds 1024 samples, 512 stereo frames, which is all the free
  // buffers after the first call.
  ASSERT_EQ(gAlFake.data.size(), 12u);
  for (const AlFake::Data& d : gAlFake.data) {
    EXPECT_EQ(d.format, AL_FORMAT_STEREO16);
    EXPECT_EQ(d.frequency, 44100);
    EXPECT_EQ(d.samples.size(), 1024u);  // 512 stereo frames, 2048 bytes
  }
  EXPECT_EQ(gAlFake.queue.size(), 12u);
  EXPECT_EQ(gAlFake.Count("sourcePlay"), 1);
  EXPECT_EQ(gSpuMixer.freeCount, 0);
}

TEST(KS_EDITION_NAME(SpuMixQueue), NothingHappensUntilAContextExists) {
  InstallAlFake(false);
  PC_SpuMix();
  EXPECT_TRUE(gAlFake.calls.empty());
  EXPECT_EQ(gSpuMixer.created, 0u);
  EXPECT_EQ(gSpuMixer.traceState, -1);  // no block was rendered
  InstallAlFake(true);
  PC_SpuMix();
  EXPECT_EQ(gAlFake.data.size(), 12u);
}

TEST(KS_EDITION_NAME(SpuMixQueue), FullQueueRendersNothingButRestartsAStoppedSource) {
  InstallAlFake();
  PC_SpuMix();
  gAlFake.state = AL_STOPPED;
  gAlFake.calls.clear();
  // No buffer has been played, so nothing is unqueued or rendered, but a source found stopped is
  // still restarted.
  PC_SpuMix();
  EXPECT_EQ(gAlFake.Count("bufferData"), 0);
  EXPECT_EQ(gAlFake.Count("sourceUnqueueBuffers"), 0);
  EXPECT_EQ(gAlFake.Count("sourcePlay"), 1);
}

TEST(KS_EDITION_NAME(SpuMixQueue), PlayedBuffersAreRefilledInTheirPlace) {
  InstallAlFake();
  PC_SpuMix();
  const std::vector<ALuint> firstThree(gAlFake.queue.begin(), gAlFake.queue.begin() + 3);
  // AlFakePlay(3) marks the three oldest buffers as played. The mixer refills those same buffer
  // names and puts them back at the queue's tail.
  AlFakePlay(3);
  gAlFake.calls.clear();
  PC_SpuMix();
  EXPECT_EQ(gAlFake.Count("sourceUnqueueBuffers"), 3);  // one at a time
  EXPECT_EQ(gAlFake.Count("bufferData"), 3);
  EXPECT_EQ(gAlFake.Count("sourcePlay"), 0);  // still playing
  EXPECT_EQ(gAlFake.queue.size(), 12u);
  const std::vector<ALuint> refilled(gAlFake.queue.end() - 3, gAlFake.queue.end());
  EXPECT_EQ(std::vector<ALuint>(refilled.rbegin(), refilled.rend()), firstThree);  // pushed, then popped
}

TEST(KS_EDITION_NAME(SpuMixQueue), UnderrunRefillsAndRestarts) {
  InstallAlFake();
  PC_SpuMix();
  AlFakePlay(12);
  ASSERT_EQ(gAlFake.state, AL_STOPPED);
  gAlFake.calls.clear();
  // After all twelve buffers have played, the source has stopped. Every buffer is rendered again
  // and play is called once.
  PC_SpuMix();
  EXPECT_EQ(gAlFake.Count("bufferData"), 12);
  EXPECT_EQ(gAlFake.Count("sourcePlay"), 1);
}

TEST(KS_EDITION_NAME(SpuMixQueue), ASingleQueuedBufferIsNotStarted) {
  InstallAlFake();
  gAlFake.queueLimit = 1;  // the source takes only one of the twelve
  // The mixer does not start playback while only one buffer is queued.
  PC_SpuMix();
  EXPECT_EQ(gAlFake.Count("bufferData"), 12);
  EXPECT_EQ(gAlFake.queue.size(), 1u);
  EXPECT_EQ(gAlFake.Count("sourcePlay"), 0);
}

// Frame k of the last rendered block.
s16 Left(int k) { return gSpuMixer.block[2 * k]; }
// Block samples are interleaved, left at 2k and right at 2k+1.
s16 Right(int k) { return gSpuMixer.block[2 * k + 1]; }

// A steady voice: constant samples, held at full level, interpolated to
// about 0.996 of the sample value once the history is filled (frame 3 on).
std::vector<s16> gSteady(64, 30000);
std::vector<s16> gSteadyNeg(64, -30000);

s32 SteadyValue(s16 sample) {
  s32 out = 0;
  // With constant input, step 4096 and a full four-sample history, the four taps 0, 255, 256 and
  // 511 each weight the same value. Summing (table*sample)>>15 gives about 0.996 of the sample.
  for (int tap : {0, 255, 256, 511}) out += (SPU_GAUSS_TABLE[tap] * sample) >> 15;
  return out;
}

TEST(KS_EDITION_NAME(SpuMixBlock), ClampsAfterTheMasterGain) {
  // Two left voices of 30000 add up to about 59,760, which is clamped to 32767. The negative right
  // pair clamps to -32768.
  StartHeld(0, gSteady.data(), 64, 0, 64, 4096, 1.0f, 0.0f);
  StartHeld(1, gSteady.data(), 64, 0, 64, 4096, 1.0f, 0.0f);
  StartHeld(2, gSteadyNeg.data(), 64, 0, 64, 4096, 0.0f, 1.0f);
  StartHeld(3, gSteadyNeg.data(), 64, 0, 64, 4096, 0.0f, 1.0f);
  PC_SpuSetMasterVolume(127, 127);
  PC_SpuRenderBlock();
  EXPECT_EQ(Left(10), 32767);
  EXPECT_EQ(Right(10), -32768);

  PC_SpuSetMasterVolume(60, 60);  // the two voices' sum x 60/127 fits: no clamp before the gain
  PC_SpuRenderBlock();
  const float gain = 60.0f / 127.0f;
  EXPECT_EQ(Left(10), static_cast<s32>(static_cast<float>(2 * SteadyValue(30000)) * gain));
  EXPECT_EQ(Right(10), static_cast<s32>(static_cast<float>(2 * SteadyValue(-30000)) * gain));
}

TEST(KS_EDITION_NAME(SpuMixBlock), MasterVolumeTable) {
  const struct {
    s32 volume;
    float gain;
  } cases[] = {{127, 1.0f}, {0, 0.0f}, {-5, 0.0f}, {254, 2.0f}, {64, 64.0f / 127.0f}};
  std::vector<s16> quiet(64, 10000);
  for (const auto& c : cases) {
    // Voice 0 is reset to its default each case, so the restart begins with an empty history.
    gSpuVoices[0] = SpuVoice{};
    StartHeld(0, quiet.data(), 64, 0, 64, 4096);
    PC_SpuSetMasterVolume(c.volume, 127);
    EXPECT_EQ(gSpuMixer.masterL, c.gain) << c.volume;
    PC_SpuRenderBlock();
    EXPECT_EQ(Left(10), static_cast<s32>(static_cast<float>(SteadyValue(10000)) * c.gain)) << c.volume;
    EXPECT_EQ(Right(10), SteadyValue(10000));
  }
}

TEST(KS_EDITION_NAME(SpuMixBlock), ReverbOffFreezesTheUnit) {
  StartHeld(0, gSteady.data(), 64, 0, 64, 4096, 1.0f, 1.0f, 1);
  PC_SpuSetReverb(1, 0.5f);
  PC_SpuRenderBlock();
  PC_SpuRenderBlock();
  const SpuReverb before = gSpuReverb;
  PC_SpuSetReverb(0, 0.5f);
  PC_SpuRenderBlock();
  // With reverb off, gSpuReverb stays byte-for-byte unchanged and the output is the dry signal
  // only.
  EXPECT_EQ(std::memcmp(&before, &gSpuReverb, sizeof before), 0);
  EXPECT_EQ(Left(10), SteadyValue(30000));  // dry only

  // At depth 0 the unit still runs, so its state changes, but the output stays dry.
  PC_SpuSetReverb(1, 0.0f);  // runs, but adds nothing
  PC_SpuRenderBlock();
  EXPECT_NE(std::memcmp(&before, &gSpuReverb, sizeof before), 0);
  EXPECT_EQ(Left(10), SteadyValue(30000));
}

TEST(KS_EDITION_NAME(SpuMixBlock), ReverbReturnIsAddedToTheDryMix) {
  std::vector<s16> quiet(64, 10000);
  StartHeld(0, quiet.data(), 64, 0, 64, 4096, 0.5f, 0.5f, 1);
  PC_SpuSetMasterVolume(127, 127);
  PC_SpuSetReverb(1, 1.0f);
  const s32 dry = static_cast<s32>(0.5f * static_cast<float>(SteadyValue(10000)));
  int wet = 0;
  for (int b = 0; b < 20; ++b) {
    PC_SpuRenderBlock();
    // The first ten blocks are skipped. Any later frame that differs from the dry value shows that
    // a wet return was added.
    for (int k = 0; k < SPU_BLOCK_FRAMES; ++k) wet += b >= 10 && Left(k) != dry;
  }
  EXPECT_GT(wet, 0);
}

TEST(KS_EDITION_NAME(SpuTrace), WritesEveryBlockWhenSwitchedOn) {
  kstest::TempDir dir;
  ASSERT_EQ(chdir(dir.path().c_str()), 0);
  // An empty value still switches the trace on.
  setenv("KS_SPU_TRACE", "", 1);
  InstallAlFake();
  const s16 pcm[8] = {};
  PC_SpuVoiceStart(3, pcm, 8, 0, 8, 4096, 1.0f, 0.5f, 0x0000, kHoldAdsr2, 1);
  // These values appear as vag 5, prog 6 and note 7 in the voice rows.
  PC_SpuVoiceSetInfo(3, 5, 6, 7);
  PC_SpuSetMasterVolume(127, 127);
  PC_SpuSetReverb(1, 0.5f);
  PC_SpuMix();
  PC_SpuVoicesReset();
  AlFakePlay(1);
  PC_SpuMix();

  const std::vector<std::string> voices = Lines("ks_spu_voices_ours.csv");
  // The first mix renders blocks 0..11, one voice row each, which with the header makes 13 lines.
  // Block 12 comes after the reset and has no active voice, so it adds only a globals row: 14
  // lines.
  ASSERT_EQ(voices.size(), 13u);
  EXPECT_EQ(voices[0], "block,voice,vag,prog,note,step,sampleHz,gainL,gainR,adsrVol,adsrPhase,len,loopS,loopE,loops");
  EXPECT_EQ(voices[1], "0,3,5,6,7,4096,44100.0,1.0000,0.5000,0,1,8,0,8,1");  // before its first frame
  EXPECT_EQ(voices[12].substr(0, 5), "11,3,");
  const std::vector<std::string> globals = Lines("ks_spu_globals_ours.csv");
  ASSERT_EQ(globals.size(), 14u);
  EXPECT_EQ(globals[0], "block,revOn,revDepth,masterL,masterR,nActive");
  EXPECT_EQ(globals[1], "0,1,0.5000,1.0000,1.0000,1");
  EXPECT_EQ(globals[13], "12,1,0.5000,1.0000,1.0000,0");  // no voice: no voice row either
}

TEST(KS_EDITION_NAME(SpuTrace), WritesNothingWhenSwitchedOff) {
  kstest::TempDir dir;
  ASSERT_EQ(chdir(dir.path().c_str()), 0);
  unsetenv("KS_SPU_TRACE");
  InstallAlFake();
  PC_SpuMix();
  // With KS_SPU_TRACE unset, traceState becomes 0 after the first mix and neither CSV file is
  // created.
  EXPECT_EQ(gSpuMixer.traceState, 0);
  EXPECT_NE(access("ks_spu_voices_ours.csv", F_OK), 0);
  EXPECT_NE(access("ks_spu_globals_ours.csv", F_OK), 0);
}

}  // namespace
}  // namespace KS_EDITION_NS
