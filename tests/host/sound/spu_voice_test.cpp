/*
 * Tests the sampler voices in gSpuVoices. PC_SpuVoiceStart decodes two ADSR words and limits the
 * step and gains, and PC_SpuEnvelopeStep moves a voice's level and sub-step counter by one step.
 * PC_SpuVoiceNextSample advances a position with 12 fraction bits, blends four samples with
 * SPU_GAUSS_TABLE weights, scales the result by level and gains, and returns false once the voice
 * falls silent. Key-off starts release from the current level, and PC_SpuReleaseSample and
 * PC_SpuVoicesReset stop voices. PC_SpuVoiceRenderBlock must match the per-frame path in both
 * output and end state.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "host/sound/spu_gauss_table.h"
#include "host/sound/spu_voice.h"
#include "tests/host/sound/sound_test_helpers.h"

namespace KS_EDITION_NS {
namespace {

// Checks chosen entries and that the table never decreases. For each fraction f, the four weights
// used together (entries f, 255 - f, 256 + f and 511 - f) must sum to 32640 give or take one, just
// under 32768.
TEST(KS_EDITION_NAME(SpuGaussTable), MeetsThePublishedValuesAndInvariants) {
  const struct {
    int index;
    s16 value;
  } named[] = {{0, -1},     {15, -1},    {16, 0},      {64, 39},     {128, 424},   {192, 1789},
               {255, 4807}, {256, 4871}, {320, 9901}, {384, 15948}, {448, 21004}, {511, 22963}};
  for (const auto& n : named) EXPECT_EQ(SPU_GAUSS_TABLE[n.index], n.value) << "entry " << n.index;
  for (int i = 1; i < SPU_GAUSS_ENTRIES; ++i) EXPECT_LE(SPU_GAUSS_TABLE[i - 1], SPU_GAUSS_TABLE[i]) << i;
  for (int f = 0; f < 256; ++f) {
    const int sum = SPU_GAUSS_TABLE[f] + SPU_GAUSS_TABLE[255 - f] + SPU_GAUSS_TABLE[256 + f] + SPU_GAUSS_TABLE[511 - f];
    EXPECT_GE(sum, 32639) << f;
    EXPECT_LE(sum, 32641) << f;
  }
}

const s16 kPcm[8] = {1, 2, 3, 4, 5, 6, 7, 8};

TEST(KS_EDITION_NAME(SpuVoiceStart), DecodesTheAdsrWords) {
  const struct {
    u16 adsr1, adsr2;
    s32 attackExp, attackShift, attackStep, decayShift, sustainLevel;
    s32 sustainExp, sustainDecrease, sustainShift, sustainStep, releaseExp, releaseShift;
  } cases[] = {
      {0x0000, 0x0000, 0, 0, 0, 0, 2048, 0, 0, 0, 0, 0, 0},
      {0xFFFF, 0xFFFF, 1, 31, 3, 15, 32767, 1, 1, 31, 3, 1, 31},
      {0x8A5E, 0x6A8B, 1, 2, 2, 5, 30720, 0, 1, 10, 2, 0, 11},
      {0x7F07, 0x9F55, 0, 31, 3, 0, 16384, 1, 0, 31, 1, 0, 21},
  };
  // The fields are traced here for 0x8A5E and 0x6A8B. In adsr1, bit 15 gives attackExp 1, and bits
  // 8..14 hold 10, split into shift 10 >> 2 = 2 and step 10 & 3 = 2. Bits 4..7 give decayShift 5,
  // and the low nibble 14 gives sustainLevel (14 + 1) x 2048 = 30720, capped at 32767 for nibble
  // 15. In adsr2, bit 15 is sustainExp and bit 14 is sustainDecrease. Bits 6..12 hold 42, giving
  // shift 10 and step 2. Bit 5 is releaseExp, and the low five bits give releaseShift 11.
  for (const auto& c : cases) {
    PC_SpuVoiceStart(4, kPcm, 8, 0, 8, 4096, 1.0f, 1.0f, c.adsr1, c.adsr2, 0);
    const SpuVoice& v = gSpuVoices[4];
    SCOPED_TRACE(testing::Message() << std::hex << c.adsr1 << " " << c.adsr2);
    EXPECT_EQ(v.attackExp, c.attackExp);
    EXPECT_EQ(v.attackShift, c.attackShift);
    EXPECT_EQ(v.attackStep, c.attackStep);
    EXPECT_EQ(v.decayShift, c.decayShift);
    EXPECT_EQ(v.sustainLevel, c.sustainLevel);
    EXPECT_EQ(v.sustainExp, c.sustainExp);
    EXPECT_EQ(v.sustainDecrease, c.sustainDecrease);
    EXPECT_EQ(v.sustainShift, c.sustainShift);
    EXPECT_EQ(v.sustainStep, c.sustainStep);
    EXPECT_EQ(v.releaseExp, c.releaseExp);
    EXPECT_EQ(v.releaseShift, c.releaseShift);
    EXPECT_EQ(v.adsrPhase, SPU_ADSR_ATTACK);
    EXPECT_EQ(v.adsrVol, 0);
    EXPECT_EQ(v.active, 1u);
  }
}

TEST(KS_EDITION_NAME(SpuVoiceStart), LimitsStepAndGains) {
  const struct {
    u32 step, stored;
  } steps[] = {{0, 1}, {1, 1}, {4096, 4096}, {16384, 16384}, {20000, 16384}, {0xFFFFFFFFu, 16384}};
  // Step is clamped to 1..16384, so 0 becomes 1 and 0xFFFFFFFF becomes 16384. A negative gain is
  // stored as 0.
  for (const auto& s : steps) {
    PC_SpuVoiceStart(0, kPcm, 8, 0, 8, s.step, -0.5f, 0.25f, 0, 0, 1);
    EXPECT_EQ(gSpuVoices[0].step, s.stored) << s.step;
  }
  EXPECT_EQ(gSpuVoices[0].gainL, 0.0f);
  EXPECT_EQ(gSpuVoices[0].gainR, 0.25f);
  EXPECT_EQ(gSpuVoices[0].reverb, 1u);
}

TEST(KS_EDITION_NAME(SpuVoiceStart), RefusedStartLeavesASoundingVoiceAlone) {
  StartHeld(7, kPcm, 8, 0, 8, 4096);
  for (int i = 0; i < 5; ++i) NextLeft(7);
  const SpuVoice before = gSpuVoices[7];
  // Each start below is refused: a null buffer, a length of 0 or less, and voice index 32. The
  // sounding voice must be left untouched.
  PC_SpuVoiceStart(7, nullptr, 8, 0, 8, 4096, 1.0f, 1.0f, 0, 0, 0);
  PC_SpuVoiceStart(7, kPcm, 0, 0, 8, 4096, 1.0f, 1.0f, 0, 0, 0);
  PC_SpuVoiceStart(7, kPcm, -3, 0, 8, 4096, 1.0f, 1.0f, 0, 0, 0);
  PC_SpuVoiceStart(32, kPcm, 8, 0, 8, 4096, 1.0f, 1.0f, 0, 0, 0);
  EXPECT_EQ(gSpuVoices[7].position, before.position);
  EXPECT_EQ(gSpuVoices[7].adsrPhase, SPU_ADSR_SUSTAIN);
  EXPECT_EQ(gSpuVoices[7].active, 1u);
}

// One envelope step from a given state.
TEST(KS_EDITION_NAME(SpuEnvelope), OneStepMovesLevelAndCounter) {
  const struct {
    const char* what;
    s32 shift, stepCode, exponential, decrease, phase, vol, counter;
    s32 wantVol, wantCounter;
  } cases[] = {
      {"shift 0 rises by 7 << 11", 0, 0, 0, 0, 1, 0, 0, 14336, 0},
      {"shift 11, step code 3 rises by 4", 11, 3, 0, 0, 1, 100, 0, 104, 0},
      {"shift 12 changes every second call (first)", 12, 0, 0, 0, 1, 100, 0, 100, 16384},
      {"shift 12 changes every second call (second)", 12, 0, 0, 0, 1, 100, 16384, 107, 0},
      {"shift 31: increment 1, no change yet", 31, 0, 0, 0, 1, 100, 32766, 100, 32767},
      {"shift 31: the counter carries into bit 15", 31, 0, 0, 0, 1, 100, 32767, 107, 0},
      {"exponential attack at 24576 keeps +56", 8, 0, 1, 0, 1, 24576, 0, 24632, 0},
      {"exponential attack above 24576 slows to +14", 8, 0, 1, 0, 1, 24577, 0, 24591, 0},
      {"exponential shift 10 halves step and increment", 10, 0, 1, 0, 1, 30000, 0, 30000, 16384},
      {"exponential shift 13 quarters the increment", 13, 0, 1, 0, 1, 30000, 30720, 30007, 0},
      {"an increase stops at 32767", 0, 0, 0, 0, 1, 32000, 0, 32767, 0},
      {"a linear decrease stops at 0", 11, 0, 0, 1, 3, 5, 0, 0, 0},
      {"exponential decrease truncates toward zero", 11, 0, 1, 1, 2, 32767, 0, 32760, 0},
      {"decay stalls where the scaled step is 0", 11, 0, 1, 1, 2, 4095, 0, 4095, 0},
      {"sustain stalls likewise", 11, 0, 1, 1, 3, 4095, 0, 4095, 0},
      {"release falls at least 1", 11, 0, 1, 1, 4, 4095, 0, 4094, 0},
      {"release at 0 stays at 0", 11, 0, 1, 1, 4, 0, 0, 0, 0},
      {"linear release shift 0 falls by 8 << 11", 0, 0, 0, 1, 4, 20000, 0, 3616, 0},
  };
  // Rules the cases trace. A step-code-0 increase is 7 and a decrease is 8 (step code 3 gives 4 on
  // an increase), shifted left by 11 - shift below 11. From shift 11 up, the counter instead gains
  // 32768 >> (shift - 11), or 1 at shift 31, and the level moves only when the counter reaches
  // 32768, after which it returns to 0. Exponential attack above 24576 acts as shift + 2.
  // Exponential decreases scale the step by level / 32768, truncating toward zero. Levels stay
  // within 0..32767.
  for (const auto& c : cases) {
    SpuVoice& v = gSpuVoices[2];
    v.adsrPhase = c.phase;
    v.adsrVol = c.vol;
    v.adsrCounter = c.counter;
    PC_SpuEnvelopeStep(2, c.shift, c.stepCode, c.exponential, c.decrease);
    EXPECT_EQ(v.adsrVol, c.wantVol) << c.what;
    EXPECT_EQ(v.adsrCounter, c.wantCounter) << c.what;
  }
}

// Frames until the voice leaves `phase`, or -1 within `limit` frames.
int FramesInPhase(u32 voice, s32 phase, int limit) {
  for (int n = 0; n < limit; ++n) {
    // The phase is checked before each sample, so the count is the number of samples taken while
    // in the phase.
    if (gSpuVoices[voice].adsrPhase != phase) return n;
    SpuVoiceSample s;
    PC_SpuVoiceNextSample(voice, &s);
  }
  return -1;
}

std::vector<s16> Tone(int len, s16 value) { return std::vector<s16>(static_cast<size_t>(len), value); }

TEST(KS_EDITION_NAME(SpuEnvelope), AttackDecaySustainRelease) {
  const std::vector<s16> pcm = Tone(64, 10000);
  // Attack shift 0 linear: +14336 a frame, 3 frames to the top. Decay shift 0
  // to sustain level 16384. Sustain held. Release shift 0 linear.
  PC_SpuVoiceStart(1, pcm.data(), 64, 0, 64, 4096, 1.0f, 1.0f, 0x0007, 0x1FC0, 0);
  // Levels go 0, 14336, 28672, then 43008, which clamps to 32767; the third sample reaches the top
  // and leaves attack.
  EXPECT_EQ(FramesInPhase(1, SPU_ADSR_ATTACK, 100), 3);
  EXPECT_EQ(gSpuVoices[1].adsrVol, 32767);
  // Decay shift 0 runs down from the top to sustain level (7 + 1) x 2048 = 16384.
  EXPECT_GT(FramesInPhase(1, SPU_ADSR_DECAY, 1000), 0);
  EXPECT_EQ(gSpuVoices[1].adsrVol, 16384);
  EXPECT_EQ(FramesInPhase(1, SPU_ADSR_SUSTAIN, 5000), -1);
  EXPECT_EQ(gSpuVoices[1].adsrVol, 16384);
  EXPECT_EQ(PC_SpuVoiceReleased(1), 0);
  PC_SpuVoiceKeyOff(1);
  EXPECT_EQ(PC_SpuVoiceReleased(1), 1);
  EXPECT_EQ(gSpuVoices[1].adsrVol, 16384);  // release starts from the current level
  int frames = 0;
  SpuVoiceSample s;
  while (PC_SpuVoiceNextSample(1, &s)) ++frames;
  EXPECT_EQ(frames, 0);  // 16384 - 16384 reaches 0 on the first release frame, which is silent
  EXPECT_EQ(PC_SpuVoiceActive(1), 0u);
}

TEST(KS_EDITION_NAME(SpuEnvelope), SustainLevelFifteenEndsDecayOnItsFirstFrame) {
  const std::vector<s16> pcm = Tone(64, 10000);
  // A low nibble of 15 puts the sustain level at the 32767 ceiling that attack already reached, so
  // decay ends after one step.
  PC_SpuVoiceStart(1, pcm.data(), 64, 0, 64, 4096, 1.0f, 1.0f, 0x000F, 0x1FC0, 0);
  EXPECT_EQ(FramesInPhase(1, SPU_ADSR_ATTACK, 100), 3);
  EXPECT_EQ(FramesInPhase(1, SPU_ADSR_DECAY, 100), 1);
  EXPECT_EQ(gSpuVoices[1].adsrVol, 32767);
}

TEST(KS_EDITION_NAME(SpuEnvelope), AttackRate127NeverRises) {
  const std::vector<s16> pcm = Tone(64, 10000);
  PC_SpuVoiceStart(3, pcm.data(), 64, 0, 64, 4096, 1.0f, 1.0f, 0x7F0F, 0x1FC0, 0);
  for (int n = 0; n < 2000; ++n) ASSERT_EQ(NextLeft(3), 0.0f) << n;
  EXPECT_EQ(gSpuVoices[3].adsrPhase, SPU_ADSR_ATTACK);
  // Key-off at level 0 ends the voice on its first release sample.
  PC_SpuVoiceKeyOff(3);
  SpuVoiceSample s;
  EXPECT_FALSE(PC_SpuVoiceNextSample(3, &s));
  EXPECT_EQ(PC_SpuVoiceActive(3), 0u);
}

TEST(KS_EDITION_NAME(SpuEnvelope), ReleaseShift31HoldsTheLevel) {
  const std::vector<s16> pcm = Tone(64, 10000);
  StartHeld(5, pcm.data(), 64, 0, 64, 4096);
  gSpuVoices[5].adsrVol = 12345;
  PC_SpuVoiceKeyOff(5);
  // No sample is NaN for 10000 frames, so the released voice keeps sounding at an unchanged level.
  for (int n = 0; n < 10000; ++n) ASSERT_FALSE(std::isnan(NextLeft(5)));
  EXPECT_EQ(gSpuVoices[5].adsrVol, 12345);
  EXPECT_EQ(PC_SpuVoiceActive(5), 1u);
}

// Exponential decreases stop where the scaled step truncates to 0; only
// release is forced on down.
TEST(KS_EDITION_NAME(SpuEnvelope), ExponentialDecreasesStallBeforeZero) {
  const std::vector<s16> pcm = Tone(64, 10000);
  const struct {
    const char* what;
    u16 adsr1, adsr2;
    s32 phase, level;
  } cases[] = {
      {"decay shift 11 stops at 4095, above sustain level 2048", 0x00B0, 0x1FC0, SPU_ADSR_DECAY, 4095},
      {"a decreasing sustain at shift 0 stops at 1", 0x000F, 0xC000, SPU_ADSR_SUSTAIN, 1},
  };
  // Case 1: 0x00B0 gives decay shift 11 and sustain level 2048; -8 x level / 32768 truncates to 0
  // below 4096, so decay halts at 4095. Case 2: 0xC000 is an exponential decreasing sustain at
  // shift 0, where -16384 x 1 / 32768 truncates to 0.
  for (const auto& c : cases) {
    PC_SpuVoiceStart(6, pcm.data(), 64, 0, 64, 4096, 1.0f, 1.0f, c.adsr1, c.adsr2, 0);
    for (int n = 0; n < 200000; ++n) NextLeft(6);
    EXPECT_EQ(gSpuVoices[6].adsrPhase, c.phase) << c.what;
    EXPECT_EQ(gSpuVoices[6].adsrVol, c.level) << c.what;
    EXPECT_EQ(PC_SpuVoiceActive(6), 1u) << c.what;
  }
}

TEST(KS_EDITION_NAME(SpuEnvelope), LinearDecreasingSustainEndsTheVoice) {
  const std::vector<s16> pcm = Tone(64, 10000);
  // Linear decreasing sustain, shift 0: -16384 a frame, ends the voice.
  PC_SpuVoiceStart(8, pcm.data(), 64, 0, 64, 4096, 1.0f, 1.0f, 0x000F, 0x4000, 0);
  EXPECT_EQ(FramesInPhase(8, SPU_ADSR_ATTACK, 100), 3);
  EXPECT_EQ(FramesInPhase(8, SPU_ADSR_DECAY, 100), 1);
  SpuVoiceSample s;
  EXPECT_TRUE(PC_SpuVoiceNextSample(8, &s));   // 32767 -> 16383
  EXPECT_FALSE(PC_SpuVoiceNextSample(8, &s));  // -> 0: silent
  EXPECT_EQ(PC_SpuVoiceActive(8), 0u);
}

TEST(KS_EDITION_NAME(SpuVoice), KeyOffResetAndReleaseSample) {
  const std::vector<s16> a = Tone(64, 100), b = Tone(64, 200);
  PC_SpuVoiceKeyOff(9);  // idle: nothing changes
  EXPECT_EQ(gSpuVoices[9].adsrPhase, SPU_ADSR_OFF);
  EXPECT_EQ(PC_SpuVoiceReleased(9), 1);

  // An attack rate of 10 gives shift 2, so after two samples the level is only part of the way up.
  PC_SpuVoiceStart(9, a.data(), 64, 0, 64, 4096, 1, 1, 0x0A0F, 0x1FC0, 0);  // slow attack
  NextLeft(9);
  NextLeft(9);
  const s32 level = gSpuVoices[9].adsrVol;
  ASSERT_GT(level, 0);
  PC_SpuVoiceKeyOff(9);
  EXPECT_EQ(gSpuVoices[9].adsrPhase, SPU_ADSR_RELEASE);
  EXPECT_EQ(gSpuVoices[9].adsrVol, level);

  StartHeld(10, a.data(), 64, 0, 64, 4096);
  StartHeld(11, b.data(), 64, 0, 64, 4096);
  PC_SpuReleaseSample(nullptr);
  EXPECT_EQ(PC_SpuVoiceActive(10), 1u);
  // Every voice playing buffer a stops, both voice 9 in release and voice 10 held. Voice 11, on
  // buffer b, plays on.
  PC_SpuReleaseSample(a.data());
  EXPECT_EQ(PC_SpuVoiceActive(9), 0u);
  EXPECT_EQ(PC_SpuVoiceActive(10), 0u);
  EXPECT_EQ(gSpuVoices[10].adsrPhase, SPU_ADSR_OFF);
  EXPECT_EQ(PC_SpuVoiceActive(11), 1u);

  PC_SpuVoicesReset();
  EXPECT_EQ(PC_SpuVoiceActive(11), 0u);
  EXPECT_EQ(gSpuVoices[11].adsrPhase, SPU_ADSR_OFF);
  EXPECT_EQ(gSpuVoices[11].pcm, b.data());  // other fields keep their values

  // Index 32 is out of range: it reads as inactive and released, and gives no sample.
  EXPECT_EQ(PC_SpuVoiceActive(32), 0u);
  EXPECT_EQ(PC_SpuVoiceReleased(32), 1);
  SpuVoiceSample s;
  EXPECT_FALSE(PC_SpuVoiceNextSample(32, &s));
}

// An impulse of -32768 at one of the four samples read gives exactly minus
// that sample's weight.
TEST(KS_EDITION_NAME(SpuInterpolation), WeightsAtKnownFractions) {
  const struct {
    int fraction;
    int behind;  // how far behind the position the impulse lies (s0..s3)
    int want;
  } cases[] = {
      {0, 0, 1},        {0, 1, -4871},    {0, 2, -22963},  {0, 3, -4807},
      {64, 0, -39},     {64, 1, -9901},   {128, 0, -424},  {128, 1, -15948},
      {192, 0, -1789},  {192, 1, -21004}, {255, 0, -4807}, {255, 1, -22963},
      {255, 2, -4871},  {255, 3, 1},
  };
  // pcm[4] sits at the position and pcm[4 - behind] behind it, with the fraction held in position
  // bits 4..11. Behind 0 takes table[f], 1 takes table[256 + f], 2 takes table[511 - f] and 3
  // takes table[255 - f]; -32768 x w / 32768 gives -w.
  for (const auto& c : cases) {
    s16 pcm[8] = {};
    pcm[4 - c.behind] = -32768;
    StartHeld(0, pcm, 8, 0, 0, 4096);
    gSpuVoices[0].position = (4u << 12) | (static_cast<u64>(c.fraction) << 4);
    EXPECT_EQ(NextLeft(0), static_cast<float>(c.want)) << "f=" << c.fraction << " s" << c.behind;
  }
}

TEST(KS_EDITION_NAME(SpuInterpolation), HistoryBeforeTheStartIsSilence) {
  const s16 pcm[8] = {-32768, 0, 0, 0, 0, 0, 0, 0};
  // One sample per frame from position 0, so the impulse moves from behind 0 to behind 3 over four
  // frames.
  StartHeld(0, pcm, 8, 0, 0, 4096);
  EXPECT_EQ(NextLeft(0), 1.0f);
  EXPECT_EQ(NextLeft(0), -4871.0f);
  EXPECT_EQ(NextLeft(0), -22963.0f);  // the output lags the position by about two samples
  EXPECT_EQ(NextLeft(0), -4807.0f);
  EXPECT_EQ(NextLeft(0), 0.0f);
}

TEST(KS_EDITION_NAME(SpuInterpolation), LevelAndGainsScaleTheSample) {
  s16 pcm[8] = {};
  pcm[2] = -32768;
  PC_SpuVoiceStart(0, pcm, 8, 0, 0, 4096, 0.5f, 0.25f, 0x000F, kHoldAdsr2, 1);
  gSpuVoices[0].adsrPhase = SPU_ADSR_SUSTAIN;
  gSpuVoices[0].adsrVol = 16384;
  gSpuVoices[0].position = 4u << 12;
  SpuVoiceSample s;
  ASSERT_TRUE(PC_SpuVoiceNextSample(0, &s));
  // The weight at fraction 0, behind 2, scaled by level / 32767 and then by each side's gain.
  const float v = -22963.0f * (16384.0f / 32767.0f);
  EXPECT_EQ(s.left, 0.5f * v);
  EXPECT_EQ(s.right, 0.25f * v);
  EXPECT_EQ(s.reverb, 1u);
}

TEST(KS_EDITION_NAME(SpuLoop), WrapTakesHistoryFromTheLoopEnd) {
  s16 pcm[8] = {};
  pcm[6] = -32768;
  // Loop 4..8 at one sample per frame: frame n reads sample n until frame 8 wraps back to sample
  // 4.
  StartHeld(0, pcm, 8, 4, 8, 4096);
  std::vector<float> out;
  for (int n = 0; n < 9; ++n) out.push_back(NextLeft(0));
  EXPECT_EQ(out[4], 0.0f);  // first pass at sample 4: nothing behind it yet
  EXPECT_EQ(out[6], 1.0f);
  EXPECT_EQ(out[7], -4871.0f);
  EXPECT_EQ(out[8], -22963.0f);  // after the wrap, sample 4 has samples 7, 6, 5 behind it
  EXPECT_EQ(gSpuVoices[0].looped, 1u);
  EXPECT_EQ(gSpuVoices[0].position, 5u << 12);
}

TEST(KS_EDITION_NAME(SpuLoop), InvalidLoopsPlayOnceToTheEnd) {
  const s16 pcm[4] = {100, 100, 100, 100};
  const struct {
    s32 loopS, loopE;
  } loops[] = {{2, 2}, {3, 1}, {-1, 3}, {-1, -1}};
  for (const auto& l : loops) {
    // Equal ends, reversed ends and a negative start each make a one-shot that plays to the end of
    // the data.
    StartHeld(0, pcm, 4, l.loopS, l.loopE, 4096);
    int frames = 0;
    while (!std::isnan(NextLeft(0))) ++frames;
    EXPECT_EQ(frames, 4) << l.loopS << ".." << l.loopE;  // the last sample still counts
    EXPECT_EQ(gSpuVoices[0].looped, 0u);
  }
}

TEST(KS_EDITION_NAME(SpuLoop), LoopEndBeyondTheDataLoopsThroughSilence) {
  const s16 pcm[4] = {-32768, -32768, -32768, -32768};
  // Loop 2..10 over four samples: reads past the data count as silence, yet the voice keeps
  // looping inside 2..10.
  StartHeld(0, pcm, 4, 2, 10, 4096);
  int silent = 0;
  for (int n = 0; n < 400; ++n) {
    const float v = NextLeft(0);
    ASSERT_FALSE(std::isnan(v)) << n;
    if (v == 0.0f) ++silent;
  }
  EXPECT_GT(silent, 0);
  EXPECT_EQ(gSpuVoices[0].looped, 1u);
  EXPECT_GE(gSpuVoices[0].position >> 12, 2u);
  EXPECT_LT(gSpuVoices[0].position >> 12, 10u);
}

TEST(KS_EDITION_NAME(SpuLoop), StepsAdvanceAndLargeStepsWrapRepeatedly) {
  const s16 pcm[64] = {};
  StartHeld(0, pcm, 64, 0, 0, 6000);
  for (int n = 0; n < 3; ++n) NextLeft(0);
  EXPECT_EQ(gSpuVoices[0].position, 18000u);

  // One step of 16384 overshoots the end of a one-sample loop four times over. The loop length
  // 4096 is taken off until the position is back inside, landing on 0.
  StartHeld(0, pcm, 64, 0, 1, 16384);  // a one-sample loop at four samples a frame
  NextLeft(0);
  EXPECT_EQ(gSpuVoices[0].position, 0u);
  StartHeld(0, pcm, 64, 0, 3, 16384);
  NextLeft(0);
  EXPECT_EQ(gSpuVoices[0].position, 4096u);  // 16384 - 12288
}

}  // namespace
}  // namespace KS_EDITION_NS

namespace KS_EDITION_NS {
namespace {

// The mixer's block path must give exactly what the per-frame step gives,
// frame for frame, and leave the voice in the same state.
TEST(KS_EDITION_NAME(SpuVoiceBlock), MatchesThePerFrameStep) {
  std::vector<s16> pcm(6000);
  u32 seed = 7;
  for (s16& s : pcm) {
    // A fixed linear congruential sequence: its top 16 bits, offset by 32768, span the whole s16
    // range, and every run gets the same data.
    seed = seed * 1103515245 + 12345;
    s = static_cast<s16>(static_cast<s32>(seed >> 16) - 32768);
  }
  const struct {
    const char* what;
    s32 len, loopS, loopE;
    u32 step;
    u16 adsr1, adsr2;
    u32 reverb;
  } voices[] = {
      {"held loop", 6000, 1024, 6000, 5231, 0x206B, 0x1FDF, 0},
      {"envelope moving all the time", 6000, 1000, 5000, 3000, 0xA8B5, 0xC38A, 1},
      {"linear sustain that ends", 6000, 0, 6000, 4096, 0x4007, 0x4E05, 0},
      {"one-shot at the top step", 3000, -1, -1, 16384, 0x000F, 0x1FC0, 1},
      {"loop end beyond the data", 2000, 1500, 2600, 7000, 0x000F, 0x1FC0, 0},
      {"one-sample loop", 6000, 100, 101, 16384, 0x000F, 0x1FDF, 0},
      {"tiny step", 10, 0, 10, 1, 0x000F, 0x1FDF, 0},
      {"whole-sample loop", 6000, 0, 6000, 4095, 0x3C4F, 0x9FC8, 1},
      {"two samples", 2, 0, 2, 9000, 0x000F, 0x1FDF, 0},
      {"short loop near the start", 6000, 2, 9, 6001, 0x000F, 0x1FDF, 0},
  };
  // 24 blocks of 512 frames, with key-off before block 12 in both runs.
  constexpr int kBlocks = 24, kFrames = 512, kKeyOff = 12;
  for (const auto& c : voices) {
    SCOPED_TRACE(c.what);
    PC_SpuVoiceStart(0, pcm.data(), c.len, c.loopS, c.loopE, c.step, 0.75f, 0.5f, c.adsr1, c.adsr2, c.reverb);
    // Kept so the per-frame run can restart from the identical state.
    const SpuVoice start = gSpuVoices[0];

    // Each block holds four planes of kFrames: left, right, then the reverb sends for left and
    // right.
    std::vector<float> block(static_cast<size_t>(4 * kBlocks * kFrames), 0.0f);
    for (int b = 0; b < kBlocks; ++b) {
      if (b == kKeyOff) PC_SpuVoiceKeyOff(0);
      float* at = &block[static_cast<size_t>(4 * b * kFrames)];
      PC_SpuVoiceRenderBlock(0, kFrames, at, at + kFrames, at + 2 * kFrames, at + 3 * kFrames);
    }
    const SpuVoice afterBlocks = gSpuVoices[0];

    gSpuVoices[0] = start;
    std::vector<float> frame(block.size(), 0.0f);
    for (int b = 0; b < kBlocks; ++b) {
      if (b == kKeyOff) PC_SpuVoiceKeyOff(0);
      float* at = &frame[static_cast<size_t>(4 * b * kFrames)];
      // Stops once the voice ends, leaving the rest of the block at 0, which the block path must
      // match.
      for (int k = 0; k < kFrames && PC_SpuVoiceActive(0); ++k) {
        SpuVoiceSample s;
        if (!PC_SpuVoiceNextSample(0, &s)) break;
        at[k] += s.left;
        at[kFrames + k] += s.right;
        // Only voices started with reverb add to the send planes.
        if (s.reverb) {
          at[2 * kFrames + k] += s.left;
          at[3 * kFrames + k] += s.right;
        }
      }
    }
    // The check is exact float equality, so both paths must do the same arithmetic in the same
    // order.
    for (size_t i = 0; i < block.size(); ++i) ASSERT_EQ(block[i], frame[i]) << "sum " << i;
    const SpuVoice& v = gSpuVoices[0];
    EXPECT_EQ(afterBlocks.position, v.position);
    EXPECT_EQ(afterBlocks.looped, v.looped);
    EXPECT_EQ(afterBlocks.active, v.active);
    EXPECT_EQ(afterBlocks.adsrVol, v.adsrVol);
    EXPECT_EQ(afterBlocks.adsrCounter, v.adsrCounter);
    EXPECT_EQ(afterBlocks.adsrPhase, v.adsrPhase);
  }
}

}  // namespace
}  // namespace KS_EDITION_NS
