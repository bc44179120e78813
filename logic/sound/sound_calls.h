// The console calls the sound driver makes, one pointer each with the
// console's own signature. gSoundCalls points at the sound library, the CD
// layer and VSync; tests put a recording table in its place to check which
// calls a command makes and in what order.
#pragma once

#include "base/edition.h"
#include "host/start/console_stubs.h"
#include "base/types.h"

namespace KS_EDITION_NS {

struct SoundLibraryCalls {
  void (*SsInit)();
  void (*SsSetTickMode)(s32 mode);
  void (*SsSetMono)();
  void (*SsSetStereo)();
  s16 (*SsSetReservedVoice)(s16 voices);
  void (*SsStart)();
  void (*SsSetTableSize)(char* table, s16 s, s16 t);
  s16 (*SsUtSetReverbType)(s16 type);
  s32 (*SpuClearReverbWorkArea)(s32 mode);
  void (*SsUtReverbOn)();
  void (*SsSetMVol)(s16 left, s16 right);
  void (*SsSetSerialAttr)(s16 channel, s16 attribute, s16 on);
  void (*SsSetSerialVol)(s16 channel, s16 left, s16 right);
  void (*SsUtSetReverbDepth)(s16 left, s16 right);
  s32 (*ConsoleStubA)(s32 value);
  s32 (*ConsoleStubC)(s32 value);
  s32 (*ConsoleStubD)(s32 value);
  s32 (*ConsoleStubE)(s32 a, s32 b);
  s32 (*CdMix)(CdlATV* volume);
  void (*SpuSetKey)(s32 on, u32 voices);
  s32 (*CdControl)(u8 command, u8* parameter, u8* result);
  s32 (*CdSync)(s32 mode, u8* result);
  int (*VSync)(int mode);
  s16 (*SsSeqOpen)(u8* data, s16 vab);
  void (*SsSeqPlay)(s16 slot, s8 mode, s16 count);
  void (*SsSeqStop)(s16 slot);
  void (*SsSeqClose)(s16 slot);
  void (*SsSeqSetVol)(s16 slot, s16 left, s16 right);
  s16 (*SsUtKeyOn)(s16 voice, s16 vab, s16 prog, s16 tone, s16 note, s16 fine, s16 left, s16 right);
  s16 (*SsUtKeyOff)(s16 voice);
};

extern const SoundLibraryCalls SOUND_LIBRARY_CALLS;
extern const SoundLibraryCalls* gSoundCalls;

}  // namespace KS_EDITION_NS
