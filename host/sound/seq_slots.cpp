/*
 * Runs sequence data in a fixed table of slots. Opening checks the header and fills a slot with
 * its timing, bank, volumes and an empty note-to-voice map; play, stop and close then act on that
 * slot by number. SeqReadDelta, SeqLoopOrEnd and the release calls serve the event reader, which
 * keeps each slot's voiceMap current so stopping, looping or closing can key off exactly the
 * voices the sequence still owns.
 */
#include "host/sound/seq_slots.h"

#include <cstring>

#include "host/platform/log_file.h"
#include "host/platform/switches.h"
#include "host/sound/spu_voice.h"
#include "host/sound/vab_bank.h"
#include "host/sound/voice_slots.h"

namespace KS_EDITION_NS {

// Counters the sequence code shares: notes started, voices keyed off by note-off, and notes logged
// since the last open.
SeqSlot gSeqSlots[SEQ_SLOTS];
s32 gSeqNotesOn;
s32 gSeqVoicesOff;
s32 gSeqNoteLogCount;

namespace {

// The cast to u16 makes a negative slot number fail the bound check as well.
inline bool SlotOpen(s16 slot) { return static_cast<u16>(slot) < SEQ_SLOTS && gSeqSlots[slot].open; }

void LogOpen(s32 slot, const SeqSlot& s, const u8* header) {
  FILE* log = PC_SeqLogFile();
  if (!log) return;
  fprintf(log, "[open] slot=%d ppqn=%d tempo=%u boundVab=%d\n", slot, s.ppqn, s.tempo, s.boundVab);
  for (int b = 0; b < VAB_BANKS; ++b) {
    if (gVabBanks[b].inUse) {
      fprintf(log, "   vab[%d] inUse numPrograms=%d numVag=%d\n", b, gVabBanks[b].numPrograms, gVabBanks[b].numVag);
    }
  }
  fprintf(log, "   hexdump d[0..191] (15-byte header, events from d[15]):\n");
  // The dump reads at most 192 bytes and never past the slot's data end.
  const s64 avail = s.dataEnd - header;
  for (int line = 0; line < 12 && line * 16 < avail; ++line) {
    fprintf(log, "   %04x:", line * 16);
    for (int k = line * 16; k < line * 16 + 16 && k < avail; ++k) fprintf(log, " %02x", header[k]);
    fputc('\n', log);
  }
  fflush(log);
}

// Takes the first free slot for a sequence whose readable bytes end at `end`.
s16 OpenSlot(const u8* data, const u8* end, s16 vab) {
  // A sequence needs a full header starting with the four-byte tag; anything else gets -1.
  if (!data || end - data < SEQ_HEADER_BYTES || std::memcmp(data, "pQES", 4) != 0) return -1;
  s16 slot = 0;
  while (slot < SEQ_SLOTS && gSeqSlots[slot].open) ++slot;
  if (slot == SEQ_SLOTS) return -1;
  SeqSlot& s = gSeqSlots[slot];
  s = SeqSlot{};
  s.open = 1;
  // Ticks per quarter note from bytes 8..9 and microseconds per quarter note from bytes 10..12,
  // both big-endian; a zero field takes 480 or 500000.
  const s32 ppqn = (data[8] << 8) | data[9];
  const u32 tempo = (static_cast<u32>(data[10]) << 16) | (data[11] << 8) | data[12];
  s.ppqn = ppqn ? ppqn : 480;
  s.tempo = tempo ? tempo : 500000;
  s.dataStart = data + SEQ_HEADER_BYTES;
  s.cursor = s.dataStart;
  s.dataEnd = end;
  // A bank that is out of range or not in use falls back to the most recently opened bank.
  s.boundVab = static_cast<u16>(vab) < VAB_BANKS && gVabBanks[vab].inUse ? vab : gLastOpenedVab;
  s.volL = s.volR = 127;
  std::memset(s.chanVol, 127, sizeof s.chanVol);
  std::memset(s.chanPan, 64, sizeof s.chanPan);
  // Every map entry -1 means no note holds a voice.
  std::memset(s.voiceMap, -1, sizeof s.voiceMap);
  LogOpen(slot, s, data);
  gSeqNoteLogCount = 0;
  return slot;
}

void Restart(SeqSlot& s) {
  s.runningStatus = 0;
  s.tickBudget = 0;
  s.cursor = s.dataStart;
  // The first event's delta precedes it, so a restart reads it at once.
  s.ticksToNext = SeqReadDelta(s);
}

}  // namespace

FILE* PC_SeqLogFile() {
  static int decided = 0;
  static FILE* log = nullptr;
  if (!decided) {
    decided = 1;
    // The log is chosen once: it exists only when KS_SEQ_LOG is set.
    if (ks::EnvValue("KS_SEQ_LOG")) log = platform::OpenLogFile("ks_seq_log.txt");
  }
  return log;
}

s16 SsSeqOpen(u8* data, s16 vab) {
  // Only the music track data has a known end; nothing past it is read.
  const SeqMusicBuffer music = gSeqMusicBuffer();
  const u8* begin = music.data;
  const u8* end = music.data + music.bytes;
  // The data must start inside the music buffer, and the slot may read up to that buffer's end.
  if (!data || data < begin || data >= end) return -1;
  return OpenSlot(data, end, vab);
}

s16 PC_SeqOpenData(const u8* data, s32 bytes, s16 vab) {
  if (!data || bytes < 0) return -1;
  return OpenSlot(data, data + bytes, vab);
}

s32 SeqReadDelta(SeqSlot& s) {
  s32 value = 0;
  // A variable-length count, seven bits per byte, high bit meaning more follows, at most four
  // bytes: 0x81 0x00 gives 128.
  for (int i = 0; i < 4 && s.cursor < s.dataEnd; ++i) {
    const u8 b = *s.cursor++;
    value = (value << 7) | (b & 0x7F);
    if (!(b & 0x80)) break;
  }
  return value;
}

void SsSeqPlay(s16 slot, s8 mode, s16 count) {
  if (!SlotOpen(slot)) return;
  SeqSlot& s = gSeqSlots[slot];
  // Any mode other than 1 stops the sequence; count 0 loops forever.
  if (mode != 1) {
    s.playing = 0;
    SeqReleaseMapped(slot);
    SeqReleaseVoices(slot);
    return;
  }
  s.repeatsLeft = count;
  s.loopForever = count == 0 ? 1 : 0;
  Restart(s);
  s.playing = 1;
}

void SsSeqStop(s16 slot) {
  if (!SlotOpen(slot)) return;
  gSeqSlots[slot].playing = 0;
  SeqReleaseMapped(slot);
  SeqReleaseVoices(slot);
  if (FILE* log = PC_SeqLogFile()) {
    fprintf(log, "SsSeqStop(%d)\n", slot);
    fflush(log);
  }
}

void SsSeqSetVol(s16 slot, s16 volL, s16 volR) {
  if (!SlotOpen(slot)) return;
  gSeqSlots[slot].volL = volL;
  gSeqSlots[slot].volR = volR;
}

void SsSeqClose(s16 slot) {
  if (!SlotOpen(slot)) return;
  SsSeqStop(slot);
  gSeqSlots[slot].open = 0;
}

void SeqNoteOff(s32 slot, s32 ch, s32 note) {
  // Notes of 128 and above come only from damaged data and have no entry.
  if (static_cast<u32>(ch) > 15 || static_cast<u32>(note) > 127) return;
  s8& entry = gSeqSlots[slot].voiceMap[ch][note];
  const s32 v = entry;
  if (v >= 0) {
    const VoiceSlot& vs = gVoiceSlots[v];
    // The voice may since have gone to another note or sequence; only a voice still matching this
    // entry is keyed off.
    if (vs.ownSeq == slot && vs.ch == ch && vs.note == note) {
      PC_SpuVoiceKeyOff(static_cast<u32>(v));
      ++gSeqVoicesOff;
    }
  }
  entry = -1;
}

void SeqReleaseMapped(s32 slot) {
  // Runaway data can restart a sequence thousands of times in one block:
  // channels without a mapped note are passed over eight entries at a time.
  for (s32 ch = 0; ch < 16; ++ch) {
    const s8* row = gSeqSlots[slot].voiceMap[ch];
    u64 all = ~u64{0};
    for (s32 k = 0; k < 128; k += 8) {
      u64 word;
      std::memcpy(&word, row + k, 8);
      all &= word;
    }
    // An entry is -1 only when all its bits are set, so eight such entries AND to all ones.
    if (all == ~u64{0}) continue;  // every entry -1
    for (s32 note = 0; note < 128; ++note) {
      if (row[note] >= 0) SeqNoteOff(slot, ch, note);
    }
  }
}

void SeqReleaseVoices(s32 slot) {
  s32 count = 0;
  for (u32 v = 0; v < SPU_VOICES; ++v) {
    if (gVoiceSlots[v].inUse && gVoiceSlots[v].ownSeq == slot) {
      PC_SpuVoiceKeyOff(v);
      ++count;
    }
  }
  if (count == 0) return;
  if (FILE* log = PC_SeqLogFile()) {
    fprintf(log, "seq %d: force-released %d orphaned voice(s)\n", slot, count);
    fflush(log);
  }
}

// Returns 1 after a restart, 0 when playback ends; a count of 3 gives three passes (3, 2, then 1
// ends). With force, held notes are released before restarting.
s32 SeqLoopOrEnd(s32 slot, s32 force) {
  SeqSlot& s = gSeqSlots[slot];
  if (!s.loopForever) {
    if (s.repeatsLeft <= 1) {
      s.playing = 0;
      SeqReleaseMapped(slot);
      return 0;
    }
    --s.repeatsLeft;
  }
  if (force) SeqReleaseMapped(slot);
  Restart(s);
  return 1;
}

}  // namespace KS_EDITION_NS
