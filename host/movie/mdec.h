// The movie-frame decoder: one compressed movie frame from the disc's video
// sectors into 15-bit pixels, in software (variable-length codes, 8 x 8
// inverse DCT in single precision, YCbCr to RGB).
#pragma once

#include "base/edition.h"
#include "base/types.h"

namespace KS_EDITION_NS {

// One bit stream: 16-bit little-endian words, each read from bit 15 down.
struct MdecBitReader {
  const u8* data;  // first byte of the bitstream
  s32 size;        // bytes; a word is there only when both its bytes are
  s32 wordIndex;   // next word to load
  s32 bitPos;      // next bit of `word`, 15..0; negative: load the next word
  u16 word;
};

// Row u, column x: c(u) x cos((2x + 1) u pi / 16). Built on the first decode.
extern float gMdecCosTable[8][8];

// The next bit (0 or 1), or -1 when the next word is not there (the state is
// then unchanged).
int PC_MdecReadBits(MdecBitReader* reader);

// Decodes `length` bytes of a frame into width x height pixels of `out`
// (red bits 0-4, green 5-9, blue 10-14; row stride = width). 0 on success,
// also for a frame that ends early; -1 length below 8; -2 wrong magic; -3 an
// invalid or truncated AC code. Only the macroblocks decoded whole are
// written; `out` must hold width x height pixels.
int PC_MdecDecodeFrame(const u8* frame, int length, int width, int height, u16* out);

}  // namespace KS_EDITION_NS
