// The LZSS decoder of the battle map tile data: a 1,024-byte ring kept
// between calls, flag bytes read from bit 0 upward, three kinds of copy code.
#pragma once

#include "base/edition.h"
#include "base/types.h"

#include <cstddef>

namespace KS_EDITION_NS {

inline constexpr int LZ_RING_SIZE = 1024;
inline constexpr int LZ_RING_START = 990;  // ring bytes from here keep the previous call's data
// The map tile buffer is the disc load buffer; a block's output must fit in it.
inline constexpr int MAP_TILE_DATA_CAPACITY = 524288;

extern u8 gLzRing[LZ_RING_SIZE];
extern u8* gMapTileData;  // output of LzDecodeBlock; the game reset points it at gLoadBuffer

// Expands n input bytes (flag bytes included) into dst and returns the bytes
// written. A truncated stream ends the output early; writing stops once
// `capacity` bytes are out. Reads no byte beyond the n input bytes.
int LzDecode(const u8* src, u8* dst, int n, int capacity);
// A block is a little-endian u32 n followed by n stream bytes; it expands
// into gMapTileData. The stream never reads past the end of the disc buffer
// (load, work or scene buffer) the block lies in, whatever n says; a block in
// none of them is not decoded (0).
int LzDecodeBlock(const void* block);
// The same for a block with `available` readable bytes from its start.
int LzDecodeBlockIn(const void* block, std::size_t available);

}  // namespace KS_EDITION_NS
