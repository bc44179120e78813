// Console library calls the PC does not need: the movie decoder's hardware
// interface, the stream ring buffer, the CD-audio mixer, the sound
// processor's reverb work area and five set-up calls of the sound code. They
// keep the console's names and answer as the console does on success.
#pragma once

#include "base/edition.h"
#include "base/types.h"

namespace KS_EDITION_NS {

// CD-audio attenuation: left to left, left to right, right to right, right to left.
struct CdlATV {
  u8 leftToLeft;
  u8 leftToRight;
  u8 rightToRight;
  u8 rightToLeft;
};

s32 CdMix(CdlATV* volume);

void DecDCTReset(s32 mode);
s32 DecDCTvlc(u32* compressed, u32* runLevel);
void DecDCTin(u32* runLevel, s32 mode);
// Clears `words` 32-bit words of `buffer` (when given): the strip is never shown.
void DecDCTout(u32* buffer, s32 words);
s32 DecDCToutCallback(void (*callback)());

void StSetRing(u32* ring, u32 sectors);
void StUnSetRing();
u32 StFreeRing(u32* frame);
void StCdInterrupt();

// Off (0) with all 24 voice bits silences every voice; anything else does nothing.
void SpuSetKey(s32 on, u32 voices);
s32 SpuClearReverbWorkArea(s32 mode);

s32 ConsoleStubA(s32 value);
s32 ConsoleStubB(s32 value);
s32 ConsoleStubC(s32 value);
s32 ConsoleStubD(s32 value);
s32 ConsoleStubE(s32 a, s32 b);

}  // namespace KS_EDITION_NS
