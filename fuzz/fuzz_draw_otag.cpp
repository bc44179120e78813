// Arbitrary primitives (any kind byte, positions, texture pages, palettes,
// windows, links) walked and drawn by DrawOTag: every read and write must stay
// inside video memory. Both rasterisers are exercised.
#define KS_EDITION_US 1

#include <cstdint>
#include <cstring>
#include <vector>

#include "host/gpu/libgpu.h"
#include "host/gpu/raster_pixel.h"

using namespace us;

namespace {
constexpr size_t kPrimBytes = 40;  // room for the largest kind
constexpr int kEntries = 16;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 8) return 0;
  // Head: drawing area and offset (kept small so each input draws quickly),
  // rasteriser choice, dithering.
  DRAWENV env;
  SetDefDrawEnv(&env, data[0] * 4 - 64, data[1] * 2 - 32, data[2] % 96, data[3] % 64);
  env.ofs[0] = static_cast<s16>(data[4] * 8 - 1024);
  env.ofs[1] = static_cast<s16>(data[5] * 4 - 512);
  env.dtd = data[6] & 1;
  PutDrawEnv(&env);
  gRasterAccurate = (data[7] & 1) ? 1 : 0;
  data += 8, size -= 8;

  static OtToken ot[kEntries];
  ClearOTag(ot, kEntries);
  std::vector<std::uint8_t> prims((size / (kPrimBytes + 1)) * kPrimBytes);
  for (size_t i = 0; i * (kPrimBytes + 1) + kPrimBytes + 1 <= size; i++) {
    const std::uint8_t* rec = data + i * (kPrimBytes + 1);
    std::memcpy(&prims[i * kPrimBytes], rec + 1, kPrimBytes);
    AddPrim(&ot[rec[0] % kEntries], &prims[i * kPrimBytes]);
  }
  DrawOTag(ot);
  return 0;
}
