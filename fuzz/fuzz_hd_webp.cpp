// ".webp" images of any bytes: the decoder refuses damaged data and sizes
// beyond the limits, and an accepted image converts to console pixels.
#define KS_EDITION_US 1

#include <cstdint>
#include <cstdlib>

#include "host/gpu/hd_upload.h"

using namespace us;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  int w = -1, h = -1;
  u32* rgba = PC_HdDecodeWebp(data, size, &w, &h);
  if (!rgba) {
    if (w != -1 || h != -1) std::abort();  // sizes are written only on success
    return 0;
  }
  if (w < 1 || h < 1 || w > kHdMaxSide || h > kHdMaxSide || static_cast<s64>(w) * h > kHdMaxPixels) std::abort();
  u16* pixels = PC_HdConvertRgba(rgba, w * h);
  free(pixels);
  free(rgba);
  return 0;
}
