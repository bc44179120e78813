// TIM images of any bytes: ReadTIM must refuse blocks whose lengths or
// rectangles do not fit, and an accepted image uploads inside video memory
// from inside its own blocks.
#define KS_EDITION_US 1

#include <cstdint>
#include <cstring>
#include <vector>

#include "host/gpu/libgpu.h"

using namespace us;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // ReadTIM is given no size (the console's interface), so it trusts the
  // bytes up to the second block's head: zeros follow the input far enough
  // for that. An accepted block's pixels lie inside its own length.
  std::vector<u32> words((size + 3) / 4 + (131072 + 64) / 4);
  std::memcpy(words.data(), data, size);
  if (size < 8) return 0;
  OpenTIM(words.data());
  TIM_IMAGE img;
  if (!ReadTIM(&img)) return 0;
  const std::uint8_t* begin = reinterpret_cast<const std::uint8_t*>(words.data());
  const std::uint8_t* end = begin + size;
  auto inside = [&](const u32* p, const RECT* r) {
    const std::uint8_t* b = reinterpret_cast<const std::uint8_t*>(p);
    return b >= begin && b + static_cast<size_t>(r->w) * r->h * 2 <= end;
  };
  // Only upload what the input really holds: ReadTIM cannot know the TIM's
  // size, so a block may claim bytes beyond it; its own length bounds it.
  if (img.caddr && inside(img.caddr, img.crect)) LoadImage(img.crect, img.caddr);
  if (inside(img.paddr, img.prect)) LoadImage(img.prect, img.paddr);
  return 0;
}
