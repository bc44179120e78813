#include "tools/discbuilder/demo_ink_check.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "tools/discbuilder/demo.h"
#include "tools/discbuilder/demo_battle.h"
#include "tools/discbuilder/demo_battle_marks.h"
#include "tools/discbuilder/demo_effects.h"
#include "tools/discbuilder/demo_stage.h"
#include "tools/discbuilder/demo_text.h"
#include "tools/discbuilder/demo_travel.h"

namespace ksdisc {

namespace {

constexpr int kInkRowBytes = 32;  // 16 colours

// What the printers draw text in: the two-byte drawer's shades 1..4 and,
// dimmed, 5..8; the one-byte drawer's 4 and, dimmed, 8 and 7 with
// 15 after a stroke.
bool PrinterInk(int v) { return (v >= 1 && v <= 8) || v == 15; }

struct InkColour {
  int r, g, b;
  int raw;  // as the table holds it: 0 is see-through, 0x8000 drawn black
};

InkColour ColourAt(const std::vector<std::uint8_t>& tables, int row, int ink) {
  const std::size_t at = static_cast<std::size_t>(row) * kInkRowBytes + 2 * static_cast<std::size_t>(ink);
  const int v = at + 1 < tables.size() ? tables[at] | tables[at + 1] << 8 : 0;
  return {v & 31, v >> 5 & 31, v >> 10 & 31, v};
}

bool Transparent(const InkColour& c) { return c.raw == 0; }

// Brightness as the eye weighs the channels, 1000 a step of a channel.
int Brightness(const InkColour& c) { return 299 * c.r + 587 * c.g + 114 * c.b; }

// How far each stroke ink must stand from the fill, in channel steps of
// brightness (of 31): most windows are drawn half-transparent, which halves
// the difference over whatever lies beneath, and a thin stroke nearer its
// fill than this fades into the window over a bright unit or in the strip.
constexpr int kLeastStrokeSteps = 9;

std::string Describe(const InkColour& c) {
  return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
}

std::string Hex(int v) {
  static const char kDigits[] = "0123456789ABCDEF";
  return std::string("0x") + kDigits[v >> 4 & 15] + kDigits[v & 15];
}

}  // namespace

std::vector<TextColourRow> TextColourRows(const std::vector<std::uint8_t>& spriteCluts) {
  std::vector<TextColourRow> rows;
  std::set<int> seen;
  auto add = [&](int row, const std::string& what) {
    if (seen.insert(row).second) rows.push_back({row, what});
  };
  // The window sprites: sprite 657 is the focused window's cursor strip,
  // which shows the highlighted line of its window's picture; the rest are
  // the windows' bodies.
  for (int s = kDemoWindowSprites; s < kDemoWindowSprites + kDemoWindowSpriteCount; ++s) {
    const std::size_t at = 2 * static_cast<std::size_t>(s);
    if (at + 1 >= spriteCluts.size()) break;
    const int row = spriteCluts[at] | spriteCluts[at + 1] << 8;
    add(row, s == kDemoWindowSprites ? "the focused cursor strip" : "the window bodies");
  }
  // Rows the screens give their windows in their code: the strip of a
  // window without the focus (the window handler's draw), the panels and
  // names of units not of the player's side (the status and pop-up panels,
  // targeting, the attack's and spell's names, the turn and terrain
  // panels), the portrait and speech boxes (the portrait boxes, the scene
  // actors' dialogue), and the save, load and title screens' lists, which
  // take their style (2 yes/no, 3 the slots) or their line count (1..4) as
  // their row (save_boxes.cpp).
  add(19, "a cursor strip without the focus");
  add(23, "the panels of units not of the player's side");
  add(25, "the portrait and speech boxes");
  for (int r = kDemoListRowFirst; r <= kDemoListRowLast; ++r) add(r, "the save, load and title screens' lists");
  return rows;
}

std::string CheckTextInks(const std::vector<std::uint8_t>& colourTables, const std::vector<std::uint8_t>& sheet,
                          const std::vector<TextColourRow>& rows) {
  for (const TextColourRow& row : rows) {
    const std::string name = "colour row " + std::to_string(row.row) + " (" + row.what + ")";
    const InkColour fill = ColourAt(colourTables, row.row, 0);
    if (Transparent(fill))
      return name + ": ink 0, the fill, is transparent: its text shows over whatever lies behind the window";
    for (int first : {1, 5}) {
      InkColour before = fill;
      int beforeInk = 0;
      for (int ink = first; ink < first + 4; ++ink) {
        const InkColour c = ColourAt(colourTables, row.row, ink);
        if (Transparent(c))
          return name + ": ink " + std::to_string(ink) + " is transparent: a glyph's strokes of that shade vanish";
        if (Brightness(c) <= Brightness(before))
          return name + ": ink " + std::to_string(ink) + " " + Describe(c) + " is no brighter than ink " +
                 std::to_string(beforeInk) + " " + Describe(before) + ": a glyph's shades " + std::to_string(first) +
                 ".." + std::to_string(first + 3) + " must rise from the background to its ink";
        if (Brightness(c) - Brightness(fill) < 1000 * kLeastStrokeSteps)
          return name + ": ink " + std::to_string(ink) + " " + Describe(c) + " lies " +
                 std::to_string((Brightness(c) - Brightness(fill)) / 1000) + " steps above the fill " +
                 Describe(fill) + ", fewer than " + std::to_string(kLeastStrokeSteps) + ": " +
                 (first == 1 ? "a plain" : "a dimmed") + " glyph's strokes of that shade fade into the window";
        before = c;
        beforeInk = ink;
      }
    }
    if (!Transparent(ColourAt(colourTables, row.row, kDemoSheetEmptyInk)))
      return name + ": ink " + std::to_string(kDemoSheetEmptyInk) +
             ", the font sheet's empty cells, is not transparent: a window's empty corners show as a block";
    // Windows of one kind show one frame, whichever of their rows they take.
    for (const TextColourRow& other : rows) {
      if (other.row == row.row) break;
      if (other.what != row.what) continue;
      for (int ink : {kDemoSheetFrameInk, kDemoSheetOrnamentInk}) {
        const InkColour a = ColourAt(colourTables, other.row, ink), b = ColourAt(colourTables, row.row, ink);
        if (a.raw != b.raw)
          return "colour rows " + std::to_string(other.row) + " and " + std::to_string(row.row) + " (" + row.what +
                 ") give the frame's ink " + std::to_string(ink) + " different colours, " + Describe(a) + " and " +
                 Describe(b) + ": one kind of window shows two frames";
      }
    }
  }
  // The sheet's cells are 8 pixels by 9 lines, 32 across, 4 bits a pixel.
  constexpr int kCellsAcross = 32, kLineBytes = kCellsAcross * 8 / 2;
  for (std::size_t at = 0; at < sheet.size(); ++at)
    for (int half = 0; half < 2; ++half) {
      const int v = half ? sheet[at] >> 4 : sheet[at] & 15;
      if (!PrinterInk(v) || v == kDemoSheetTextInk) continue;
      const int x = static_cast<int>(at % kLineBytes) * 2 + half, y = static_cast<int>(at / kLineBytes);
      const int cell = y / 9 * kCellsAcross + x / 8;
      return "the font sheet's cell " + Hex(cell) + " draws in ink " + std::to_string(v) +
             ", which the printers draw text in: frames and ornaments need inks of their own";
    }
  return "";
}

namespace {

// The edition's demo disc's colour tables and interface pages (the font
// sheet at their start); false when it carries none. `files` keeps the
// disc's files when given.
bool DemoInkFiles(int edition, std::vector<std::uint8_t>* tables, std::vector<std::uint8_t>* pages,
                  std::vector<DemoFile>* files = nullptr) {
  std::vector<DemoFile> disc = DemoDiscFiles(edition);
  for (const DemoFile& f : disc) {
    if (f.row == kDemoColourTablesFile) *tables = f.bytes;
    if (f.row == kDemoInterfacePagesFile) *pages = f.bytes;
  }
  if (files) *files = std::move(disc);
  return !tables->empty() && !pages->empty();
}

constexpr int kFaceSize = 48;
constexpr int kFaceSprites[] = {17, 21};  // the top and the bottom box's face; 21 also the windows'

int Word(const std::vector<std::uint8_t>& bytes, std::size_t at) {
  return at + 1 < bytes.size() ? bytes[at] | bytes[at + 1] << 8 : 0;
}

// A face's 48 x 48 inks read from 4-bit texels, `lineBytes` bytes a line
// from `at`; empty when the bytes end before it.
std::vector<std::uint8_t> FaceInks(const std::vector<std::uint8_t>& bytes, std::size_t at, std::size_t lineBytes) {
  if (at + (kFaceSize - 1) * lineBytes + kFaceSize / 2 > bytes.size()) return {};
  std::vector<std::uint8_t> inks;
  for (int y = 0; y < kFaceSize; ++y)
    for (int x = 0; x < kFaceSize; ++x)
      inks.push_back(static_cast<std::uint8_t>(bytes[at + y * lineBytes + x / 2] >> (4 * (x % 2)) & 15));
  return inks;
}

}  // namespace

std::vector<FacePicture> DemoFacePictures(const std::vector<DemoFile>& files,
                                          const std::vector<std::uint8_t>& paletteTable,
                                          const std::vector<std::uint8_t>& spriteCluts) {
  std::vector<FacePicture> faces;
  auto add = [&](const std::string& what, std::vector<std::uint8_t> inks, int id) {
    if (inks.empty() || id < 0 || static_cast<std::size_t>(id) >= paletteTable.size()) return;
    const int palette = paletteTable[static_cast<std::size_t>(id)];
    if (palette != 0) {
      faces.push_back({what, std::move(inks), palette});
      return;
    }
    for (int sprite : kFaceSprites)
      faces.push_back({what + " through face sprite " + std::to_string(sprite) + "'s row", inks,
                       Word(spriteCluts, 2 * static_cast<std::size_t>(sprite))});
  };
  constexpr int kBanks = static_cast<int>(sizeof kDemoSpriteBankFiles / sizeof kDemoSpriteBankFiles[0]);
  constexpr std::size_t kBankIds = 144, kPictureLineBytes = kFaceSize / 2;
  auto file = [&](int row) -> const std::vector<std::uint8_t>* {
    for (const DemoFile& f : files)
      if (f.row == row) return &f.bytes;
    return nullptr;
  };
  for (int bank = 0; bank < kBanks; ++bank) {
    const std::vector<std::uint8_t>* bytes = file(kDemoSpriteBankFiles[bank]);
    for (std::size_t n = 0; bytes && n < kBankIds; ++n) {
      const int id = static_cast<int>(kBankIds * static_cast<std::size_t>(bank) + n);
      if (id > 0)
        add("face picture " + std::to_string(id) + " (sprite bank file " + std::to_string(kDemoSpriteBankFiles[bank]) +
                ")",
            FaceInks(*bytes, n * kDemoSpriteRecordBytes, kPictureLineBytes), id);
    }
  }
  if (const std::vector<std::uint8_t>* bytes = file(kDemoDojoPortraitsFile)) {
    // A 4-bit picture file: its pixels after the file's and the block's headers.
    constexpr std::size_t kPixelsAt = 20;
    const std::vector<int> ids = DemoDojoPortraitIds();
    for (std::size_t i = 0; i < ids.size(); ++i) {
      const std::size_t cell = i % kDemoDojoPortraitsPerPage;
      const std::size_t at = kPixelsAt + i / kDemoDojoPortraitsPerPage * kDemoDojoPortraitPageBytes +
                             cell / 5 * kFaceSize * kDemoDojoPortraitLineBytes + cell % 5 * kFaceSize / 2;
      add("the dojo's portrait cell " + std::to_string(i) + " (picture " + std::to_string(ids[i]) + ")",
          FaceInks(*bytes, at, kDemoDojoPortraitLineBytes), ids[i]);
    }
  }
  return faces;
}

std::string CheckFacePictures(const std::vector<FacePicture>& faces, const std::vector<std::uint8_t>& colourTables) {
  for (const FacePicture& face : faces)
    for (std::size_t t = 0; t < face.inks.size(); ++t) {
      const int ink = face.inks[t];
      if (ink != 0 && !Transparent(ColourAt(colourTables, face.row, ink))) continue;
      const std::string texel = "(" + std::to_string(t % kFaceSize) + ", " + std::to_string(t / kFaceSize) + ")";
      if (ink == 0)
        return face.what + ": texel " + texel +
               " takes ink 0, which most colour rows leave see-through: a face keeps off it, or the map shows through "
               "the face box";
      return face.what + ": texel " + texel + " takes ink " + std::to_string(ink) + ", which colour row " +
             std::to_string(face.row) + " leaves see-through: the map shows through the face box";
    }
  return "";
}

namespace {

std::string TextInksOf(int edition, const std::vector<std::uint8_t>& tables, std::vector<std::uint8_t> sheet) {
  sheet.resize(std::min(sheet.size(), DemoFontSheet().size()));
  return CheckTextInks(tables, sheet, TextColourRows(DemoRecord("gSpriteCluts", edition)));
}

std::string EffectInksOf(int edition, const std::vector<std::uint8_t>& tables, const std::vector<std::uint8_t>& pages) {
  const std::vector<std::uint8_t> cluts = DemoRecord("gSpriteCluts", edition);
  const std::string inks = CheckEffectInks(pages, tables, DemoColourTables(), cluts, TextColourRows(cluts));
  if (!inks.empty()) return inks;
  const std::vector<std::uint8_t> columns = DemoRecord("gSpriteTpageIndex", edition);
  if (std::string rows = CheckListRowSprites(columns, DemoRecord("SpriteRect", edition), DemoRecord("gUiTextures", edition));
      !rows.empty())
    return rows;
  if (std::string cells = CheckDemoEffectCells(); !cells.empty()) return cells;
  std::vector<int> own = DemoOwnCellSprites();
  for (int s : DemoBattleMarkSprites()) own.push_back(s);
  return CheckOwnCells(DemoRecord("SpriteRect", edition), columns, own);
}

constexpr const char* kNoInkFiles = "the demo disc carries no colour tables or font sheet";

}  // namespace

std::string CheckDemoTextInks(int edition) {
  std::vector<std::uint8_t> tables, pages;
  return DemoInkFiles(edition, &tables, &pages) ? TextInksOf(edition, tables, pages) : kNoInkFiles;
}

std::string CheckEffectInks(const std::vector<std::uint8_t>& pages, const std::vector<std::uint8_t>& colourTables,
                            const std::vector<std::uint8_t>& effectTables,
                            const std::vector<std::uint8_t>& spriteCluts, const std::vector<TextColourRow>& rows) {
  std::set<int> textRows;
  for (const TextColourRow& row : rows) textRows.insert(row.row);
  // The inks the windows take: those the printers and the sheet draw in,
  // and any a text row was given a colour of its own in.
  std::set<int> windowInks = {kDemoSheetFrameInk, kDemoSheetOrnamentInk, kDemoSheetEmptyInk};
  for (int ink = 1; ink < 16; ++ink)
    if (PrinterInk(ink)) windowInks.insert(ink);
  for (int row : textRows)
    for (int ink = 1; ink < 16; ++ink)
      if (ColourAt(colourTables, row, ink).raw != ColourAt(effectTables, row, ink).raw) windowInks.insert(ink);
  // The sheet's empty ink shows nothing in a window; where the pop-ups'
  // rows keep it see-through too, the number pop-up's digits, drawn opaque,
  // may leave their background in it.
  bool emptyEverywhere = true;
  for (int row : textRows) emptyEverywhere &= Transparent(ColourAt(colourTables, row, kDemoSheetEmptyInk));
  for (int row : DemoPopUpPaletteRows())
    emptyEverywhere &= Transparent(ColourAt(colourTables, row, kDemoSheetEmptyInk));
  if (emptyEverywhere) windowInks.erase(kDemoSheetEmptyInk);
  // The pages are 4-bit, 128 bytes a texel row, 0x8000 bytes a page.
  constexpr std::size_t kPageBytes = 0x8000, kRowBytes = 128;
  for (std::size_t at = kDemoEffectPagesAt; at < kDemoEffectPagesEnd && at < pages.size(); ++at)
    for (int half = 0; half < 2; ++half) {
      const int ink = half ? pages[at] >> 4 : pages[at] & 15;
      if (ink == 0 || !windowInks.count(ink)) continue;
      const std::size_t page = at / kPageBytes, inPage = at % kPageBytes;
      return "the effect texel at (" + std::to_string(inPage % kRowBytes * 2 + static_cast<std::size_t>(half)) +
             ", " + std::to_string(inPage / kRowBytes) + ") of interface page " + std::to_string(20 + page) +
             " takes ink " + std::to_string(ink) +
             ", which the windows colour: an effect drawn through a list's row shows the window's colour";
    }
  for (std::size_t s = 0; 2 * s + 1 < spriteCluts.size(); ++s) {
    const int id = static_cast<int>(s);
    if (id >= kDemoWindowSprites && id < kDemoWindowSprites + kDemoWindowSpriteCount) continue;
    const int row = spriteCluts[2 * s] | spriteCluts[2 * s + 1] << 8;
    if (textRows.count(row))
      return "sprite " + std::to_string(id) + " takes colour row " + std::to_string(row) +
             ", which shows printed text: a change of the window inks recolours it";
  }
  return "";
}

std::string CheckListRowSprites(const std::vector<std::uint8_t>& columns, const std::vector<std::uint8_t>& rects,
                                const std::vector<std::uint8_t>& uiTextures) {
  struct CodeRowSprite {
    int sprite, row;
    const char* what;
  };
  static const CodeRowSprite kSprites[] = {
      {78, 3, "the unit pop-up's gauge bar"},           {337, 4, "the demonstration's faded loading word"},
      {30, 4, "the number pop-up's digit 0"},           {31, 4, "the number pop-up's digit 1"},
      {32, 4, "the number pop-up's digit 2"},           {33, 4, "the number pop-up's digit 3"},
      {34, 4, "the number pop-up's digit 4"},           {35, 4, "the number pop-up's digit 5"},
      {36, 4, "the number pop-up's digit 6"},           {37, 4, "the number pop-up's digit 7"},
      {38, 4, "the number pop-up's digit 8"},           {39, 4, "the number pop-up's digit 9"},
      {41, 3, "the word pop-up's MISS"},                {40, 3, "the word pop-up's bind mark"},
      {269, 3, "the word pop-up's SUPPORT"},            {340, 3, "the word pop-up's poison mark"}};
  constexpr int kResidentColumn = 24;
  constexpr std::size_t kResidentRowBytes = 128;  // gUiTextures' first rectangle, a 4-bit page
  for (const CodeRowSprite& c : kSprites) {
    const std::size_t at = 2 * static_cast<std::size_t>(c.sprite);
    const int column = at + 1 < columns.size() ? columns[at] | columns[at + 1] << 8 : -1;
    const std::string name = "sprite " + std::to_string(c.sprite) + " (" + c.what +
                             ", which the game draws through colour row " + std::to_string(c.row) + ")";
    if (column >= 21 && column <= 23) continue;
    if (column != kResidentColumn)
      return name + " reads page " + std::to_string(column) + ", not an effect page: the window inks recolour it";
    const std::size_t r = 4 * static_cast<std::size_t>(c.sprite);
    if (r + 3 >= rects.size()) return name + " has no rectangle in the data file";
    for (int v = rects[r + 1]; v <= rects[r + 1] + rects[r + 3]; ++v)
      for (int u = rects[r]; u <= rects[r] + rects[r + 2]; ++u) {
        const std::size_t byte = static_cast<std::size_t>(v) * kResidentRowBytes + static_cast<std::size_t>(u) / 2;
        const int ink = byte < uiTextures.size() ? uiTextures[byte] >> (4 * (u % 2)) & 15 : 0;
        if (ink != 0 && (ink < kDemoEffectInkFirst || ink >= kDemoEffectInkFirst + kDemoEffectInks))
          return name + " reads page " + std::to_string(column) + ", whose texel (" + std::to_string(u) + ", " +
                 std::to_string(v) + ") takes ink " + std::to_string(ink) +
                 ", not an effect's: the window inks recolour it";
      }
  }
  return "";
}

std::string CheckOwnCells(const std::vector<std::uint8_t>& rects, const std::vector<std::uint8_t>& columns,
                          const std::vector<int>& sprites) {
  struct Cell {
    int page, left, top, right, bottom;  // inclusive
  };
  auto cell = [&](std::size_t s) {
    const int page = columns[2 * s] | columns[2 * s + 1] << 8;
    return Cell{page, rects[4 * s], rects[4 * s + 1], rects[4 * s] + rects[4 * s + 2],
                rects[4 * s + 1] + rects[4 * s + 3]};
  };
  const std::size_t count = std::min(rects.size() / 4, columns.size() / 2);
  for (int own : sprites) {
    const std::size_t s = static_cast<std::size_t>(own);
    if (s >= count) return "sprite " + std::to_string(own) + " has no rectangle or page in the data file";
    const Cell a = cell(s);
    for (std::size_t other = 0; other < count; ++other) {
      const Cell b = cell(other);
      if (other == s || b.page != a.page) continue;
      if (a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom)
        return "sprite " + std::to_string(own) + " reads texels (" + std::to_string(std::max(a.left, b.left)) + ", " +
               std::to_string(std::max(a.top, b.top)) + ") of page " + std::to_string(a.page) + " that sprite " +
               std::to_string(other) + " reads too: it shows the other's picture, or the other shows its own";
    }
  }
  return "";
}

std::string CheckDemoEffectInks(int edition) {
  std::vector<std::uint8_t> tables, pages;
  return DemoInkFiles(edition, &tables, &pages) ? EffectInksOf(edition, tables, pages) : kNoInkFiles;
}

std::string CheckDemoInks(int edition) {
  std::vector<std::uint8_t> tables, pages;
  std::vector<DemoFile> files;
  if (!DemoInkFiles(edition, &tables, &pages, &files)) return kNoInkFiles;
  if (std::string text = TextInksOf(edition, tables, pages); !text.empty()) return text;
  if (std::string effects = EffectInksOf(edition, tables, pages); !effects.empty()) return effects;
  const std::vector<FacePicture> faces =
      DemoFacePictures(files, DemoRecord("SpritePaletteTable", edition), DemoRecord("gSpriteCluts", edition));
  return faces.empty() ? "the demo disc carries no sprite banks or dojo portraits" : CheckFacePictures(faces, tables);
}

}  // namespace ksdisc
