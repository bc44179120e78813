#include "host/sound/spu_mixer.h"

#include <cmath>
#include <cstdlib>

#include "host/platform/switches.h"
#include "host/sound/al_backend.h"
#include "host/sound/seq_tick.h"
#include "host/sound/spu_reverb.h"
#include "host/sound/spu_voice.h"

namespace KS_EDITION_NS {

SpuMixer gSpuMixer;

namespace {

// Per-frame float sums of one block, filled voice by voice.
alignas(64) float gDryL[SPU_BLOCK_FRAMES];
alignas(64) float gDryR[SPU_BLOCK_FRAMES];
alignas(64) float gSendL[SPU_BLOCK_FRAMES];
alignas(64) float gSendR[SPU_BLOCK_FRAMES];

// Sums are truncated toward zero. A sum beyond 2^29 is limited to 2^29 first
// so that the conversion and the reverb addition cannot overflow; any master
// gain above 0 (at least 1/127) still takes such a sum past the 16-bit clamp.
constexpr float kSumLimit = 536870912.0f;

inline s32 TruncateSum(float x) {
  if (x > kSumLimit) x = kSumLimit;
  if (x < -kSumLimit) x = -kSumLimit;
  return static_cast<s32>(x);
}

// mix x master, truncated and clamped to 16 bits (clamping the float first
// gives the same result without an out-of-range conversion).
inline s16 OutputSample(s32 mix, float master) {
  const float y = static_cast<float>(mix) * master;
  if (y >= 32767.0f) return 32767;
  if (y <= -32768.0f) return -32768;
  return static_cast<s16>(static_cast<s32>(y));
}

// Gains from 0 to 16; corner frequencies from 1 Hz to the mix rate's half.
float ToneGain(const char* name, float fallback) { return static_cast<float>(ks::EnvReal(name, 0, 16, fallback)); }
float ToneCorner(const char* name, float fallback) {
  return static_cast<float>(ks::EnvReal(name, 1, SPU_MIX_RATE / 2, fallback));
}

// The tone stage's settings and one-pole coefficients. The stage is not
// offered, so it is left off.
void ToneSetUp() {
  SpuMixer& m = gSpuMixer;
  m.toneBass = ToneGain("KS_SPU_BASS", 2.0f);
  m.toneTreble = ToneGain("KS_SPU_TREB", 0.6f);
  m.toneBassCorner = ToneCorner("KS_SPU_BASSFC", 70.0f);
  m.toneTrebleCorner = ToneCorner("KS_SPU_TREBFC", 4500.0f);
  m.toneBassCoef = 1.0f - std::exp(-6.2831853f * m.toneBassCorner / 44100.0f);
  m.toneTrebleCoef = 1.0f - std::exp(-6.2831853f * m.toneTrebleCorner / 44100.0f);
  m.toneOn = 0;
}

}  // namespace

void PC_SpuSetMasterVolume(s32 left, s32 right) {
  gSpuMixer.masterL = left < 0 ? 0.0f : static_cast<float>(left) / 127.0f;
  gSpuMixer.masterR = right < 0 ? 0.0f : static_cast<float>(right) / 127.0f;
}

void PC_SpuSetReverb(s32 on, float depth) {
  gSpuMixer.revOn = on;
  gSpuMixer.revDepth = depth;
}

void PC_SpuRenderBlock() {
  SpuMixer& m = gSpuMixer;
  const s32 revOn = m.revOn;
  const float masterL = m.masterL;
  const float masterR = m.masterR;
  for (int k = 0; k < SPU_BLOCK_FRAMES; ++k) {
    gDryL[k] = 0.0f;
    gDryR[k] = 0.0f;
    gSendL[k] = 0.0f;
    gSendR[k] = 0.0f;
  }
  for (u32 v = 0; v < SPU_VOICES; ++v) {
    if (gSpuVoices[v].active) PC_SpuVoiceRenderBlock(v, SPU_BLOCK_FRAMES, gDryL, gDryR, gSendL, gSendR);
  }
  s16* out = m.block;
  for (int k = 0; k < SPU_BLOCK_FRAMES; ++k) {
    s32 mixL = TruncateSum(gDryL[k]);
    s32 mixR = TruncateSum(gDryR[k]);
    if (revOn) {
      const SpuReverbReturn ret = PC_SpuReverbProcess(gSendL[k], gSendR[k]);
      const float depth = m.revDepth;
      mixL += TruncateSum(static_cast<float>(ret.left) * depth);
      mixR += TruncateSum(static_cast<float>(ret.right) * depth);
    }
    out[2 * k] = OutputSample(mixL, masterL);
    out[2 * k + 1] = OutputSample(mixR, masterR);
  }
}

void PC_SpuMix() {
  SpuMixer& m = gSpuMixer;
  const PC_AlBackend& al = *gAlBackend;
  if (!m.created) {
    if (!al.getCurrentContext()) return;
    al.genSources(1, &m.source);
    al.genBuffers(SPU_MIX_BUFFERS, m.buffers);
    m.freeCount = SPU_MIX_BUFFERS;
    m.created = 1;
  }

  ALint processed = 0;
  al.getSourcei(m.source, AL_BUFFERS_PROCESSED, &processed);
  for (; processed > 0 && m.freeCount < SPU_MIX_BUFFERS; --processed) {
    ALuint name = 0;
    al.sourceUnqueueBuffers(m.source, 1, &name);
    m.buffers[m.freeCount++] = name;
  }

  while (m.freeCount > 0) {
    const ALuint name = m.buffers[--m.freeCount];
    SeqTick(SPU_BLOCK_FRAMES);
    if (m.traceState < 0) {
      ToneSetUp();
      PC_SpuTraceDecide();
    }
    if (m.traceState == 1) PC_SpuTraceBlock();
    PC_SpuRenderBlock();
    al.bufferData(name, AL_FORMAT_STEREO16, m.block, static_cast<ALsizei>(sizeof m.block), SPU_MIX_RATE);
    al.sourceQueueBuffers(m.source, 1, &name);
  }

  // Restart after an underrun; a single queued block is not worth starting on.
  ALint state = 0;
  al.getSourcei(m.source, AL_SOURCE_STATE, &state);
  if (state != AL_PLAYING) {
    ALint queued = 0;
    al.getSourcei(m.source, AL_BUFFERS_QUEUED, &queued);
    if (queued > 1) al.sourcePlay(m.source);
  }
}

}  // namespace KS_EDITION_NS
