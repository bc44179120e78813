// The 44-byte header of a canonical PCM WAV file (16-bit samples), for the
// sound dumps and tools. Process-wide.
#pragma once

#include "base/types.h"

inline constexpr int PC_WAV_HEADER_BYTES = 44;

// "RIFF", dataBytes + 36, "WAVEfmt ", 16, format 1, channels, rate, byte rate,
// block alignment, 16 bits, "data", dataBytes; little-endian.
void PC_WavHeader(u8 header[PC_WAV_HEADER_BYTES], int channels, int rate, u32 dataBytes);
