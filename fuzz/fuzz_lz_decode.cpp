// LZ decoder: any stream, decoded into a destination smaller than the worst
// case, must stay inside its input and its destination.
#define KS_EDITION_US 1
#include <cstddef>
#include <cstdint>
#include <vector>

#include "logic/core/lz_decode.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  // The first byte picks the destination's capacity (0..255 bytes); the
  // buffers are exact-size heap blocks so the sanitizer sees any overrun.
  const int capacity = data[0];
  std::vector<u8> in(data + 1, data + size);
  std::vector<u8> out(static_cast<std::size_t>(capacity));
  int n = us::LzDecode(in.data(), out.data(), static_cast<int>(in.size()), capacity);
  if (n < 0 || n > capacity) __builtin_trap();
  return 0;
}
