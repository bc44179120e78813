#include "host/sound/spu_voice.h"

#include "host/sound/spu_gauss_table.h"

namespace KS_EDITION_NS {

SpuVoice gSpuVoices[SPU_VOICES];

namespace {

// The per-frame pieces are inlined into the block loop, which runs them for
// every voice and output frame.
#define KS_HOT inline __attribute__((always_inline))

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

KS_HOT void EnvelopeStep(SpuVoice& v, s32 shift, s32 stepCode, s32 exponential, s32 decrease) {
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
KS_HOT bool EnvelopeFrame(SpuVoice& v) {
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
KS_HOT s32 FetchSample(const SpuVoice& v, s32 j) {
  if (v.looped && v.loopS < v.loopE && j < v.loopS) j = v.loopE - (v.loopS - j);
  return j >= 0 && j < v.len ? v.pcm[j] : 0;
}

KS_HOT s32 Interpolate(s32 f, s32 s0, s32 s1, s32 s2, s32 s3) {
  const s16* g = SPU_GAUSS_TABLE;
  const s32 out = ((g[255 - f] * s3) >> 15) + ((g[511 - f] * s2) >> 15) + ((g[256 + f] * s1) >> 15) +
                  ((g[f] * s0) >> 15);
  return out > 32767 ? 32767 : out < -32768 ? -32768 : out;
}

KS_HOT float Level(s32 adsrVol) { return static_cast<float>(adsrVol) / 32767.0f; }

// One frame of an active voice: envelope, interpolated sample, position.
KS_HOT bool VoiceFrame(SpuVoice& v, float* left, float* right) {
  if (!EnvelopeFrame(v)) return false;

  const s32 i = static_cast<s32>(v.position >> 12);
  const s32 f = static_cast<s32>((v.position >> 4) & 255);
  s32 out;
  if (i >= 3 && i < v.len && (!v.looped || i - 3 >= v.loopS)) {
    const s16* p = v.pcm + i;
    out = Interpolate(f, p[0], p[-1], p[-2], p[-3]);
  } else {
    out = Interpolate(f, FetchSample(v, i), FetchSample(v, i - 1), FetchSample(v, i - 2), FetchSample(v, i - 3));
  }

  const float value = static_cast<float>(out) * Level(v.adsrVol);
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

// The block path splits a voice's frames into plain runs and single frames.
// In a plain run all four samples read lie inside the PCM with no loop
// history to remap, and no advance reaches the loop end or the end of a
// one-shot, so a frame is just envelope, interpolation and advance. Frames
// at the start, at a wrap and at the end go through VoiceFrame.

// The number of plain frames from the current position, at most `limit`.
KS_HOT int PlainFrames(const SpuVoice& v, int limit) {
  const s64 low = 3 + static_cast<s64>(v.looped ? v.loopS : 0);
  if (static_cast<s64>(v.position >> 12) < low) return 0;
  const bool loop = v.loopS < v.loopE && v.loopS >= 0;
  const s64 bound = loop && v.loopE < v.len ? v.loopE : v.len;
  const u64 boundary = static_cast<u64>(bound) << 12;
  if (v.position + v.step >= boundary) return 0;
  const u64 n = (boundary - v.position - 1) / v.step;  // frames whose advance stays below the boundary
  return n < static_cast<u64>(limit) ? static_cast<int>(n) : limit;
}

// An envelope that leaves the voice unchanged frame after frame: a sustain
// at rate 127 that is not ending, or a release at shift 31 above level 0.
KS_HOT bool EnvelopeSteady(const SpuVoice& v) {
  if (v.adsrPhase == SPU_ADSR_SUSTAIN) {
    return v.sustainShift * 4 + v.sustainStep == 127 && !(v.sustainDecrease && v.adsrVol <= 0);
  }
  return v.adsrPhase == SPU_ADSR_RELEASE && v.releaseShift == 31 && v.adsrVol > 0;
}

// Renders n plain frames into the sums from frame k; returns the frames
// rendered (fewer when the envelope silenced the voice).
template <bool kEnvelope, bool kReverb>
KS_HOT int PlainRun(SpuVoice& v, int n, float* dryL, float* dryR, float* sendL, float* sendR) {
  const s16* pcm = v.pcm;
  const u32 step = v.step;
  const float gainL = v.gainL;
  const float gainR = v.gainR;
  u64 position = v.position;
  s32 levelOf = v.adsrVol;
  float level = Level(levelOf);
  int j = 0;
  for (; j < n; ++j) {
    if constexpr (kEnvelope) {
      if (!EnvelopeFrame(v)) break;
      if (v.adsrVol != levelOf) {
        levelOf = v.adsrVol;
        level = Level(levelOf);
      }
    }
    const s16* p = pcm + (position >> 12);
    const s32 out = Interpolate(static_cast<s32>((position >> 4) & 255), p[0], p[-1], p[-2], p[-3]);
    const float value = static_cast<float>(out) * level;
    const float left = gainL * value;
    const float right = gainR * value;
    dryL[j] += left;
    dryR[j] += right;
    if constexpr (kReverb) {
      sendL[j] += left;
      sendR[j] += right;
    }
    position += step;
  }
  v.position = position;
  return j;
}

template <bool kReverb>
void RenderVoice(SpuVoice& v, int frames, float* dryL, float* dryR, float* sendL, float* sendR) {
  int k = 0;
  while (k < frames && v.active) {
    const int n = PlainFrames(v, frames - k);
    if (n > 0) {
      k += EnvelopeSteady(v) ? PlainRun<false, kReverb>(v, n, dryL + k, dryR + k, sendL + k, sendR + k)
                             : PlainRun<true, kReverb>(v, n, dryL + k, dryR + k, sendL + k, sendR + k);
      continue;
    }
    float left, right;
    if (!VoiceFrame(v, &left, &right)) break;
    dryL[k] += left;
    dryR[k] += right;
    if constexpr (kReverb) {
      sendL[k] += left;
      sendR[k] += right;
    }
    ++k;
  }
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
  if (v.reverb) {
    RenderVoice<true>(v, frames, dryL, dryR, sendL, sendR);
  } else {
    RenderVoice<false>(v, frames, dryL, dryR, sendL, sendR);
  }
  gSpuVoices[voice] = v;
}

}  // namespace KS_EDITION_NS
