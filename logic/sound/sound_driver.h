// The game's sound driver state.
// Default until the sound driver is built: the two fields the audio update's
// [voices] report reads; the driver completes the record.
#pragma once

#include "editions/edition.h"
#include "logic/core/types.h"

namespace KS_EDITION_NS {

struct SoundDriver {
  s16 seqSetIdx;    // index of the current music set
  u8 seqCurrentID;  // sequence now open and playing, 0 none
};

extern SoundDriver gSoundDriver;

}  // namespace KS_EDITION_NS
