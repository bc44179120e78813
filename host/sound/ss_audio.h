// The console sound library's global state and once-a-frame service: the
// OpenAL device and context, the master volume, the reverb switch and depth,
// and AudioUpdate, which VSync calls to run the block mixer.
#pragma once

#include <AL/alc.h>

#include "base/edition.h"
#include "base/types.h"

namespace KS_EDITION_NS {

extern ALCdevice* gAlDevice;
extern ALCcontext* gAlContext;  // null: no audio context
extern s16 gMasterVolL;
extern s16 gMasterVolR;
extern s32 gReverbOn;
extern float gReverbDepth;
extern s32 gVoicesLogCount;

// Opens the sound device; the first device opened is closed at the program's
// end, whatever the exit path (std::atexit).
void SsInit();
// Releases the context and closes the device: OpenAL Soft's wave writer
// fills in its file's sizes only then. Nothing without a device.
void PC_SsClose();
void SsSetMVol(s16 volL, s16 volR);
void SsSetSerialVol(s16 channel, s16 volL, s16 volR);
void SsUtReverbOn();
void SsUtSetReverbDepth(s16 depthL, s16 depthR);
void AudioUpdate();

// Console entry points the game calls whose work has no counterpart here.
void SsStart();
void SsSetTickMode(s32 mode);
void SsSetTableSize(char* table, s16 s, s16 t);
s16 SsSetReservedVoice(s16 voices);
s16 SsUtSetReverbType(s16 type);
void SsSetMono();
void SsSetStereo();
void SsSetSerialAttr(s16 channel, s16 attribute, s16 on);

// The game's music words the voice log records (the sound driver's music set
// and sequence; logic/sound fills it).
struct SeqDriverWords {
  s16 setIndex;
  u8 currentId;
};
extern SeqDriverWords (*gSeqDriverWords)();

}  // namespace KS_EDITION_NS
