// ".hdi" images of any bytes: the reader refuses what breaks the format's
// limits or is cut short, and an accepted image is exactly the size it read.
#define KS_EDITION_US 1

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "host/gpu/hd_upload.h"

using namespace us;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  FILE* f = fmemopen(const_cast<std::uint8_t*>(data), size, "rb");
  if (!f) return 0;
  int w = -1, h = -1;
  u32* rgba = PC_HdReadHdiStream(f, size, &w, &h);
  fclose(f);
  if (!rgba) return 0;
  if (w < 1 || h < 1 || w > kHdMaxSide || h > kHdMaxSide || static_cast<s64>(w) * h > kHdMaxPixels) std::abort();
  if (12 + static_cast<std::size_t>(w) * h * 4 > size) std::abort();
  u16* pixels = PC_HdConvertRgba(rgba, w * h);
  free(pixels);
  free(rgba);
  return 0;
}
