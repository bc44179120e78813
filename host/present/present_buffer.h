// The RGB picture of the frame being presented: W x H pixels of 3 bytes (red,
// green, blue), rows tightly packed and stored bottom row first, so pixel
// (x, y) counted from the top is at ((H - 1 - y) x W + x) x 3, the order
// glDrawPixels reads from a raster position at the lower left. W and H travel
// with every drawing call; the block only grows and is kept until exit.
#pragma once

#include "base/edition.h"
#include "base/types.h"

namespace KS_EDITION_NS {

struct PresentBuffer {
  u8* pixels;    // null until the first present in a window
  s32 capacity;  // bytes
};

extern PresentBuffer gPresentBuffer;

// Grows the block to hold at least `bytes`; 0 when it could not be allocated
// (the block is then gone and the frame is dropped).
int PC_PresentBufferReserve(s64 bytes);

// Byte offset of pixel (x, y), y counted from the top, in a W x H picture.
inline s64 PC_PresentPixelOffset(int width, int height, int x, int y) {
  return ((static_cast<s64>(height) - 1 - y) * width + x) * 3;
}

}  // namespace KS_EDITION_NS
