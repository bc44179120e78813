/*
 * Reads a pattern and a source picture back from video memory and keeps only the source's opaque
 * texels. Each kept texel is filled with the pattern texel offset by dx, dy. The result is written
 * into the sprite's cell, and the sprite's SpriteRect is pointed at it.
 */
#include "logic/render/patterned_sprite.h"

#include "host/gpu/libgpu.h"
#include "logic/render/sprite_tables.h"

namespace KS_EDITION_NS {

namespace {

constexpr int kPattern = 32;  // texels square
constexpr int kCell = 64;     // texels square
// Sixteen words hold one 64-texel row of a cell, four texels to a word.
constexpr int kCellWords = kCell / 4;
constexpr int kCellsX = 576;
constexpr int kCellsY = 256;

// Reads texel x of a row, low nibble first: x 5 is bits 4..7 of word 1.
int Nibble(const u16* row, int x) { return (row[x / 4] >> (4 * (x % 4))) & 0xF; }
// ORs into the word, so it relies on `out` starting all zero.
void PutNibble(u16* row, int x, int v) {
  row[x / 4] = static_cast<u16>(row[x / 4] | (v << (4 * (x % 4))));
}

}  // namespace

void FillSpriteWithPattern(int srcX, int srcY, int width, int height, int patternX, int patternY, int dx, int dy,
                           int spriteId, int fill) {
  if (width < 8 || width > kCell || width % 8 != 0 || height < 1 || height > kCell || dx < -64 || dx > 63 ||
      dy < -64 || dy > 63 || fill < 0 || fill > 15 || spriteId < PATTERN_FIRST_SPRITE ||
      spriteId > PATTERN_LAST_SPRITE)
    return;
  // Rows contiguous, as the transfers move them; word-aligned for the u32 interface.
  alignas(4) u16 pattern[kPattern][kPattern / 4] = {};
  alignas(4) u16 source[kCell * kCellWords] = {};
  alignas(4) u16 out[kCell * kCellWords] = {};
  RECT pr{static_cast<s16>(patternX / 4), static_cast<s16>(patternY), kPattern / 4, kPattern};
  StoreImage(&pr, reinterpret_cast<u32*>(pattern));
  DrawSync(0);
  const int words = width / 4;
  RECT sr{static_cast<s16>(srcX / 4), static_cast<s16>(srcY), static_cast<s16>(words), static_cast<s16>(height)};
  StoreImage(&sr, reinterpret_cast<u32*>(source));

  // A negative offset becomes 64 plus itself, which scrolls the same way modulo 32: -1 becomes 63,
  // and 63 % 32 is 31.
  if (dx < 0) dx += 64;
  if (dy < 0) dy += 64;
  for (int y = 0; y < height; ++y) {
    u16* row = &out[y * words];
    for (int x = 0; x < width; ++x) {
      if (Nibble(&source[y * words], x) == 0) continue;  // transparent stays transparent
      int t = Nibble(pattern[(y + dy) % kPattern], (x + dx) % kPattern);
      // Pattern texels of 0 take `fill` when fill is nonzero.
      if (t == 0 && fill != 0) t = fill;
      PutNibble(row, x, t);
    }
  }

  // Cells lie four across: sprite 30 is cell 5, at word x 592 and row 320, with u 64 and v 64.
  const int cell = spriteId - PATTERN_FIRST_SPRITE;
  RECT dst{static_cast<s16>(kCellsX + kCellWords * (cell % 4)), static_cast<s16>(kCellsY + kCell * (cell / 4)),
           static_cast<s16>(words), static_cast<s16>(height)};
  LoadImage(&dst, reinterpret_cast<u32*>(out));
  // Width and height are stored less one.
  SpriteRect[spriteId] = {static_cast<u8>(cell % 4 * kCell), static_cast<u8>(cell / 4 * kCell),
                          static_cast<u8>(width - 1), static_cast<u8>(height - 1)};
  DrawSync(0);
}

}  // namespace KS_EDITION_NS
