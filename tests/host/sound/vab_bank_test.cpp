/*
 * Exercises loading VAB sound banks into gVabBanks: header parsing by PC_VabOpenHead, chunked body
 * transfer by SsVabTransBodyPartly, VAG ADPCM decoding by DecodeVag, closing, and the optional WAV
 * dump. A bank is opened from its header together with the body size. It then receives body bytes
 * until the body is complete, and only then are its VAGs decoded into per-VAG pcm, len and loop
 * arrays. Most tests use the SoundLibraryTest fixture and share gVabBanks, gVoiceSlots and
 * gLastOpenedVab, so cases that reuse a slot close it first. SineVag(n) yields n 16-byte blocks of
 * 28 samples each.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "host/platform/input_registry.h"
#include "host/sound/spu_mixer.h"
#include "host/sound/spu_voice.h"
#include "host/sound/voice_slots.h"
#include "host/sound/wav_file.h"
#include "tests/host/sound/sound_library_fixture.h"
#include "tests/host/sound/sound_test_helpers.h"
#include "tests/support/test_support.h"

namespace KS_EDITION_NS {
namespace {

using ksdisc::VabProgramSpec;
using ksdisc::VabSpec;
using ksdisc::VabToneSpec;

// A program whose 16 tones are VAG `vag`, with keyMin telling them apart.
VabProgramSpec Program(int number, int vag, int tones = 1) {
  // Every tone takes the given VAG, and the number of tones is the tones argument, one by default.
  VabProgramSpec p;
  p.number = number;
  for (int t = 0; t < tones; ++t) {
    VabToneSpec tone;
    tone.vag = vag;
    // keyMin encodes program and tone: program 5 tone 0 gives 80 and program 9 gives 144, which is
    // how the next test tells which program's table filled a gap.
    tone.keyMin = number * 16 + t;
    p.tones.push_back(tone);
  }
  return p;
}

// Programs 0, 5 and 9 are declared, and numPrograms is the highest program read plus one. Each
// undeclared number below that takes the table of the next declared program, so 1 to 4 copy
// program 5 (key 80) and 6 to 8 copy program 9 (key 144). A header claiming 2 programs stops after
// program 5 (numPrograms 6). Claiming 200 gives the same result as claiming 3.
TEST_F(SoundLibraryTest, ProgramsWithoutTonesTakeTheTablesOfTheNextProgram) {
  const struct {
    const char* what;
    int headerPrograms;
    int numPrograms;
    std::vector<int> keyOfProgram;  // keyMin of tone 0 of programs 0.. (0: no tone copied)
  } cases[] = {
      {"programs 0, 5, 9", 3, 10, {0, 80, 80, 80, 80, 80, 144, 144, 144, 144, 0}},
      {"the header claims 2", 2, 6, {0, 80, 80, 80, 80, 80, 0, 0, 0, 0, 0}},
      {"the header claims 200", 200, 10, {0, 80, 80, 80, 80, 80, 144, 144, 144, 144, 0}},
  };
  for (const auto& c : cases) {
    VabSpec spec;
    spec.programs = {Program(0, 1), Program(5, 1), Program(9, 1)};
    // Program 0 gets keyMin 0, which equals the "no tone copied" marker, so the p == 0 exception
    // below keeps its VAG check at 1.
    spec.programs[0].tones[0].keyMin = 0;
    spec.vags = {SineVag(2)};
    spec.headerPrograms = c.headerPrograms;
    ASSERT_EQ(LoadBank(3, spec), 1) << c.what;
    const VabBank& bank = gVabBanks[3];
    EXPECT_EQ(bank.numPrograms, c.numPrograms) << c.what;
    for (size_t p = 0; p < c.keyOfProgram.size(); ++p) {
      const VabTone& tone = bank.tones[p][0];
      // Entries with key 0 other than program 0 are untouched tables whose VAG stays 0, including
      // index 10, one past numPrograms.
      EXPECT_EQ(tone.vag, c.keyOfProgram[p] || p == 0 ? 1 : 0) << c.what << " program " << p;
      EXPECT_EQ(tone.keyMin, c.keyOfProgram[p]) << c.what << " program " << p;
    }
    // Frees slot 3 so the next case loads into a closed slot.
    SsVabClose(3);
  }
}

TEST_F(SoundLibraryTest, HeaderFieldsReachTheBank) {
  VabSpec spec;
  VabProgramSpec p = Program(2, 1);
  p.vol = 90;
  p.pan = 20;
  VabToneSpec& t = p.tones[0];
  // The ten values line up, in order, with the VAG, centre, fine, vol, pan, keyMin, keyMax, adsr1,
  // adsr2 and mode checked below.
  t = {1, -3, -20, 100, 30, 40, 70, 0x1234, 0xABCD, 4};
  spec.programs = {p};
  spec.masterVol = 101;
  spec.vags = {SineVag(2)};
  ASSERT_EQ(LoadBank(0, spec), 1);
  const VabBank& bank = gVabBanks[0];
  EXPECT_EQ(bank.inUse, 1);
  EXPECT_EQ(bank.masterVol, 101);
  EXPECT_EQ(bank.numVag, 1);
  EXPECT_EQ(bank.progVol[2], 90);
  EXPECT_EQ(bank.progPan[2], 20);
  const VabTone& tone = bank.tones[2][0];
  EXPECT_EQ(tone.centre, -3);
  EXPECT_EQ(tone.fine, -20);
  EXPECT_EQ(tone.vol, 100);
  EXPECT_EQ(tone.pan, 30);
  EXPECT_EQ(tone.keyMin, 40);
  EXPECT_EQ(tone.keyMax, 70);
  EXPECT_EQ(tone.adsr1, 0x1234);
  EXPECT_EQ(tone.adsr2, 0xABCD);
  EXPECT_EQ(tone.mode, 4);
  // The open records slot 0 as the last bank opened.
  EXPECT_EQ(gLastOpenedVab, 0);
}

// Each case must return -1, leave slot 4 unused and gLastOpenedVab at -1, and keep slot 4 closed
// to body transfer. Bad slot numbers and malformed header layouts are refused silently. Bad body
// sizes print exactly one line on standard error: zero, beyond 512 KiB of sound memory, or past 32
// bits.
TEST_F(SoundLibraryTest, RefusedHeadersChangeNothing) {
  VabSpec spec;
  spec.programs = {Program(0, 1), Program(1, 1)};
  spec.vags = {SineVag(2)};
  const std::vector<u8> good = ksdisc::BuildVabHeader(spec);  // 2080 + 2 x 512 + 512 bytes
  std::vector<u8> badMagic = good;
  // Changing the first byte breaks the magic.
  badMagic[0] = 'q';
  // 2079 is one byte short of the 2080-byte program table, 2080 + 512 holds only one of the two
  // tone tables, and good.size() - 1 cuts the last byte of the VAG size table. A body of 2^32 +
  // 2048 would read as 2048 if cut to 32 bits, yet it must still be refused.
  const struct {
    const char* what;
    const std::vector<u8>* header;
    s32 bytes;
    s16 vab;
    s64 body;
    bool line;  // one line on standard error
  } cases[] = {
      {"bank 8", &good, static_cast<s32>(good.size()), 8, 2048, false},
      {"bank -1", &good, static_cast<s32>(good.size()), -1, 2048, false},
      {"magic", &badMagic, static_cast<s32>(good.size()), 4, 2048, false},
      {"shorter than the program table", &good, 2079, 4, 2048, false},
      {"tone tables past the end", &good, 2080 + 512, 4, 2048, false},
      {"size table past the end", &good, static_cast<s32>(good.size()) - 1, 4, 2048, false},
      {"no body", &good, static_cast<s32>(good.size()), 4, 0, true},
      {"body over the sound memory", &good, static_cast<s32>(good.size()), 4, 512 * 1024 + 2048, true},
      {"body of 2^32 + 2048 bytes", &good, static_cast<s32>(good.size()), 4, (s64{1} << 32) + 2048, true},
  };
  for (const auto& c : cases) {
    // Capturing per case makes the line count cover only this call.
    testing::internal::CaptureStderr();
    EXPECT_EQ(PC_VabOpenHead(c.header->data(), c.bytes, c.vab, c.body), -1) << c.what;
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), c.line ? 1 : 0) << c.what << ": " << err;
    EXPECT_EQ(gVabBanks[4].inUse, 0) << c.what;
    EXPECT_EQ(gLastOpenedVab, -1) << c.what;
    // Shows the refused open did not leave slot 4 ready to receive a body.
    EXPECT_EQ(SsVabTransBodyPartly(nullptr, 0, 4), -1) << c.what << ": the slot is not open";
  }
  // The largest body the sound memory holds is taken.
  EXPECT_EQ(PC_VabOpenHead(good.data(), static_cast<s32>(good.size()), 4, 512 * 1024), 4);
}

// The header claims 300 VAGs but only 255 are given. numVag is capped at 256, counting entry 0,
// which never holds a sample, so VAGs 1 to 255 are decoded and the last one, a single block, gives
// 28 samples.
TEST_F(SoundLibraryTest, VagCountIsCappedAndTheWalkStopsAtVag255) {
  VabSpec spec;
  spec.programs = {Program(0, 1)};
  for (int i = 0; i < 255; ++i) spec.vags.push_back(SineVag(1));
  spec.headerVags = 300;
  ASSERT_EQ(LoadBank(1, spec), 1);
  const VabBank& bank = gVabBanks[1];
  EXPECT_EQ(bank.numVag, 256);
  EXPECT_EQ(bank.pcm[0], nullptr) << "entry 0 is no sample";
  EXPECT_NE(bank.pcm[1], nullptr);
  ASSERT_NE(bank.pcm[255], nullptr);
  EXPECT_EQ(bank.len[255], 28);
}

// VAG data decodes in 16-byte blocks of 28 samples each, and trailing bytes short of a block are
// ignored: 31 bytes give one block, 15 give none. In the per-block flags, 4 marks the loop start
// at that block's first sample and 3 marks the end after that block's last sample. With
// {0,0,4,0,0,3} the start is 2 x 28 = 56 and the end 6 x 28 = 168. Without a start flag the loop
// starts at 0, and 1 alone ends without a loop.
TEST(KS_EDITION_NAME(DecodeVag), LengthsAndLoopPoints) {
  const struct {
    const char* what;
    s32 bytes;
    std::vector<u8> flags;
    s32 len, loopS, loopE;
  } cases[] = {
      {"31 bytes: one block", 31, {0, 0}, 28, -1, -1},
      {"15 bytes: nothing", 15, {0}, 0, -1, -1},
      {"end and repeat on the last, start three blocks earlier", 96, {0, 0, 4, 0, 0, 3}, 168, 56, 168},
      {"end and repeat alone", 96, {0, 0, 0, 0, 0, 3}, 168, 0, 168},
      {"end without repeat", 96, {0, 0, 4, 0, 0, 1}, 168, -1, -1},
      {"the last flags win; blocks after the end still decode", 96, {4, 3, 0, 4, 3, 0}, 168, 84, 140},
      {"start and end in one block", 32, {0, 7}, 56, 28, 56},
  };
  // In the "last flags win" case the second start (block 3) and end (block 4) override the first
  // pair, giving 84 and 5 x 28 = 140, while all 168 samples still decode. Flag 7 in one block sets
  // start and end together: 28 and 56.
  for (const auto& c : cases) {
    const std::vector<u8> vag = FlagVag(c.flags);
    ASSERT_GE(vag.size(), static_cast<size_t>(c.bytes)) << c.what;
    // A non-null sentinel pointer and loop values of 9 show that DecodeVag writes every output,
    // including pcm = nullptr when nothing decodes.
    s16* pcm = reinterpret_cast<s16*>(1);
    s32 loopS = 9, loopE = 9;
    EXPECT_EQ(DecodeVag(vag.data(), c.bytes, &pcm, &loopS, &loopE), c.len) << c.what;
    EXPECT_EQ(loopS, c.loopS) << c.what;
    EXPECT_EQ(loopE, c.loopE) << c.what;
    if (c.len == 0) EXPECT_EQ(pcm, nullptr) << c.what;
    // Frees the decoder's buffer; delete[] on the nullptr of the empty case does nothing.
    delete[] pcm;
  }
}

// The first samples of a block whose first nibble is 7 and the rest 0.
std::vector<s16> FirstSamples(u8 filterShift, int n) {
  // Byte 0 holds the filter in the high nibble and the shift in the low nibble. The low nibble of
  // byte 2 is the first sample's nibble.
  std::vector<u8> vag(16, 0);
  vag[0] = filterShift;
  vag[2] = 0x07;
  s16* pcm = nullptr;
  s32 loopS, loopE;
  const s32 len = DecodeVag(vag.data(), 16, &pcm, &loopS, &loopE);
  // Copies at most len samples, so a short decode is not overread.
  std::vector<s16> out(pcm, pcm + (n < len ? n : len));
  delete[] pcm;
  return out;
}

// The nibble is shifted left 12 and then right by the shift, so 7 gives 28672 at shift 0 and 7 at
// shift 12. The zero nibbles that follow show the filter alone: filter 1 holds the value, and
// filter 2 from 28672 clamps at 32767. Filter numbers above 4 (0x5C, 0xFC) decode as filter 4.
TEST(KS_EDITION_NAME(DecodeVag), FiltersShiftsAndClamping) {
  const struct {
    const char* what;
    u8 filterShift;
    std::vector<s16> first;
  } cases[] = {
      {"filter 4, shift 12", 0x4C, {7, 13, 18}},
      {"filter byte 0x5C is filter 4, shift 12", 0x5C, {7, 13, 18}},
      {"filter byte 0xFC is filter 4 too", 0xFC, {7, 13, 18}},
      {"filter 1, shift 12", 0x1C, {7, 7, 7}},
      {"filter 0, shift 0", 0x00, {28672, 0, 0}},
      {"filter 2, shift 0: clamped at the top", 0x20, {28672, 32767, 32767}},
      {"filter 3, shift 9", 0x39, {56, 86, 84}},
  };
  for (const auto& c : cases) EXPECT_EQ(FirstSamples(c.filterShift, 3), c.first) << c.what;
  // Negative nibbles: 8 is -8.
  std::vector<u8> vag(16, 0);
  vag[0] = 0x00;
  // Nibble 8 is -8, so shift 0 gives -8 << 12 = -32768.
  vag[2] = 0x08;
  s16* pcm = nullptr;
  s32 loopS, loopE;
  DecodeVag(vag.data(), 16, &pcm, &loopS, &loopE);
  EXPECT_EQ(pcm[0], -32768);
  delete[] pcm;
}

// The encoded input is 2000 samples, padded into 72 whole blocks (2016 samples), and loop start
// 560 is block 20. Only the first 2000 decoded samples are compared, and their signal-to-noise
// ratio must exceed 30 dB.
TEST(KS_EDITION_NAME(DecodeVag), EncodedSineComesBackClose) {
  const std::vector<std::int16_t> in = SinePcm(100, 20);
  const std::vector<u8> vag = ksdisc::EncodeVag(in, 560);
  s16* pcm = nullptr;
  s32 loopS, loopE;
  const s32 len = DecodeVag(vag.data(), static_cast<s32>(vag.size()), &pcm, &loopS, &loopE);
  ASSERT_EQ(len, 2016);  // 2000 samples in 72 blocks
  EXPECT_EQ(loopS, 560);
  EXPECT_EQ(loopE, 2016);
  double signal = 0, noise = 0;
  for (size_t i = 0; i < in.size(); ++i) {
    signal += static_cast<double>(in[i]) * in[i];
    noise += static_cast<double>(in[i] - pcm[i]) * (in[i] - pcm[i]);
  }
  EXPECT_GT(10.0 * std::log10(signal / noise), 30.0) << "signal to noise in dB";
  delete[] pcm;
}

// 98 sectors of 2048 bytes make 200704 bytes. VAG 1 is 12543 blocks, leaving VAG 2's single block
// in the last 16 bytes. The first 184320-byte chunk (90 sectors) returns -2 and decodes nothing.
// The second chunk carries the remaining 16384 bytes followed by 0xEE filler, and VAG 2 matching
// the real last block shows the filler past the body size was ignored.
TEST_F(SoundLibraryTest, BodyOf98SectorsCompletesOnTheSecondChunk) {
  VabSpec spec;
  spec.programs = {Program(0, 1)};
  spec.vags = {FlagVag(std::vector<u8>(200704 / 16 - 1, 0)), SineVag(1)};  // VAG 2 in the last 16 bytes
  const std::vector<u8> header = ksdisc::BuildVabHeader(spec);
  std::vector<u8> body = ksdisc::BuildVabBody(spec, 98);
  ASSERT_EQ(body.size(), 200704u);
  ASSERT_EQ(PC_VabOpenHead(header.data(), static_cast<s32>(header.size()), 2, 98 * 2048), 2);
  std::vector<u8> chunk(184320);
  std::memcpy(chunk.data(), body.data(), chunk.size());
  EXPECT_EQ(SsVabTransBodyPartly(chunk.data(), 184320, 2), -2);
  EXPECT_EQ(gVabBanks[2].pcm[1], nullptr) << "nothing is decoded before the body is complete";
  std::fill(chunk.begin(), chunk.end(), 0xEE);
  std::memcpy(chunk.data(), body.data() + 184320, 16384);
  EXPECT_EQ(SsVabTransBodyPartly(chunk.data(), 184320, 2), 1);
  ASSERT_NE(gVabBanks[2].pcm[2], nullptr);
  EXPECT_EQ(gVabBanks[2].len[2], 28);
  s16* expected = nullptr;
  s32 loopS, loopE;
  DecodeVag(body.data() + 200704 - 16, 16, &expected, &loopS, &loopE);
  EXPECT_EQ(std::memcmp(gVabBanks[2].pcm[2], expected, 28 * 2), 0) << "the second chunk's 16,384 bytes were taken";
  delete[] expected;
  // The completion query reports 1 once the body has been taken.
  EXPECT_EQ(SsVabTransCompleted(0), 1);
}

// The header buffer is overwritten after the open and the lengths still come out right, so the VAG
// sizes are taken at open time: two and three blocks give 56 and 84 samples.
TEST_F(SoundLibraryTest, SizeTableIsCopiedAtOpen) {
  VabSpec spec;
  spec.programs = {Program(0, 1)};
  spec.vags = {SineVag(2), SineVag(3)};
  std::vector<u8> header = ksdisc::BuildVabHeader(spec);
  const std::vector<u8> body = ksdisc::BuildVabBody(spec);
  ASSERT_EQ(PC_VabOpenHead(header.data(), static_cast<s32>(header.size()), 5, static_cast<s64>(body.size())), 5);
  std::fill(header.begin(), header.end(), 0xFF);  // the caller reuses its buffer
  EXPECT_EQ(SsVabTransBodyPartly(const_cast<u8*>(body.data()), static_cast<s32>(body.size()), 5), 1);
  EXPECT_EQ(gVabBanks[5].len[1], 56);
  EXPECT_EQ(gVabBanks[5].len[2], 84);
}

// The body size is one sector (2048) while the VAGs need 32 + 2048 + 32 bytes. VAG 2 starts at 32
// and would end at 2080, so decoding stops there with one line on standard error. VAG 1 stays
// decoded, VAGs 2 and 3 stay null, and the transfer still reports 1.
TEST_F(SoundLibraryTest, VagPastTheBodyStopsTheDecodeAndKeepsWhatCameBefore) {
  VabSpec spec;
  spec.programs = {Program(0, 1)};
  spec.vags = {SineVag(2), SineVag(128), SineVag(2)};  // 32 + 2048 + 32 bytes
  const std::vector<u8> header = ksdisc::BuildVabHeader(spec);
  std::vector<u8> body = ksdisc::BuildVabBody(spec);
  ASSERT_EQ(PC_VabOpenHead(header.data(), static_cast<s32>(header.size()), 6, 2048), 6);  // one sector
  testing::internal::CaptureStderr();
  EXPECT_EQ(SsVabTransBodyPartly(body.data(), static_cast<s32>(body.size()), 6), 1);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("SsVabTransBodyPartly: vab 6 vag 2 out of bounds (offset=32 size=2048 total=2048), stopping "
                     "bank decode\n"),
            std::string::npos)
      << err;
  EXPECT_NE(gVabBanks[6].pcm[1], nullptr);
  EXPECT_EQ(gVabBanks[6].pcm[2], nullptr);
  EXPECT_EQ(gVabBanks[6].pcm[3], nullptr);
}

// With the audio device failing to open, the bank completes at its first chunk and is marked in
// use, but no VAG is decoded. A key-on then returns its voice without taking slot 20.
TEST(KS_EDITION_NAME(SoundLibraryNoDevice), BodiesAreNeitherCollectedNorDecoded) {
  InstallAlFake(false);
  gAlFake.openFails = true;
  SsInit();
  VabSpec spec;
  spec.programs = {Program(0, 1)};
  spec.vags = {SineVag(2)};
  EXPECT_EQ(LoadBank(1, spec, 98), 1) << "complete at the first chunk";
  EXPECT_EQ(gVabBanks[1].inUse, 1);
  EXPECT_EQ(gVabBanks[1].pcm[1], nullptr);
  EXPECT_EQ(SsUtKeyOn(20, 1, 0, 0, 60, 0, 127, 127), 20);
  EXPECT_EQ(gVoiceSlots[20].inUse, 0);
}

// Each case opens and decodes bank 1, then sounds voice 21 by key-on and voice 5 as a sequence
// voice on the same sample. Every action stops both voices before the sample can be freed. Only a
// close also frees slots 21 and 5, clears slot 5's sequence owner and closes the bank, after which
// body transfers are refused.
TEST_F(SoundLibraryTest, ClosingOrReloadingABankSilencesItsVoicesFirst) {
  VabSpec spec;
  spec.programs = {Program(0, 1)};
  spec.vags = {SineVag(40, 20)};
  const std::vector<u8> header = ksdisc::BuildVabHeader(spec);
  std::vector<u8> body = ksdisc::BuildVabBody(spec);
  const auto open = [&] {
    return PC_VabOpenHead(header.data(), static_cast<s32>(header.size()), 1, static_cast<s64>(body.size()));
  };
  const auto decode = [&] { return SsVabTransBodyPartly(body.data(), static_cast<s32>(body.size()), 1); };
  const auto sound = [] {
    SsUtKeyOn(21, 1, 0, 0, 60, 0, 127, 127);
    gVoiceSlots[5] = {1, 1, 0, 2, 3, 60};  // a sequence's voice on the same bank
    PC_SpuVoiceStart(5, gVabBanks[1].pcm[1], gVabBanks[1].len[1], -1, -1, 4096, 1, 1, 0x00FF, kHoldAdsr2, 0);
  };
  const struct {
    const char* what;
    std::function<void()> act;
    bool slotsFreed;
  } cases[] = {
      {"close", [] { SsVabClose(1); }, true},
      {"open again without a close", [&] { open(); }, false},
      {"decode again", [&] { decode(); }, false},
  };
  for (const auto& c : cases) {
    ASSERT_EQ(open(), 1) << c.what;
    ASSERT_EQ(decode(), 1) << c.what;
    sound();
    ASSERT_EQ(PC_SpuVoiceActive(21), 1u) << c.what;
    c.act();
    EXPECT_EQ(PC_SpuVoiceActive(21), 0u) << c.what;
    EXPECT_EQ(PC_SpuVoiceActive(5), 0u) << c.what;
    PC_SpuRenderBlock();  // no voice reads a freed sample
    if (c.slotsFreed) {
      EXPECT_EQ(gVoiceSlots[21].inUse, 0) << c.what;
      EXPECT_EQ(gVoiceSlots[5].inUse, 0) << c.what;
      EXPECT_EQ(gVoiceSlots[5].ownSeq, -1) << c.what;
      EXPECT_EQ(gVabBanks[1].inUse, 0) << c.what;
      EXPECT_EQ(SsVabTransBodyPartly(body.data(), 16, 1), -1) << c.what;
    }
    // Closes the bank so the next case starts from an unopened slot.
    SsVabClose(1);
  }
  SsVabClose(9);  // ignored
  SsVabClose(3);  // never opened
}

// KS_SPU_DUMPVAG only needs to begin with '1'. Each decoded VAG of each loaded bank is written to
// ks_vag_<bank>_<vag>.wav in the current directory and added as a row to ks_vag_manifest.csv, in
// load order. The 8-byte VAG 2 decodes to nothing and gets neither a file nor a row.
TEST_F(SoundLibraryTest, DumpsWriteEveryDecodedVagAndTheManifest) {
  kstest::TempDir dir;
  const std::string cwd = std::filesystem::current_path();
  // Dumps land in the current directory, so the test moves into a temporary one and restores the
  // old one before checking.
  std::filesystem::current_path(dir.path());
  kstest::ScopedEnv dump("KS_SPU_DUMPVAG", "1yes");
  VabSpec spec;
  spec.programs = {Program(0, 1)};
  spec.vags = {SineVag(2), std::vector<u8>(8, 0), SineVag(3, 1)};  // VAG 2: 8 bytes, no samples
  ASSERT_EQ(LoadBank(7, spec), 1);
  ASSERT_EQ(LoadBank(6, spec), 1);
  std::filesystem::current_path(cwd);

  EXPECT_EQ(kstest::ReadFile(dir / "ks_vag_manifest.csv"),
            "vab,vag,len,loopS,loopE\n7,1,56,-1,-1\n7,3,84,28,84\n6,1,56,-1,-1\n6,3,84,28,84\n");
  EXPECT_FALSE(kstest::FileExists(dir / "ks_vag_7_2.wav")) << "a VAG without samples is not dumped";
  const std::string wav = kstest::ReadFile(dir / "ks_vag_7_3.wav");
  // A 44-byte WAV header for mono at 44100 Hz, followed by 84 samples of 2 bytes each that match
  // the bank's pcm byte for byte.
  ASSERT_EQ(wav.size(), 44u + 84 * 2);
  u8 header[PC_WAV_HEADER_BYTES];
  PC_WavHeader(header, 1, 44100, 84 * 2);
  EXPECT_EQ(wav.substr(0, 44), std::string(reinterpret_cast<char*>(header), 44));
  EXPECT_EQ(std::memcmp(wav.data() + 44, gVabBanks[7].pcm[3], 84 * 2), 0);
}

// A dump that is refused says why in one line, and leaves what is at its
// name as it was: a folder in the way, a hard link to a file the program
// reads. The manifest still gets every row.
TEST_F(SoundLibraryTest, ARefusedDumpSaysWhy) {
  kstest::TempDir dir;
  const std::string cwd = std::filesystem::current_path();
  std::filesystem::current_path(dir.path());
  kstest::WriteFile(dir / "bank.vb", "the bank the program reads\n");
  // Registers bank.vb as a program input, so a dump target that is the same file, here reached
  // through a hard link, is refused.
  ASSERT_TRUE(platform::NoteProcessInput((dir / "bank.vb").c_str()));
  // A directory and a hard link occupy the dump names of VAGs 1 and 3, while VAG 2's name is free.
  std::filesystem::create_directory(dir / "ks_vag_7_1.wav");
  std::filesystem::create_hard_link(dir / "bank.vb", dir / "ks_vag_7_3.wav");
  kstest::ScopedEnv dump("KS_SPU_DUMPVAG", "1");
  VabSpec spec;
  spec.programs = {Program(0, 1)};
  spec.vags = {SineVag(2), SineVag(1), SineVag(3, 1)};
  testing::internal::CaptureStderr();
  ASSERT_EQ(LoadBank(7, spec), 1);
  const std::string said = testing::internal::GetCapturedStderr();
  std::filesystem::current_path(cwd);

  const struct {
    const char* what;
    const char* line;
  } cases[] = {
      {"a folder in the way", "[vagdump] cannot write 'ks_vag_7_1.wav': it is a folder\n"},
      {"a hard link to a file the program reads", "[vagdump] cannot write 'ks_vag_7_3.wav': it is the input '"},
  };
  for (const auto& c : cases) EXPECT_NE(said.find(c.line), std::string::npos) << c.what << "\n" << said;
  EXPECT_TRUE(std::filesystem::is_directory(dir / "ks_vag_7_1.wav"));
  EXPECT_EQ(kstest::ReadFile(dir / "ks_vag_7_3.wav"), "the bank the program reads\n");
  // VAG 2, one block, is dumped normally as 44 + 28 x 2 bytes.
  EXPECT_EQ(kstest::ReadFile(dir / "ks_vag_7_2.wav").size(), 44u + 28 * 2);
  EXPECT_EQ(kstest::ReadFile(dir / "ks_vag_manifest.csv"),
            "vab,vag,len,loopS,loopE\n7,1,56,-1,-1\n7,2,28,-1,-1\n7,3,84,28,84\n");
}

// "yes" does not start with '1', so neither the manifest nor any WAV is written.
TEST_F(SoundLibraryTest, DumpSwitchMustBeginWithOne) {
  kstest::TempDir dir;
  const std::string cwd = std::filesystem::current_path();
  std::filesystem::current_path(dir.path());
  kstest::ScopedEnv dump("KS_SPU_DUMPVAG", "yes");
  VabSpec spec;
  spec.programs = {Program(0, 1)};
  spec.vags = {SineVag(2)};
  ASSERT_EQ(LoadBank(7, spec), 1);
  std::filesystem::current_path(cwd);
  EXPECT_FALSE(kstest::FileExists(dir / "ks_vag_manifest.csv"));
  EXPECT_FALSE(kstest::FileExists(dir / "ks_vag_7_1.wav"));
}

}  // namespace
}  // namespace KS_EDITION_NS
