// Builders of the console sound formats, for the synthetic demo and for tests:
// a VAG encoder (16-bit PCM to the 4-bit ADPCM of the console's sound
// processor), sound-bank headers and bodies (VAB) from a list of programs and
// samples, and a writer of sequences (SEQ).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ksdisc {

// Encodes PCM as VAG blocks of 28 samples (the last block padded with
// silence). With loopStart >= 0 the sample loops from the block holding
// loopStart (rounded down to a block) to the end; without, the last block
// only ends the sample. Each block takes the filter and shift that decode
// closest to the input, given what the decoder has produced so far.
std::vector<std::uint8_t> EncodeVag(const std::vector<std::int16_t>& pcm, int loopStart = -1);

struct VabToneSpec {
  int vag = 0;  // 1.. (0: no tone)
  int centre = 60;
  int fine = 0;
  int vol = 127;
  int pan = 64;
  int keyMin = 0;
  int keyMax = 127;
  std::uint16_t adsr1 = 0x80FF;
  std::uint16_t adsr2 = 0x5FC8;
  int mode = 0;  // bit 2: feeds the reverb
};

struct VabProgramSpec {
  int number = 0;  // 0..127
  int vol = 127;
  int pan = 64;
  std::vector<VabToneSpec> tones;  // at most 16
};

struct VabSpec {
  int masterVol = 127;
  std::vector<VabProgramSpec> programs;            // in program order
  std::vector<std::vector<std::uint8_t>> vags;     // VAG 1, 2, ... (encoded)
  int headerPrograms = -1;                         // program count written; -1: the programs given
  int headerVags = -1;                             // VAG count written; -1: the VAGs given
};

std::vector<std::uint8_t> BuildVabHeader(const VabSpec& spec);
// The VAGs back to back, padded with zeros to `sectors` whole sectors (0: as
// few sectors as hold them).
std::vector<std::uint8_t> BuildVabBody(const VabSpec& spec, std::uint32_t sectors = 0);

// A sequence: header ("pQES", resolution, tempo) and events, each written
// after its delta time in ticks.
class SeqWriter {
 public:
  SeqWriter(int ppqn = 480, std::uint32_t tempo = 500000);
  SeqWriter& NoteOn(std::uint32_t delta, int ch, int note, int velocity);
  SeqWriter& NoteOff(std::uint32_t delta, int ch, int note);  // 0x8n note 64
  SeqWriter& Control(std::uint32_t delta, int ch, int controller, int value);
  SeqWriter& Program(std::uint32_t delta, int ch, int program);
  SeqWriter& Tempo(std::uint32_t delta, std::uint32_t tempo);
  // Running status: the data bytes alone, the status of the previous event applies.
  SeqWriter& Running(std::uint32_t delta, std::vector<std::uint8_t> data);
  SeqWriter& Raw(std::vector<std::uint8_t> bytes);  // bytes as they are
  SeqWriter& End(std::uint32_t delta);               // 0xFF 0x2F 0x00
  const std::vector<std::uint8_t>& bytes() const { return bytes_; }

 private:
  void Delta(std::uint32_t ticks);
  std::vector<std::uint8_t> bytes_;
};

}  // namespace ksdisc
