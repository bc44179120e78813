#include "tools/discbuilder/demo_effects.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "tools/discbuilder/demo_pictures.h"
#include "tools/discbuilder/demo_text.h"
#include "tools/discbuilder/demo_texel_ledger.h"
#include "tools/discbuilder/le_bytes.h"

namespace ksdisc {

namespace {

constexpr std::size_t kEffectPageBytes = 64 * 256 * 2;
constexpr std::size_t kFileBytes = 0x20000 + kEffectPageBytes;  // five interface pages
constexpr std::size_t kCellPage = 0x08000;                // video memory (320, 256): page 21
constexpr int kCellPageIndex = 21;
constexpr int kEffectRowBytes = 128;
constexpr int kEffectCell = 16;
constexpr int kCellsAcross = 12;  // texels 0..191 of the page
constexpr int kPattern = 32;
constexpr int kPatternFirstTexel = 1472;  // texel x of the first block, page 21 at 1280
constexpr int kPatternBlocksAcross = (2048 - kPatternFirstTexel) / kPattern;  // 18
constexpr int kCellPalette = DemoSpriteRow(4);  // the slate ramp
constexpr int kSolidSprite = 88;  // the screen flashes stretch it over the screen
// The sprites the game fills with a pattern (25..28), each its own 64 x 64
// cell; the ids after them are pictures of their own (30..39 the number
// pop-up's digits).
constexpr int kFilledSpriteFirst = 25, kFilledSpriteLast = 28, kFilledCell = 64, kFilledCellPage = 25;
// The outcome banners' pieces, sprites 9..14: the victory banner shows
// 9, 10, 11, 12, the defeat banner 9, 10, 13, 14, each piece spun into a
// square at its place and left there; the defeat's stay while the load
// screen's choice and list are up. Each piece shows two letters along the
// top of its cell and nothing below, so the list's rows, which stand below
// the banner's top half, show through. The game lays the cell mirrored
// across the square (its first corner right), so the letters are painted
// mirrored. They stand in page 21 after the effect cells, in amber.
constexpr int kBannerFirstSprite = 9;
constexpr const char* kBannerLetters[] = {"YO", "U ", "WO", "N ", "LO", "ST"};
constexpr int kBannerPalette = DemoSpriteRow(3);
// Two more the game draws through the lists' rows: the unit pop-up's gauge
// (row 3), a bar stretched to its length, shows the solid cell; the
// loading word, which the title's demonstration shows faded at the top
// left (row 4) and the loading screen below its picture, shows LOADING.
constexpr int kGaugeBarSprite = 78, kLoadingWordSprite = 337;
// The level-up's spreading glyph draws its left piece (338, or 341..343 by
// its variant) and its right piece (339) side by side, stretched into a bar
// over the unit: both show the solid cell, in amber.
constexpr int kGlyphSprites[] = {338, 339, 341, 342, 343};
constexpr int kGlyphPalette = kBannerPalette;
constexpr int kWordWidth = 48, kWordHeight = 8;
constexpr const char* kLoadingWord = "LOADING";
// The number pop-up shows a value's digits as sprites 30..39 (digit d is
// 30 + d) through the pop-up's colour row (3, 4, 8 or 9) and draws them
// opaque: a digit's cell leaves its background in the sheet's empty ink,
// which every one of those rows keeps see-through (ink 0 is the lists'
// opaque black in rows 3 and 4). They stand in the row below the loading
// word's.
constexpr int kDigitFirstSprite = 30;
// The crystal obstacle (kind 415) animates sprites 5..8, a frame each; its
// cells, a crystal with a glint that climbs it, stand in the row below the
// digits'.
constexpr int kCrystalFirstSprite = 5, kCrystalFrames = 4;
// The loading screen's other sprites: its picture above the word (336, drawn
// 80 x 50) and the blinking mark at the bottom left (305 and 306 in turn,
// 24 x 24), in amber. Without cells of their own the sprites kept the
// interface sprites' default cells, which show other pictures.
constexpr int kLoadingPictureSprite = 336, kLoadingPictureWidth = 40, kLoadingPictureHeight = 25;
constexpr int kLoadingMarkSprite = 305, kLoadingMarkFrames = 2, kLoadingMarkSize = 12;
constexpr int kLoadingPalette = DemoSpriteRow(3);
// The loading screen draws while a file loads, also while the interface
// pages themselves load, after a picture or a movie has written over their
// pages (the full-screen pictures stand at video memory (320, 256) on): so
// its word, picture and mark lie in the interface pictures' first rectangle
// (the data file's gUiTextures, video memory (512, 256), page column 24),
// uploaded at the boot, which no load writes over. Their cells keep to its
// bottom rows, clear of the paging arrow at its top left. (Their old cells
// in page 21 stay where they were, unpainted, so the cells placed after
// them keep their places.)
constexpr int kResidentPage = 24;
constexpr int kResidentLoadingU = 160, kResidentLoadingV = 224;
// The word pop-up (kind 52) shows sprites 41, 40, 269 and 340 over a unit,
// drawn opaque through the pop-up's colour row (3 by default, 8 or 9 as its
// spawner names), so their cells leave their background in the sheet's
// empty ink, as the digits do: 32 x 16 cells for the pictures drawn 96 x 48
// and a 48 x 16 one for SUPPORT (drawn 48 x 32). Pictures 0 and 2 are MISS
// and SUPPORT in block letters. Sprites 40 and 340 are the marks the game
// floats over a unit for as long as a status lasts, through their own rows
// (40 over a bound unit, 340 over a poisoned one; the spells that set those
// statuses spawn pictures 1 and 3 and drop them at once): 40 the bind's, a
// padlock on a chain in violet (row 9), 340 the poison's, a skull in green
// (row 8). The Japanese edition draws them three quarters as wide, so they
// are shapes, not words. Rows 8 and 9 keep the empty ink see-through (269
// and 340 keep their old effect cells unused, so the cells after them stay
// where they were).
constexpr int kWordSprites[] = {41, 40, 269, 340};
constexpr const char* kPopUpWords[] = {"MISS", "", "SUPPORT", ""};
constexpr int kWordPictureWidth = 32, kWordPictureHeight = 16, kLongWord = 2, kLongWordWidth = 48;
constexpr int kWordPalettes[] = {8, 9, 8, 8};
// The marks, one row of texels a line: '#' bright, '+' dimmer, ' ' the
// empty ink.
const std::vector<std::string> kBindMark = {
    "             ######             ",
    "           ##########           ",
    "           ##      ##           ",
    "           ##      ##           ",
    "           ##      ##           ",
    "           ##      ##           ",
    "           ##      ##           ",
    "         ##############         ",
    "         ##############         ",
    " ##    ###++++++++++++###    ## ",
    "#  ####  #+++++  +++++#  ####  #",
    "#  ++++  #+++++  +++++#  ++++  #",
    " ++    ++#+++++  +++++#++    ++ ",
    "         #+++++  +++++#         ",
    "         #++++++++++++#         ",
    "         ##############         ",
};
const std::vector<std::string> kPoisonMark = {
    "           ##########           ",
    "         ##############         ",
    "       ##################       ",
    "      ####################      ",
    "      ####################      ",
    "      ###     ####     ###      ",
    "      ###     ####     ###      ",
    "      ####   ######   ####      ",
    "       ##################       ",
    "        ######    ######        ",
    "         ##############         ",
    "         #+#+#+##+#+#+#         ",
    "         ##############         ",
    "          ++++++++++++          ",
    "                                ",
    "                                ",
};
const std::vector<std::string>* const kWordMarks[] = {nullptr, &kBindMark, nullptr, &kPoisonMark};
int WordPictureWidth(int k) { return k == kLongWord ? kLongWordWidth : kWordPictureWidth; }

// The effect ids with a cell: 80..199 less the pattern ids, then these (226:
// the map obstacle of the demo battles on maps 8 and 10; 263: the converging
// shards; 286..293: the glitter of the one-shot particles and the wobble;
// 236..244: the orbs and the breathing halo).
constexpr int kExtraIds[] = {212, 235, 269, 335, 340, 207, 247, 252, 346, 226, 263,
                             286, 287, 288, 289, 290, 291, 292, 293,
                             236, 237, 238, 239, 240, 241, 242, 243, 244};
// The chest's sparks, which the game draws opaque through colour row 3 as
// well as through rows 4 and their own: their cells leave their ground in
// the font sheet's empty ink, which all three keep see-through (ink 0 is
// the lists' opaque black in rows 3 and 4).
constexpr int kClearGroundFirst = 100, kClearGroundLast = 104;
bool ClearGround(int id) { return id >= kClearGroundFirst && id <= kClearGroundLast; }

// Pattern blocks: the glow patterns first.
const std::vector<int> kPatternIds = {157, 167, 172, 177, 182, 187};

bool IsPattern(int id) { return std::find(kPatternIds.begin(), kPatternIds.end(), id) != kPatternIds.end(); }

std::vector<int> CellIds() {
  std::vector<int> ids;
  for (int id = 80; id < 200; ++id)
    if (!IsPattern(id)) ids.push_back(id);
  for (int id : kExtraIds) ids.push_back(id);
  return ids;
}

// The effects' pictures are drawn in brightness levels 1..15 (0 is
// see-through), each stored as one of the inks the windows leave alone: a
// third of the levels to each ink, whose colour (PaintDemoEffectPalettes)
// is the ramp at the middle level of its third, so a picture keeps the mean
// brightness the full ramp gave it.
constexpr int kLevels = 15, kLevelsPerInk = kLevels / kDemoEffectInks;
int LevelInk(int level) { return level <= 0 ? 0 : kDemoEffectInkFirst + (level - 1) / kLevelsPerInk; }
int InkLevel(int k) { return (k - kDemoEffectInkFirst) * kLevelsPerInk + (kLevelsPerInk + 1) / 2; }

// A level of page 21's cell picture of `id`, 0 transparent, brightest at
// the centre. Shapes by id: glows, four-pointed stars, rings; sprite 88 is
// solid.
int CellLevel(int id, int x, int y) {
  if (id == kSolidSprite) return kLevels;
  const double dx = x - 7.5, dy = y - 7.5;
  const double radius = 3.0 + id % 6;
  const int shape = id / 6 % 3;
  double d = std::sqrt(dx * dx + dy * dy);
  if (shape == 1) d = std::min(std::abs(dx), std::abs(dy)) * 2.5 + std::max(std::abs(dx), std::abs(dy)) * 0.4;
  if (shape == 2) d = std::abs(d - radius * 0.7) * 2.5;
  if (d >= radius) return 0;
  return std::clamp(static_cast<int>(kLevels + 0.5 - (kLevels - 1) * d / radius), 1, kLevels);
}

// A level of the loading word's cell: its letters, centred, 1 row down.
int WordLevel(int x, int y) {
  const int n = static_cast<int>(std::string(kLoadingWord).size());
  const int left = (kWordWidth - (6 * n - 1)) / 2, k = (x - left) / 6, col = (x - left) % 6;
  if (x < left || k >= n || col == 5) return 0;
  return PictureGlyphRow(kLoadingWord[k], y - 1) & (0x10 >> col) ? kLevels : 0;
}

// A level of the loading picture: a ring round a four-pointed star.
int LoadingPictureLevel(int x, int y) {
  const double dx = (x - (kLoadingPictureWidth - 1) / 2.0) / 1.6, dy = y - (kLoadingPictureHeight - 1) / 2.0;
  const double d = std::sqrt(dx * dx + dy * dy);
  if (d >= 10.0 && d <= 12.0) return kLevels;
  const double star = std::min(std::abs(dx), std::abs(dy)) * 3.0 + std::max(std::abs(dx), std::abs(dy)) * 0.5;
  return star < 5.0 ? std::clamp(static_cast<int>(kLevels - 2 * star), 1, kLevels) : 0;
}

// A level of the blinking mark's frame: a ring, its upper half bright in
// the first frame and its lower half in the second.
int LoadingMarkLevel(int frame, int x, int y) {
  const double dx = x - (kLoadingMarkSize - 1) / 2.0, dy = y - (kLoadingMarkSize - 1) / 2.0;
  const double d = std::sqrt(dx * dx + dy * dy);
  if (d < 3.0 || d > 5.5) return 0;
  return (dy < 0) == (frame == 0) ? kLevels : kLevels / 3;
}

// A level of banner piece `piece`'s cell: its two letters in the top rows,
// mirrored, bright with a dimmer edge below and right of each stroke.
int BannerLevel(int piece, int x, int y) {
  auto stroke = [&](int cx, int cy) {
    const int col = 15 - cx;  // the game shows the cell mirrored
    for (int k = 0; k < 2; ++k) {
      const int left = 2 + 7 * k;
      if (col < left || col >= left + 5 || cy < 0 || cy >= 7) continue;
      if (PictureGlyphRow(kBannerLetters[piece][k], cy) & (0x10 >> (col - left))) return true;
    }
    return false;
  };
  if (stroke(x, y)) return kLevels;
  if (stroke(x + 1, y) || stroke(x, y - 1)) return kLevels / 3;
  return 0;
}

// The ink of a texel of `text` in block letters, each glyph pixel `scale`
// texels square from (left, top), bright, with a darker edge below and
// right of each stroke; elsewhere the sheet's empty ink, see-through in the
// pop-ups' rows.
int GlyphInk(const std::string& text, int scale, int left, int top, int x, int y) {
  auto stroke = [&](int cx, int cy) {
    if (cx < left || cy < top) return false;
    const int gx = (cx - left) / scale, gy = (cy - top) / scale, k = gx / 6, col = gx % 6;
    if (k >= static_cast<int>(text.size()) || col == 5 || gy >= 7) return false;
    return (PictureGlyphRow(text[static_cast<std::size_t>(k)], gy) & (0x10 >> col)) != 0;
  };
  if (stroke(x, y)) return LevelInk(kLevels);
  if (stroke(x - 1, y) || stroke(x, y - 1)) return LevelInk(kLevels / 3);
  return kDemoSheetEmptyInk;
}

// The ink of digit d's cell: its glyph doubled (10 x 14) in the middle of
// the cell.
int DigitInk(int d, int x, int y) { return GlyphInk(std::string(1, static_cast<char>('0' + d)), 2, 3, 1, x, y); }

// The ink of word picture k's cell: a mark as it is drawn, or the word
// centred, one texel a glyph pixel.
int WordPictureInk(int k, int x, int y) {
  if (const std::vector<std::string>* mark = kWordMarks[k]) {
    switch ((*mark)[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)]) {
      case '#': return LevelInk(kLevels);
      case '+': return LevelInk(kLevels / 2);
      default: return kDemoSheetEmptyInk;
    }
  }
  const std::string word = kPopUpWords[k];
  const int left = (WordPictureWidth(k) - (6 * static_cast<int>(word.size()) - 1)) / 2;
  return GlyphInk(word, 1, left, (kWordPictureHeight - 7) / 2, x, y);
}

// A level of crystal frame f's cell: an upright diamond, darker to the
// left, with a bright band that climbs it a quarter a frame.
int CrystalLevel(int f, int x, int y) {
  const int dx = std::abs(2 * x - 15), dy = std::abs(2 * y - 15);
  if (3 * dx + dy > 30) return 0;
  const int band = 12 - 8 * f;  // the glint's height, in half texels from the middle
  if (std::abs(2 * y - 15 - band) <= 2) return kLevels;
  return std::clamp(kLevels / 2 + (x - 7) / 2, 1, kLevels);
}

// A level of pattern block k: diagonal stripes and waves of its own pitch,
// with a few holes.
int PatternLevel(int k, int x, int y) {
  const int pitch = 4 + k % 5;
  const double wave = std::sin((x + k * 3) * 0.39) * 3.0;
  const int v = (x + y * (1 + k % 3) + static_cast<int>(wave) + 64) / pitch;
  if ((x * 7 + y * 13 + k) % 23 == 0) return 0;
  return 1 + (v * 5 + k) % kLevels;
}

void PutEffectTexel(std::vector<std::uint8_t>& file, std::size_t page, int u, int v, int t) {
  const std::size_t at = page + static_cast<std::size_t>(v) * kEffectRowBytes + u / 2;
  file[at] = static_cast<std::uint8_t>(u % 2 ? (file[at] & 0x0F) | t << 4 : (file[at] & 0xF0) | t);
}

struct Place {
  int u, v, page;
};

Place CellPlace(int i) { return {i % kCellsAcross * kEffectCell, i / kCellsAcross * kEffectCell, kCellPageIndex}; }

Place PatternPlace(int k) {
  const int texel = kPatternFirstTexel + k % kPatternBlocksAcross * kPattern;
  return {texel % 256, k / kPatternBlocksAcross * kPattern, 16 + texel / 256};
}

// Banner piece `piece`'s cell: after the effect cells, from a row of their own.
Place BannerPlace(int piece) {
  const int cells = static_cast<int>(CellIds().size());
  return CellPlace((cells + kCellsAcross - 1) / kCellsAcross * kCellsAcross + piece);
}

// The loading word's old cell, left free: the row below the banner pieces'.
Place WordPlace() {
  Place p = BannerPlace(0);
  p.v += kEffectCell;
  return p;
}

// The loading picture's and mark's old cells, left free: right of the word's.
Place LoadingPicturePlace() {
  Place p = WordPlace();
  p.u += kWordWidth + kEffectCell;
  return p;
}
// Digit d's cell: the first row below the loading picture (two cells below
// the word's, as the picture is taller than a cell), the page's last.
Place DigitPlace(int d) {
  Place p = WordPlace();
  p.u = d * kEffectCell;
  p.v += 2 * kEffectCell;
  return p;
}
// Crystal frame f's cell: under the loading word, left of the picture.
Place CrystalPlace(int f) {
  Place p = WordPlace();
  p.u = f * kEffectCell;
  p.v += kEffectCell;
  return p;
}
// Word picture k's cell: the short words in the banner pieces' row after
// the pieces; SUPPORT under the loading mark, right of the picture.
Place WordPicturePlace(int k) {
  if (k == kLongWord) {
    Place p = LoadingPicturePlace();
    p.u += kLoadingPictureWidth;
    p.v += kEffectCell;
    return p;
  }
  Place p = BannerPlace(6);
  p.u += (k < kLongWord ? k : k - 1) * kWordPictureWidth;
  return p;
}
// The loading screen's cells in the resident rectangle: the picture, the
// word right of it and the mark's two frames under the word.
Place ResidentLoadingPicturePlace() { return {kResidentLoadingU, kResidentLoadingV, kResidentPage}; }
Place ResidentWordPlace() { return {kResidentLoadingU + kLoadingPictureWidth + 8, kResidentLoadingV, kResidentPage}; }
Place ResidentLoadingMarkPlace(int frame) {
  Place p = ResidentWordPlace();
  p.u += frame * (kLoadingMarkSize + 4);
  p.v += kWordHeight + 4;
  return p;
}

// The loading screen's pictures: each sprite's inks, row by row, and its size.
struct LoadingPicture {
  int sprite, w, h;
  Place place;
  int (*level)(int which, int x, int y);
  int which;
};
std::vector<LoadingPicture> LoadingPictures() {
  std::vector<LoadingPicture> pictures = {
      {kLoadingPictureSprite, kLoadingPictureWidth, kLoadingPictureHeight, ResidentLoadingPicturePlace(),
       [](int, int x, int y) { return LoadingPictureLevel(x, y); }, 0},
      {kLoadingWordSprite, kWordWidth, kWordHeight, ResidentWordPlace(),
       [](int, int x, int y) { return WordLevel(x, y); }, 0}};
  for (int frame = 0; frame < kLoadingMarkFrames; ++frame)
    pictures.push_back({kLoadingMarkSprite + frame, kLoadingMarkSize, kLoadingMarkSize,
                        ResidentLoadingMarkPlace(frame), LoadingMarkLevel, frame});
  return pictures;
}

}  // namespace

const std::vector<int>& DemoPatternSprites() { return kPatternIds; }

std::vector<std::uint8_t> DemoInterfacePages() {
  std::vector<std::uint8_t> file(kFileBytes, 0);
  const std::vector<int> ids = CellIds();
  for (std::size_t i = 0; i < ids.size(); ++i) {
    const Place p = CellPlace(static_cast<int>(i));
    for (int y = 0; y < kEffectCell; ++y)
      for (int x = 0; x < kEffectCell; ++x) {
        const int level = CellLevel(ids[i], x, y);
        PutEffectTexel(file, kCellPage, p.u + x, p.v + y,
                       level == 0 && ClearGround(ids[i]) ? kDemoSheetEmptyInk : LevelInk(level));
      }
  }
  for (int piece = 0; piece < 6; ++piece) {
    const Place p = BannerPlace(piece);
    for (int y = 0; y < kEffectCell; ++y)
      for (int x = 0; x < kEffectCell; ++x) PutEffectTexel(file, kCellPage, p.u + x, p.v + y, LevelInk(BannerLevel(piece, x, y)));
  }
  for (int d = 0; d < 10; ++d) {
    const Place p = DigitPlace(d);
    for (int y = 0; y < kEffectCell; ++y)
      for (int x = 0; x < kEffectCell; ++x) PutEffectTexel(file, kCellPage, p.u + x, p.v + y, DigitInk(d, x, y));
  }
  for (int f = 0; f < kCrystalFrames; ++f) {
    const Place p = CrystalPlace(f);
    for (int y = 0; y < kEffectCell; ++y)
      for (int x = 0; x < kEffectCell; ++x) PutEffectTexel(file, kCellPage, p.u + x, p.v + y, LevelInk(CrystalLevel(f, x, y)));
  }
  for (int k = 0; k < 4; ++k) {
    const Place p = WordPicturePlace(k);
    for (int y = 0; y < kWordPictureHeight; ++y)
      for (int x = 0; x < WordPictureWidth(k); ++x)
        PutEffectTexel(file, kCellPage, p.u + x, p.v + y, WordPictureInk(k, x, y));
  }
  // Pattern blocks run over pages 21, 22 and 23 (file offsets 0x08000 on).
  for (int k = 0; k < kPatternBlocksAcross * 256 / kPattern; ++k) {
    const Place p = PatternPlace(k);
    const std::size_t page = kCellPage + static_cast<std::size_t>(p.page - kCellPageIndex) * kEffectPageBytes;
    for (int y = 0; y < kPattern; ++y)
      for (int x = 0; x < kPattern; ++x) PutEffectTexel(file, page, p.u + x, p.v + y, LevelInk(PatternLevel(k, x, y)));
  }
  return file;
}

namespace {

// Per effect palette: the colour at full brightness (5-bit red, green,
// blue); entries 1..15 ramp up to it, and the effects' inks take the ramp
// at their levels.
struct Ramp {
  int row, r, g, b;
};
constexpr Ramp kRamps[] = {{3, 31, 22, 8}, {4, 18, 26, 31}, {8, 12, 31, 14}, {9, 28, 12, 31}, {10, 20, 22, 26}};
// The colours the number pop-up's spawners name (3 by default, 4 damage, 8
// healing, 9 the folding box).
constexpr int kPopUpRows[] = {3, 4, 8, 9};

bool IsListRow(int row) { return row >= kDemoListRowFirst && row <= kDemoListRowLast; }

}  // namespace

std::vector<int> DemoPopUpPaletteRows() { return {std::begin(kPopUpRows), std::end(kPopUpRows)}; }

void PaintDemoEffectPalettes(std::vector<std::uint8_t>* colourTables) {
  for (const Ramp& p : kRamps)
    for (int k = 1; k < 16; ++k) {
      const std::size_t at = static_cast<std::size_t>(p.row) * 32 + k * 2;
      if (at + 1 >= colourTables->size()) return;
      const bool effectInk = k >= kDemoEffectInkFirst && k < kDemoEffectInkFirst + kDemoEffectInks;
      const int level = effectInk ? InkLevel(k) : k;
      const int r = p.r * level / kLevels, g = p.g * level / kLevels, b = p.b * level / kLevels;
      // The pop-ups' rows keep the sheet's empty ink see-through, as the
      // window rows do: the digits leave their background in it. (The list
      // rows 3 and 4 take it from the window inks; their copies for the
      // demo's own sprites keep the ramp's colour.)
      const bool popUpRow = std::find(std::begin(kPopUpRows), std::end(kPopUpRows), p.row) != std::end(kPopUpRows);
      const bool clear = k == kDemoSheetEmptyInk && popUpRow && !IsListRow(p.row);
      Put16(*colourTables, at, clear ? 0 : std::max(r, 1) | g << 5 | b << 10);
    }
}

namespace {

// A sprite-table row the demo sets: the sprite, its cell and colour row,
// and the ink its picture leaves see-through.
struct EffectRow {
  int sprite;
  Place place;
  int w, h, palette;
  int ground = 0;
};

std::vector<EffectRow> EffectRows() {
  std::vector<EffectRow> rows;
  auto row = [&](int sprite, const Place& p, int w, int palette = kCellPalette, int h = 0) {
    rows.push_back({sprite, p, w, h ? h : w, palette});
  };
  const std::vector<int> ids = CellIds();
  for (std::size_t i = 0; i < ids.size(); ++i) {
    row(ids[i], CellPlace(static_cast<int>(i)), kEffectCell);
    if (ClearGround(ids[i])) rows.back().ground = kDemoSheetEmptyInk;
  }
  for (std::size_t k = 0; k < kPatternIds.size(); ++k) row(kPatternIds[k], PatternPlace(static_cast<int>(k)), kPattern);
  for (int piece = 0; piece < 6; ++piece)
    row(kBannerFirstSprite + piece, BannerPlace(piece), kEffectCell, kBannerPalette);
  const auto solid = std::find(ids.begin(), ids.end(), kSolidSprite);
  const Place solidCell = CellPlace(static_cast<int>(solid - ids.begin()));
  row(kGaugeBarSprite, solidCell, kEffectCell);
  for (int sprite : kGlyphSprites) row(sprite, solidCell, kEffectCell, kGlyphPalette);
  for (const LoadingPicture& p : LoadingPictures())
    row(p.sprite, p.place, p.w, p.sprite == kLoadingWordSprite ? DemoSpriteRow(1) : kLoadingPalette, p.h);
  for (int d = 0; d < 10; ++d) {
    row(kDigitFirstSprite + d, DigitPlace(d), kEffectCell);
    rows.back().ground = kDemoSheetEmptyInk;
  }
  for (int f = 0; f < kCrystalFrames; ++f) row(kCrystalFirstSprite + f, CrystalPlace(f), kEffectCell);
  // After the effect cells: 269 and 340 take their words' cells.
  for (int k = 0; k < 4; ++k) {
    row(kWordSprites[k], WordPicturePlace(k), WordPictureWidth(k), kWordPalettes[k], kWordPictureHeight);
    rows.back().ground = kDemoSheetEmptyInk;
  }
  // The patterned effect sprites: the game fills their 64 x 64 cells at
  // video memory (576, 256) on, in page 25, and sets their rectangles.
  for (int n = kFilledSpriteFirst; n <= kFilledSpriteLast; ++n) {
    const int cell = n - kFilledSpriteFirst;
    row(n, {cell % 4 * kFilledCell, cell / 4 * kFilledCell, kFilledCellPage}, kFilledCell);
  }
  return rows;
}

}  // namespace

void DemoEffectSpriteRows(const std::string& id, std::vector<std::uint8_t>* bytes) {
  if (id == "gUiTextures") {
    // Its first rectangle is a 4-bit page, 128 bytes a row, as the effect
    // pages are.
    for (const LoadingPicture& p : LoadingPictures())
      for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x)
          if (static_cast<std::size_t>(p.place.v + y) * kEffectRowBytes + static_cast<std::size_t>(p.place.u + x) / 2 <
              bytes->size())
            PutEffectTexel(*bytes, 0, p.place.u + x, p.place.v + y, LevelInk(p.level(p.which, x, y)));
    return;
  }
  for (const EffectRow& r : EffectRows()) {
    const std::size_t s = static_cast<std::size_t>(r.sprite);
    if (id == "SpriteRect" && 4 * s + 3 < bytes->size()) {
      (*bytes)[4 * s] = static_cast<std::uint8_t>(r.place.u);
      (*bytes)[4 * s + 1] = static_cast<std::uint8_t>(r.place.v);
      (*bytes)[4 * s + 2] = static_cast<std::uint8_t>(r.w - 1);
      (*bytes)[4 * s + 3] = static_cast<std::uint8_t>(r.h - 1);
    } else if (id == "gSpriteCluts" && 2 * s + 1 < bytes->size()) {
      Put16(*bytes, 2 * s, r.palette);
    } else if (id == "gSpriteTpageIndex" && 2 * s + 1 < bytes->size()) {
      Put16(*bytes, 2 * s, r.place.page);
    }
  }
}

std::string CheckDemoEffectCells() {
  // A rectangle's bytes wrap at 256: a cell past the page's edge shows
  // another from its top or left, and its picture lands in the next page.
  for (const EffectRow& r : EffectRows())
    if (r.place.u < 0 || r.place.v < 0 || r.place.u + r.w > 256 || r.place.v + r.h > 256)
      return "sprite " + std::to_string(r.sprite) + "'s cell (" + std::to_string(r.place.u) + ", " +
             std::to_string(r.place.v) + ") " + std::to_string(r.w) + " x " + std::to_string(r.h) + " of page " +
             std::to_string(r.place.page) + " runs past the page's 256 x 256 texels";
  return "";
}

std::vector<int> DemoOwnCellSprites() {
  std::vector<int> sprites;
  for (int d = 0; d < 10; ++d) sprites.push_back(kDigitFirstSprite + d);
  for (int f = 0; f < kCrystalFrames; ++f) sprites.push_back(kCrystalFirstSprite + f);
  for (int frame = 0; frame < kLoadingMarkFrames; ++frame) sprites.push_back(kLoadingMarkSprite + frame);
  sprites.insert(sprites.end(), {kLoadingPictureSprite, kLoadingWordSprite});
  sprites.insert(sprites.end(), std::begin(kWordSprites), std::end(kWordSprites));
  return sprites;
}

void DemoEffectLedger(std::vector<TexelCell>* cells) {
  const std::vector<std::uint8_t> pages = DemoInterfacePages();
  // The loading screen's pictures lie in the resident interface pictures.
  std::vector<std::uint8_t> resident(static_cast<std::size_t>(kEffectRowBytes) * 256);
  DemoEffectSpriteRows("gUiTextures", &resident);
  // One cell for each place the rows name, with every sprite that shows it.
  std::vector<EffectRow> rows = EffectRows();
  std::vector<bool> done(rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (done[i]) continue;
    const EffectRow& r = rows[i];
    std::vector<int> sprites;
    for (std::size_t j = i; j < rows.size(); ++j) {
      const EffectRow& o = rows[j];
      if (done[j] || o.place.u != r.place.u || o.place.v != r.place.v || o.place.page != r.place.page || o.w != r.w ||
          o.h != r.h)
        continue;
      done[j] = true;
      sprites.push_back(o.sprite);
    }
    const bool filled = r.sprite >= kFilledSpriteFirst && r.sprite <= kFilledSpriteLast;
    if (filled) {
      cells->push_back(FilledCell(r.place.page, 4, r.place.u, r.place.v, r.w, r.h, TexelUser::kSprite, sprites,
                                  "a patterned effect sprite's picture",
                                  "the game, which fills it from a unit's frame and a pattern block each frame the "
                                  "effect shows"));
      continue;
    }
    if (r.place.page == kResidentPage) {
      cells->push_back(PaintedCell4(resident, 0, r.place.page, r.place.u, r.place.v, r.w, r.h, sprites,
                                    "a loading screen's picture", r.ground));
      continue;
    }
    const std::size_t pageAt = kCellPage + static_cast<std::size_t>(r.place.page - kCellPageIndex) * kEffectPageBytes;
    cells->push_back(PaintedCell4(pages, pageAt, r.place.page, r.place.u, r.place.v, r.w, r.h, sprites,
                                  "an effect picture", r.ground));
  }
}

std::vector<int> DemoWordPopUpSprites() { return {std::begin(kWordSprites), std::end(kWordSprites)}; }

std::vector<int> DemoLoadingSprites() {
  std::vector<int> sprites;
  for (const LoadingPicture& p : LoadingPictures()) sprites.push_back(p.sprite);
  return sprites;
}

DemoCellPicture DemoLoadingPicture(int sprite) {
  DemoCellPicture picture;
  for (const LoadingPicture& p : LoadingPictures()) {
    if (p.sprite != sprite) continue;
    picture.w = p.w;
    picture.h = p.h;
    for (int y = 0; y < p.h; ++y)
      for (int x = 0; x < p.w; ++x)
        picture.inks.push_back(static_cast<std::uint8_t>(LevelInk(p.level(p.which, x, y))));
  }
  return picture;
}

const std::vector<std::string>& DemoStatusMark(DemoStatus s) { return s == DemoStatus::kBound ? kBindMark : kPoisonMark; }

}  // namespace ksdisc
