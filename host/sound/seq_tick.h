// The sequencer's clock and event interpreter. The block mixer calls it before
// every block it renders, so music time follows rendered audio. Each call
// frees voices that fell silent and releases orphans (the reaper), advances
// every playing sequence slot by the block's duration and runs the events
// that came due, within a per-slot event budget and a runaway watchdog.
// Never allocates.
#pragma once

#include "base/edition.h"
#include "base/types.h"

namespace KS_EDITION_NS {

inline constexpr s32 SEQ_EVENT_BUDGET = 20000;  // events per slot per call
inline constexpr s32 SEQ_VOICES = 20;           // voices 0..19 are the sequencer's

extern s32 gSeqNextVoice;

void SeqTick(s32 frames);

}  // namespace KS_EDITION_NS
