#include "host/sound/spu_reverb.h"

namespace KS_EDITION_NS {

SpuReverb gSpuReverb;

namespace {

#define KS_HOT inline __attribute__((always_inline))

constexpr s32 kWork = SPU_REVERB_WORK_SAMPLES;

KS_HOT s32 Clamp16(s64 x) { return x > 32767 ? 32767 : x < -32768 ? -32768 : static_cast<s32>(x); }

// product / 32768, truncated toward zero.
KS_HOT s32 Scaled(s64 product) { return static_cast<s32>(product / 32768); }

KS_HOT s32 Coefficient(int reg) { return static_cast<s16>(SpuReverbPreset[reg]); }

// An address or distance register in samples.
KS_HOT s32 Samples(int reg) { return 4 * static_cast<s32>(SpuReverbPreset[reg]); }

// The work sample at `offset` from the current address; offsets of the preset
// stay within one ring length either side.
KS_HOT s16& Work(s32 offset) {
  s32 a = gSpuReverb.currentAddress + offset;
  if (a >= kWork) {
    a -= kWork;
  } else if (a < 0) {
    a += kWork;
  }
  return gSpuReverb.work[a];
}

// The resampling filter over 39 ring samples from `start` (oldest first),
// scaled and clamped. The largest possible sum, 32768 x the sum of the taps'
// magnitudes, stays below 2^31. The taps are padded with a zero to 40 so the
// loop vectorises in whole 8-lane steps; the ring's mirror has room for the
// extra read.
struct FirTaps {
  alignas(16) s16 tap[40];
};
constexpr FirTaps kTaps = [] {
  FirTaps t{};
  for (int k = 0; k < SPU_REVERB_TAPS; ++k) t.tap[k] = SPU_REVERB_FIR[k];
  return t;
}();

KS_HOT s32 Fir(const s16* ring, s32 start) {
  const s16* r = ring + start;
  s32 sum = 0;
  for (int k = 0; k < 40; ++k) sum += kTaps.tap[k] * r[k];
  return Clamp16(sum / 32768);
}

// Sends are truncated and clamped; clamping the float first gives the same
// result and never converts an out-of-range float.
inline s16 SendSample(float send) {
  if (send >= 32767.0f) return 32767;
  if (send <= -32768.0f) return -32768;
  return static_cast<s16>(static_cast<s32>(send));
}

inline void Advance(s32& index) {
  if (++index == SPU_REVERB_TAPS) index = 0;
}

// The network's pieces. Inlined into the half-rate step with constant
// register numbers, so addresses and coefficients fold into the code.
KS_HOT s32 Reflect(s32 input, int distanceRegister, int addressRegister) {
  const s32 prev = Work(Samples(addressRegister) - 1);
  const s32 wall = Scaled(static_cast<s64>(Work(Samples(distanceRegister))) * Coefficient(SpuRev::vWALL));
  return prev + Scaled(static_cast<s64>(input + wall - prev) * Coefficient(SpuRev::vIIR));
}

// The four comb registers of a side: COMB1, COMB2 two further on, COMB3 and
// COMB4 eight and ten further on (left and right alternate).
KS_HOT s32 Comb(int firstRegister) {
  return Scaled(static_cast<s64>(Work(Samples(firstRegister))) * Coefficient(SpuRev::vCOMB1)) +
         Scaled(static_cast<s64>(Work(Samples(firstRegister + 2))) * Coefficient(SpuRev::vCOMB2)) +
         Scaled(static_cast<s64>(Work(Samples(firstRegister + 8))) * Coefficient(SpuRev::vCOMB3)) +
         Scaled(static_cast<s64>(Work(Samples(firstRegister + 10))) * Coefficient(SpuRev::vCOMB4));
}

KS_HOT s32 AllPass(s32 input, int addressRegister, int distanceRegister, int coefficientRegister) {
  const s32 address = Samples(addressRegister);
  const s32 behind = address - Samples(distanceRegister);
  const s32 coefficient = Coefficient(coefficientRegister);
  const s32 a = input - Scaled(static_cast<s64>(Work(behind)) * coefficient);
  Work(address) = static_cast<s16>(Clamp16(a));
  return Work(behind) + Scaled(static_cast<s64>(a) * coefficient);
}

void HalfRateStep(s32 outputSlot) {
  SpuReverb& r = gSpuReverb;
  const s32 lin = Scaled(static_cast<s64>(Fir(r.inputL, r.inputIndex)) * Coefficient(SpuRev::vLIN));
  const s32 rin = Scaled(static_cast<s64>(Fir(r.inputR, r.inputIndex)) * Coefficient(SpuRev::vRIN));

  const s32 leftSame = Reflect(lin, SpuRev::dLSAME, SpuRev::mLSAME);
  const s32 rightSame = Reflect(rin, SpuRev::dRSAME, SpuRev::mRSAME);
  const s32 leftCross = Reflect(lin, SpuRev::dRDIFF, SpuRev::mLDIFF);
  const s32 rightCross = Reflect(rin, SpuRev::dLDIFF, SpuRev::mRDIFF);
  Work(Samples(SpuRev::mLSAME)) = static_cast<s16>(Clamp16(leftSame));
  Work(Samples(SpuRev::mRSAME)) = static_cast<s16>(Clamp16(rightSame));
  Work(Samples(SpuRev::mLDIFF)) = static_cast<s16>(Clamp16(leftCross));
  Work(Samples(SpuRev::mRDIFF)) = static_cast<s16>(Clamp16(rightCross));

  const s32 combL = Comb(SpuRev::mLCOMB1);
  const s32 combR = Comb(SpuRev::mRCOMB1);
  const s32 l1 = AllPass(combL, SpuRev::mLAPF1, SpuRev::dAPF1, SpuRev::vAPF1);
  const s32 r1 = AllPass(combR, SpuRev::mRAPF1, SpuRev::dAPF1, SpuRev::vAPF1);
  const s32 l2 = AllPass(l1, SpuRev::mLAPF2, SpuRev::dAPF2, SpuRev::vAPF2);
  const s32 r2 = AllPass(r1, SpuRev::mRAPF2, SpuRev::dAPF2, SpuRev::vAPF2);

  PC_SpuReverbRingStore(r.outputL, outputSlot, static_cast<s16>(Clamp16(l2)));
  PC_SpuReverbRingStore(r.outputR, outputSlot, static_cast<s16>(Clamp16(r2)));
  if (++r.currentAddress == kWork) r.currentAddress = 0;
}

}  // namespace

s32 PC_SpuReverbReflect(s32 input, int distanceRegister, int addressRegister) {
  return Reflect(input, distanceRegister, addressRegister);
}

s32 PC_SpuReverbComb(int firstRegister) { return Comb(firstRegister); }

s32 PC_SpuReverbAllPass(s32 input, int addressRegister, int distanceRegister, int coefficientRegister) {
  return AllPass(input, addressRegister, distanceRegister, coefficientRegister);
}

SpuReverbReturn PC_SpuReverbProcess(float sendL, float sendR) {
  SpuReverb& r = gSpuReverb;
  PC_SpuReverbRingStore(r.inputL, r.inputIndex, SendSample(sendL));
  PC_SpuReverbRingStore(r.inputR, r.inputIndex, SendSample(sendR));
  Advance(r.inputIndex);
  const u32 t = r.toggle;
  r.toggle ^= 1;
  const s32 outputSlot = r.outputIndex;
  Advance(r.outputIndex);

  if (t == 0) {
    PC_SpuReverbRingStore(r.outputL, outputSlot, 0);
    PC_SpuReverbRingStore(r.outputR, outputSlot, 0);
  } else {
    HalfRateStep(outputSlot);
  }
  // Doubling makes up for the zero stuffed into every second output slot.
  return {Clamp16(2 * static_cast<s64>(Fir(r.outputL, r.outputIndex))),
          Clamp16(2 * static_cast<s64>(Fir(r.outputR, r.outputIndex)))};
}

}  // namespace KS_EDITION_NS
