// Our own 8 x 9 one-byte font, in the slot order of the font sheet's cells:
// 0 a solid block, 2..11 digits, 12 "-", 13..38 small letters, 39..42
// ' " < #, 68..93 capitals, 94..102 . , : ! ? % = / +, 103..110 the eight
// pieces of the alternative window frame; 1, 128 and 111..155 are blank and
// the kana slots 43..67 are left blank too. Process-wide and constant: the
// editions copy it into their BuiltinFont (which a language pack may
// rewrite), and the demo disc builder draws its font sheet from it.
#pragma once

#include <array>
#include <cstdint>

namespace ks {

inline constexpr int kBuiltinFontSlots = 156;
inline constexpr int kGlyphRows = 9;
using FontGlyph = std::array<std::uint8_t, kGlyphRows>;

namespace font_detail {

// A 5 x 7 picture, row by row ('#' ink), put at columns 1..5 and rows 1..7 of
// the 8 x 9 cell so that printed glyphs keep a gap on every side.
constexpr FontGlyph Pic(const char* p) {
  FontGlyph g{};
  for (int r = 0; r < 7; ++r) {
    std::uint8_t row = 0;
    for (int c = 0; c < 5; ++c)
      if (p[r * 5 + c] == '#') row = static_cast<std::uint8_t>(row | (0x40 >> c));
    g[static_cast<std::size_t>(r) + 1] = row;
  }
  return g;
}

// Frame piece: `top`, `bottom`, `left`, `right` say which sides carry the
// line (a corner has two, an edge one); the line runs through the cell's
// middle when a side is not drawn, so corners and edges join.
constexpr FontGlyph Frame(bool top, bool bottom, bool left, bool right) {
  FontGlyph g{};
  const bool horizontal = top || bottom, vertical = left || right;
  const int rowAt = top ? 1 : 7, colBit = left ? 0x40 : 0x02;
  for (int r = 0; r < kGlyphRows; ++r) {
    std::uint8_t row = 0;
    if (vertical) {
      const bool inSpan = !horizontal || (top ? r >= rowAt : r <= rowAt);
      if (inSpan) row = static_cast<std::uint8_t>(row | colBit);
    }
    if (horizontal && r == rowAt) {
      row = vertical ? static_cast<std::uint8_t>(left ? 0x7F : 0xFE) : 0xFF;
    }
    g[static_cast<std::size_t>(r)] = row;
  }
  return g;
}

constexpr std::array<FontGlyph, kBuiltinFontSlots> MakeFont() {
  std::array<FontGlyph, kBuiltinFontSlots> f{};
  f[0] = FontGlyph{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
  const char* digits[10] = {
      " ### #   ##  ### # ###  ##   # ### ", "  #   ##    #    #    #    #   ### ", " ### #   #    #   #   #   #   #####",
      "#####   #   #     #     ##   # ### ", "   #   ##  # # #  # #####   #    # ", "######    ####     #    ##   # ### ",
      "  ##  #   #    #### #   ##   # ### ", "#####    #   #   #   #    #    #   ", " ### #   ##   # ### #   ##   # ### ",
      " ### #   ##   # ####    #   #  ##  "};
  for (int d = 0; d < 10; ++d) f[static_cast<std::size_t>(2 + d)] = Pic(digits[d]);
  f[12] = Pic("               #####               ");
  const char* capitals[26] = {
      " ### #   ##   #######   ##   ##   #", "#### #   ##   ##### #   ##   ##### ", " ### #   ##    #    #    #   # ### ",
      "#### #   ##   ##   ##   ##   ##### ", "######    #    #### #    #    #####", "######    #    #### #    #    #    ",
      " ### #   ##    # ####   ##   # ####", "#   ##   ##   #######   ##   ##   #", " ###   #    #    #    #    #   ### ",
      "  ###   #    #    #    # #  #  ##  ", "#   ##  # # #  ##   # #  #  # #   #", "#    #    #    #    #    #    #####",
      "#   ### ### # ## # ##   ##   ##   #", "#   ###  ## # ##  ###   ##   ##   #", " ### #   ##   ##   ##   ##   # ### ",
      "#### #   ##   ##### #    #    #    ", " ### #   ##   ##   ## # ##  #  ## #", "#### #   ##   ##### # #  #  # #   #",
      " #####    #     ###     #    ##### ", "#####  #    #    #    #    #    #  ", "#   ##   ##   ##   ##   ##   # ### ",
      "#   ##   ##   ##   ##   # # #   #  ", "#   ##   ##   ## # ## # ## # # # # ", "#   ##   # # #   #   # # #   ##   #",
      "#   ##   # # #   #    #    #    #  ", "#####    #   #   #   #   #    #####"};
  for (int i = 0; i < 26; ++i) f[static_cast<std::size_t>(68 + i)] = Pic(capitals[i]);
    // Small letters share the capitals' pictures (the glyph map sends both
  // cases to the capitals; the slots are filled for a language pack's use).
  for (int i = 0; i < 26; ++i) f[static_cast<std::size_t>(13 + i)] = f[static_cast<std::size_t>(68 + i)];
  f[39] = Pic("  #    #   #                       ");
  f[40] = Pic(" # #  # #  # #                     ");
  f[41] = Pic("   #   #   #   #     #     #     # ");
  f[42] = Pic(" # #  # # ##### # # ##### # #  # # ");
  f[94] = Pic("                         ##   ##   ");
  f[95] = Pic("                     ##    #   #   ");
  f[96] = Pic("      ##   ##        ##   ##       ");
  f[97] = Pic("  #    #    #    #    #         #  ");
  f[98] = Pic(" ### #   #    #   #   #         #  ");
  f[99] = Pic("##   ##  #   #   #   #   #  ##   ##");
  f[100] = Pic("          #####     #####          ");
  f[101] = Pic("    #    #   #   #   #   #    #    ");
  f[102] = Pic("       #    #  #####  #    #       ");
  // Alternative frame: corners, top edge, sides, bottom edge.
  f[103] = Frame(true, false, true, false);
  f[104] = Frame(true, false, false, false);
  f[105] = Frame(true, false, false, true);
  f[106] = Frame(false, false, true, false);
  f[107] = Frame(false, false, false, true);
  f[108] = Frame(false, true, true, false);
  f[109] = Frame(false, true, false, false);
  f[110] = Frame(false, true, false, true);
  return f;
}

}  // namespace font_detail

inline constexpr std::array<FontGlyph, kBuiltinFontSlots> kBuiltinFontGlyphs = font_detail::MakeFont();

// The frame pieces of a window frame, for a font sheet: `piece` 0..7 is
// top-left, top, top-right, left, right, bottom-left, bottom, bottom-right.
constexpr FontGlyph FramePiece(int piece) {
  switch (piece) {
    case 0: return font_detail::Frame(true, false, true, false);
    case 1: return font_detail::Frame(true, false, false, false);
    case 2: return font_detail::Frame(true, false, false, true);
    case 3: return font_detail::Frame(false, false, true, false);
    case 4: return font_detail::Frame(false, false, false, true);
    case 5: return font_detail::Frame(false, true, true, false);
    case 6: return font_detail::Frame(false, true, false, false);
    default: return font_detail::Frame(false, true, false, true);
  }
}

}  // namespace ks
