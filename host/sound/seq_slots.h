// Sequence slots of the console sound library and the sequence log.
// Default until the sequence slots are built: the records, the counters the
// [voices] report reads, and the log file.
#pragma once

#include <cstdio>

#include "editions/edition.h"
#include "logic/core/types.h"

namespace KS_EDITION_NS {

inline constexpr int SEQ_SLOTS = 4;

struct SeqSlot {
  s32 open;
  s32 playing;
  const u8* dataStart;
  const u8* cursor;
  const u8* dataEnd;
  s32 ppqn;
  u32 tempo;
  s16 boundVab;
  s32 volL;
  s32 volR;
  s32 loopForever;
  s32 repeatsLeft;
  double tickBudget;
  s32 ticksToNext;
  u8 runningStatus;
  u8 chanProg[16];
  u8 chanVol[16];
  u8 chanPan[16];
  s8 voiceMap[16][128];
};

extern SeqSlot gSeqSlots[SEQ_SLOTS];
extern s32 gSeqNotesOn;
extern s32 gSeqVoicesOff;

// "ks_seq_log.txt", created on the first call when KS_SEQ_LOG is present (read
// once); null when the log is off. Writers flush after their lines.
FILE* PC_SeqLogFile();

}  // namespace KS_EDITION_NS
