#include "host/sound/spu_voice.h"

#include "host/sound/spu_gauss_table.h"

namespace KS_EDITION_NS {

SpuVoice gSpuVoices[SPU_VOICES];

namespace {

constexpr s32 kLevelMax = 32767;
constexpr s32 kExpSlowLevel = 0x6000;  // exponential attacks slow down above this level

// ADSR fields as the console voice registers lay them out in the two words.
void DecodeAdsr(SpuVoice& v, u16 adsr1, u16 adsr2) {
  v.attackExp = (adsr1 >> 15) & 1;
  v.attackShift = (adsr1 >> 10) & 31;
  v.attackStep = (adsr1 >> 8) & 3;
  v.decayShift = (adsr1 >> 4) & 15;
  const s32 n = adsr1 & 15;
  v.sustainLevel = n == 15 ? kLevelMax : (n + 1) * 2048;  // 32768 does not fit the level
  v.sustainExp = (adsr2 >> 15) & 1;
  v.sustainDecrease = (adsr2 >> 14) & 1;
  v.sustainShift = (adsr2 >> 8) & 31;
  v.sustainStep = (adsr2 >> 6) & 3;
  v.releaseExp = (adsr2 >> 5) & 1;
  v.releaseShift = adsr2 & 31;
}

inline void EnvelopeStep(SpuVoice& v, s32 shift, s32 stepCode, s32 exponential, s32 decrease) {
  s32 step = decrease ? stepCode - 8 : 7 - stepCode;
  s32 increment = 32768;
  if (shift < 11) {
    step <<= 11 - shift;
  } else if (shift > 11) {
    increment = 32768 >> (shift - 11);
  }
  if (exponential) {
    if (!decrease) {
      if (v.adsrVol > kExpSlowLevel) {
        if (shift < 10) {
          step >>= 2;
        } else if (shift == 10) {
          step >>= 1;
          increment >>= 1;
        } else {
          increment >>= 2;
        }
      }
    } else {
      step = static_cast<s32>(static_cast<s64>(step) * v.adsrVol / 32768);
      // Only release is forced down to 0; decay and sustain stall where the
      // scaled step truncates to 0.
      if (step == 0 && v.adsrPhase == SPU_ADSR_RELEASE && v.adsrVol > 0) step = -1;
    }
  }
  if (increment == 0) increment = 1;
  const s32 sum = v.adsrCounter + increment;
  v.adsrCounter = sum & 0x7fff;
  if (sum & 0x8000) {
    v.adsrVol += step;
    if (!decrease && v.adsrVol > kLevelMax) v.adsrVol = kLevelMax;
    if (v.adsrVol < 0) v.adsrVol = 0;
  }
}

// Envelope of one frame; false when the voice fell silent.
inline bool EnvelopeFrame(SpuVoice& v) {
  switch (v.adsrPhase) {
    case SPU_ADSR_ATTACK:
      if (v.attackShift * 4 + v.attackStep != 127) {
        EnvelopeStep(v, v.attackShift, v.attackStep, v.attackExp, 0);
      }
      if (v.adsrVol >= kLevelMax) {
        v.adsrVol = kLevelMax;
        v.adsrPhase = SPU_ADSR_DECAY;
      }
      return true;
    case SPU_ADSR_DECAY:
      if (v.adsrVol > v.sustainLevel) EnvelopeStep(v, v.decayShift, 0, 1, 1);
      if (v.adsrVol <= v.sustainLevel) {
        v.adsrVol = v.sustainLevel;
        v.adsrPhase = SPU_ADSR_SUSTAIN;
      }
      return true;
    case SPU_ADSR_SUSTAIN:
      if (v.sustainShift * 4 + v.sustainStep != 127) {
        EnvelopeStep(v, v.sustainShift, v.sustainStep, v.sustainExp, v.sustainDecrease);
      }
      if (v.sustainDecrease && v.adsrVol <= 0) break;
      return true;
    case SPU_ADSR_RELEASE:
      if (v.adsrVol <= 0) break;
      if (v.releaseShift != 31) {
        EnvelopeStep(v, v.releaseShift, 0, v.releaseExp, 1);
        if (v.adsrVol <= 0) break;
      }
      return true;
    default:
      break;
  }
  v.active = 0;
  return false;
}

// Sample j of the voice, with the loop history remapped after a wrap and
// silence outside the PCM.
inline s32 FetchSample(const SpuVoice& v, s32 j) {
  if (v.looped && v.loopS < v.loopE && j < v.loopS) j = v.loopE - (v.loopS - j);
  return j >= 0 && j < v.len ? v.pcm[j] : 0;
}

// One frame of an active voice: envelope, interpolated sample, position.
inline bool VoiceFrame(SpuVoice& v, float* left, float* right) {
  if (!EnvelopeFrame(v)) return false;

  const s32 i = static_cast<s32>(v.position >> 12);
  const s32 f = static_cast<s32>((v.position >> 4) & 255);
  s32 s0, s1, s2, s3;
  if (i >= 3 && i < v.len && (!v.looped || i - 3 >= v.loopS)) {
    const s16* p = v.pcm + i;
    s0 = p[0];
    s1 = p[-1];
    s2 = p[-2];
    s3 = p[-3];
  } else {
    s0 = FetchSample(v, i);
    s1 = FetchSample(v, i - 1);
    s2 = FetchSample(v, i - 2);
    s3 = FetchSample(v, i - 3);
  }
  const s16* g = SPU_GAUSS_TABLE;
  s32 out = ((g[255 - f] * s3) >> 15) + ((g[511 - f] * s2) >> 15) + ((g[256 + f] * s1) >> 15) +
            ((g[f] * s0) >> 15);
  if (out > 32767) out = 32767;
  if (out < -32768) out = -32768;

  const float value = static_cast<float>(out) * (static_cast<float>(v.adsrVol) / 32767.0f);
  *left = v.gainL * value;
  *right = v.gainR * value;

  v.position += v.step;
  if (v.loopS < v.loopE && v.loopS >= 0) {
    const u64 end = static_cast<u64>(v.loopE) << 12;
    if (v.position >= end) {
      const u64 loopLen = static_cast<u64>(v.loopE - v.loopS) << 12;
      while (v.position >= end) v.position -= loopLen;
      v.looped = 1;
    }
  } else if (static_cast<s32>(v.position >> 12) >= v.len) {
    v.active = 0;  // the sample just rendered still counts
  }
  return true;
}

}  // namespace

void PC_SpuVoiceStart(u32 voice, const s16* pcm, s32 len, s32 loopS, s32 loopE, u32 step, float gainL,
                      float gainR, u16 adsr1, u16 adsr2, u32 reverb) {
  if (!pcm || len <= 0 || voice >= SPU_VOICES) return;
  SpuVoice& v = gSpuVoices[voice];
  v.len = len;
  v.loopS = loopS;
  v.loopE = loopE;
  v.reverb = reverb;
  v.gainL = gainL < 0.0f ? 0.0f : gainL;
  v.gainR = gainR < 0.0f ? 0.0f : gainR;
  v.pcm = pcm;
  v.position = 0;
  v.looped = 0;
  if (step > SPU_STEP_MAX) step = SPU_STEP_MAX;
  if (step == 0) step = 1;
  v.step = step;
  DecodeAdsr(v, adsr1, adsr2);
  v.adsrPhase = SPU_ADSR_ATTACK;
  v.active = 1;
  v.adsrVol = 0;
  v.adsrCounter = 0;
}

void PC_SpuVoiceSetInfo(u32 voice, s32 vag, s32 prog, s32 note) {
  if (voice >= SPU_VOICES) return;
  gSpuVoices[voice].vag = vag;
  gSpuVoices[voice].prog = prog;
  gSpuVoices[voice].note = note;
}

void PC_SpuVoiceKeyOff(u32 voice) {
  if (voice >= SPU_VOICES || !gSpuVoices[voice].active) return;
  gSpuVoices[voice].adsrPhase = SPU_ADSR_RELEASE;
}

void PC_SpuVoicesReset() {
  for (SpuVoice& v : gSpuVoices) {
    v.active = 0;
    v.adsrPhase = SPU_ADSR_OFF;
  }
}

void PC_SpuReleaseSample(const s16* pcm) {
  if (!pcm) return;
  for (SpuVoice& v : gSpuVoices) {
    if (v.pcm == pcm) {
      v.active = 0;
      v.adsrPhase = SPU_ADSR_OFF;
    }
  }
}

u32 PC_SpuVoiceActive(u32 voice) { return voice < SPU_VOICES ? gSpuVoices[voice].active : 0; }

s32 PC_SpuVoiceReleased(u32 voice) {
  if (voice >= SPU_VOICES) return 1;
  const s32 phase = gSpuVoices[voice].adsrPhase;
  return phase == SPU_ADSR_OFF || phase == SPU_ADSR_RELEASE;
}

bool PC_SpuVoiceNextSample(u32 voice, SpuVoiceSample* out) {
  if (voice >= SPU_VOICES || !gSpuVoices[voice].active) return false;
  SpuVoice& v = gSpuVoices[voice];
  float left, right;
  if (!VoiceFrame(v, &left, &right)) return false;
  out->left = left;
  out->right = right;
  out->reverb = v.reverb;
  return true;
}

void PC_SpuEnvelopeStep(u32 voice, s32 shift, s32 stepCode, s32 exponential, s32 decrease) {
  if (voice >= SPU_VOICES) return;
  EnvelopeStep(gSpuVoices[voice], shift, stepCode, exponential, decrease);
}

void PC_SpuVoiceRenderBlock(u32 voice, int frames, float* dryL, float* dryR, float* sendL, float* sendR) {
  if (voice >= SPU_VOICES || !gSpuVoices[voice].active) return;
  SpuVoice v = gSpuVoices[voice];  // a local copy keeps the hot fields in registers
  float left, right;
  if (v.reverb) {
    for (int k = 0; k < frames && v.active; ++k) {
      if (!VoiceFrame(v, &left, &right)) break;
      dryL[k] += left;
      dryR[k] += right;
      sendL[k] += left;
      sendR[k] += right;
    }
  } else {
    for (int k = 0; k < frames && v.active; ++k) {
      if (!VoiceFrame(v, &left, &right)) break;
      dryL[k] += left;
      dryR[k] += right;
    }
  }
  gSpuVoices[voice] = v;
}

}  // namespace KS_EDITION_NS
