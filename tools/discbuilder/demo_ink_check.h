// The demo's window colours against the inks the game prints text in. A
// window shows its picture -- the font sheet's frame cells and the text
// printed into it -- through one colour row. The two-byte drawer shades a
// glyph's thin strokes 1..3 beside its ink 4 (5..7 beside 8 highlighted),
// the one-byte drawer prints 4 (8, 7 and 15 highlighted). So every row that
// shows printed text must give those inks colours that rise from the
// background to the ink, or a kanji's thin strokes vanish or take another
// colour; and the sheet may draw frames and ornaments only in inks no
// printer draws, or they take the strokes' colours. ks-mkdisc --demo runs
// it with the text check.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ksdisc {

// A colour row the game shows printed text through, and what shows it.
struct TextColourRow {
  int row;
  std::string what;
};

// The rows that show printed text: those of the window sprites in
// `spriteCluts` (the data file's sprite colour rows) and those the game's
// screens name in their code.
std::vector<TextColourRow> TextColourRows(const std::vector<std::uint8_t>& spriteCluts);

// Empty when in every row of `rows` of `colourTables` (16 colours of 16
// bits a row) inks 1..4 and 5..8 are not transparent and each is brighter
// than the one before, the first brighter than the background (ink 0), and
// no pixel of `sheet` (the font sheet as DemoFontSheet lays it out) takes
// an ink the printers draw but the text ink 4; else the first fault,
// naming the row and the ink or the sheet's cell.
std::string CheckTextInks(const std::vector<std::uint8_t>& colourTables, const std::vector<std::uint8_t>& sheet,
                          const std::vector<TextColourRow>& rows);
// The same for the edition's (1 USA/Asia, 2 Japan) demo disc and data file.
std::string CheckDemoTextInks(int edition);

}  // namespace ksdisc
