// The demo's window colours against the inks the game prints text in. A
// window shows its picture -- the font sheet's frame cells and the text
// printed into it -- through one colour row. The two-byte drawer shades a
// glyph's thin strokes 1..3 beside its ink 4 (5..7 beside 8 dimmed), the
// one-byte drawer prints 4 (8, 7 and 15 dimmed), and the clear pixels of
// both are 0, the window's fill. So every row that shows printed text must
// give the fill an opaque colour and those inks colours that rise from it to
// the ink and stand well clear of it, or a kanji's thin strokes vanish, fade
// into the window (most are drawn half-transparent over the map) or take
// another colour; the focused and unfocused cursor strips, a window's
// highlight, are rows of their own and held the same way. The sheet may draw
// frames and ornaments only in inks no printer draws, or they take the
// strokes' colours; its empty cells must stay see-through, and the rows of
// one kind of window must show one frame. ks-mkdisc --demo runs it with the
// text check.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/discbuilder/demo.h"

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
// bits a row; 0 is see-through) ink 0 is opaque; inks 1..4 and 5..8 are not
// transparent, each is brighter than the one before, the first brighter than
// the fill (ink 0), and each stands at least 9 steps of brightness (of 31)
// above the fill; the sheet's empty ink is transparent; rows that show the
// same windows give the frame's inks the same colours; and no pixel of
// `sheet` (the font sheet as DemoFontSheet lays it out) takes an ink the
// printers draw but the text ink 4; else the first fault, naming the row
// (and what it shows) and the ink, or the sheet's cell.
std::string CheckTextInks(const std::vector<std::uint8_t>& colourTables, const std::vector<std::uint8_t>& sheet,
                          const std::vector<TextColourRow>& rows);
// The same for the edition's (1 USA/Asia, 2 Japan) demo disc and data file.
std::string CheckDemoTextInks(int edition);

// The game draws many effects through colour rows named in its code, rows 3
// and 4 among them, which show the lists' text; so an effect must keep off
// every ink a text row gives a window colour, or a change of the window
// inks recolours it. Empty when no texel of the effect pages of `pages`
// (the interface pages file) but the see-through 0 takes an ink that one of
// `rows` colours in `colourTables` differently from `effectTables` (the
// colour tables before the window inks went in) or that the printers or the
// font sheet draw in (the sheet's empty ink is allowed when it is
// see-through in every one of `rows` and every row the number pop-up is
// drawn through), and no sprite of `spriteCluts` but the windows' takes
// a text row; else the first fault, naming the texel or the sprite.
std::string CheckEffectInks(const std::vector<std::uint8_t>& pages, const std::vector<std::uint8_t>& colourTables,
                            const std::vector<std::uint8_t>& effectTables,
                            const std::vector<std::uint8_t>& spriteCluts, const std::vector<TextColourRow>& rows);
// Sprites the game draws through one of the lists' rows, named in its code,
// must show the effects' inks alone: they read the effect pages (21..23),
// which CheckEffectInks holds to those inks, or a cell of the interface
// pictures' first rectangle (page 24, resident from the boot: the loading
// word) whose texels take none but those inks. Empty when each sprite of
// `columns` (the data file's page columns; `rects` its SpriteRect,
// `uiTextures` its gUiTextures) does, else the first that does not.
std::string CheckListRowSprites(const std::vector<std::uint8_t>& columns, const std::vector<std::uint8_t>& rects,
                                const std::vector<std::uint8_t>& uiTextures);
// A sprite that shows a picture of its own must read a cell no other sprite
// reads: empty when none of `sprites` has a rectangle of `rects` (the data
// file's SpriteRect) that meets another sprite's in the same page of
// `columns`, else the first such pair.
std::string CheckOwnCells(const std::vector<std::uint8_t>& rects, const std::vector<std::uint8_t>& columns,
                          const std::vector<int>& sprites);
// All of these for the edition's demo disc and data file (the effect cells
// inside their pages, CheckDemoEffectCells; DemoOwnCellSprites each in a
// cell of its own).
std::string CheckDemoEffectInks(int edition);

// A face the game draws in a face box, the target's face box or the
// dojo's: the inks of its 48 x 48 texels, line by line, and the colour row
// it is drawn through.
struct FacePicture {
  std::string what;
  std::vector<std::uint8_t> inks;
  int row;
};
// The demo's faces as the game loads them: every picture of the sprite
// banks among `files` (ids 1 on; the banks' face slots, which the boxes,
// the scene actors and the battles' enemies show) and every cell of the
// dojo's portraits file, each through the colour row `paletteTable` (the
// data file's SpritePaletteTable) gives its id; a row of 0 draws through
// the face sprites' own rows of `spriteCluts` (sprites 17 and 21), so such
// a picture is listed once for each.
std::vector<FacePicture> DemoFacePictures(const std::vector<DemoFile>& files,
                                          const std::vector<std::uint8_t>& paletteTable,
                                          const std::vector<std::uint8_t>& spriteCluts);
// A face box is drawn over the map and the units, and a console texture's
// see-through colour is the colour 0 (the texel's ink 0 in most rows, or
// any ink its row leaves 0; a face keeps off ink 0 in every row): empty when no texel of `faces` is see-through
// in `colourTables`, else the first such texel, naming the face, the texel
// and its ink and row.
std::string CheckFacePictures(const std::vector<FacePicture>& faces, const std::vector<std::uint8_t>& colourTables);

// The text inks', the effect inks' and the faces' checks of the edition's
// demo, the disc's files built once.
std::string CheckDemoInks(int edition);

}  // namespace ksdisc
