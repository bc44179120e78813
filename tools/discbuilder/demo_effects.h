// The demo discs' battle-effect pictures (synthetic): a 16 x 16 cell for
// every effect sprite id (80..199 and a few above: glows, stars and rings
// of sizes that change from id to id, so a sequence of ids animates) in the
// interface page at video memory (320, 256), texels 0..191 across (88,
// which the screen flashes stretch over the screen, solid), and below them
// the outcome banners' pieces, the number pop-up's digits (sprites 30..39),
// the crystal obstacle's frames (sprites 5..8) and the word pop-up's
// pictures (41, 40, 269, 340: MISS, the bind's and the poison's marks over
// a unit, SUPPORT); the loading screen's word, picture and mark in the data
// file's interface pictures; 32 x 32
// pattern blocks (stripes and waves) from texel 1472 to 2047 across and 256
// to 511 down; the effect palettes 3, 4, 8, 9 and the ghost palette 10 of
// the colour tables; and the effect ids' sprite-table rows (the level-up
// glyph's pieces 338, 339 and 341..343 the solid cell in amber).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace ksdisc {

// Where the effect cells and pattern blocks lie in the interface pages
// file: pages 21, 22 and 23.
inline constexpr std::size_t kDemoEffectPagesAt = 0x08000, kDemoEffectPagesEnd = 0x20000;

// The interface pages (disc file 201) with the effect pictures painted in.
std::vector<std::uint8_t> DemoInterfacePages();
// Paints the effect palettes into the colour tables (disc file 646); the
// rows the number pop-up is drawn through keep the font sheet's empty ink
// see-through (rows 3 and 4 through the window inks).
void PaintDemoEffectPalettes(std::vector<std::uint8_t>* colourTables);
// The colour rows the number pop-up's digits are drawn through.
std::vector<int> DemoPopUpPaletteRows();
// Sets the effect sprites' rows of a sprite-table record; other rows stay.
void DemoEffectSpriteRows(const std::string& id, std::vector<std::uint8_t>* bytes);
// The sprite ids that show a pattern block.
const std::vector<int>& DemoPatternSprites();
// Empty when every cell the effect rows set lies inside its page (a
// rectangle's bytes wrap at 256), else the first that does not.
std::string CheckDemoEffectCells();
// The sprites that show pictures of their own, each a cell no other sprite
// reads: the number pop-up's digits, the crystal's frames, the loading
// screen's mark, picture and word, and the word pop-up's pictures.
std::vector<int> DemoOwnCellSprites();
// The word pop-up's pictures (41, 40, 269, 340: MISS, the bind's mark,
// SUPPORT, the poison's mark), in the order of its picture numbers.
std::vector<int> DemoWordPopUpSprites();
// The loading screen's sprites (its picture 336, word 337 and the mark's
// frames 305 and 306), whose cells lie in the data file's interface
// pictures (gUiTextures' first rectangle, video memory (512, 256)), which
// no load writes over: the screen draws while the interface pages load
// too. And the inks of one's picture, row by row (empty for another
// sprite).
struct DemoCellPicture {
  int w = 0, h = 0;
  std::vector<std::uint8_t> inks;
};
std::vector<int> DemoLoadingSprites();
DemoCellPicture DemoLoadingPicture(int sprite);
// The marks the game floats over a unit while a status lasts (sprite 40
// over a bound unit, 340 over a poisoned one), as the demo paints them: 16
// rows of 32 texels, '#' bright, '+' dimmer, ' ' see-through.
enum class DemoStatus { kBound, kPoisoned };
const std::vector<std::string>& DemoStatusMark(DemoStatus s);

}  // namespace ksdisc
