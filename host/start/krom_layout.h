// The built-in kanji glyph table: 16 x 15 glyphs of 30 bytes (15 rows of two
// bytes, the first byte the left 8 pixels, the high bit leftmost, a set bit
// ink) in compact JIS X 0208 order: the non-kanji segments of rows 1-8, then
// the first-level kanji of rows 16-47. Shared by the table generator and
// Krom2RawAdd.
#pragma once

#include <cstdint>

namespace krom {

inline constexpr int kGlyphBytes = 30;
inline constexpr int kGlyphRows = 15;
inline constexpr int kJapaneseGlyphs = 3489;  // non-kanji and first-level kanji
inline constexpr int kUsaGlyphs = 209;        // rows 1-3: punctuation, digits, Latin letters
inline constexpr int kKanjiFirstIndex = 524;
inline constexpr int kKanjiFirstRow = 16;
inline constexpr int kKanjiLastRow = 47;
inline constexpr int kKanjiLastCellOfLastRow = 51;

struct Segment {
  int row, firstCell, lastCell, firstIndex;
};
inline constexpr Segment kSegments[] = {
    {1, 1, 94, 0},    {2, 1, 14, 94},   {2, 26, 33, 108}, {2, 42, 48, 116}, {2, 60, 74, 123}, {2, 82, 89, 138},
    {2, 94, 94, 146}, {3, 16, 25, 147}, {3, 33, 58, 157}, {3, 65, 90, 183}, {4, 1, 83, 209},  {5, 1, 86, 292},
    {6, 1, 24, 378},  {6, 33, 56, 402}, {7, 1, 33, 426},  {7, 49, 81, 459}, {8, 1, 32, 492},
};

// The table index of JIS row and cell, or -1 when the table has no glyph there.
constexpr int IndexOf(int row, int cell) {
  if (cell < 1 || cell > 94) return -1;
  for (const Segment& s : kSegments) {
    if (s.row == row && cell >= s.firstCell && cell <= s.lastCell) return s.firstIndex + cell - s.firstCell;
  }
  if (row < kKanjiFirstRow || row > kKanjiLastRow) return -1;
  if (row == kKanjiLastRow && cell > kKanjiLastCellOfLastRow) return -1;
  return kKanjiFirstIndex + (row - kKanjiFirstRow) * 94 + (cell - 1);
}

}  // namespace krom

// Generated at build time from the font (see scripts/gen-krom-font).
extern const std::uint8_t kKromGlyphs[krom::kJapaneseGlyphs][krom::kGlyphBytes];
