// The demo's text data: the font sheet drawn from our own font, the window
// palettes, the string table and the Japanese edition's extra glyphs, and
// the body-sprite rows of the preset windows. Synthetic.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/discbuilder/demo.h"

namespace ksdisc {

// The disc files of the interface pages (the font sheet at their start) and
// of the colour tables; the window sprites: the cursor strip, then a body
// for each window id.
inline constexpr int kDemoInterfacePagesFile = 201, kDemoColourTablesFile = 646;
inline constexpr int kDemoWindowSprites = 657, kDemoWindowSpriteCount = 71;

// The font sheet's inks. Glyphs, digits and captions take the printers'
// text ink; frames and ornaments take inks no printer draws (the two-byte
// drawer shades a glyph's thin strokes 1..3, or 5..7 dimmed, and the
// one-byte dimmed text puts 15 after its strokes), so a window's colour row
// can give the shades a ramp towards the text ink and still show frames
// and ornaments in colours of their own; empty cells are transparent.
inline constexpr int kDemoSheetTextInk = 4, kDemoSheetFrameInk = 9, kDemoSheetOrnamentInk = 10,
                     kDemoSheetEmptyInk = 14;

// Colour rows 1..4, which the save, load and title screens' lists take as
// their style or line count, show printed text: PatchDemoTextFiles gives
// them the window inks. The demo's own sprites that would take one of them
// take instead the row DemoSpriteRow names, to which DemoColourTables copies
// the row's own colours.
inline constexpr int kDemoListRowFirst = 1, kDemoListRowLast = 4;
constexpr int DemoSpriteRow(int row) {
  constexpr int kCopies[] = {13, 11, 26, 15};  // of rows 1..4, rows no other sprite takes
  return row >= kDemoListRowFirst && row <= kDemoListRowLast ? kCopies[row - kDemoListRowFirst] : row;
}

// The inks a window row leaves to the effects. The game draws many effects
// through colour rows it names in its code, rows 3 and 4 among them, which
// show the lists' text; so the effects' cells and patterns take only these
// inks, which no window colours, and a change of the window inks leaves
// every effect as it was.
inline constexpr int kDemoEffectInkFirst = 11, kDemoEffectInks = 3;

// The glyph digits 0xB4..0xBD and the slash 0xBE are the numbers of the
// unit pop-up's window 28, which the game shows at half its picture's
// width: each is a 3 x 7 glyph (bit 2 the left column of row r, 0..6) whose
// columns the sheet paints two texels wide, so every other texel the
// narrowed window shows still draws the whole glyph. 0 for another
// character.
int DemoPopUpGlyphRow(char c, int r);
inline constexpr int kDemoPopUpGlyphColumns = 3, kDemoPopUpGlyphRows = 7, kDemoPopUpGlyphTop = 1;

// The font sheet's 32 x 8 cells (64 words by 96 lines of 4-bit pixels, as
// the interface-pages file carries them at its start): font slots 1..155,
// frame pieces, ornaments, glyph digits and captions; cell 0 empty.
std::vector<std::uint8_t> DemoFontSheet();
// Puts the font sheet into the interface-pages file and the window colours
// into the colour tables of `files`.
void PatchDemoTextFiles(std::vector<DemoFile>* files);
// Fills the demo data file's string table, the spells' and items'
// descriptions, extra glyphs and the preset windows' sprite rows; other ids
// are left alone.
void DemoTextRecord(const std::string& id, int edition, std::vector<std::uint8_t>* bytes);
// The width of one record of a description table of `bytes` bytes (a record
// a spell or item); 0 for an id that is none.
inline constexpr std::size_t kDemoSpells = 72, kDemoItems = 101;
std::size_t DemoDescriptionWidth(const std::string& id, std::size_t bytes);

}  // namespace ksdisc
