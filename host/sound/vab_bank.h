// Sample banks (VAB) of the console sound library: 8 bank slots with their
// programs, tones and decoded samples. A header opens a slot; the body then
// arrives in chunks and, once complete, every VAG in it is decoded to 16-bit
// PCM with its loop points, so that voices play plain PCM.
#pragma once

#include "base/edition.h"
#include "base/types.h"

namespace KS_EDITION_NS {

inline constexpr int VAB_BANKS = 8;
inline constexpr int VAB_PROGRAMS = 128;
inline constexpr int VAB_TONES = 16;
inline constexpr int VAB_VAGS = 256;
// Header layout: program attributes from byte 32, the tone tables (512 bytes
// per program with tones) from byte 2080, then the 256-entry VAG size table.
inline constexpr s32 VAB_TONE_TABLES = 2080;
inline constexpr s32 VAB_TONE_TABLE_BYTES = 512;
inline constexpr s32 VAB_SIZE_TABLE_BYTES = 512;
// The console's sound memory: no body can be larger.
inline constexpr s64 VAB_BODY_MAX = 512 * 1024;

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
// Bank of the last successful open, -1 at start; the sequencer's fallback.
extern s16 gLastOpenedVab;

// Opens bank slot `vab` from a header of `headerBytes` bytes, for the body
// file the sound-bank loader is about to read. The bank number, or -1 when
// it is above 7, the magic "pBAV" is missing, the tone or size tables reach
// past the header, or the body is empty or larger than the sound memory.
s16 SsVabOpenHead(u8* header, s16 vab, s32 headerBytes);
// The same with the body's size given (tools, tests).
s16 PC_VabOpenHead(const u8* header, s32 headerBytes, s16 vab, s64 bodyBytes);
// -2 while the body is incomplete, 1 once it is complete (and decoded) or
// when no audio context is open, -1 when the slot is above 7 or not open.
// Takes only what the body still lacks of `chunk`.
s16 SsVabTransBodyPartly(u8* chunk, s32 chunkLen, s16 vab);
// Always 1.
s16 SsVabTransCompleted(s16 mode);
void SsVabClose(s16 vab);

// Decodes one VAG (16-byte blocks of 28 four-bit samples). Returns the number
// of samples and stores a newly allocated buffer (null for none; the caller
// frees it with delete[]) and the loop points (-1 and -1 without a loop).
s32 DecodeVag(const u8* data, s32 bytes, s16** pcmOut, s32* loopStartOut, s32* loopEndOut);

// The size in bytes of the body that goes with the header SsVabOpenHead
// opens: the disc file the game's sound-bank loader reads next, 0 for no
// file of the table (logic/sound fills it).
extern s64 (*gVabBodyBytes)();

}  // namespace KS_EDITION_NS
