// Sample banks (VAB) of the console sound library: 8 bank slots with their
// programs, tones and decoded samples.
// Default until the sample-bank loader is built: the records, which SsInit
// clears, and bank opening and body transfer that only count the body's bytes.
#pragma once

#include "editions/edition.h"
#include "logic/core/types.h"

namespace KS_EDITION_NS {

inline constexpr int VAB_BANKS = 8;
inline constexpr int VAB_PROGRAMS = 128;
inline constexpr int VAB_TONES = 16;
inline constexpr int VAB_VAGS = 256;

struct VabTone {
  s16 vag;  // 0 or less: no tone
  s8 centre;
  s8 fine;
  u8 vol;
  u8 pan;
  u8 keyMin;
  u8 keyMax;
  u16 adsr1;
  u16 adsr2;
  u8 mode;  // bit 2: the tone feeds the reverb
};

struct VabBank {
  s32 inUse;
  s16 numPrograms;
  s16 numVag;
  u8 masterVol;
  u8 progVol[VAB_PROGRAMS];
  u8 progPan[VAB_PROGRAMS];
  VabTone tones[VAB_PROGRAMS][VAB_TONES];
  s16* pcm[VAB_VAGS];  // owned by the bank
  s32 len[VAB_VAGS];
  s32 loopS[VAB_VAGS];
  s32 loopE[VAB_VAGS];
};

extern VabBank gVabBanks[VAB_BANKS];

// The bank number, or -1 when it is above 7 or the header lacks the magic "pBAV".
s16 SsVabOpenHead(u8* header, s16 vab);
// -2 while the body is incomplete, 1 once it is complete, -1 when the slot
// is above 7 or not open. Takes only what the body still lacks of `chunk`.
s16 SsVabTransBodyPartly(u8* chunk, s32 chunkLen, s16 vab);
// Always 1.
s16 SsVabTransCompleted(s16 mode);
void SsVabClose(s16 vab);

}  // namespace KS_EDITION_NS
