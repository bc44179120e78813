// CD-ROM XA audio on synthetic discs: an ADPCM encoder (filter 0, the shift
// chosen per sound unit), audio sectors of any coding, and regions of up to
// eight interleaved channels as streamed music and speech are laid out.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/discbuilder/disc_builder.h"

namespace ksdisc {

// Coding bytes: bit 0 stereo, bit 2 18,900 Hz, 0x10 8-bit samples.
inline constexpr std::uint8_t kXaStereo = 0x01;
inline constexpr std::uint8_t kXaHalfRate = 0x04;
inline constexpr std::uint8_t kXa8Bit = 0x10;
inline constexpr std::uint32_t kXaSoundBytes = 18 * 128;  // the sound groups of one sector

// PCM samples (both channels counted) one sector holds for a coding:
// 4032 with 4-bit samples, 2016 with 8-bit; stereo interleaved L, R.
std::uint32_t XaSectorSamples(std::uint8_t coding);
int XaSectorRate(std::uint8_t coding);
int XaSectorChannels(std::uint8_t coding);

// Encodes one sector's worth of PCM (XaSectorSamples values) into its 18
// sound groups (kXaSoundBytes).
void EncodeXaGroups(const std::int16_t* pcm, std::uint8_t coding, std::uint8_t* groups);

// An audio sector of `file`/`channel` with the given sound groups (null:
// silence); real-time, form 2, as streamed audio is written.
void PutXaSector(DiscBuilder* disc, std::uint32_t lba, std::uint8_t file, std::uint8_t channel,
                 std::uint8_t coding, const std::uint8_t* groups);

// A sine of `hz` at `amplitude`, sample frames `first`.. of a sector's
// length for the coding (stereo: both sides alike).
std::vector<std::int16_t> XaToneSector(double hz, std::uint8_t coding, std::uint64_t first,
                                       double amplitude = 12000.0);

// A region of one file with eight interleaved channels: channel c's k-th
// sector at base + start + c + 8k, k = 0 .. sectorsPerChannel - 1. A channel
// with a tone of 0 Hz carries silence; the region is fully formatted. Then
// `tail` data sectors, so that a reader running past the end finds whole
// sectors. Returns the sector after them.
struct XaRegion {
  std::uint32_t first = 0;  // base + start
  std::uint8_t file = 1;
  std::uint8_t coding = kXaStereo;
  std::uint32_t sectorsPerChannel = 1;
  double toneHz[8] = {};
  std::uint32_t tail = 0;
};
std::uint32_t PutXaRegion(DiscBuilder* disc, const XaRegion& r);

}  // namespace ksdisc
