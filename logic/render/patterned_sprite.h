// Patterned sprite images: a 4-bit sprite picture's silhouette filled with a
// scrolling 32 x 32 pattern, written into one of the effect sprite cells of
// video memory (sprite ids 25..40, 64 x 64 texels each, from word x 576,
// y 256), with that sprite's SpriteRect pointed at it.
#pragma once

#include "base/edition.h"
#include "base/types.h"

namespace KS_EDITION_NS {

inline constexpr int PATTERN_FIRST_SPRITE = 25;
inline constexpr int PATTERN_LAST_SPRITE = 40;  // the last cell inside video memory

// Positions in texels (four to a word). width: a multiple of 8 in 8..64;
// height 1..64; dx, dy in -64..63 (negative ones scroll the other way);
// fill: a texel value 0..15 put where the pattern is transparent (0: none).
// Arguments outside those ranges draw nothing.
void FillSpriteWithPattern(int srcX, int srcY, int width, int height, int patternX, int patternY, int dx, int dy,
                           int spriteId, int fill);

}  // namespace KS_EDITION_NS
