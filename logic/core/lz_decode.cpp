// LZSS decoder of the map tile blocks.
#include "logic/core/lz_decode.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "logic/core/disc_loader.h"
#include "logic/core/initial_data.h"

namespace KS_EDITION_NS {

// The output goes into gLoadBuffer under the MAP_TILE_DATA_CAPACITY limit, so the two sizes must
// be equal.
static_assert(MAP_TILE_DATA_CAPACITY == kLoadBufferSize);

u8 gLzRing[LZ_RING_SIZE];
u8* gMapTileData = gLoadBuffer;

namespace {

// 1024 is a power of two, so & RING_MASK wraps a position: (1023 + 1) & 1023 is 0.
constexpr int RING_MASK = LZ_RING_SIZE - 1;

// in counts the input bytes read out of n, and out the output bytes written out of capacity; r is
// the ring slot the next byte fills.
struct LzState {
  const u8* src;
  int n;
  int in;
  u8* dst;
  int capacity;
  int out;
  int r;

  bool HasInput() const { return in < n; }
  u8 Next() { return src[in++]; }
  // Every produced byte goes to the output and into the ring; false once the
  // output is full.
  bool Put(u8 b) {
    if (out >= capacity) return false;
    dst[out++] = b;
    gLzRing[r] = b;
    r = (r + 1) & RING_MASK;
    return true;
  }
};

// One code item (flag bit 1); false when the decoding must stop.
bool DecodeCode(LzState& s) {
  const u8 code = s.Next();
  if (code >= 0xC0) {  // literal run of 8..71 bytes
    for (int count = (code & 0x3F) + 8; count > 0; --count)
      if (!s.HasInput() || !s.Put(s.Next())) return false;
  } else if (code >= 0x80) {  // near copy: 2..5 bytes from 0..15 back
    const int distance = code & 0x0F;
    // Each copied byte advances r, so short distances repeat a pattern: code 0xA3 gives distance 3
    // and length 4, which copies the last three bytes and then the first of them again.
    for (int len = ((code >> 4) & 3) + 2; len > 0; --len)
      if (!s.Put(gLzRing[(s.r - distance) & RING_MASK])) return false;
  } else {  // far copy: 3..34 bytes from an absolute ring position
    if (!s.HasInput()) return false;
    // Code 0x25 with next byte 0x10 gives p = 0x110 (272) and length (0x25 >> 2) + 3 = 12.
    const int p = (code & 3) << 8 | s.Next();
    const int len = (code >> 2) + 3;
    for (int i = 0; i < len; ++i)
      if (!s.Put(gLzRing[(p + i) & RING_MASK])) return false;
  }
  return true;
}

}  // namespace

int LzDecode(const u8* src, u8* dst, int n, int capacity) {
  // Slots from LZ_RING_START up keep the previous call's bytes for early copies; writing starts
  // there and overwrites them after 34 bytes.
  std::memset(gLzRing, 0, LZ_RING_START);
  LzState s{src, n, 0, dst, capacity, 0, LZ_RING_START};
  while (s.HasInput()) {
    const u8 flags = s.Next();
    for (int bit = 0; bit < 8; ++bit) {
      if (!s.HasInput()) return s.out;
      if (flags >> bit & 1) {
        if (!DecodeCode(s)) return s.out;
      } else if (!s.Put(s.Next())) {
        return s.out;
      }
    }
  }
  return s.out;
}

int LzDecodeBlockIn(const void* block, std::size_t available) {
  if (available < 4) return 0;
  const u8* b = static_cast<const u8*>(block);
  const u32 n = static_cast<u32>(b[0] | b[1] << 8 | b[2] << 16) | static_cast<u32>(b[3]) << 24;
  // The stream is capped at what follows the 4-byte header: n = 5000 with 1000 available reads
  // 996.
  const std::size_t stream = std::min<std::size_t>(n, available - 4);
  return LzDecode(b + 4, gMapTileData, static_cast<int>(stream), MAP_TILE_DATA_CAPACITY);
}

int LzDecodeBlock(const void* block) {
  struct Buffer {
    const u8* start;
    std::size_t size;
  };
  const Buffer buffers[] = {{gLoadBuffer, sizeof gLoadBuffer},
                            {gWorkBuffer, sizeof gWorkBuffer},
                            {gSceneBuffer, sizeof gSceneBuffer}};
  const auto at = reinterpret_cast<std::uintptr_t>(block);
  for (const Buffer& buf : buffers) {
    const auto start = reinterpret_cast<std::uintptr_t>(buf.start);
    // available runs from the block to the end of the buffer that contains it.
    if (at >= start && at < start + buf.size) return LzDecodeBlockIn(block, start + buf.size - at);
  }
  fprintf(stderr, "[lz] block at %p lies in no disc buffer -- not decoded\n", block);
  return 0;
}

}  // namespace KS_EDITION_NS
