/*
 * Tests sound-effect voices. SsUtKeyOn looks up bank, program and tone in gVabBanks and starts the
 * matching gSpuVoices entry with a pitch step, gains, reverb and loop derived from the tone. It
 * also records ownership in gVoiceSlots, and SsUtKeyOff frees the slot while the voice goes into
 * release. Refused calls change neither table. An optional log records each key-on and key-off,
 * and PC_PanFactors supplies the per-side pan factors that the gains square.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "host/sound/spu_voice.h"
#include "host/sound/voice_slots.h"
#include "tests/host/sound/sound_library_fixture.h"
#include "tests/host/sound/sound_test_helpers.h"
#include "tests/support/test_support.h"

namespace KS_EDITION_NS {
namespace {

using ksdisc::VabProgramSpec;
using ksdisc::VabSpec;
using ksdisc::VabToneSpec;

// Bank 2: program 0 with a looping tone (centre 60, fine 10) and a tone
// without sample (VAG 0); program 1 with pans and volumes set per case.
VabSpec KeyBank(int tonePan = 64, int progPan = 64, int vol = 127) {
  // Program 0's tone 0 has fine 10 and otherwise default fields, and tone 1 is all default with
  // VAG 0. SineVag(20, 10) loops from block 10, a loop of 10 x 28 = 280 samples.
  VabSpec spec;
  VabProgramSpec p0;
  p0.number = 0;
  VabToneSpec looping;
  looping.vag = 1;
  looping.fine = 10;
  p0.tones = {looping, VabToneSpec{}};
  VabProgramSpec p1;
  p1.number = 1;
  p1.pan = progPan;
  p1.vol = vol;
  VabToneSpec t;
  t.vag = 1;
  t.pan = tonePan;
  t.vol = vol;
  // Mode 4 sets the voice's reverb flag.
  t.mode = 4;
  p1.tones = {t};
  spec.programs = {p0, p1};
  // Bank, program and tone volumes all take vol, so the volume case multiplies it three times.
  spec.masterVol = vol;
  spec.vags = {SineVag(20, 10)};
  return spec;
}

// Step 4096 plays at the native rate: note 60 with fine equal to the tone's 10. Each octave
// doubles or halves it, and fine 74 (64 above 10) is half a semitone: 4096 x 2^(1/24) = 4216. Fine
// 0 is 10/128 of a semitone lower, giving 4077. Four octaves up would be 65536, which is capped at
// SPU_STEP_MAX.
TEST_F(SoundLibraryTest, PitchStepFollowsNoteAndFineTune) {
  ASSERT_EQ(LoadBank(2, KeyBank()), 1);
  const struct {
    const char* what;
    s16 note, fine;
    u32 step;
  } cases[] = {
      {"centre note, fine equal to the tone's", 60, 10, 4096},
      {"an octave up", 72, 10, 8192},
      {"half a semitone up", 60, 74, 4216},
      {"an octave down", 48, 10, 2048},
      {"the tone's fine tune alone lowers the pitch", 60, 0, 4077},
      {"four octaves up: limited by the renderer", 108, 10, SPU_STEP_MAX},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SsUtKeyOn(20, 2, 0, 0, c.note, c.fine, 127, 127), 20) << c.what;
    EXPECT_EQ(gSpuVoices[20].step, c.step) << c.what;
  }
  EXPECT_EQ(PC_PitchStep(60, 64, 60, 0), 4216u);
  // 127 semitones down is 4096 / 2^(127/12), about 2.7, truncated to 2.
  EXPECT_EQ(PC_PitchStep(0, 0, 127, 0), 2u) << "far below: truncated, never 0 for a real note";
}

// Each side's gain is VOICE_GAIN_SCALE times the square of a product: the voice level (vol/127),
// the bank, program and tone volumes, and both pan factors. Tone pan 32 gives right 32/63 and
// program pan 96 gives left 31/63. Three volumes of 100 give (100/127)^3, which squared is the
// sixth power.
TEST_F(SoundLibraryTest, GainsArePanAndVolumeSquared) {
  const float full = VOICE_GAIN_SCALE;
  const float level = 100.0f / 127.0f;  // voll
  const struct {
    const char* what;
    int tonePan, progPan, vol;
    s16 voll, volr;
    float gainL, gainR;
  } cases[] = {
      {"all 127, pans centred", 64, 64, 127, 127, 127, full, full},
      {"pans 63 are full on both sides", 63, 63, 127, 127, 127, full, full},
      {"tone pan 0 is hard left", 0, 64, 127, 100, 100, level * level * full, 0.0f},
      {"program pan 200 silences the left", 0, 200, 127, 127, 127, 0.0f, 0.0f},
      {"program pan 127 is hard right", 64, 127, 127, 127, 127, 0.0f, full},
      {"tone pan 32 and program pan 96", 32, 96, 127, 127, 127, (31.0f / 63) * (31.0f / 63) * full,
       (32.0f / 63) * (32.0f / 63) * full},
      {"bank, program and tone volumes multiply", 64, 64, 100, 127, 127,
       std::pow(100.0f / 127, 6.0f) * full, std::pow(100.0f / 127, 6.0f) * full},
  };
  for (const auto& c : cases) {
    ASSERT_EQ(LoadBank(2, KeyBank(c.tonePan, c.progPan, c.vol)), 1) << c.what;
    SsUtKeyOn(22, 2, 1, 0, 60, 0, c.voll, c.volr);
    EXPECT_NEAR(gSpuVoices[22].gainL, c.gainL, 1e-5) << c.what;
    EXPECT_NEAR(gSpuVoices[22].gainR, c.gainR, 1e-5) << c.what;
    EXPECT_EQ(gSpuVoices[22].reverb, 1u) << c.what << ": mode bit 2";
    SsVabClose(2);
  }
}

// A loop shorter than 128 samples is dropped, and the voice plays once up to loopS. For example,
// loop 4480..4592 (112 samples) plays 4480 samples. A short loop from 0 would leave nothing to
// play, so the whole length is kept. With no loop, the whole sample plays once.
TEST_F(SoundLibraryTest, ShortLoopsAreDropped) {
  ASSERT_EQ(LoadBank(2, KeyBank()), 1);
  VabBank& bank = gVabBanks[2];
  const struct {
    const char* what;
    s32 len, loopS, loopE;  // as decoded
    s32 playLen, playS, playE;
  } cases[] = {
      {"a loop of 112 at 4480 plays the first 4480 once", 4592, 4480, 4592, 4480, 0, 0},
      {"a loop of 128 loops", 4608, 4480, 4608, 4608, 4480, 4608},
      {"a loop of 127 does not", 4607, 4480, 4607, 4480, 0, 0},
      {"no loop: the whole sample once", 4592, -1, -1, 4592, 0, 0},
      {"a short loop from 0 keeps the length", 100, 0, 100, 100, 0, 0},
  };
  for (const auto& c : cases) {
    std::vector<s16> pcm(static_cast<size_t>(c.len), 1000);
    s16* decoded = bank.pcm[1];
    // The bank's decoded buffer is swapped for a test buffer and put back after each case, so the
    // bank still holds its own allocation.
    bank.pcm[1] = pcm.data();
    bank.len[1] = c.len;
    bank.loopS[1] = c.loopS;
    bank.loopE[1] = c.loopE;
    SsUtKeyOn(3, 2, 0, 0, 60, 10, 127, 127);
    EXPECT_EQ(gSpuVoices[3].len, c.playLen) << c.what;
    EXPECT_EQ(gSpuVoices[3].loopS, c.playS) << c.what;
    EXPECT_EQ(gSpuVoices[3].loopE, c.playE) << c.what;
    // Resets the voices so each case's key-on starts fresh.
    PC_SpuVoicesReset();
    bank.pcm[1] = decoded;
  }
}

// Every refused key-on returns its voice argument, starts no voice and leaves slot 4 untouched;
// slot 4 is preset as unused on bank 7. The refused cases are program 2 (KeyBank has two
// programs), tones 16 and -1, tone 1 whose VAG is 0, banks 8 and -1, unopened bank 3, and voices
// 32 and -1.
TEST_F(SoundLibraryTest, KeyOnThatCannotPlayChangesNothing) {
  ASSERT_EQ(LoadBank(2, KeyBank()), 1);
  const struct {
    const char* what;
    s16 voice, vab, prog, tone;
  } cases[] = {
      {"program = numPrograms", 4, 2, 2, 0},
      {"negative program", 4, 2, -1, 0},
      {"tone 16", 4, 2, 0, 16},
      {"tone -1", 4, 2, 0, -1},
      {"tone with VAG 0", 4, 2, 0, 1},
      {"bank 8", 4, 8, 0, 0},
      {"bank -1", 4, -1, 0, 0},
      {"bank not open", 4, 3, 0, 0},
      {"voice 32", 32, 2, 0, 0},
      {"voice -1", -1, 2, 0, 0},
  };
  gVoiceSlots[4] = {0, 7, 7, 1, 2, 3};
  for (const auto& c : cases) {
    EXPECT_EQ(SsUtKeyOn(c.voice, c.vab, c.prog, c.tone, 60, 0, 127, 127), c.voice) << c.what;
    for (u32 v = 0; v < SPU_VOICES; ++v) EXPECT_EQ(PC_SpuVoiceActive(v), 0u) << c.what;
    EXPECT_EQ(gVoiceSlots[4].inUse, 0) << c.what;
    EXPECT_EQ(gVoiceSlots[4].vab, 7) << c.what;
  }
  // A VAG number past 255 is refused too.
  gVabBanks[2].tones[0][0].vag = 300;
  EXPECT_EQ(SsUtKeyOn(4, 2, 0, 0, 60, 0, 127, 127), 4);
  EXPECT_EQ(PC_SpuVoiceActive(4), 0u) << "VAG beyond 255";
}

// A key-on takes over a slot a sequence held. It marks the slot in use on its own bank and program
// and clears the sequence owner, but keeps the channel and note. The SPU voice carries the
// key-on's program and note. Key-off frees the slot yet leaves the voice sounding in release, and
// both functions return their voice argument even when it is out of range.
TEST_F(SoundLibraryTest, KeyOnTakesTheVoiceOverAndKeyOffReleasesIt) {
  ASSERT_EQ(LoadBank(2, KeyBank()), 1);
  gVoiceSlots[6] = {1, 0, 0, 2, 9, 61};  // a sequence's note
  EXPECT_EQ(SsUtKeyOn(6, 2, 1, 0, 60, 0, 127, 127), 6);
  EXPECT_EQ(gVoiceSlots[6].inUse, 1);
  EXPECT_EQ(gVoiceSlots[6].vab, 2);
  EXPECT_EQ(gVoiceSlots[6].prog, 1);
  EXPECT_EQ(gVoiceSlots[6].ownSeq, -1);
  EXPECT_EQ(gVoiceSlots[6].ch, 9) << "channel and note stay";
  EXPECT_EQ(gVoiceSlots[6].note, 61);
  EXPECT_EQ(gSpuVoices[6].prog, 1);
  EXPECT_EQ(gSpuVoices[6].note, 60);

  EXPECT_EQ(SsUtKeyOff(6), 6);
  EXPECT_EQ(gVoiceSlots[6].inUse, 0);
  EXPECT_EQ(PC_SpuVoiceActive(6), 1u) << "the release phase still sounds";
  EXPECT_EQ(PC_SpuVoiceReleased(6), 1);
  EXPECT_EQ(gVoiceSlots[6].vab, 2);

  EXPECT_EQ(SsUtKeyOff(-1), -1);
  EXPECT_EQ(SsUtKeyOff(32), 32);
}

// KS_SFX_LOG, here set to an empty value, is enough for ks_sfx_log.txt to be written in the
// current directory. Only accepted key-ons and in-range key-offs are logged, including a key-off
// of a voice that is not playing. Each line starts with "t=" and a time field, which the checks
// skip by comparing from character 8.
TEST_F(SoundLibraryTest, EffectLogHasOneLinePerKeyOnAndKeyOff) {
  kstest::TempDir dir;
  const std::string cwd = std::filesystem::current_path();
  std::filesystem::current_path(dir.path());
  kstest::ScopedEnv log("KS_SFX_LOG", "");
  ASSERT_EQ(LoadBank(2, KeyBank()), 1);
  SsUtKeyOn(20, 2, 0, 0, 60, 0, 100, 51);  // a loop of 280 samples
  SsUtKeyOn(20, 2, 5, 0, 60, 0, 100, 51);  // refused: no line
  SsUtKeyOff(21);                           // a free voice still logs
  SsUtKeyOff(40);                           // refused: no line
  // Flushes stdio buffers so the log's lines are on disk before reading.
  fflush(nullptr);
  std::filesystem::current_path(cwd);
  const std::vector<std::string> lines = Lines(dir / "ks_sfx_log.txt");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].substr(0, 2), "t=");
  EXPECT_EQ(lines[0].substr(8), " keyon  v=20 vag=1 loopLen=280 vol=75");
  EXPECT_EQ(lines[1].substr(8), " keyoff v=21");
}

// Pans 0 to 63 keep left at 1 and scale right by pan/63, and 64 is full on both sides. Above 64,
// right stays 1 and left is (127 - pan)/63, so 100 gives 27/63, and 127 and above give 0.
TEST(KS_EDITION_NAME(PanFactors), Table) {
  const struct {
    u8 pan;
    float left, right;
  } cases[] = {
      {0, 1, 0}, {21, 1, 21.0f / 63}, {63, 1, 1}, {64, 1, 1}, {100, 27.0f / 63, 1}, {127, 0, 1}, {128, 0, 1}, {255, 0, 1},
  };
  for (const auto& c : cases) {
    const PanFactors f = PC_PanFactors(c.pan);
    EXPECT_FLOAT_EQ(f.left, c.left) << int(c.pan);
    EXPECT_FLOAT_EQ(f.right, c.right) << int(c.pan);
  }
}

}  // namespace
}  // namespace KS_EDITION_NS
