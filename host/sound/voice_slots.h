// The console sound library's voices as the game sees them: one record per
// voice of who holds it, and the key-on, key-off and all-off operations with
// the gain, pan and pitch rules the sequencer shares.
#pragma once

#include "base/edition.h"
#include "host/sound/spu_voice.h"
#include "base/types.h"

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

// Every gain handed to the renderer is a linear level squared times this.
inline constexpr float VOICE_GAIN_SCALE = 1.012f;

struct PanFactors {
  float left;
  float right;
};

// 0 hard left, 63 and 64 full on both sides, 127 and above hard right.
PanFactors PC_PanFactors(u8 pan);
// 2^(s/12) x 4096 truncated, s = (note - centre) + (fine - toneFine) / 128.
u32 PC_PitchStep(s32 note, s32 fine, s32 centre, s32 toneFine);

// Starts tone `tone` of program `prog` of bank `vab` on `voice`. Returns
// `voice`, also when bad arguments or a missing sample start nothing.
s16 SsUtKeyOn(s16 voice, s16 vab, s16 prog, s16 tone, s16 note, s16 fine, s16 voll, s16 volr);
// Releases the voice (voices 0..31). Returns `voice`.
s16 SsUtKeyOff(s16 voice);
// Silences all 32 voices at once and frees every voice slot.
void PC_AllVoicesOff();

}  // namespace KS_EDITION_NS
