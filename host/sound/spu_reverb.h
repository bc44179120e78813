// Reverb unit: the console sound processor's reverb network for the software
// mixer. The stereo send is filtered down to half rate, run through the
// same-side and cross reflections, four comb taps and two all-pass stages per
// side over a circular work area, and filtered back up to 44,100 Hz. Always
// the one fixed preset (the console's "Studio Large"). Integer arithmetic,
// main thread only, no allocation.
#pragma once

#include "base/edition.h"
#include "base/types.h"

namespace KS_EDITION_NS {

inline constexpr s32 SPU_REVERB_WORK_SAMPLES = 14320;  // the Studio Large work area
inline constexpr s32 SPU_REVERB_TAPS = 39;             // resampling filter length

// Register numbers of the console's reverb registers, in register order.
struct SpuRev {
  enum : int {
    dAPF1, dAPF2, vIIR, vCOMB1, vCOMB2, vCOMB3, vCOMB4, vWALL,
    vAPF1, vAPF2, mLSAME, mRSAME, mLCOMB1, mRCOMB1, mLCOMB2, mRCOMB2,
    dLSAME, dRSAME, mLDIFF, mRDIFF, mLCOMB3, mRCOMB3, mLCOMB4, mRCOMB4,
    dLDIFF, dRDIFF, mLAPF1, mRAPF1, mLAPF2, mRAPF2, vLIN, vRIN,
    COUNT
  };
};

// The preset's 32 register values. Coefficients are signed (32768 = 1.0);
// addresses and distances are unsigned, in 8-byte units (4 samples each).
inline constexpr u16 SpuReverbPreset[SpuRev::COUNT] = {
    0x00E3, 0x00A9, 0x6F60, 0x4FA8, 0xBCE0, 0x4510, 0xBEF0, 0xA680,
    0x5680, 0x52C0, 0x0DFB, 0x0B58, 0x0D09, 0x0A3C, 0x0BD9, 0x0973,
    0x0B59, 0x08DA, 0x08D9, 0x05E9, 0x07EC, 0x04B0, 0x06EF, 0x03D2,
    0x05EA, 0x031D, 0x031C, 0x0238, 0x0154, 0x00AA, 0x8000, 0x8000,
};

// The console's 39-tap resampling filter, symmetric about tap 19.
inline constexpr s16 SPU_REVERB_FIR[SPU_REVERB_TAPS] = {
    -1, 0, 2, 0, -10, 0, 35, 0, -103, 0, 266, 0, -616, 0, 1332, 0, -2960, 0, 10246, 16384,
    10246, 0, -2960, 0, 1332, 0, -616, 0, 266, 0, -103, 0, 35, 0, -10, 0, 2, 0, -1,
};

struct SpuReverb {
  s16 work[SPU_REVERB_WORK_SAMPLES];
  s32 currentAddress;  // base of all work addresses, advances once per half-rate step
  // The rings hold 39 samples each; every sample is also stored 39 places
  // further on, so that a filter window starting at any slot reads straight
  // (one more slot, never written, pads the window to 40).
  s16 inputL[2 * SPU_REVERB_TAPS + 2];
  s16 inputR[2 * SPU_REVERB_TAPS + 2];
  s16 outputL[2 * SPU_REVERB_TAPS + 2];  // at 44,100 Hz; every second sample is 0
  s16 outputR[2 * SPU_REVERB_TAPS + 2];
  s32 inputIndex;
  s32 outputIndex;
  u32 toggle;  // which half of the half-rate cycle the next frame is
};

extern SpuReverb gSpuReverb;

struct SpuReverbReturn {
  s32 left;
  s32 right;
};

// One output frame: the float sends of the reverb voices in, the return in
// -32768..32767 out (before the mixer applies the depth).
SpuReverbReturn PC_SpuReverbProcess(float sendL, float sendR);

// The network's pieces, on the current work area. Register arguments are
// SpuRev register numbers.
s32 PC_SpuReverbReflect(s32 input, int distanceRegister, int addressRegister);
s32 PC_SpuReverbComb(int firstRegister);  // SpuRev::mLCOMB1 or SpuRev::mRCOMB1
s32 PC_SpuReverbAllPass(s32 input, int addressRegister, int distanceRegister, int coefficientRegister);

// Stores one sample in a mirrored ring at `slot` (0..38).
inline void PC_SpuReverbRingStore(s16* ring, s32 slot, s16 value) {
  ring[slot] = value;
  ring[slot + SPU_REVERB_TAPS] = value;
}

}  // namespace KS_EDITION_NS
