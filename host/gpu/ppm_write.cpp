#include "host/gpu/ppm_write.h"

#include <cstdio>
#include <vector>

#include "host/gpu/pixel.h"

PpmResult PC_WritePpm15(const char* path, const u16* pixels, s32 stride, s32 w, s32 h) {
  FILE* f = fopen(path, "wb");
  if (!f) return PpmResult::kNotCreated;
  bool ok = fprintf(f, "P6\n%d %d\n255\n", w, h) > 0;
  std::vector<u8> line(static_cast<size_t>(w) * 3);
  for (s32 y = 0; ok && y < h; y++) {
    const u16* src = pixels + static_cast<size_t>(y) * stride;
    for (s32 x = 0; x < w; x++) {
      s32 r, g, b;
      PC_Rgb555Split(src[x], &r, &g, &b);
      line[x * 3] = static_cast<u8>(r);
      line[x * 3 + 1] = static_cast<u8>(g);
      line[x * 3 + 2] = static_cast<u8>(b);
    }
    ok = fwrite(line.data(), 1, line.size(), f) == line.size();
  }
  // The buffered tail is written by fclose, so its result counts too.
  if (fclose(f) != 0) ok = false;
  return ok ? PpmResult::kWritten : PpmResult::kWriteFailed;
}
