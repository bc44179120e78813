// The demo's window colours against the inks the printers and the font sheet
// draw in: both editions' demos give every colour row that shows printed
// text an opaque fill and shades that rise from it to the text and dimmed
// inks and stand clear of it, keep the sheet's empty cells see-through, show
// one frame for one kind of window, and draw frames and ornaments in inks no
// printer draws; a see-through fill, a shade left transparent, as dark as
// the window or near it, shades out of order, an empty cell with a colour,
// two frames for the save and load lists, or a frame in a shade's ink
// fails, naming the row (and its windows) and the ink, or the cell.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/discbuilder/demo.h"
#include "tools/discbuilder/demo_effects.h"
#include "tools/discbuilder/demo_ink_check.h"
#include "tools/discbuilder/demo_stage.h"
#include "tools/discbuilder/demo_text.h"
#include "tools/discbuilder/demo_travel.h"

namespace {

TEST(DemoInkCheck, EveryRowThatShowsTextRampsItsShadesAndTheSheetKeepsThemFree) {
  for (int edition : {1, 2}) {
    SCOPED_TRACE(edition);
    EXPECT_EQ(ksdisc::CheckDemoTextInks(edition), "");
  }
}

TEST(DemoInkCheck, NamesTheRowAndInkOrTheCellThatBreaksTheRamp) {
  // The demo's colour tables and sheet, as the disc carries them.
  std::vector<ksdisc::DemoFile> files = {{646, 0, 0, 0, ksdisc::DemoColourTables()},
                                         {201, 0, 0, 0, std::vector<std::uint8_t>(ksdisc::DemoFontSheet().size())}};
  ksdisc::PatchDemoTextFiles(&files);
  const std::vector<std::uint8_t> tables = files[0].bytes, sheet = files[1].bytes;
  const std::vector<ksdisc::TextColourRow> rows = ksdisc::TextColourRows(ksdisc::DemoRecord("gSpriteCluts", 1));
  EXPECT_EQ(ksdisc::CheckTextInks(tables, sheet, rows), "");
  // A colour planted in a row: row, ink and its red, green and blue.
  struct ColourCase {
    const char* what;
    int row, ink, r, g, b;
    std::string fault;
  };
  const ColourCase colourCases[] = {
      {"the speech boxes' thinnest shade transparent", 25, 1, 0, 0, 0,
       "colour row 25 (the portrait and speech boxes): ink 1 is transparent: a glyph's strokes of that shade "
       "vanish"},
      {"the window bodies' thinnest shade darker than their background", 16, 1, 1, 2, 1,
       "colour row 16 (the window bodies): ink 1 (1, 2, 1) is no brighter than ink 0 (2, 3, 10): a glyph's "
       "shades 1..4 must rise from the background to its ink"},
      {"the focused strip's dimmed shades out of order", 17, 6, 31, 31, 8,
       "colour row 17 (the focused cursor strip): ink 7 (22, 23, 29) is no brighter than ink 6 (31, 31, 8): a "
       "glyph's shades 5..8 must rise from the background to its ink"},
      {"a save list's row with a shade left out", 3, 2, 0, 0, 0,
       "colour row 3 (the save, load and title screens' lists): ink 2 is transparent: a glyph's strokes of that "
       "shade vanish"},
      {"the save list's fill see-through, as the colour tables have it", 3, 0, 0, 0, 0,
       "colour row 3 (the save, load and title screens' lists): ink 0, the fill, is transparent: its text shows "
       "over whatever lies behind the window"},
      {"the highlight's thinnest shade a quarter of the way to white, as the last demo had it", 17, 1, 12, 15, 25,
       "colour row 17 (the focused cursor strip): ink 1 (12, 15, 25) lies 4 steps above the fill (6, 10, 24), "
       "fewer than 9: a plain glyph's strokes of that shade fade into the window"},
      {"the bodies' thinnest dimmed shade just above their fill", 16, 5, 4, 5, 12,
       "colour row 16 (the window bodies): ink 5 (4, 5, 12) lies 2 steps above the fill (2, 3, 10), fewer than 9: "
       "a dimmed glyph's strokes of that shade fade into the window"},
      {"the load list's empty cells in the effects' gold, a block round the title's ornate frame", 4, 14, 28, 20,
       7,
       "colour row 4 (the save, load and title screens' lists): ink 14, the font sheet's empty cells, is not "
       "transparent: a window's empty corners show as a block"},
      {"the load list's frame in the effects' slate, the save list's in the window grey", 4, 9, 10, 15, 18,
       "colour rows 1 and 4 (the save, load and title screens' lists) give the frame's ink 9 different colours, "
       "(20, 22, 28) and (10, 15, 18): one kind of window shows two frames"},
  };
  for (const ColourCase& c : colourCases) {
    SCOPED_TRACE(c.what);
    std::vector<std::uint8_t> t = tables;
    const int v = c.r | c.g << 5 | c.b << 10;
    const std::size_t at = static_cast<std::size_t>(c.row) * 32 + 2 * static_cast<std::size_t>(c.ink);
    t[at] = static_cast<std::uint8_t>(v);
    t[at + 1] = static_cast<std::uint8_t>(v >> 8);
    EXPECT_EQ(ksdisc::CheckTextInks(t, sheet, rows), c.fault);
  }
  // Every pixel of one ink in the sheet repainted in another.
  struct SheetCase {
    const char* what;
    int from, to;
    std::string fault;
  };
  const SheetCase sheetCases[] = {
      {"the plain frame back in ink 2, as the demo drew it before", ksdisc::kDemoSheetFrameInk, 2,
       "the font sheet's cell 0x9F draws in ink 2, which the printers draw text in: frames and ornaments need "
       "inks of their own"},
      {"the alternative frame and the ornaments in the one-byte dimmed text's shadow ink",
       ksdisc::kDemoSheetOrnamentInk, 15,
       "the font sheet's cell 0x6A draws in ink 15, which the printers draw text in: frames and ornaments need "
       "inks of their own"},
  };
  for (const SheetCase& c : sheetCases) {
    SCOPED_TRACE(c.what);
    std::vector<std::uint8_t> s = sheet;
    for (std::uint8_t& b : s)
      for (int shift : {0, 4})
        if ((b >> shift & 15) == c.from) b = static_cast<std::uint8_t>((b & ~(15 << shift)) | c.to << shift);
    EXPECT_EQ(ksdisc::CheckTextInks(tables, s, rows), c.fault);
  }
}

// The effects the game draws through the lists' rows keep off the window
// inks, and no sprite but a window's takes a text row, in both editions'
// demos; a texel in a printer's ink, a window ink given to an ink the
// effects take, or a sprite on a list's row fails, naming it.
TEST(DemoInkCheck, NoEffectOrSpriteTakesAWindowsInkOrTextRow) {
  for (int edition : {1, 2}) {
    SCOPED_TRACE(edition);
    EXPECT_EQ(ksdisc::CheckDemoEffectInks(edition), "");
  }
  const std::vector<std::uint8_t> before = ksdisc::DemoColourTables();
  std::vector<ksdisc::DemoFile> files = {{ksdisc::kDemoColourTablesFile, 0, 0, 0, before},
                                         {ksdisc::kDemoInterfacePagesFile, 0, 0, 0, ksdisc::DemoInterfacePages()}};
  ksdisc::PatchDemoTextFiles(&files);
  const std::vector<std::uint8_t> cluts = ksdisc::DemoRecord("gSpriteCluts", 1);
  const std::vector<ksdisc::TextColourRow> rows = ksdisc::TextColourRows(cluts);
  EXPECT_EQ(ksdisc::CheckEffectInks(files[1].bytes, files[0].bytes, before, cluts, rows), "");
  struct Case {
    const char* what;
    int texelInk;  // put into the first effect texel of page 21 (-1: none)
    int row, ink;  // a window colour given to ink `ink` of row `row` (-1: none)
    int sprite, spriteRow;  // a sprite's colour row (-1: none)
    std::string fault;
  };
  const Case cases[] = {
      {"a cell's texel in the text ink, as the cells were drawn before", 4, -1, -1, -1, -1,
       "the effect texel at (8, 0) of interface page 21 takes ink 4, which the windows colour: an effect drawn "
       "through a list's row shows the window's colour"},
      {"a window colour on the lists' row 3 where the effects draw", -1, 3, ksdisc::kDemoEffectInkFirst, -1, -1,
       "the effect texel at (7, 0) of interface page 21 takes ink 11, which the windows colour: an effect drawn "
       "through a list's row shows the window's colour"},
      {"an item icon on the load list's row 2, as the icons were", -1, -1, -1, 728, 2,
       "sprite 728 takes colour row 2, which shows printed text: a change of the window inks recolours it"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::uint8_t> pages = files[1].bytes, tables = files[0].bytes, sprites = cluts;
    if (c.texelInk >= 0) {
      for (std::size_t at = ksdisc::kDemoEffectPagesAt; at < ksdisc::kDemoEffectPagesEnd; ++at)
        if (pages[at] & 15) {
          pages[at] = static_cast<std::uint8_t>((pages[at] & 0xF0) | c.texelInk);
          break;
        }
    }
    if (c.row >= 0) {
      const std::size_t at = static_cast<std::size_t>(c.row) * 32 + 2 * static_cast<std::size_t>(c.ink);
      tables[at] = 0xFF;
      tables[at + 1] = 0x7F;
    }
    if (c.sprite >= 0) sprites[2 * static_cast<std::size_t>(c.sprite)] = static_cast<std::uint8_t>(c.spriteRow);
    EXPECT_EQ(ksdisc::CheckEffectInks(pages, tables, before, sprites, rows), c.fault);
  }
  // The sprites the game draws through a list's row read the effect pages,
  // or (the loading word) a cell of the resident interface pictures in the
  // effects' inks; one put back on the stage's page, as the demo had them,
  // or on the resident page's paging arrow, drawn in window inks, fails.
  const std::vector<std::uint8_t> columns = ksdisc::DemoRecord("gSpriteTpageIndex", 1);
  const std::vector<std::uint8_t> rects = ksdisc::DemoRecord("SpriteRect", 1);
  const std::vector<std::uint8_t> resident = ksdisc::DemoRecord("gUiTextures", 1);
  EXPECT_EQ(ksdisc::CheckListRowSprites(columns, rects, resident), "");
  struct PageCase {
    int sprite, page;
    bool onTheArrow;  // its cell moved to the resident page's top left
    std::string fault;
  };
  const PageCase pageCases[] = {
      {78, 5, false,
       "sprite 78 (the unit pop-up's gauge bar, which the game draws through colour row 3) reads page 5, not "
       "an effect page: the window inks recolour it"},
      {337, 5, false,
       "sprite 337 (the demonstration's faded loading word, which the game draws through colour row 4) reads "
       "page 5, not an effect page: the window inks recolour it"},
      {337, 24, true,
       "sprite 337 (the demonstration's faded loading word, which the game draws through colour row 4) reads "
       "page 24, whose texel (4, 1) takes ink 15, not an effect's: the window inks recolour it"},
  };
  for (const PageCase& c : pageCases) {
    SCOPED_TRACE(c.fault);
    std::vector<std::uint8_t> moved = columns, cells = rects;
    moved[2 * static_cast<std::size_t>(c.sprite)] = static_cast<std::uint8_t>(c.page);
    moved[2 * static_cast<std::size_t>(c.sprite) + 1] = 0;
    if (c.onTheArrow) cells[4 * static_cast<std::size_t>(c.sprite)] = cells[4 * static_cast<std::size_t>(c.sprite) + 1] = 0;
    EXPECT_EQ(ksdisc::CheckListRowSprites(moved, cells, resident), c.fault);
  }
}

// The carried-items window shows an icon for each slot, sprite 727 plus the
// item, an empty slot's below a one-item window's frame: as the disc and
// data file give them (the interface pages where the game loads them, the
// interface pictures, the colour tables with the window inks), an item's
// icon shows its picture and an empty slot's nothing.
// A sprite of the edition's demo as the game shows it: the colour of each
// texel of its rectangle (0 see-through), through its own colour row or
// through `row` when that is not 0 (a palette the drawing code names);
// empty when its page is none the interface pages file fills nor the data
// file's interface pictures, uploaded at the boot.
class DemoSprites {
 public:
  explicit DemoSprites(int edition)
      : rects_(ksdisc::DemoRecord("SpriteRect", edition)),
        columns_(ksdisc::DemoRecord("gSpriteTpageIndex", edition)),
        cluts_(ksdisc::DemoRecord("gSpriteCluts", edition)),
        resident_(ksdisc::DemoRecord("gUiTextures", edition)) {
    for (const ksdisc::DemoFile& f : ksdisc::DemoDiscFiles(edition)) {
      if (f.row == ksdisc::kDemoInterfacePagesFile) pages_ = f.bytes;
      if (f.row == ksdisc::kDemoColourTablesFile) tables_ = f.bytes;
    }
  }
  std::vector<int> Shown(int sprite, int row = 0) const {
    // The pages the interface pages file fills (the game's upload), and the
    // first rectangle of the interface pictures (page column 24): page
    // column, the bytes, their offset and its lines.
    struct Page {
      int column;
      const std::vector<std::uint8_t>* bytes;
      std::size_t at;
      int lines;
    };
    const Page kFilled[] = {{26, &pages_, 0x00000, 96},  {21, &pages_, 0x08000, 256}, {22, &pages_, 0x10000, 256},
                            {23, &pages_, 0x18000, 256}, {6, &pages_, 0x20000, 256},  {24, &resident_, 0, 256}};
    const std::size_t s = static_cast<std::size_t>(sprite);
    const int u = rects_[4 * s], v = rects_[4 * s + 1], w = rects_[4 * s + 2] + 1, h = rects_[4 * s + 3] + 1;
    const int column = columns_[2 * s] | columns_[2 * s + 1] << 8;
    if (row == 0) row = cluts_[2 * s] | cluts_[2 * s + 1] << 8;
    std::vector<int> shown;
    for (const Page& p : kFilled) {
      if (p.column != column || v + h > p.lines) continue;
      for (int y = v; y < v + h; ++y)
        for (int x = u; x < u + w; ++x) {
          const std::uint8_t b = (*p.bytes)[p.at + static_cast<std::size_t>(y) * 128 + static_cast<std::size_t>(x) / 2];
          const int ink = x % 2 ? b >> 4 : b & 15;
          const std::size_t at = static_cast<std::size_t>(row) * 32 + 2 * static_cast<std::size_t>(ink);
          shown.push_back(tables_[at] | tables_[at + 1] << 8);
        }
    }
    return shown;
  }
  static int Count(const std::vector<int>& shown) {
    return static_cast<int>(shown.size()) - static_cast<int>(std::count(shown.begin(), shown.end(), 0));
  }

 private:
  std::vector<std::uint8_t> rects_, columns_, cluts_, resident_, pages_, tables_;
};

TEST(DemoInkCheck, AnItemsIconShowsItsPictureAndAnEmptySlotsNothing) {
  const DemoSprites sprites(1);
  struct Case {
    int item;
    bool pictured;
  };
  const Case cases[] = {{0, false}, {1, true}, {12, true}, {46, true}, {58, true}, {100, true}};
  for (const Case& c : cases) {
    const std::vector<int> shown = sprites.Shown(727 + c.item);
    ASSERT_FALSE(shown.empty()) << "item " << c.item << ": its icon reads a page the file does not fill";
    if (c.pictured)
      EXPECT_GT(DemoSprites::Count(shown), 0) << "item " << c.item;
    else
      EXPECT_EQ(DemoSprites::Count(shown), 0) << "item " << c.item << ": the empty slot's icon shows texels";
  }
}

// The number pop-up draws a value's digits (sprites 30..39) opaque through
// the colour its spawner names (3 by default, 4 a struck unit's damage, 8
// a healing, 9 the folding box's count), the word pop-up its MISS, bind
// mark, SUPPORT and poison mark (41, 40, 269, 340) through 3, 8 (a missed
// spell) or 9 (the folding box), and the crystal obstacle animates sprites 5..8
// through their own rows: each shows a picture of its own, its background
// see-through (a cell drawn whole showed a solid block over the unit, or a
// block on the map cycling the stage page's colours), and every one of
// them reads a cell no other sprite reads, inside its page.
TEST(DemoInkCheck, ThePopUpsDigitsAndTheCrystalsFramesShowPicturesOverASeeThroughBackground) {
  const DemoSprites sprites(1);
  auto range = [](int first, int count) {
    std::vector<int> ids;
    for (int k = 0; k < count; ++k) ids.push_back(first + k);
    return ids;
  };
  struct Case {
    const char* what;
    std::vector<int> sprites;
    int row;
  };
  const std::vector<int> words = ksdisc::DemoWordPopUpSprites();
  ASSERT_EQ(words, (std::vector<int>{41, 40, 269, 340}));
  const Case cases[] = {{"a digit, default colour", range(30, 10), 3}, {"a digit, damage", range(30, 10), 4},
                        {"a digit, healing", range(30, 10), 8},        {"a digit, the folding box", range(30, 10), 9},
                        {"a word, default colour", words, 3},         {"a word, a missed spell", words, 8},
                        {"a word, the folding box", words, 9},        {"a word, the overhead marker", words, 0},
                        {"a crystal frame", range(5, 4), 0}};
  for (const Case& c : cases) {
    std::vector<std::vector<int>> pictures;
    for (int sprite : c.sprites) {
      SCOPED_TRACE(testing::Message() << c.what << ": sprite " << sprite);
      const std::vector<int> shown = sprites.Shown(sprite, c.row);
      ASSERT_FALSE(shown.empty()) << "its rectangle reads a page the interface pages file does not fill";
      const int n = DemoSprites::Count(shown);
      EXPECT_GT(n, 0) << "nothing shows";
      EXPECT_LE(2 * n, static_cast<int>(shown.size())) << "its background shows: " << n << " of " << shown.size();
      for (const std::vector<int>& other : pictures) EXPECT_TRUE(shown != other) << "the same picture as another";
      pictures.push_back(shown);
    }
  }
  EXPECT_EQ(ksdisc::CheckDemoEffectCells(), "");
  const std::vector<int> own = ksdisc::DemoOwnCellSprites();
  for (int sprite : words) EXPECT_NE(std::find(own.begin(), own.end(), sprite), own.end()) << sprite;
  for (int edition : {1, 2}) {
    SCOPED_TRACE(edition);
    EXPECT_EQ(ksdisc::CheckOwnCells(ksdisc::DemoRecord("SpriteRect", edition),
                                    ksdisc::DemoRecord("gSpriteTpageIndex", edition), own),
              "");
  }
}

// The own-cell check names the first sprite whose cell meets another's in
// the same page, and passes cells that only touch or lie in other pages.
TEST(DemoInkCheck, AnOwnCellMeetingAnotherSpritesCellIsNamed) {
  struct Sprite {
    int u, v, w, h, page;
  };
  struct Case {
    const char* what;
    Sprite own, other;
    std::string fault;
  };
  const Case cases[] = {
      {"apart", {0, 0, 16, 16, 21}, {16, 0, 16, 16, 21}, ""},
      {"another page", {0, 0, 16, 16, 21}, {0, 0, 16, 16, 22}, ""},
      {"overlapping corner", {0, 0, 16, 16, 21}, {15, 15, 16, 16, 21},
       "sprite 0 reads texels (15, 15) of page 21 that sprite 1 reads too: it shows the other's picture, or the other "
       "shows its own"},
      {"inside", {0, 200, 48, 16, 21}, {8, 204, 4, 4, 21},
       "sprite 0 reads texels (8, 204) of page 21 that sprite 1 reads too: it shows the other's picture, or the other "
       "shows its own"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::uint8_t> rects, columns;
    for (const Sprite& s : {c.own, c.other}) {
      rects.insert(rects.end(), {static_cast<std::uint8_t>(s.u), static_cast<std::uint8_t>(s.v),
                                 static_cast<std::uint8_t>(s.w - 1), static_cast<std::uint8_t>(s.h - 1)});
      columns.insert(columns.end(), {static_cast<std::uint8_t>(s.page), 0});
    }
    EXPECT_EQ(ksdisc::CheckOwnCells(rects, columns, {0}), c.fault);
  }
  EXPECT_EQ(ksdisc::CheckOwnCells({}, {}, {3}), "sprite 3 has no rectangle or page in the data file");
}

// Every face the demo draws in a face box is opaque in its colour row, in
// both editions: each picture of the sprite banks and each dojo portrait
// cell; a texel of ink 0 (as the faces' band gaps were) or a face drawn
// through a list's row, which leaves the font sheet's empty ink
// see-through, fails, naming the face, the texel and the ink.
TEST(DemoInkCheck, EveryFaceIsOpaqueInItsColourRow) {
  for (int edition : {1, 2}) {
    SCOPED_TRACE(edition);
    const std::vector<ksdisc::DemoFile> files = ksdisc::DemoDiscFiles(edition);
    std::vector<std::uint8_t> tables;
    for (const ksdisc::DemoFile& f : files)
      if (f.row == ksdisc::kDemoColourTablesFile) tables = f.bytes;
    const std::vector<std::uint8_t> palettes = ksdisc::DemoRecord("SpritePaletteTable", edition);
    const std::vector<ksdisc::FacePicture> faces =
        ksdisc::DemoFacePictures(files, palettes, ksdisc::DemoRecord("gSpriteCluts", edition));
    // 719 bank pictures (ids 1..719) and 62 dojo cells, those of colour row
    // 0 once for each face sprite's row.
    std::size_t rowZero = 0;
    for (std::size_t id = 1; id < 720; ++id) rowZero += palettes[id] == 0;
    for (int id : ksdisc::DemoDojoPortraitIds()) rowZero += palettes[static_cast<std::size_t>(id)] == 0;
    EXPECT_EQ(faces.size(), 719 + 62 + rowZero);
    EXPECT_EQ(ksdisc::CheckFacePictures(faces, tables), "");
    if (edition != 1) continue;
    struct Case {
      const char* what;
      std::size_t face;
      int texel, ink, row;  // the texel's new ink, the face's new row (-1: kept)
      std::string fault;
    };
    const Case cases[] = {
        {"a band's gap left see-through", 7, 3 * 48 + 2, 0, -1,
         "face picture 8 (sprite bank file 204): texel (2, 3) takes ink 0, which most colour rows leave see-through: "
         "a face keeps off it, or the map shows through the face box"},
        {"member 1's face through the title list's row, whose empty ink the windows leave see-through", 0, 5,
         ksdisc::kDemoSheetEmptyInk, 1,
         "face picture 1 (sprite bank file 204): texel (5, 0) takes ink 14, which colour row 1 leaves see-through: "
         "the map shows through the face box"},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(c.what);
      std::vector<ksdisc::FacePicture> planted = faces;
      planted[c.face].inks[static_cast<std::size_t>(c.texel)] = static_cast<std::uint8_t>(c.ink);
      if (c.row >= 0) planted[c.face].row = c.row;
      EXPECT_EQ(ksdisc::CheckFacePictures(planted, tables), c.fault);
    }
  }
}

}  // namespace
