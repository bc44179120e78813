// The console sound library's record of who holds each of the 32 voices.
// Default until key on and key off are built: the records, which SsInit
// clears and the [voices] report reads, and PC_AllVoicesOff.
#pragma once

#include "editions/edition.h"
#include "host/sound/spu_voice.h"
#include "logic/core/types.h"

namespace KS_EDITION_NS {

struct VoiceSlot {
  s32 inUse;
  s16 vab;
  s16 prog;
  s32 ownSeq;  // sequence slot 0..3 that owns the voice, -1 for none
  s16 ch;
  s16 note;
};

extern VoiceSlot gVoiceSlots[SPU_VOICES];

// Silences all 32 voices at once and frees every voice slot.
void PC_AllVoicesOff();

}  // namespace KS_EDITION_NS
