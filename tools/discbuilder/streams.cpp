/*
 * Writes movie and XA streams into a DiscBuilder sector by sector. PutMovieStream walks frames and
 * chunks, writing one video sector per chunk through PutVideoSector, and after every videoPerAudio
 * video sectors a silent audio sector through PutAudioSector. It then pads with zero data sectors
 * up to minSectors. Each writer is given its starting LBA and returns the one after what it wrote.
 */
#include "tools/discbuilder/streams.h"

#include <cstring>

#include "tools/discbuilder/le_bytes.h"
#include "tools/discbuilder/xa_audio.h"

namespace ksdisc {

std::uint8_t FrameDataByte(std::int32_t frame, std::uint16_t chunk) {
  // Truncated to 8 bits: frame 1 chunk 0 gives 17, and frame 16 chunk 0 wraps to 1.
  return static_cast<std::uint8_t>(static_cast<std::uint32_t>(frame) * 16u + chunk + 1u);
}

void PutVideoSector(DiscBuilder* disc, std::uint32_t lba, const VideoSector& v) {
  RawSector raw{};
  FormatSectorHeader(lba, 1, 0, kSubmodeData | kSubmodeRealTime, 0, &raw);
  std::uint8_t* data = raw.data() + kSectorDataOffset;
  // Header words: 0x0160, type, chunk index, chunk count, frame number, the frame's total data
  // size (chunks × 2016, so 6048 for 3 chunks), then width and height.
  PutLe16(data + 0, 0x0160);
  PutLe16(data + 2, v.type);
  PutLe16(data + 4, v.chunk);
  PutLe16(data + 6, v.chunks);
  PutLe32(data + 8, static_cast<std::uint32_t>(v.frame));
  PutLe32(data + 12, v.chunks * kVideoChunkBytes);
  PutLe16(data + 16, v.width);
  PutLe16(data + 18, v.height);
  std::uint8_t* frameData = data + 32;
  if (v.payload) {
    std::memcpy(frameData, v.payload, kVideoChunkBytes);
    disc->PutRawSector(lba, raw);
    return;
  }
  // Without a payload every byte is the chunk's pattern. Chunk 0 then has its first two words
  // overwritten with the frame size in 4-byte units (2 chunks: 4032 / 4 = 1008) and 0x3800.
  std::memset(frameData, FrameDataByte(v.frame, v.chunk), kVideoChunkBytes);
  if (v.chunk == 0) {
    PutLe16(frameData + 0, v.chunks * kVideoChunkBytes / 4);
    PutLe16(frameData + 2, 0x3800);
  }
  disc->PutRawSector(lba, raw);
}

void PutAudioSector(DiscBuilder* disc, std::uint32_t lba, std::uint8_t file, std::uint8_t channel) {
  // Sound groups of zeros decode to silence.
  PutXaSector(disc, lba, file, channel, kXaCodingStereo, nullptr);
}

std::uint32_t PutXaRun(DiscBuilder* disc, std::uint32_t lba, std::uint32_t count, std::uint8_t file,
                       std::uint8_t channel) {
  for (std::uint32_t i = 0; i < count; ++i) PutAudioSector(disc, lba + i, file, channel);
  return lba + count;
}

std::uint32_t PutMovieStream(DiscBuilder* disc, std::uint32_t lba, const MovieStream& m) {
  const std::uint32_t start = lba;
  std::uint32_t videoSinceAudio = 0;
  for (std::int32_t f = 1; f <= m.frames; ++f) {
    for (std::uint16_t k = 0; k < m.chunks; ++k) {
      PutVideoSector(disc, lba++, VideoSector{f, k, m.chunks, m.width, m.height, kVideoSectorType});
      // The counter carries across frames: with 3 chunks and videoPerAudio 2, audio follows the
      // 2nd, 4th and 6th video sectors.
      if (m.videoPerAudio && ++videoSinceAudio == m.videoPerAudio) {
        PutAudioSector(disc, lba++, m.file, m.channel);
        videoSinceAudio = 0;
      }
    }
  }
  static const std::uint8_t kZeros[kSectorDataSize] = {};
  while (lba - start < m.minSectors) disc->PutData(lba++, kZeros, sizeof kZeros);
  return lba;
}

}  // namespace ksdisc
