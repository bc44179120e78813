// The line-up sprite loader on any group file: every set of the group is
// wanted; nothing is read past the file (the input sits in an exact-size
// buffer) or copied past the load buffer, and the slots stay in range.
#define KS_EDITION_US 1
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "logic/core/initial_data.h"
#include "logic/render/roster_sprites.h"
#include "logic/flow/story_router.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace us;
  if (size < 1) return 0;
  // The first byte: where the copy starts (near the end of the load buffer
  // for large values) and which entries hold a stale slot.
  const std::uint8_t control = data[0];
  const std::vector<u8> file(data + 1, data + size);
  std::memset(gLineupSprites, 0, sizeof gLineupSprites);
  for (int j = 0; j < 6; ++j) gLineupSprites[2 * j] = static_cast<s16>(j + 1);
  for (int j = 0; j < 20; ++j) gLineupSlot[j] = (control >> (j % 8)) & 1 ? 3 : -1;
  u8* const start = gLoadBuffer + kLoadBufferSize - static_cast<std::size_t>(control) * 64 - 1;
  u8* copyAt = start;
  const int slots = PlaceGroupSprites(0, file.data(), file.size(), control % 21, &copyAt);
  if (slots < 0 || slots > 20) __builtin_trap();
  if (copyAt < start || copyAt > gLoadBuffer + kLoadBufferSize) __builtin_trap();
  for (s16 s : gLineupSlot)
    if (s < -1 || s > 19) __builtin_trap();
  return 0;
}
