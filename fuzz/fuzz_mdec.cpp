// Movie-frame decoder: any frame at any size up to 320 x 240 stays inside its
// input and its picture, returns one of its results and writes only
// 15-bit pixels.
#define KS_EDITION_US 1
#include <cstddef>
#include <cstdint>
#include <vector>

#include "host/movie/mdec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3 || size > 40000) return 0;
  // Three bytes pick the picture size; the rest is the frame, in an
  // exact-size heap block so the sanitizer sees any overrun.
  const int w = 1 + (data[0] | data[1] << 8) % 320;
  const int h = 1 + data[2] % 240;
  const std::vector<u8> frame(data + 3, data + size);
  constexpr u16 kUnwritten = 0x8000;
  std::vector<u16> out(static_cast<std::size_t>(w) * h, kUnwritten);
  const int r = us::PC_MdecDecodeFrame(frame.data(), static_cast<int>(frame.size()), w, h, out.data());
  if (r != 0 && r != -1 && r != -2 && r != -3) __builtin_trap();
  for (u16 p : out) {
    if (p == kUnwritten) continue;
    if ((p & 0x8000) || r == -1 || r == -2) __builtin_trap();
  }
  return 0;
}
