// Movie and XA streams on synthetic discs: video sectors with their chunk
// headers, interleaved audio sectors of a chosen file and channel (silence),
// and runs of audio sectors alone.
#pragma once

#include <cstdint>

#include "tools/discbuilder/disc_builder.h"

namespace ksdisc {

inline constexpr std::uint16_t kVideoSectorType = 0x8001;
inline constexpr std::uint32_t kVideoChunkBytes = 2016;  // frame data of one video sector
inline constexpr std::uint8_t kSubmodeRealTime = 0x40;
inline constexpr std::uint8_t kSubmodeForm2 = 0x20;
inline constexpr std::uint8_t kXaCodingStereo = 0x01;  // 37.8 kHz, 4 bits, stereo

// One video sector. Its frame data is filled with FrameDataByte(frame, chunk)
// so a reader can tell which chunk landed where; a chunk 0 starts with a
// frame header whose second word is 0x3800.
struct VideoSector {
  std::int32_t frame = 1;
  std::uint16_t chunk = 0;
  std::uint16_t chunks = 1;
  std::uint16_t width = 320;
  std::uint16_t height = 240;
  std::uint16_t type = kVideoSectorType;
  const std::uint8_t* payload = nullptr;  // kVideoChunkBytes of real frame data; null: the pattern
};
void PutVideoSector(DiscBuilder* disc, std::uint32_t lba, const VideoSector& v);
std::uint8_t FrameDataByte(std::int32_t frame, std::uint16_t chunk);

// One XA audio sector of silence for `file` and `channel`.
void PutAudioSector(DiscBuilder* disc, std::uint32_t lba, std::uint8_t file, std::uint8_t channel);
// `count` audio sectors from `lba`; returns the sector after the run.
std::uint32_t PutXaRun(DiscBuilder* disc, std::uint32_t lba, std::uint32_t count, std::uint8_t file,
                       std::uint8_t channel);

// A movie of `frames` frames (numbered from 1) of `chunks` video sectors each,
// with one audio sector after every `videoPerAudio` video sectors (0: no
// audio), then plain data sectors up to `minSectors` from the start (so every
// sector a reader may look at exists). Returns the sector after the stream.
struct MovieStream {
  std::int32_t frames = 1;
  std::uint16_t chunks = 1;
  std::uint16_t width = 320;
  std::uint16_t height = 240;
  std::uint32_t videoPerAudio = 0;
  std::uint8_t file = 1;
  std::uint8_t channel = 0;
  std::uint32_t minSectors = 0;
};
std::uint32_t PutMovieStream(DiscBuilder* disc, std::uint32_t lba, const MovieStream& m);

}  // namespace ksdisc
