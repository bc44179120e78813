#include "host/present/present_buffer.h"

#include <cstdlib>

namespace KS_EDITION_NS {

PresentBuffer gPresentBuffer;

int PC_PresentBufferReserve(s64 bytes) {
  if (gPresentBuffer.capacity < bytes) {
    std::free(gPresentBuffer.pixels);
    gPresentBuffer.pixels = nullptr;
    gPresentBuffer.capacity = 0;
    // The capacity is a 32-bit count: a larger picture is dropped.
    if (bytes > 0x7fffffff) return 0;
    gPresentBuffer.pixels = static_cast<u8*>(std::malloc(static_cast<size_t>(bytes)));
    if (gPresentBuffer.pixels) gPresentBuffer.capacity = static_cast<s32>(bytes);
  }
  return gPresentBuffer.pixels != nullptr;
}

}  // namespace KS_EDITION_NS
