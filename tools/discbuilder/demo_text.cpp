#include "tools/discbuilder/demo_text.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "base/sjis_text.h"
#include "logic/text/builtin_font.h"
#include "tools/discbuilder/demo_names.h"
#include "tools/discbuilder/demo_texel_ledger.h"
#include "tools/discbuilder/demo_town_text.h"
#include "tools/discbuilder/demo_words.h"
#include "tools/discbuilder/le_bytes.h"

namespace ksdisc {

namespace {

constexpr int kSheetWords = 64, kSheetLines = 96;
constexpr int kWindowPageFirst = 8, kWindowPageLast = 15;  // video memory x 512..1023, y 0..255

// Sheet inks (demo_text.h): plain frame, alternative frame and ornaments
// apart from the glyphs' shades.
constexpr int kInkText = kDemoSheetTextInk, kInkFrame = kDemoSheetFrameInk, kInkOrnament = kDemoSheetOrnamentInk,
              kEmpty = kDemoSheetEmptyInk;

void PutCell(std::vector<std::uint8_t>& sheet, int code, const ks::FontGlyph& g, int ink, int background) {
  const int x0 = 8 * (code & 31), y0 = 9 * (code >> 5);  // in pixels
  for (int r = 0; r < ks::kGlyphRows; ++r)
    for (int px = 0; px < 8; ++px) {
      const int v = (g[static_cast<std::size_t>(r)] & (0x80 >> px)) ? ink : background;
      const std::size_t at = static_cast<std::size_t>(y0 + r) * kSheetWords * 2 + (x0 + px) / 2;
      if ((x0 + px) % 2 == 0) sheet[at] = static_cast<std::uint8_t>((sheet[at] & 0xF0) | v);
      else sheet[at] = static_cast<std::uint8_t>((sheet[at] & 0x0F) | v << 4);
    }
}

void PutSheetPixel(std::vector<std::uint8_t>& sheet, int x, int y, int v) {
  const std::size_t at = static_cast<std::size_t>(y) * kSheetWords * 2 + x / 2;
  if (x % 2 == 0) sheet[at] = static_cast<std::uint8_t>((sheet[at] & 0xF0) | v);
  else sheet[at] = static_cast<std::uint8_t>((sheet[at] & 0x0F) | v << 4);
}

// The ornate frame's two corner pieces. The ornate box is the plain frame
// one cell in, with a flourish round its top-left and bottom-right corners:
// 3 x 4 cells each, laid out as the box writer places them (0 where the
// writer puts no ornament cell). The frame's lines run through the cells
// they cross exactly where the plain pieces draw them (row 1 or 7, column 1
// or 6 of a cell), so edges, corners and flourish join; cells the frame
// crosses are filled with the window's background like the plain pieces,
// the others stay transparent but for the flourish.
struct OrnateCorner {
  int codes[4][3];
  int cornerX, cornerY;  // the frame's corner, in pixels of the 24 x 36 block
  int dx, dy;            // from the corner along the frame's lines
  bool framed[4][3];     // cells the frame crosses
};
constexpr OrnateCorner kOrnateCorners[2] = {
    {{{0xA4, 0xA5, 0xA6}, {0xA7, 0xA8, 0xA9}, {0, 0xAA, 0}, {0, 0xAB, 0}},
     9, 10, 1, 1,
     {{false, false, false}, {false, true, true}, {false, true, false}, {false, true, false}}},
    {{{0, 0xAC, 0}, {0, 0xAD, 0}, {0xAE, 0xAF, 0xB0}, {0xB1, 0xB2, 0xB3}},
     14, 25, -1, -1,
     {{false, true, false}, {false, true, false}, {true, true, false}, {false, false, false}}},
};

void PutOrnateCorner(std::vector<std::uint8_t>& sheet, const OrnateCorner& k) {
  for (int y = 0; y < 36; ++y)
    for (int x = 0; x < 24; ++x) {
      const int code = k.codes[y / 9][x / 8];
      if (!code) continue;
      const int rx = (x - k.cornerX) * k.dx, ry = (y - k.cornerY) * k.dy;  // >= 0 along the lines
      const int manhattan = (rx < 0 ? -rx : rx) + (ry < 0 ? -ry : ry);
      const bool line = (ry == 0 && rx >= 0) || (rx == 0 && ry >= 0);
      // A diamond round the corner with its centre filled, a wider one
      // outside the frame, and beads on the lines 12 and 21 pixels from it.
      auto bead = [](int along, int across) {
        const int b = across < 0 ? -across : across;
        const int to12 = along < 12 ? 12 - along : along - 12, to21 = along < 21 ? 21 - along : along - 21;
        return to12 + b <= 1 || to21 + b <= 1;
      };
      const bool outside = rx < 0 || ry < 0;
      const bool flourish =
          manhattan == 7 || manhattan <= 2 || (outside && manhattan == 11) || bead(rx, ry) || bead(ry, rx);
      int v = k.framed[y / 9][x / 8] ? 0 : kEmpty;
      if (flourish) v = kInkOrnament;
      if (line) v = kInkFrame;
      const int sx = 8 * (code & 31) + x % 8, sy = 9 * (code >> 5) + y % 9;
      PutSheetPixel(sheet, sx, sy, v);
    }
}

// Two 3 x 5 letters in one 8 x 9 cell (columns 1..3 and 5..7, rows 3..7,
// on the capitals' baseline): a four-letter word across two caption cells.
ks::FontGlyph SmallLetterPair(const char* pair) {
  struct Small {
    char c;
    std::uint8_t rows[5];  // bit 2 the left column
  };
  static constexpr Small kSmall[] = {{'I', {7, 2, 2, 2, 7}}, {'T', {7, 2, 2, 2, 2}}, {'E', {7, 4, 6, 4, 7}},
                                     {'M', {5, 7, 7, 5, 5}}};
  ks::FontGlyph g{};
  for (int k = 0; k < 2; ++k)
    for (const Small& s : kSmall)
      if (s.c == pair[k])
        for (int r = 0; r < 5; ++r) g[static_cast<std::size_t>(3 + r)] |= static_cast<std::uint8_t>(s.rows[r] << (k ? 0 : 4));
  return g;
}

// A pop-up glyph with its columns doubled, from the cell's top row
// kDemoPopUpGlyphTop: the last two texels stay empty between the glyphs.
ks::FontGlyph WidePopUpGlyph(char c) {
  ks::FontGlyph g{};
  for (int r = 0; r < kDemoPopUpGlyphRows; ++r)
    for (int col = 0; col < kDemoPopUpGlyphColumns; ++col)
      if (DemoPopUpGlyphRow(c, r) & (4 >> col))
        g[static_cast<std::size_t>(kDemoPopUpGlyphTop + r)] |= static_cast<std::uint8_t>(0xC0 >> (2 * col));
  return g;
}

// A window colour, 5 bits a channel. Black is written with the
// semi-transparency bit, which the GPU draws as black where 0 would be see-through.
struct Rgb {
  int r, g, b;
};
int TextRgb(Rgb c) {
  const int v = c.r | c.g << 5 | c.b << 10;
  return v ? v : 0x8000;
}
// The colour `percent` of the way from `from` to `to`, rounded.
Rgb Between(Rgb from, Rgb to, int percent) {
  auto mix = [percent](int a, int b) { return a + ((b - a) * percent + (b >= a ? 50 : -50)) / 100; };
  return {mix(from.r, to.r), mix(from.g, to.g), mix(from.b, to.b)};
}

// Full-width Shift-JIS form of upper-case letters, digits, space and "\n".
std::string FullWidth(const std::string& s) {
  std::string out;
  for (char ch : s) {
    if (ch == '\n') {
      out += '\n';
      continue;
    }
    out += static_cast<char>(ch == ' ' ? 0x81 : 0x82);
    if (ch == ' ') out += static_cast<char>(0x40);
    else out += static_cast<char>(ch >= '0' && ch <= '9' ? 0x4F + (ch - '0') : 0x60 + (ch - 'A'));
  }
  return out;
}

// The string table's synthetic entries (empty where the edition has none).
std::string StringEntry(int i, int edition) {
  if (std::string word; DemoTownWord(i, edition, &word)) return word;
  // The members', the depot's and the classes' names; 32 stands for a
  // member's name, which the screens put there.
  const std::string name = i == 32 ? "  " : DemoNameWord("gStringTable", i, edition);
  if (edition != 2) return name;
  // The Japanese table: full-width words (entry 0 too).
  if (i == 0) return FullWidth("WORD00");
  return FullWidth(name);
}

}  // namespace

int DemoPopUpGlyphRow(char c, int r) {
  static constexpr std::uint8_t kDigits[10][kDemoPopUpGlyphRows] = {
      {7, 5, 5, 5, 5, 5, 7}, {2, 6, 2, 2, 2, 2, 7}, {7, 1, 1, 7, 4, 4, 7}, {7, 1, 1, 7, 1, 1, 7},
      {5, 5, 5, 7, 1, 1, 1}, {7, 4, 4, 7, 1, 1, 7}, {7, 4, 4, 7, 5, 5, 7}, {7, 1, 1, 2, 2, 2, 2},
      {7, 5, 5, 7, 5, 5, 7}, {7, 5, 5, 7, 1, 1, 7}};
  static constexpr std::uint8_t kSlash[kDemoPopUpGlyphRows] = {1, 1, 2, 2, 2, 4, 4};
  if (r < 0 || r >= kDemoPopUpGlyphRows) return 0;
  if (c >= '0' && c <= '9') return kDigits[c - '0'][r];
  return c == '/' ? kSlash[r] : 0;
}

std::vector<std::uint8_t> DemoFontSheet() {
  std::vector<std::uint8_t> sheet(static_cast<std::size_t>(kSheetWords) * 2 * kSheetLines, 0);
  const ks::FontGlyph blank{};
  for (int c = 0; c < 256; ++c) PutCell(sheet, c, blank, 0, kEmpty);
  PutCell(sheet, 0x01, blank, 0, 0);  // the inside of a frame: the window's background
  for (int c = 2; c < ks::kBuiltinFontSlots; ++c)
    if (c != 128 && (c < 111)) PutCell(sheet, c, ks::kBuiltinFontGlyphs[static_cast<std::size_t>(c)], c >= 103 ? kInkOrnament : kInkText, 0);
  for (int p = 0; p < 8; ++p) PutCell(sheet, 0x9C + p, ks::FramePiece(p), kInkFrame, 0);
  for (const OrnateCorner& k : kOrnateCorners) PutOrnateCorner(sheet, k);
  for (int d = 0; d < 10; ++d) PutCell(sheet, 0xB4 + d, WidePopUpGlyph(static_cast<char>('0' + d)), kInkText, 0);
  PutCell(sheet, 0xBE, WidePopUpGlyph('/'), kInkText, 0);
  // The status windows' two-cell captions: EX (experience), NX (what the
  // next level needs), AG (the fourth statistic), ITEM over the equipment,
  // and the one-cell slot letters W, H and B (weapon, head, body).
  const char* captions = "EXNXAG  WHB";
  for (int k = 0; captions[k]; ++k)
    if (captions[k] != ' ')
      PutCell(sheet, 0xD1 + k, ks::kBuiltinFontGlyphs[static_cast<std::size_t>(68 + captions[k] - 'A')], kInkText, 0);
  PutCell(sheet, 0xD7, SmallLetterPair("IT"), kInkText, 0);
  PutCell(sheet, 0xD8, SmallLetterPair("EM"), kInkText, 0);
  return sheet;
}

void PatchDemoTextFiles(std::vector<DemoFile>* files) {
  for (DemoFile& f : *files) {
    if (f.row == kDemoInterfacePagesFile) {
      const std::vector<std::uint8_t> sheet = DemoFontSheet();
      if (f.bytes.size() >= sheet.size()) std::copy(sheet.begin(), sheet.end(), f.bytes.begin());
    } else if (f.row == kDemoColourTablesFile) {
      // The rows windows show printed text through: 16 (window bodies), 17
      // (the focused cursor strip), 19 (a strip without the focus), 23 (the
      // panels of units not of the player's side, in red), 25 (the scenes'
      // speech boxes) and 1..4 (the save, load and title screens' lists,
      // which take their style or line count as their row; effects and
      // pop-ups share these, so their fill is black with the
      // semi-transparency bit: opaque under a list, nothing where an effect
      // adds or subtracts light). Windows are mostly drawn half-transparent
      // over the map, so every shade a printer draws stands well clear of
      // the fill: the two-byte drawer's thin strokes 1..3 lie 70, 80 and
      // 90 % of the way to the text ink 4, and 5..7 75, 85 and 95 % to the
      // dimmed ink 8 (which the one-byte drawer alternates with 7), so they
      // read as solid strokes.
      struct TextRow {
        int row;
        Rgb fill;
      };
      constexpr Rgb kListFill{0, 0, 0};
      const TextRow textRows[] = {{16, {2, 3, 10}}, {17, {6, 10, 24}}, {19, {6, 7, 12}}, {23, {12, 2, 3}},
                                  {25, {3, 4, 12}}, {1, kListFill},    {2, kListFill},  {3, kListFill},
                                  {4, kListFill}};
      constexpr Rgb kText{31, 31, 31};
      constexpr int kDimmedPercent = 66;  // the dimmed ink's way from the fill to white
      for (const TextRow& t : textRows) {
        const std::size_t at = static_cast<std::size_t>(t.row) * 32;
        auto put = [&](int ink, Rgb c) { Put16(f.bytes, at + 2 * static_cast<std::size_t>(ink), TextRgb(c)); };
        const Rgb dimmed = Between(t.fill, kText, kDimmedPercent);
        put(0, t.fill);
        for (int s = 1; s <= 3; ++s) put(s, Between(t.fill, kText, 60 + 10 * s));
        put(kInkText, kText);
        for (int s = 1; s <= 3; ++s) put(4 + s, Between(t.fill, dimmed, 65 + 10 * s));
        put(8, dimmed);
        put(kInkFrame, {20, 22, 28});
        put(kInkOrnament, {28, 24, 12});
        Put16(f.bytes, at + 2 * kEmpty, 0);
        put(15, {4, 4, 6});
      }
    }
  }
}

std::size_t DemoDescriptionWidth(const std::string& id, std::size_t bytes) {
  if (id == "gSpellDescriptions") return bytes / kDemoSpells;
  if (id == "gItemDescriptions" || id == "gItemDescriptions2") return bytes / kDemoItems;
  return 0;
}

void DemoTextRecord(const std::string& id, int edition, std::vector<std::uint8_t>* bytes) {
  if (const std::size_t width = DemoDescriptionWidth(id, bytes->size())) {
    // What the pickers' description box says of spell or item n (none of
    // 0); the USA/Asia shop's and item screen's message box has two lines
    // of its own. The Japanese edition shows its one item table in both
    // places: a line short enough for the message box's wrap.
    for (std::size_t n = 1; n < bytes->size() / width; ++n) {
      char text[64];
      if (id == "gItemDescriptions2")
        std::snprintf(text, sizeof text, "Item %02zu of the demo,\ndescribed on two lines.", n);
      else if (id == "gItemDescriptions" && edition == 2)
        std::snprintf(text, sizeof text, "Demo item %02zu.", n);
      else
        std::snprintf(text, sizeof text, "%s %02zu of the demo.", id == "gSpellDescriptions" ? "Spell" : "Item", n);
      // A Japanese description starts a full-width space in, clear of the
      // shopkeeper's face (the text check holds it to that lead).
      const std::string lead(static_cast<std::size_t>(DemoBoxSizeOf(DemoBox::kShopDescription, edition).lead), ' ');
      const std::string s = edition == 2 ? kssjis::FullWidth(lead + text) : text;
      std::memcpy(bytes->data() + n * width, s.data(), std::min(s.size(), width - 1));
    }
  } else if (id == "gStringTable") {
    constexpr std::size_t kWidth = 64;
    for (std::size_t i = 0; i < bytes->size() / kWidth; ++i) {
      const std::string s = StringEntry(static_cast<int>(i), edition);
      std::memcpy(bytes->data() + i * kWidth, s.data(), std::min(s.size(), kWidth - 1));
    }
  } else if (id == "KromExtraGlyphs") {
    static const std::uint16_t kCodes[27] = {0xE5E1, 0xE7B0, 0x9C70, 0x9C6A, 0xE748, 0x9CDF, 0x9CC9,
                                             0xE6DC, 0xE797, 0xE690, 0xE19B, 0xE450, 0x9B9B, 0xE3A9,
                                             0xE873, 0xE24D, 0xE978, 0xE6F8, 0xE757, 0xE080, 0x9D43,
                                             0xE1BF, 0xE179, 0x9F72, 0x9A58, 0xE569, 0xE183};
    // Each glyph: a box with its number's bits across the middle.
    for (std::size_t k = 0; k < 27 && 32 * k + 31 < bytes->size(); ++k) {
      std::uint8_t* g = bytes->data() + 32 * k;
      g[0] = static_cast<std::uint8_t>(kCodes[k] & 0xff);
      g[1] = static_cast<std::uint8_t>(kCodes[k] >> 8);
      for (int r = 0; r < 15; ++r) {
        const unsigned row = r == 0 || r == 14 ? 0x7FFEu : (r == 7 ? 0x4002u | (static_cast<unsigned>(k + 1) << 3) : 0x4002u);
        g[2 + 2 * r] = static_cast<std::uint8_t>(row >> 8);
        g[3 + 2 * r] = static_cast<std::uint8_t>(row & 0xff);
      }
    }
  } else if (id == "SpriteRect" || id == "gSpriteCluts" || id == "gSpriteTpageIndex") {
    // The preset windows' bodies {id, u, v, w, h, page}, each as wide as
    // its edition's frame; sprite 657 is the cursor strip (highlight
    // palette 17), the bodies use palette 16. Not static: the width of
    // window 32 is the edition's.
    struct Row {
      int id, u, v, w, h, page;
    };
    const Row rows[] = {{1, 0, 0, 96, 84, 14},   {2, 0, 0, 208, 40, 15},  {3, 0, 0, 48, 48, 8},
                        {26, 0, 50, 208, 40, 8}, {27, 0, 140, 128, 27, 8}, {28, 0, 180, 56, 10, 8},
                        {29, 0, 0, 208, 40, 8},  {30, 0, 50, 208, 40, 8}, {31, 0, 186, 208, 50, 8},
                        {32, 0, 0, edition == 2 ? 224 : 232, 138, 8}};
    for (int s = kDemoWindowSprites; s < kDemoWindowSprites + kDemoWindowSpriteCount; ++s) {
      const std::size_t at = static_cast<std::size_t>(s);
      if (id == "gSpriteCluts") Put16(*bytes, 2 * at, s == kDemoWindowSprites ? 17 : 16);
      if (id == "gSpriteTpageIndex") Put16(*bytes, 2 * at, 8);
    }
    for (const Row& r : rows) {
      const std::size_t s = static_cast<std::size_t>(kDemoWindowSprites + r.id);
      if (id == "SpriteRect" && 4 * s + 3 < bytes->size()) {
        std::uint8_t* p = bytes->data() + 4 * s;
        p[0] = static_cast<std::uint8_t>(r.u);
        p[1] = static_cast<std::uint8_t>(r.v);
        p[2] = static_cast<std::uint8_t>(r.w);
        p[3] = static_cast<std::uint8_t>(r.h);
      }
      if (id == "gSpriteTpageIndex") Put16(*bytes, 2 * s, r.page);
    }
  }
}

void DemoTextLedger(int, std::vector<TexelCell>* cells) {
  // The windows' bodies and the cursor strip show what the game composes
  // for each window as it opens it (its frame from the font sheet, its
  // text), in video memory x 512..1023 of the top row of pages; the rows
  // the demo sets give the preset windows their places there, and the text
  // boxes take theirs at run time.
  const std::vector<int> windows = SpriteRange(kDemoWindowSprites, kDemoWindowSprites + kDemoWindowSpriteCount - 1);
  for (int page = kWindowPageFirst; page <= kWindowPageLast; ++page)
    cells->push_back(FilledCell(page, 4, 0, 0, 256, 256, TexelUser::kSprite, windows, "the windows' pictures",
                                "the game, which composes each window's frame and text as it opens it"));
}

}  // namespace ksdisc
