// SPU voice renderer: 32 software voices standing in for the console sound
// processor's. A voice plays decoded 16-bit PCM at a pitch step through the
// 4-point interpolation, shaped by the ADSR envelope decoded from the two
// console ADSR words, with a left and a right gain and an optional loop.
// Main thread only; nothing here allocates.
#pragma once

#include "base/edition.h"
#include "base/types.h"

namespace KS_EDITION_NS {

inline constexpr u32 SPU_VOICES = 32;
inline constexpr u32 SPU_STEP_MAX = 16384;  // four PCM samples per output frame

enum SpuAdsrPhase : s32 {
  SPU_ADSR_OFF = 0,
  SPU_ADSR_ATTACK = 1,
  SPU_ADSR_DECAY = 2,
  SPU_ADSR_SUSTAIN = 3,
  SPU_ADSR_RELEASE = 4,
};

struct SpuVoice {
  const s16* pcm;  // owned by the sample bank, never freed here
  s32 len;
  s32 loopS;
  s32 loopE;  // first sample after the loop; valid only when 0 <= loopS < loopE
  u32 active;
  u32 reverb;
  u32 looped;    // 1 once the position wrapped from loopE back into the loop
  u64 position;  // samples with 12 fraction bits
  u32 step;      // 4096 = one PCM sample per output frame
  s32 vag;       // vag, prog, note: for the trace only
  s32 prog;
  s32 note;
  float gainL;
  float gainR;
  s32 adsrVol;      // 0..32767
  s32 adsrCounter;  // rate counter, 0..32767
  s32 adsrPhase;    // SpuAdsrPhase
  s32 attackShift;
  s32 attackStep;
  s32 attackExp;
  s32 decayShift;
  s32 sustainLevel;
  s32 sustainShift;
  s32 sustainStep;
  s32 sustainExp;
  s32 sustainDecrease;
  s32 releaseShift;
  s32 releaseExp;
};

extern SpuVoice gSpuVoices[SPU_VOICES];

// One voice's contribution to one output frame.
struct SpuVoiceSample {
  float left;
  float right;
  u32 reverb;
};

void PC_SpuVoiceStart(u32 voice, const s16* pcm, s32 len, s32 loopS, s32 loopE, u32 step, float gainL,
                      float gainR, u16 adsr1, u16 adsr2, u32 reverb);
void PC_SpuVoiceSetInfo(u32 voice, s32 vag, s32 prog, s32 note);
void PC_SpuVoiceKeyOff(u32 voice);
void PC_SpuVoicesReset();
void PC_SpuReleaseSample(const s16* pcm);
u32 PC_SpuVoiceActive(u32 voice);
s32 PC_SpuVoiceReleased(u32 voice);

// Advances the envelope, renders one sample and advances the position of an
// active voice. False (and *out untouched) when the voice fell silent in this
// frame or was not active.
bool PC_SpuVoiceNextSample(u32 voice, SpuVoiceSample* out);

// One envelope step on the voice's adsrVol and adsrCounter.
void PC_SpuEnvelopeStep(u32 voice, s32 shift, s32 stepCode, s32 exponential, s32 decrease);

// The mixer's block path: runs PC_SpuVoiceNextSample for `frames` frames of
// one voice and adds each contribution into dry[k] (and send[k] when the voice
// feeds the reverb). Frame-for-frame the same sums as calling the per-frame
// step for every voice in voice order, since voices only change between blocks.
void PC_SpuVoiceRenderBlock(u32 voice, int frames, float* dryL, float* dryR, float* sendL, float* sendR);

}  // namespace KS_EDITION_NS
