// Encoders for the game's two LZ formats, so synthetic discs carry data the
// game's own decoders expand: the map mesh format (literal runs, near and
// far copies, ring from 990) and the sprite-sheet format (single literals,
// 10-bit offset references of 3..66 bytes, ring from 958).
#pragma once

#include <cstdint>
#include <vector>

namespace ksdisc {

std::vector<std::uint8_t> EncodeMeshLz(const std::vector<std::uint8_t>& data);
std::vector<std::uint8_t> EncodeSheetLz(const std::vector<std::uint8_t>& data);
// A block as the game reads it: a little-endian u32 n, then n stream bytes.
std::vector<std::uint8_t> LzBlock(const std::vector<std::uint8_t>& stream);

}  // namespace ksdisc
