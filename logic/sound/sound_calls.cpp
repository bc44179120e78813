/*
 * Fills the driver's call table with the host's sound library, CD and VSync functions. gSoundCalls
 * points at it, so every driver call goes through this table unless a test swaps the pointer.
 */
#include "logic/sound/sound_calls.h"

#include "host/sound/seq_slots.h"
#include "host/sound/ss_audio.h"
#include "host/sound/voice_slots.h"
#include "host/start/cdrom.h"
#include "host/start/vsync.h"

namespace KS_EDITION_NS {

// The initializer is positional: each name must keep its field's place in SoundLibraryCalls, or a
// call lands on the wrong pointer.
const SoundLibraryCalls SOUND_LIBRARY_CALLS = {
    SsInit,        SsSetTickMode, SsSetMono,          SsSetStereo,  SsSetReservedVoice,
    SsStart,       SsSetTableSize, SsUtSetReverbType, SpuClearReverbWorkArea, SsUtReverbOn,
    SsSetMVol,     SsSetSerialAttr, SsSetSerialVol,   SsUtSetReverbDepth, ConsoleStubA,
    ConsoleStubC,  ConsoleStubD,  ConsoleStubE,       CdMix,        SpuSetKey,
    CdControl,     CdSync,        VSync,              SsSeqOpen,    SsSeqPlay,
    SsSeqStop,     SsSeqClose,    SsSeqSetVol,        SsUtKeyOn,    SsUtKeyOff,
};

const SoundLibraryCalls* gSoundCalls = &SOUND_LIBRARY_CALLS;

}  // namespace KS_EDITION_NS
