/*
 * Fills the 44-byte header of a PCM WAV file with 16-bit samples, writing every multi-byte field
 * little-endian through Put16 and Put32.
 */
#include "host/sound/wav_file.h"

#include <cstring>

namespace {

void Put16(u8* p, u32 v) {
  p[0] = static_cast<u8>(v);
  p[1] = static_cast<u8>(v >> 8);
}

void Put32(u8* p, u32 v) {
  Put16(p, v);
  Put16(p + 2, v >> 16);
}

}  // namespace

void PC_WavHeader(u8 header[PC_WAV_HEADER_BYTES], int channels, int rate, u32 dataBytes) {
  // Block alignment is the bytes in one sample frame: stereo gives 4, so at 44,100 Hz the byte
  // rate is 176,400.
  const u32 align = static_cast<u32>(channels) * 2;
  std::memcpy(header, "RIFF", 4);
  Put32(header + 4, dataBytes + 36);
  std::memcpy(header + 8, "WAVEfmt ", 8);
  Put32(header + 16, 16);
  Put16(header + 20, 1);
  Put16(header + 22, static_cast<u32>(channels));
  Put32(header + 24, static_cast<u32>(rate));
  Put32(header + 28, static_cast<u32>(rate) * align);
  Put16(header + 32, align);
  Put16(header + 34, 16);
  std::memcpy(header + 36, "data", 4);
  Put32(header + 40, dataBytes);
}
