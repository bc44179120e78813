// Sequence slots and the sequencer tick, driven block by block with
// SeqTick(512) as the mixer drives them.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <deque>
#include <filesystem>
#include <string>
#include <vector>

#include "host/sound/seq_slots.h"
#include "host/sound/seq_tick.h"
#include "host/sound/spu_voice.h"
#include "host/sound/voice_slots.h"
#include "logic/sound/sound_loaders.h"
#include "tests/host/sound/sound_library_fixture.h"
#include "tests/host/sound/sound_test_helpers.h"
#include "tests/support/test_support.h"

// The counting operator new, once for the program (this file is compiled
// for both editions).
#if defined(KS_EDITION_US)
#include "tests/support/new_counter.h"
#else
// gCountNew and gNewCount belong to the counting operator new that the US edition's include brings
// in. The other edition only declares them, so TickAllocatesNothing reads the same counter in
// both.
extern bool gCountNew;
extern long gNewCount;
#endif

// The edition macro gives the fixture a separate name per edition, so both editions' copies of
// these tests can sit in one program.
#define SeqTest KS_EDITION_NAME(SeqTest)

namespace KS_EDITION_NS {
namespace {

using ksdisc::SeqWriter;
using ksdisc::VabProgramSpec;
using ksdisc::VabSpec;
using ksdisc::VabToneSpec;

// The envelope puts a started voice straight into a sustain that keeps its level even after
// release. A voice therefore keeps sounding until the sequencer or the test ends it. MusicBank
// uses VAG 0 for a tone that has no sample.
VabToneSpec Tone(int vag, int keyMin, int keyMax) {
  VabToneSpec t;
  t.vag = vag;
  t.keyMin = keyMin;
  t.keyMax = keyMax;
  t.adsr1 = 0x000F;     // instant attack, sustain at full level
  t.adsr2 = kHoldAdsr2;  // held sustain; the release holds its level too
  return t;
}

// Bank 1: program 0 answers keys 70..80 (VAG 1), program 3 keys 40..50
// (VAG 2), program 5 a tone without sample over every key, then keys 60..70
// (VAG 3). Every VAG loops, so a voice sounds until it is released.
VabSpec MusicBank() {
  // Only programs 0, 3 and 5 are given. The open log later reports numPrograms=6, and the
  // tone-choice cases depend on what programs 1, 2 and 4 end up holding.
  VabSpec spec;
  VabProgramSpec p0, p3, p5;
  p0.number = 0;
  p0.tones = {Tone(1, 70, 80)};
  p3.number = 3;
  p3.tones = {Tone(2, 40, 50)};
  p5.number = 5;
  p5.tones = {Tone(0, 0, 127), Tone(3, 60, 70)};
  spec.programs = {p0, p3, p5};
  // Each VAG is ten blocks long and loops from block 0, so a voice loops over the whole sample.
  spec.vags = {SineVag(10, 0), SineVag(10, 0), SineVag(10, 0)};
  return spec;
}

class SeqTest : public SoundLibraryTest {
 protected:
  void SetUp() override {
    SoundLibraryTest::SetUp();
    // Every test needs bank 1 in place before any sequence opens. LoadBank gives -1 when the
    // header open is refused; otherwise it passes on the body transfer's result.
    ASSERT_EQ(LoadBank(1, MusicBank()), 1);
  }
  // Opens (and with `count` >= -1000 plays) a sequence kept in the fixture.
  s16 Play(const SeqWriter& w, s16 count = 1, s16 vab = 1) {
    // A deque keeps its existing elements in place on push_back, so the byte buffers of slots
    // opened earlier stay where their pointers expect them.
    data_.push_back(w.bytes());
    const s16 slot = PC_SeqOpenData(data_.back().data(), static_cast<s32>(data_.back().size()), vab);
    // A negative slot means the open was refused, and nothing is played. Otherwise mode 1 starts
    // playback with `count` as the repeat count.
    if (slot >= 0) SsSeqPlay(slot, 1, count);
    return slot;
  }
  // Each SeqTick(512) advances the sequencer by one 512-frame block. At 44100 Hz that is about
  // 11,610 us.
  static void Blocks(int n) {
    for (int i = 0; i < n; ++i) SeqTick(512);
  }
  static int Held() {
    int n = 0;
    // A voice counts as held only while it is active and not yet released, checked over all
    // SPU_VOICES.
    for (u32 v = 0; v < SPU_VOICES; ++v) n += PC_SpuVoiceActive(v) && !PC_SpuVoiceReleased(v) ? 1 : 0;
    return n;
  }
  std::deque<std::vector<u8>> data_;  // the slots point into it
};

// The log's lines, read while it is still open.
std::vector<std::string> SeqLogLines() {
  // The log stays open while the test runs. Flushing pushes its buffered lines to the file in the
  // current directory before Lines reads them back.
  fflush(PC_SeqLogFile());
  return Lines("ks_seq_log.txt");
}

TEST_F(SeqTest, HeaderGivesResolutionAndTempo) {
  // Resolution and tempo are read big-endian, so 0x01 0xE0 gives 480 and 0x07 0xA1 0x20 gives
  // 500000. All-zero fields fall back to 480 and 500000. The all-0xFF case shows the full 16-bit
  // and 24-bit values are taken as they are.
  const struct {
    u8 resolution[2];
    u8 tempo[3];
    s32 ppqn;
    u32 usPerQuarter;
  } cases[] = {
      {{0, 0}, {0, 0, 0}, 480, 500000},
      {{0x01, 0xE0}, {0x07, 0xA1, 0x20}, 480, 500000},
      {{0x00, 0x60}, {0x0F, 0x42, 0x40}, 96, 1000000},
      {{0xFF, 0xFF}, {0xFF, 0xFF, 0xFF}, 65535, 16777215},
  };
  for (const auto& c : cases) {
    std::vector<u8> seq = SeqWriter().End(0).bytes();
    // The resolution sits at header bytes 8..9 and the tempo at bytes 10..12 of the 15-byte
    // header, so events begin at seq.data()+15.
    std::memcpy(&seq[8], c.resolution, 2);
    std::memcpy(&seq[10], c.tempo, 3);
    const s16 slot = PC_SeqOpenData(seq.data(), static_cast<s32>(seq.size()), 1);
    ASSERT_GE(slot, 0);
    // A freshly opened slot is not playing, has volume 127 and pan 64, and every voice-map entry
    // up to channel 15, note 127 is -1.
    EXPECT_EQ(gSeqSlots[slot].ppqn, c.ppqn);
    EXPECT_EQ(gSeqSlots[slot].tempo, c.usPerQuarter);
    EXPECT_EQ(gSeqSlots[slot].dataStart, seq.data() + 15);
    EXPECT_EQ(gSeqSlots[slot].playing, 0);
    EXPECT_EQ(gSeqSlots[slot].volL, 127);
    EXPECT_EQ(gSeqSlots[slot].chanPan[15], 64);
    EXPECT_EQ(gSeqSlots[slot].voiceMap[15][127], -1);
    SsSeqClose(slot);
  }
}

TEST_F(SeqTest, SlotsFillUpAndFreeAgain) {
  const std::vector<u8> seq = SeqWriter().End(0).bytes();
  std::vector<u8> wrong = seq;
  wrong[0] = 'Q';
  const auto open = [](const std::vector<u8>& d) { return PC_SeqOpenData(d.data(), static_cast<s32>(d.size()), 1); };
  // Each of these opens returns -1: a wrong first byte, a null pointer, and a length of 14, which
  // is one byte short of the 15-byte header.
  EXPECT_EQ(open(wrong), -1) << "magic";
  EXPECT_EQ(PC_SeqOpenData(nullptr, 100, 1), -1);
  EXPECT_EQ(PC_SeqOpenData(seq.data(), 14, 1), -1) << "shorter than a header";
  // The four slots are handed out lowest first. A fifth open is refused, and closing slot 2 makes
  // 2 the next slot given.
  for (s16 expected = 0; expected < 4; ++expected) EXPECT_EQ(open(seq), expected);
  EXPECT_EQ(open(seq), -1) << "a fifth";
  SsSeqClose(2);
  EXPECT_EQ(open(seq), 2);
  // Bad slot numbers are ignored.
  SsSeqPlay(4, 1, 1);
  SsSeqPlay(-1, 1, 1);
  SsSeqSetVol(7, 1, 1);
  SsSeqStop(-3);
  SsSeqClose(4);
  for (const SeqSlot& s : gSeqSlots) EXPECT_EQ(s.playing, 0);
}

TEST_F(SeqTest, MusicDataIsReadUpToItsBufferOnly) {
  const std::vector<u8> seq = SeqWriter().NoteOn(0, 0, 75, 100).End(0).bytes();
  // SsSeqOpen gets only a start pointer, so the slot's data end is taken as the end of gMusicData.
  // A start with fewer than 15 bytes left before that end, or a start outside the buffer, is
  // refused.
  u8* const end = gMusicData + sizeof gMusicData;
  const struct {
    const char* what;
    u8* at;
    s16 result;
  } cases[] = {
      {"at the start", gMusicData, 0},
      {"at offset 1360", gMusicData + 1360, 0},
      {"a header's length before the end", end - 15, 0},
      {"14 bytes before the end", end - 14, -1},
      {"past the end", end, -1},
      {"outside the music data", gSlot1BankHeader, -1},
  };
  for (const auto& c : cases) {
    const size_t room = static_cast<size_t>(end - c.at);
    // The 23-byte sequence is copied only as far as it fits. At end-15 only the header lands, and
    // the open still succeeds.
    if (c.at >= gMusicData && c.at < end) std::memcpy(c.at, seq.data(), std::min(room, seq.size()));
    EXPECT_EQ(SsSeqOpen(c.at, 1), c.result) << c.what;
    if (c.result >= 0) {
      // dataEnd is the buffer's end in every accepted case, not the end of the sequence's own
      // bytes.
      EXPECT_EQ(gSeqSlots[0].dataEnd, end) << c.what;
      SsSeqClose(0);
    }
  }
  // A sequence cut by the buffer's end plays what lies inside and ends.
  std::memcpy(end - 17, seq.data(), 17);  // the header and the first delta
  ASSERT_EQ(SsSeqOpen(end - 17, 1), 0);
  SsSeqPlay(0, 1, 1);
  Blocks(2);
  // Only the header and the first delta byte lie before dataEnd. The note-on's bytes fall outside,
  // so reading stops, the slot ends within two blocks and no note sounds.
  EXPECT_EQ(gSeqSlots[0].playing, 0);
  EXPECT_EQ(gSeqNotesOn, 0);
}

TEST_F(SeqTest, OpenLogDumpsTheHeaderAndStopsAtTheEnd) {
  kstest::TempDir dir;
  // The log is written to the current directory, so the test moves into a temporary one. ScopedEnv
  // sets KS_SEQ_LOG only for this scope.
  ASSERT_EQ(chdir(dir.path().c_str()), 0);
  kstest::ScopedEnv log("KS_SEQ_LOG", "1");
  std::vector<u8> seq = SeqWriter(96, 400000).End(0).bytes();  // 19 bytes
  ASSERT_EQ(PC_SeqOpenData(seq.data(), static_cast<s32>(seq.size()), 1), 0);
  const std::vector<std::string> lines = SeqLogLines();
  // Opening writes five lines: a summary, the bound bank, the hexdump heading, and two dump rows
  // of 16 and 3 bytes for the 19-byte sequence.
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0], "[open] slot=0 ppqn=96 tempo=400000 boundVab=1");
  EXPECT_EQ(lines[1], "   vab[1] inUse numPrograms=6 numVag=3");
  EXPECT_EQ(lines[2], "   hexdump d[0..191] (15-byte header, events from d[15]):");
  EXPECT_EQ(lines[3], "   0000: 70 51 45 53 00 00 00 01 00 60 06 1a 80 04 02 00");
  EXPECT_EQ(lines[4], "   0010: ff 2f 00");
}

TEST_F(SeqTest, BankBindingFallsBackToTheLastOpened) {
  const SeqWriter w = SeqWriter().NoteOn(0, 0, 75, 100).End(480);
  const struct {
    s16 vab;
    s16 bound;
  } cases[] = {{1, 1}, {9, 1}, {3, 1}, {-1, 1}};
  for (const auto& c : cases) {
    const s16 slot = Play(w, 1, c.vab);
    EXPECT_EQ(gSeqSlots[slot].boundVab, c.bound) << c.vab;
    SsSeqClose(slot);
  }
  // No bank ever opened: every note is skipped.
  SsVabClose(1);
  gLastOpenedVab = -1;
  const s16 slot = Play(w, 1, 1);
  EXPECT_EQ(gSeqSlots[slot].boundVab, -1);
  Blocks(2);
  EXPECT_EQ(gSeqNotesOn, 0);
  EXPECT_EQ(Held(), 0);
}

TEST_F(SeqTest, RepeatCounts) {
  // One note per pass; a pass lasts a quarter note (about 43 blocks).
  const SeqWriter w = SeqWriter().NoteOn(0, 0, 75, 100).NoteOff(480, 0, 75).End(0);
  const struct {
    s16 count;
    s32 notes;  // after 10 passes' time
    s32 playing;
  } cases[] = {{1, 1, 0}, {3, 3, 0}, {0, 10, 1}, {-2, 1, 0}};
  for (const auto& c : cases) {
    gSeqNotesOn = 0;
    const s16 slot = Play(w, c.count);
    // 435 blocks is five short of ten 44-block passes. Ten passes have begun by then but no
    // eleventh, so the endless case has exactly 10 notes.
    Blocks(10 * 44 - 5);  // a pass ends in its 44th block
    EXPECT_EQ(gSeqNotesOn, c.notes) << c.count;
    EXPECT_EQ(gSeqSlots[slot].playing, c.playing) << c.count;
    SsSeqClose(slot);
  }
}

TEST_F(SeqTest, EventsRunInTheBlockWhereTheyFallDue) {
  // ppqn 480, 500,000 us: 11.146 ticks per block. 120 ticks fall due in the
  // 11th block; events with delta 0 run in the same block, in order.
  const SeqWriter w =
      SeqWriter().Program(0, 1, 3).NoteOn(120, 0, 75, 100).NoteOn(0, 1, 45, 100).NoteOn(0, 2, 75, 100).End(480);
  // The program change gives channel 1 program 3 (VAG 2, keys 40..50). Channels 0 and 2 keep
  // program 0 (VAG 1). The three notes take voices 0, 1 and 2 in order.
  Play(w);
  Blocks(10);
  EXPECT_EQ(gSeqNotesOn, 0);
  Blocks(1);
  EXPECT_EQ(gSeqNotesOn, 3);
  EXPECT_EQ(gSpuVoices[0].vag, 1);
  EXPECT_EQ(gSpuVoices[1].vag, 2) << "channel 1 plays program 3";
  EXPECT_EQ(gSpuVoices[2].note, 75);
  // A block adds 480*11609.98/500000 ≈ 11.146 ticks. Ten blocks give 111.5, which is short of 120.
  // Eleven give 122.6, and after the 120 ticks are spent about 2.6 ticks carry over.
  EXPECT_NEAR(gSeqSlots[0].tickBudget, 11 * 480 * (512.0 / 44100 * 1e6) / 500000 - 120, 1e-9);
}

TEST_F(SeqTest, TempoEventsChangeThePace) {
  const struct {
    const char* what;
    u32 tempo;
    int blocks;  // until the note 480 ticks after the tempo event sounds
  } cases[] = {
      {"250,000 us per quarter", 250000, 23},
      {"0 0 0 means 500,000", 0, 45},
      {"1,000,000", 1000000, 88},
  };
  for (const auto& c : cases) {
    gSeqNotesOn = 0;
    // The header's slowest tempo adds a third of a tick in the first block.
    const s16 slot = Play(SeqWriter(480, 16777215).Tempo(0, c.tempo).NoteOn(480, 0, 75, 100).End(0));
    Blocks(c.blocks - 1);
    EXPECT_EQ(gSeqNotesOn, 0) << c.what;
    Blocks(1);
    EXPECT_EQ(gSeqNotesOn, 1) << c.what;
    SsSeqClose(slot);
  }
}

TEST_F(SeqTest, WatchdogEndsRunawayDeltas) {
  kstest::TempDir dir;
  ASSERT_EQ(chdir(dir.path().c_str()), 0);
  kstest::ScopedEnv log("KS_SEQ_LOG", "1");
  // ppqn 24 at 10,000 us per quarter: 27.9 ticks per block; 32 quarters are 768 ticks.
  const struct {
    const char* what;
    u32 delta;
    bool runaway;
  } cases[] = {{"32 quarter notes", 768, false}, {"one tick more", 769, true}};
  for (const auto& c : cases) {
    gSeqNotesOn = 0;
    // The limit is 32 quarters, 32*24 = 768 ticks. A delta of 769 ends the track at once, so the
    // second note never starts. Forty blocks at 27.86 ticks each cover 1114 ticks, enough for the
    // 768 case.
    const s16 slot = Play(SeqWriter(24, 10000).NoteOn(0, 0, 75, 100).NoteOn(c.delta, 0, 76, 100).End(0));
    Blocks(40);
    EXPECT_EQ(gSeqNotesOn, c.runaway ? 1 : 2) << c.what;
    EXPECT_EQ(gSeqSlots[slot].playing, 0) << c.what;
    EXPECT_EQ(Held(), 0) << c.what << ": the mapped notes are released";
    SsSeqClose(slot);
  }
  // Only the 769 case writes a watchdog line. Both cases play in slot 0, because the previous case
  // closed it.
  int watchdog = 0;
  for (const std::string& line : SeqLogLines()) {
    if (line.rfind("[watchdog]", 0) == 0) {
      ++watchdog;
      EXPECT_EQ(line, "[watchdog] seq 0 runaway delta=769 (pos-base=6) -> end-of-track");
    }
  }
  EXPECT_EQ(watchdog, 1);
}

TEST_F(SeqTest, ToneChoiceFallsBackAcrossPrograms) {
  const struct {
    const char* what;
    int program, note;
    // The bank's keyMins are 70 (program 0), 40 (program 3) and 60 (program 5's sampled tone).
    // Note 95 lies nearest 70, which gives program 0. Note 10 lies nearest 40, first found in
    // program 1. Note 55 lies nearest 60, found first in program 4 and then 5, so program 4 wins.
    s32 prog, vag;  // chosen; vag -1: skipped
  } cases[] = {
      {"the program's own tone", 3, 45, 3, 2},
      {"a tone without sample is passed over", 5, 65, 5, 3},
      // Programs 1 and 2 carry program 3's tones, program 4 program 5's.
      {"not covered: the first covering tone of any program", 3, 62, 4, 3},
      {"program past numPrograms", 100, 45, 1, 2},
      {"covered by none: nearest keyMin", 3, 95, 0, 1},
      {"below every range: nearest keyMin", 0, 10, 1, 2},
      {"a tie goes to the first found", 0, 55, 4, 3},
  };
  for (const auto& c : cases) {
    // Resetting the SPU voices and every voice record makes each case's note land on voice 0.
    PC_SpuVoicesReset();
    for (VoiceSlot& v : gVoiceSlots) v.inUse = 0;
    const s16 slot = Play(SeqWriter().Program(0, 9, c.program).NoteOn(0, 9, c.note, 100).End(480));
    Blocks(1);
    EXPECT_EQ(gSpuVoices[0].prog, c.prog) << c.what;
    EXPECT_EQ(gSpuVoices[0].vag, c.vag) << c.what;
    EXPECT_EQ(gVoiceSlots[0].note, c.note) << c.what;
    SsSeqClose(slot);
  }
  // A bank whose tones have no samples: the note takes nothing.
  VabSpec empty;
  // The bank's only tone uses VAG 0, the tone without a sample, so a note has nothing it can play.
  VabProgramSpec p;
  p.tones = {Tone(0, 0, 127)};
  empty.programs = {p};
  empty.vags = {SineVag(2)};
  ASSERT_EQ(LoadBank(4, empty), 1);
  gSeqNotesOn = 0;
  Play(SeqWriter().NoteOn(0, 0, 60, 100).End(480), 1, 4);
  Blocks(1);
  EXPECT_EQ(gSeqNotesOn, 0);
}

TEST_F(SeqTest, NotesOnAndOff) {
  const struct {
    const char* what;
    SeqWriter w;
    s32 notesOn, voicesOff, held;
  } cases[] = {
      {"note off", SeqWriter().NoteOn(0, 0, 75, 100).NoteOff(0, 0, 75).End(480), 1, 1, 0},
      {"velocity 0 releases and starts nothing", SeqWriter().NoteOn(0, 0, 75, 100).NoteOn(0, 0, 75, 0).End(480), 1, 1,
       0},
      {"running status", SeqWriter().NoteOn(0, 0, 75, 100).Running(0, {76, 100}).Running(0, {75, 0}).End(480), 2, 1,
       1},
      {"the same note again releases the first voice", SeqWriter().NoteOn(0, 0, 75, 100).NoteOn(0, 0, 75, 90).End(480),
       2, 1, 1},
      {"another channel's note off leaves it", SeqWriter().NoteOn(0, 0, 75, 100).NoteOff(0, 1, 75).End(480), 1, 0, 1},
      {"note bytes of 128 and more are skipped",
       SeqWriter().Raw({0, 0x90, 0x85, 0x40}).NoteOn(0, 0, 75, 100).Raw({0, 0x80, 0xCB, 0x40}).End(480), 1, 0, 1},
      {"key pressure, channel pressure and pitch bend are skipped",
       SeqWriter().Raw({0, 0xA0, 75, 1, 0, 0xD0, 5, 0, 0xE0, 0, 64}).NoteOn(0, 0, 75, 100).End(480), 1, 0, 1},
      {"a note cut short by the end", SeqWriter().NoteOn(0, 0, 75, 100).Raw({0, 0x90, 76}), 1, 1, 0},
  };
  for (const auto& c : cases) {
    gSeqNotesOn = gSeqVoicesOff = 0;
    const s16 slot = Play(c.w);
    Blocks(1);
    EXPECT_EQ(gSeqNotesOn, c.notesOn) << c.what;
    EXPECT_EQ(gSeqVoicesOff, c.voicesOff) << c.what;
    EXPECT_EQ(Held(), c.held) << c.what;
    // Channel 0 may still hold a note. Channels 1..15 must end empty, because every note there was
    // released or never mapped.
    for (int ch = 1; ch < 16; ++ch) {
      for (int n = 0; n < 128; ++n) ASSERT_EQ(gSeqSlots[slot].voiceMap[ch][n], -1) << c.what;
    }
    SsSeqClose(slot);
    // Resetting the SPU voices silences whatever the closed slot left sounding.
    PC_SpuVoicesReset();
    SeqTick(512);  // the reaper frees the records
  }
}

TEST_F(SeqTest, ControllersSetVolumePanAndSilenceChannels) {
  const struct {
    const char* what;
    SeqWriter w;
    float gainL, gainR;  // of voice 0, divided by VOICE_GAIN_SCALE
    int held;
  } cases[] = {
      {"plain", SeqWriter().NoteOn(0, 0, 75, 127).End(480), 1.0f, 1.0f, 1},
      {"controller 7", SeqWriter().Control(0, 0, 7, 64).NoteOn(0, 0, 75, 127).End(480), 0.2539f, 0.2539f, 1},
      {"controller 11 like 7", SeqWriter().Control(0, 0, 11, 64).NoteOn(0, 0, 75, 127).End(480), 0.2539f, 0.2539f, 1},
      {"another channel's volume", SeqWriter().Control(0, 1, 7, 64).NoteOn(0, 0, 75, 127).End(480), 1.0f, 1.0f, 1},
      {"pan 0", SeqWriter().Control(0, 0, 10, 0).NoteOn(0, 0, 75, 127).End(480), 1.0f, 0.0f, 1},
      {"pan 127", SeqWriter().Control(0, 0, 10, 127).NoteOn(0, 0, 75, 127).End(480), 0.0f, 1.0f, 1},
      {"velocity 64", SeqWriter().NoteOn(0, 0, 75, 64).End(480), 0.2539f, 0.2539f, 1},
      {"120: all sound off on the channel",
       SeqWriter().NoteOn(0, 0, 75, 127).NoteOn(0, 0, 76, 127).NoteOn(0, 1, 75, 127).Control(0, 0, 120, 0).End(480),
       1.0f, 1.0f, 1},
      {"123: all notes off on the channel",
       SeqWriter().NoteOn(0, 0, 75, 127).NoteOn(0, 1, 75, 127).Control(0, 1, 123, 0).End(480), 1.0f, 1.0f, 1},
      {"other controllers are ignored", SeqWriter().Control(0, 0, 1, 0).NoteOn(0, 0, 75, 127).End(480), 1.0f, 1.0f, 1},
  };
  for (const auto& c : cases) {
    const s16 slot = Play(c.w);
    Blocks(1);
    EXPECT_NEAR(gSpuVoices[0].gainL / VOICE_GAIN_SCALE, c.gainL, 2e-4) << c.what;
    EXPECT_NEAR(gSpuVoices[0].gainR / VOICE_GAIN_SCALE, c.gainR, 2e-4) << c.what;
    EXPECT_EQ(Held(), c.held) << c.what;
    SsSeqClose(slot);
    PC_SpuVoicesReset();
    SeqTick(512);
  }
}

TEST_F(SeqTest, SequenceVolumeAppliesToLaterNotes) {
  const s16 slot = Play(SeqWriter().NoteOn(0, 0, 75, 127).NoteOn(480, 0, 76, 127).End(480));
  Blocks(1);
  // The left level is 64 and the right 127. Voice 0 is already sounding and keeps full gain. The
  // second note starts about 43 blocks later on voice 1, with (64/127)^2 on the left and full gain
  // on the right.
  SsSeqSetVol(slot, 64, 127);
  EXPECT_NEAR(gSpuVoices[0].gainL, VOICE_GAIN_SCALE, 1e-5) << "a sounding note keeps its gain";
  Blocks(44);
  EXPECT_NEAR(gSpuVoices[1].gainL / VOICE_GAIN_SCALE, (64.0f / 127) * (64.0f / 127), 1e-4);
  EXPECT_NEAR(gSpuVoices[1].gainR, VOICE_GAIN_SCALE, 1e-5);
}

TEST_F(SeqTest, StealingTakesTheNextVoiceInTurn) {
  // 20 held notes fill voices 0..19; three more take 0, 1, 2 in turn.
  SeqWriter w;
  // Notes 0..10 are channel 0 keys 70..80, and notes 11..19 are channel 0 keys 40..48. Notes 20,
  // 21 and 22 are channel 1 keys 49, 50 and 40. The last three take voices 0, 1 and 2 from the
  // turn counter, which ends at 3.
  for (int n = 0; n < 23; ++n) w.NoteOn(0, n < 20 ? 0 : 1, n < 11 ? 70 + n : 40 + n % 11, 100);
  w.End(480);
  const s16 slot = Play(w);
  Blocks(1);
  EXPECT_EQ(gSeqNotesOn, 23);
  EXPECT_EQ(gSeqNextVoice, 3);
  const SeqSlot& s = gSeqSlots[slot];
  EXPECT_EQ(s.voiceMap[0][70], -1) << "the stolen voices' entries are cleared";
  EXPECT_EQ(s.voiceMap[0][71], -1);
  EXPECT_EQ(s.voiceMap[0][72], -1);
  EXPECT_EQ(s.voiceMap[0][73], 3);
  EXPECT_EQ(s.voiceMap[1][49], 0);
  EXPECT_EQ(s.voiceMap[1][50], 1);
  EXPECT_EQ(s.voiceMap[1][40], 2);
  EXPECT_EQ(gVoiceSlots[2].ch, 1);
  EXPECT_EQ(gVoiceSlots[2].note, 40);
  for (u32 v = 20; v < SPU_VOICES; ++v) EXPECT_EQ(gVoiceSlots[v].inUse, 0) << "voices 20.. are the effects'";
}

TEST_F(SeqTest, EventBudgetCarriesTheRestToTheNextBlock) {
  // 20,000 events with delta 0, then a note: the note waits for the next call.
  SeqWriter w;
  w.Program(0, 0, 0);
  // One program change plus 19,999 running-status program changes to program 0 make 20,000 delta-0
  // events. They use up one tick's event budget, so the note is left for the next tick.
  for (int n = 0; n < 19999; ++n) w.Running(0, {0});
  w.NoteOn(0, 0, 75, 100).End(4800);
  Play(w);
  SeqTick(512);
  EXPECT_EQ(gSeqNotesOn, 0);
  SeqTick(512);
  EXPECT_EQ(gSeqNotesOn, 1);
}

TEST_F(SeqTest, StopPlayAndRepeatsReleaseWhatTheyShould) {
  kstest::TempDir dir;
  ASSERT_EQ(chdir(dir.path().c_str()), 0);
  kstest::ScopedEnv log("KS_SEQ_LOG", "1");
  const SeqWriter w = SeqWriter().NoteOn(0, 0, 75, 100).NoteOn(0, 0, 76, 100).NoteOn(0, 1, 77, 100).End(960);
  // Count 0 repeats without end, so the three notes stay held until the stop. The stop releases
  // all three, and the log names them as orphaned.
  const s16 slot = Play(w, 0);
  Blocks(1);
  ASSERT_EQ(Held(), 3);
  SsSeqStop(slot);
  EXPECT_EQ(Held(), 0);
  EXPECT_EQ(gSeqVoicesOff, 3);
  const std::vector<std::string> lines = SeqLogLines();
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[lines.size() - 2], "seq 0: force-released 3 orphaned voice(s)");
  EXPECT_EQ(lines.back(), "SsSeqStop(0)");

  // Play with mode 0 stops; play with mode 1 starts again from the beginning.
  SsSeqPlay(slot, 1, 0);
  Blocks(1);
  EXPECT_EQ(gSeqNotesOn, 6);
  SsSeqPlay(slot, 0, 1);
  EXPECT_EQ(gSeqSlots[slot].playing, 0);
  EXPECT_EQ(Held(), 0);
  SsSeqPlay(slot, 1, 2);
  // After a play call the cursor is one byte past dataStart, ahead of the first delta.
  EXPECT_EQ(gSeqSlots[slot].cursor, gSeqSlots[slot].dataStart + 1);
  Blocks(1);
  EXPECT_EQ(gSeqNotesOn, 9);
  // A normal repeat lets the notes ring into the next pass; the last end
  // releases them.
  Blocks(86);
  // End(960) makes a pass about 86 blocks long. The second of the two passes has re-struck the
  // notes (12 in total), and the slot is still playing.
  EXPECT_EQ(gSeqNotesOn, 12);
  EXPECT_EQ(gSeqSlots[slot].playing, 1);
  Blocks(90);
  EXPECT_EQ(gSeqSlots[slot].playing, 0);
  EXPECT_EQ(Held(), 0);
}

TEST_F(SeqTest, ReaperFreesSilentVoicesAndReleasesOrphans) {
  kstest::TempDir dir;
  ASSERT_EQ(chdir(dir.path().c_str()), 0);
  kstest::ScopedEnv log("KS_SEQ_LOG", "1");
  // Both slots repeat without end. Slot 0's note takes voice 0, and slot 1's channel 2 note takes
  // voice 1.
  const s16 keep = Play(SeqWriter().NoteOn(0, 0, 75, 100).End(4800), 0);
  const s16 gone = Play(SeqWriter().NoteOn(0, 2, 76, 100).End(4800), 0);
  Blocks(1);
  ASSERT_EQ(Held(), 2);
  // Clearing `open` directly skips the release a close would do, which leaves voice 1 without an
  // open owner.
  gSeqSlots[gone].open = 0;  // closed under a held voice, without its release
  // Note 200 lies past the 128 entries a voice map has per channel, so no map entry can point at
  // voice 5. Starting voice 5 gives the reaper a sounding voice to release.
  gVoiceSlots[5] = {1, 1, 0, keep, 0, 200};  // a record whose note no map can hold
  PC_SpuVoiceStart(5, gVabBanks[1].pcm[1], gVabBanks[1].len[1], 0, 280, 4096, 1, 1, 0x000F, kHoldAdsr2, 0);
  gVoiceSlots[7] = {1, 1, 0, -1, 0, 0};  // a record whose voice fell silent
  SeqTick(512);
  EXPECT_EQ(PC_SpuVoiceReleased(0), 0) << "a mapped voice of an open slot stays";
  EXPECT_EQ(PC_SpuVoiceReleased(1), 1);
  EXPECT_EQ(PC_SpuVoiceReleased(5), 1);
  // Voice 1 is released, but its record stays in use while the voice still sounds. After the reset
  // silences it, the next tick frees the record and sets ownSeq to -1.
  EXPECT_EQ(gVoiceSlots[1].inUse, 1) << "in use until it falls silent";
  EXPECT_EQ(gVoiceSlots[7].inUse, 0);
  EXPECT_EQ(gVoiceSlots[7].ownSeq, -1);
  std::vector<std::string> reaped;
  for (const std::string& line : SeqLogLines()) {
    if (line.rfind("[reaper]", 0) == 0) reaped.push_back(line);
  }
  EXPECT_EQ(reaped, (std::vector<std::string>{"[reaper] force-released orphan voice=1 ownSeq=1 ch=2 note=76",
                                              "[reaper] force-released orphan voice=5 ownSeq=0 ch=0 note=200"}));
  PC_SpuVoicesReset();
  SeqTick(512);
  EXPECT_EQ(gVoiceSlots[1].inUse, 0);
  EXPECT_EQ(gVoiceSlots[1].ownSeq, -1);
}

TEST_F(SeqTest, NoteLogLinesAndTheirLimit) {
  kstest::TempDir dir;
  ASSERT_EQ(chdir(dir.path().c_str()), 0);
  kstest::ScopedEnv log("KS_SEQ_LOG", "1");
  SeqWriter w;
  w.Program(0, 4, 3);
  // The 100 note-on/note-off pairs would log 100 lines, but logging stops at 96. gSeqNoteLogCount
  // stops at the same 96.
  for (int n = 0; n < 100; ++n) w.NoteOn(0, 4, 45, 90).NoteOff(0, 4, 45);
  Play(w.End(480));
  Blocks(1);
  std::vector<std::string> notes;
  for (const std::string& line : SeqLogLines()) {
    if (line.rfind("[note]", 0) == 0) notes.push_back(line);
  }
  ASSERT_EQ(notes.size(), 96u);
  EXPECT_EQ(notes[0],
            "[note] vab=1 ch=4 reqProg=3 note=45 vel=90 -> selProg=3 tone=0 vag=2 centre=60 key=40 voice=0 gain=90");
  EXPECT_EQ(gSeqNoteLogCount, 96) << "the count stops with the lines";
}

TEST_F(SeqTest, TickAllocatesNothing) {
  // Notes, stealing over all 20 voices, controllers, program changes, a
  // tempo change and a runaway delta that restarts the endless sequence.
  SeqWriter w;
  for (int n = 0; n < 30; ++n) {
    // Each of the 30 rounds sets a program and volume and starts a note on channel n%16. Thirty
    // ticks later comes a velocity-0 note 75 on channel 0. The notes spread over all 20 sequence
    // voices.
    w.Program(0, n % 16, n % 6).Control(0, n % 16, 7, 90).NoteOn(0, n % 16, 40 + n, 100).NoteOn(30, 0, 75, 0);
  }
  // The delta bytes 0xFB 0x60 read as a variable-length number give 123*128+96 = 15840 ticks,
  // which is 33 quarters at 480. That is over the 32-quarter limit, so the watchdog ends the track
  // and the count of 0 restarts it.
  w.Tempo(0, 300000).Control(0, 3, 123, 0).Raw({0xFB, 0x60, 0xFF, 0x2F, 0x00});  // a delta of 33 quarter notes
  Play(w, 0);
  // Allocations are counted only while gCountNew is set, so only the 200 ticks are measured.
  gNewCount = 0;
  gCountNew = true;
  for (int b = 0; b < 200; ++b) SeqTick(512);
  gCountNew = false;
  EXPECT_EQ(gNewCount, 0);
  EXPECT_GT(gSeqNotesOn, 100) << "the sequence restarted and played on";
}

// Settings read once per process: each case runs in a child of its own.
TEST_F(SeqTest, SoloMuteAndSequenceMuteSettings) {
  const struct {
    const char* name;
    const char* value;
    bool program3Sounds, program0Sounds;
  } cases[] = {
      {"KS_SPU_SOLOPROG", "3", true, false},   {"KS_SPU_MUTEPROG", "3", false, true},
      {"KS_SPU_SOLOPROG", "-1", true, true},   {"KS_SEQ_MUTE", "1", false, false},
      {"KS_SEQ_MUTE", "yes", false, false},    {"KS_SEQ_MUTE", "0", true, true},
      {"KS_SEQ_MUTE", "", true, true},         {"KS_SEQ_MUTE", "00", true, true},
  };
  // The threadsafe style runs each child as a fresh run of the test program, so settings read once
  // per process are read again with each case's variable.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  for (const auto& c : cases) {
    // Each child sets the variable, plays a program-3 note on channel 1 and a program-0 note on
    // channel 0, and exits 0 only if both voices started and each has a nonzero left gain exactly
    // when its program should sound.
    const auto run = [&] {
      setenv(c.name, c.value, 1);
      Play(SeqWriter().Program(0, 1, 3).NoteOn(0, 1, 45, 127).NoteOn(0, 0, 75, 127).End(480));
      SeqTick(512);
      const bool ok = gSeqNotesOn == 2 && (gSpuVoices[0].gainL > 0) == c.program3Sounds &&
                      (gSpuVoices[1].gainL > 0) == c.program0Sounds && PC_SpuVoiceActive(0) && PC_SpuVoiceActive(1);
      std::exit(ok ? 0 : 1);
    };
    // The empty pattern accepts any output on stderr; only the exit code is checked.
    EXPECT_EXIT(run(), testing::ExitedWithCode(0), "") << c.name << "=" << c.value;
  }
}

}  // namespace
}  // namespace KS_EDITION_NS
