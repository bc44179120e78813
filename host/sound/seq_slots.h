// Sequence slots of the console sound library: SEQ data ("pQES", a 15-byte
// big-endian header, then a MIDI-like stream of delta times and events) in 4
// slots, their control calls, the voice-release steps they share with the
// sequencer tick, and the sequence log.
#pragma once

#include <cstdio>

#include "base/edition.h"
#include "base/types.h"

namespace KS_EDITION_NS {

inline constexpr int SEQ_SLOTS = 4;
inline constexpr s32 SEQ_HEADER_BYTES = 15;

struct SeqSlot {
  s32 open;
  s32 playing;
  const u8* dataStart;  // the first delta time
  const u8* cursor;
  const u8* dataEnd;  // first byte not read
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
extern s32 gSeqNoteLogCount;

// Opens a sequence that lies in the music track data (gMusicData); it is read
// up to that buffer's end. The slot 0..3, or -1 for a null pointer, data
// outside the music buffer or too close to its end for a header, a wrong
// magic, or all slots open.
s16 SsSeqOpen(u8* data, s16 vab);
// Opens a sequence of `bytes` bytes anywhere else (tools, tests).
s16 PC_SeqOpenData(const u8* data, s32 bytes, s16 vab);
// Mode 1 plays from the beginning `count` times (0 without end); any other
// mode stops and releases the slot's voices.
void SsSeqPlay(s16 slot, s8 mode, s16 count);
void SsSeqStop(s16 slot);
void SsSeqSetVol(s16 slot, s16 volL, s16 volR);
void SsSeqClose(s16 slot);

// Releases the voice the map names for (ch, note) and clears the entry.
void SeqNoteOff(s32 slot, s32 ch, s32 note);
void SeqReleaseMapped(s32 slot);
// Releases every voice still booked to the slot, mapped or not.
void SeqReleaseVoices(s32 slot);
// At the end of the data (force 0) or on runaway data (force 1): 1 when the
// sequence restarted, 0 when it ended.
s32 SeqLoopOrEnd(s32 slot, s32 force);
// Reads a delta time at the cursor (at most 4 bytes, never past dataEnd).
s32 SeqReadDelta(SeqSlot& s);

// "ks_seq_log.txt", created on the first call when KS_SEQ_LOG is present (read
// once); null when the log is off. Writers flush after their lines.
FILE* PC_SeqLogFile();

// The game's music track buffer (logic/sound fills this): SsSeqOpen opens
// only sequences that lie in it, and reads nothing past its end.
struct SeqMusicBuffer {
  const u8* data;
  s64 bytes;
};
extern SeqMusicBuffer (*gSeqMusicBuffer)();

}  // namespace KS_EDITION_NS
