/*
 * Drives sequence playback one mixer block at a time. SeqTick first runs the reaper over every SPU
 * voice, then turns the block's frames into microseconds and advances each open, playing slot.
 * AdvanceSlot converts that time into ticks through ppqn and tempo, and runs events through
 * RunEvent while the next delta fits the budget. Note-ons go to NoteOn, which picks a tone from
 * the bound bank, takes a voice, computes its gains and books it twice: the voice record names its
 * slot, channel and note, and the slot's voiceMap names the voice back. The reaper and voice
 * stealing both depend on that two-way booking.
 */
#include "host/sound/seq_tick.h"

#include <cstdlib>

#include "host/platform/clock.h"
#include "host/platform/switches.h"
#include "host/sound/seq_slots.h"
#include "host/sound/spu_voice.h"
#include "host/sound/vab_bank.h"
#include "host/sound/voice_slots.h"

namespace KS_EDITION_NS {

// Round-robin steal cursor used when all SEQ_VOICES voices are in use; it stays in
// 0..SEQ_VOICES-1.
s32 gSeqNextVoice;

namespace {

// TicksMs of each slot's last stall line, so a slot logs a stall at most once per kStallLogGapMs.
u32 gSeqStallLogTime[SEQ_SLOTS];

// A pending delta above 32 quarter notes (15360 ticks at ppqn 480) ends or restarts the pass
// instead of being waited for.
constexpr s32 kRunawayQuarters = 32;
constexpr s32 kStallQuarters = 8;
constexpr u32 kStallLogGapMs = 1000;
// Shared with gSeqNoteLogCount: after 96 note lines the note log stays silent.
constexpr s32 kNoteLogLines = 96;

// The solo and mute programs, read together at the first note-on that gets
// as far as its gains.
struct ProgramFilter {
  s32 solo;
  s32 mute;
};

const ProgramFilter& Filter() {
  // Each value lies in -1..VAB_PROGRAMS-1; -1, the default, disables that filter.
  static const ProgramFilter f = {ks::EnvInt("KS_SPU_SOLOPROG", -1, VAB_PROGRAMS - 1, -1),
                                       ks::EnvInt("KS_SPU_MUTEPROG", -1, VAB_PROGRAMS - 1, -1)};
  return f;
}

// KS_SEQ_MUTE: present, not empty and not beginning with "0".
bool SeqMuted() {
  static const bool muted = [] {
    const char* v = ks::EnvValue("KS_SEQ_MUTE");
    return v && v[0] && v[0] != '0';
  }();
  return muted;
}

// Frees records whose SPU voice has gone inactive. For a voice still sounding, owned by a slot and
// not yet released, it keys the voice off when it is orphaned: the owner is out of range or
// closed, or the channel or note is out of range, or the map entry no longer points back at it.
void Reaper() {
  for (u32 v = 0; v < SPU_VOICES; ++v) {
    VoiceSlot& r = gVoiceSlots[v];
    if (!r.inUse) continue;
    if (!PC_SpuVoiceActive(v)) {
      r.inUse = 0;
      r.ownSeq = -1;
      continue;
    }
    if (r.ownSeq < 0 || PC_SpuVoiceReleased(v)) continue;
    // Through u16, a negative ch or note becomes large, so the >15 and >127 checks reject it as
    // well.
    const u16 ch = static_cast<u16>(r.ch);
    const u16 note = static_cast<u16>(r.note);
    const bool orphan = r.ownSeq >= SEQ_SLOTS || !gSeqSlots[r.ownSeq].open || ch > 15 || note > 127 ||
                        gSeqSlots[r.ownSeq].voiceMap[ch][note] != static_cast<s32>(v);
    if (!orphan) continue;
    PC_SpuVoiceKeyOff(v);
    if (FILE* log = PC_SeqLogFile()) {
      fprintf(log, "[reaper] force-released orphan voice=%d ownSeq=%d ch=%d note=%d\n", static_cast<int>(v), r.ownSeq,
              r.ch, r.note);
      fflush(log);
    }
  }
}

struct ToneChoice {
  s32 prog;
  s32 tone;
};

// The first tone of program p covering the note; else the first covering tone
// of any program; else the tone whose keyMin is nearest. prog -1: none.
ToneChoice ChooseTone(const VabBank& bank, s32 p, s32 note) {
  // p comes from a u8 channel program, so only its upper bound needs checking. In the fallback,
  // ties keep the earliest tone because the comparison is strict. For example, note 60 with
  // uncovering tones at keyMin 40 and 72 gives distances 20 and 12, so the tone at 72 is chosen.
  if (p < bank.numPrograms) {
    for (s32 t = 0; t < VAB_TONES; ++t) {
      const VabTone& tone = bank.tones[p][t];
      if (tone.vag > 0 && tone.keyMin <= note && note <= tone.keyMax) return {p, t};
    }
  }
  ToneChoice best = {-1, -1};
  if (bank.numPrograms < 1) return best;
  s32 bestDistance = 0;
  for (s32 q = 0; q < bank.numPrograms; ++q) {
    for (s32 t = 0; t < VAB_TONES; ++t) {
      const VabTone& tone = bank.tones[q][t];
      if (tone.vag <= 0) continue;
      if (tone.keyMin <= note && note <= tone.keyMax) return {q, t};
      const s32 distance = std::abs(note - tone.keyMin);
      if (best.prog < 0 || distance < bestDistance) {
        best = {q, t};
        bestDistance = distance;
      }
    }
  }
  return best;
}

// Returns the first free sequencer voice. When none is free, it steals voices in rotation, so
// calls return 19, 0, 1 and so on after the cursor wraps.
s32 TakeVoice() {
  for (s32 v = 0; v < SEQ_VOICES; ++v) {
    if (!gVoiceSlots[v].inUse) return v;
  }
  const s32 v = gSeqNextVoice;
  gSeqNextVoice = (gSeqNextVoice + 1) % SEQ_VOICES;
  return v;
}

void NoteOn(s32 slot, s32 c, s32 note, s32 velocity) {
  SeqSlot& s = gSeqSlots[slot];
  const s16 b = s.boundVab;
  // The u16 cast also rejects a negative bound bank such as -1.
  if (static_cast<u16>(b) >= VAB_BANKS || !gVabBanks[b].inUse) return;
  const VabBank& bank = gVabBanks[b];
  const ToneChoice choice = ChooseTone(bank, s.chanProg[c], note);
  if (choice.prog < 0) return;
  const s32 q = choice.prog;
  const VabTone& tone = bank.tones[q][choice.tone];

  SeqNoteOff(slot, c, note);  // the same note still sounding on this channel
  const s32 voice = TakeVoice();
  VoiceSlot& record = gVoiceSlots[voice];
  // A stolen voice's old map entry is cleared only if it still names this voice, so the previous
  // owner cannot later key off the new note.
  if (record.ownSeq >= 0 && record.ownSeq < SEQ_SLOTS && static_cast<u16>(record.ch) <= 15 &&
      static_cast<u16>(record.note) <= 127) {
    s8& entry = gSeqSlots[record.ownSeq].voiceMap[record.ch][record.note];
    if (entry == voice) entry = -1;
  }

  // Each factor is scaled by /127 with truncation. For example, chanVol 100 and velocity 127 give
  // 100; masterVol 127 keeps 100; progVol 64 gives 50; tone.vol 127 keeps 50.
  u32 vol = static_cast<u32>(s.chanVol[c]) * static_cast<u32>(velocity) / 127;
  vol = vol * bank.masterVol / 127;
  vol = vol * bank.progVol[q] / 127;
  vol = vol * tone.vol / 127;
  const PanFactors p1 = PC_PanFactors(tone.pan);
  const PanFactors p2 = PC_PanFactors(bank.progPan[q]);
  const PanFactors p3 = PC_PanFactors(s.chanPan[c]);
  const float panL = p1.left * p2.left * p3.left;
  const float panR = p1.right * p2.right * p3.right;

  const ProgramFilter& filter = Filter();
  float gainL = 0.0f, gainR = 0.0f;
  // With a solo program set, only that program gets gain; a muted program gets none. The voice is
  // still started and booked at zero gain.
  if (!((filter.solo >= 0 && q != filter.solo) || (filter.mute >= 0 && q == filter.mute))) {
    const s32 v = static_cast<s32>(vol);
    // For example, volL 127 and vol 50 give 50/127 ≈ 0.394 × panL. The gain stored is the square
    // of that amplitude.
    const float left = static_cast<float>((s.volL * v) / 127) / 127.0f * panL;
    const float right = static_cast<float>((s.volR * v) / 127) / 127.0f * panR;
    gainL = left * left;
    gainR = right * right;
  }

  if (gSeqNoteLogCount < kNoteLogLines) {
    if (FILE* log = PC_SeqLogFile()) {
      fprintf(log,
              "[note] vab=%d ch=%d reqProg=%d note=%d vel=%d -> selProg=%d tone=%d vag=%d centre=%d key=%d voice=%d "
              "gain=%d\n",
              s.boundVab, c, s.chanProg[c], note, velocity, q, choice.tone, tone.vag, tone.centre, tone.keyMin, voice,
              static_cast<s32>(vol));
      fflush(log);
    }
    ++gSeqNoteLogCount;
  }

  // The voice is booked below even when no PCM is started. If that voice is then inactive, the
  // reaper frees its record on its next pass.
  if (static_cast<u16>(tone.vag) < VAB_VAGS && bank.pcm[tone.vag]) {
    const u32 step = PC_PitchStep(note, 0, tone.centre, tone.fine);
    if (SeqMuted()) {
      gainL = gainR = 0.0f;
    } else {
      gainL *= VOICE_GAIN_SCALE;
      gainR *= VOICE_GAIN_SCALE;
    }
    PC_SpuVoiceStart(static_cast<u32>(voice), bank.pcm[tone.vag], bank.len[tone.vag], bank.loopS[tone.vag],
                     bank.loopE[tone.vag], step, gainL, gainR, tone.adsr1, tone.adsr2, (tone.mode >> 2) & 1);
    PC_SpuVoiceSetInfo(static_cast<u32>(voice), tone.vag, q, note);
  }

  ++gSeqNotesOn;
  record.inUse = 1;
  record.ownSeq = slot;
  record.ch = static_cast<s16>(c);
  record.note = static_cast<s16>(note);
  s.voiceMap[c][note] = static_cast<s8>(voice);
}

void ControlChange(s32 slot, s32 c, s32 controller, s32 value) {
  SeqSlot& s = gSeqSlots[slot];
  switch (controller) {
    // Controllers 7 and 11 both set channel volume, 10 sets pan, and 120 and 123 release all 128
    // notes of the channel.
    case 7:
    case 11:
      s.chanVol[c] = static_cast<u8>(value);
      break;
    case 10:
      s.chanPan[c] = static_cast<u8>(value);
      break;
    case 120:
    case 123:
      for (s32 n = 0; n < 128; ++n) SeqNoteOff(slot, c, n);
      break;
    default:
      break;
  }
}

// Runs the event at the cursor. False at the end of the data: the stream is
// used up, an event is cut short, or the event ends the pass.
bool RunEvent(s32 slot) {
  SeqSlot& s = gSeqSlots[slot];
  if (s.cursor >= s.dataEnd) return false;
  // A byte with the top bit set is a new status; otherwise the previous status is reused and the
  // byte is data. Status 0 means none has been seen yet.
  if (*s.cursor & 0x80) s.runningStatus = *s.cursor++;
  const u8 status = s.runningStatus;
  if (status == 0) return false;
  const s64 left = s.dataEnd - s.cursor;
  const s32 c = status & 0x0F;
  switch (status & 0xF0) {
    case 0x80:
    case 0x90: {
      if (left < 2) return false;
      const s32 note = s.cursor[0];
      const s32 velocity = s.cursor[1];
      s.cursor += 2;
      if (note > 127) break;  // damaged data: no voice has such a note
      if ((status & 0xF0) == 0x90 && velocity > 0) {
        NoteOn(slot, c, note, velocity);
      } else {
        SeqNoteOff(slot, c, note);
      }
      break;
    }
    case 0xA0:
    case 0xE0:
      if (left < 2) return false;
      s.cursor += 2;
      break;
    case 0xB0:
      if (left < 2) return false;
      ControlChange(slot, c, s.cursor[0], s.cursor[1]);
      s.cursor += 2;
      break;
    case 0xC0:
      if (left < 1) return false;
      s.chanProg[c] = *s.cursor++;
      break;
    case 0xD0:
      if (left < 1) return false;
      ++s.cursor;
      break;
    default:
      // Only a tempo meta is accepted: FF 51 followed by three bytes, with no length byte. For
      // example, FF 51 07 A1 20 gives 0x07A120 = 500000 µs per quarter. A zero tempo is replaced
      // so AdvanceSlot never divides by zero.
      if (status != 0xFF || left < 4 || s.cursor[0] != 0x51) return false;
      s.tempo = (static_cast<u32>(s.cursor[1]) << 16) | (s.cursor[2] << 8) | s.cursor[3];
      if (s.tempo == 0) s.tempo = 500000;
      s.cursor += 4;
      break;
  }
  return true;
}

void AdvanceSlot(s32 slot, double micros) {
  SeqSlot& s = gSeqSlots[slot];
  // Adds ppqn × micros / tempo ticks. One 512-frame block is 11609.98 µs, which at ppqn 480 and
  // tempo 500000 adds about 11.15 ticks; the fraction is carried in the double.
  s.tickBudget += static_cast<double>(s.ppqn) * micros / static_cast<double>(s.tempo);
  const s32 runaway = s.ppqn * kRunawayQuarters;
  // At most SEQ_EVENT_BUDGET events per call; due events beyond that wait for the next tick.
  for (s32 n = SEQ_EVENT_BUDGET; n > 0; --n) {
    if (s.ticksToNext > runaway) {
      if (FILE* log = PC_SeqLogFile()) {
        fprintf(log, "[watchdog] seq %d runaway delta=%d (pos-base=%d) -> end-of-track\n", slot, s.ticksToNext,
                static_cast<s32>(s.cursor - s.dataStart));
        fflush(log);
      }
      if (!SeqLoopOrEnd(slot, 1)) return;
      continue;
    }
    // The remaining budget is kept, so the next call resumes the wait where this one stopped.
    if (s.ticksToNext > s.tickBudget) {
      if (s.ticksToNext > s.ppqn * kStallQuarters && platform::TicksMs() - gSeqStallLogTime[slot] > kStallLogGapMs) {
        gSeqStallLogTime[slot] = platform::TicksMs();
        if (FILE* log = PC_SeqLogFile()) {
          fprintf(log, "[stall?] seq=%d tempo=%u ppqn=%d ticksToNext=%d tickBudget=%.1f posBase=%d\n", slot, s.tempo,
                  s.ppqn, s.ticksToNext, s.tickBudget, static_cast<s32>(s.cursor - s.dataStart));
          fflush(log);
        }
      }
      return;
    }
    // ticksToNext is the delta in front of the event at the cursor; it is paid before the event
    // runs, and the following delta is read after.
    s.tickBudget -= s.ticksToNext;
    if (!RunEvent(slot)) {
      if (!SeqLoopOrEnd(slot, 0)) return;
      continue;
    }
    s.ticksToNext = SeqReadDelta(s);
  }
}

}  // namespace

void SeqTick(s32 frames) {
  Reaper();
  // 512 frames at 44100 Hz come to 11609.98 µs.
  const double micros = static_cast<double>(frames) / 44100.0 * 1000000.0;
  for (s32 slot = 0; slot < SEQ_SLOTS; ++slot) {
    // Slots that are open but stopped are skipped, so their tick budget does not grow.
    if (gSeqSlots[slot].open && gSeqSlots[slot].playing) AdvanceSlot(slot, micros);
  }
}

}  // namespace KS_EDITION_NS
