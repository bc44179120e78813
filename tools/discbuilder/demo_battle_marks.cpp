#include "tools/discbuilder/demo_battle_marks.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "tools/discbuilder/demo_texel_ledger.h"
#include "tools/discbuilder/demo_text.h"
#include "tools/discbuilder/demo_units.h"
#include "tools/discbuilder/le_bytes.h"

namespace ksdisc {

namespace {

constexpr int kMarkCell = 16;
constexpr int kMarkRowBytes = 128;  // a 4-bit page row of the interface pictures' first rectangle
constexpr int kMarkPageColumn = 24;  // video memory (512, 256)
// The cells from the second row of cells down, 16 across: the top row
// holds the status view's paging arrow.
constexpr int kMarkFirstRow = 16;

// The inks these pictures take in the effect ramps' rows (demo_effects.h):
// 11..13 are a third of the ramp each, dark to bright, and keep their
// colours in rows 3 and 4, which the game names in its code for sparks,
// chests in range and the like; 14, the font sheet's empty ink, is
// see-through in rows 3, 4 and the effect cells' row 15.
constexpr int kDark = 11, kMid = 12, kBright = 13, kSeeThrough = kDemoSheetEmptyInk;
// Box rows (25): the fill and the frame's ink, as the speech boxes show them.
constexpr int kBoxFill = 0, kBoxFrame = kDemoSheetFrameInk, kTextInk = kDemoSheetTextInk;

struct Centred {
  int dx, dy;  // twice the offset of the texel's middle from the cell's, -15..15
  double d;    // its distance from the middle, in texels
};
Centred At(int x, int y) {
  const int dx = 2 * x - 15, dy = 2 * y - 15;
  return {dx, dy, std::sqrt(static_cast<double>(dx * dx + dy * dy)) / 2};
}
int Edge(int x, int y) { return std::min(std::min(x, y), std::min(15 - x, 15 - y)); }

// The tile squares under the units: a frame with solid corners.
int TileSquareInk(int, int x, int y) {
  const int edge = Edge(x, y);
  const bool corner = (x < 4 || x > 11) && (y < 4 || y > 11);
  if (edge == 0 || (corner && edge <= 1)) return 15;
  return edge == 1 ? 10 : 0;
}

// A standing stone, lit from the upper left, outlined.
int StoneInk(int, int x, int y) {
  auto inside = [](int tx, int ty) {
    const double ex = (2 * tx - 15) / 11.0, ey = (2 * ty - 17) / 15.0;
    return ex * ex + ey * ey <= 1.0;
  };
  if (!inside(x, y)) return 0;
  if (!inside(x - 1, y) || !inside(x + 1, y) || !inside(x, y - 1) || !inside(x, y + 1)) return 3;
  const Centred c = At(x, y);
  if ((c.dx + 5) * (c.dx + 5) + (c.dy + 9) * (c.dy + 9) <= 12) return 15;
  return std::clamp(8 - c.dx / 4 - c.dy / 8, 4, 10);
}

// The facing arrows: a triangle, its tip at the top, the first (the
// selected direction) brighter.
int FacingArrowInk(int which, int x, int y) {
  const Centred c = At(x, y);
  const bool in = y >= 1 && std::abs(c.dx) <= 2 * y - 1;
  if (!in) return 0;
  const bool edge = y == 15 || std::abs(c.dx) >= 2 * y - 3;
  return edge ? (which == 0 ? 15 : 10) : (which == 0 ? kBright : kMid);
}

// The results' penalty mark: a thick cross.
int PenaltyInk(int, int x, int y) {
  if (x < 1 || x > 14 || y < 1 || y > 14) return 0;
  const int a = std::abs(x - y), b = std::abs(x + y - 15);
  if (a <= 1 || b <= 1) return 15;
  return a == 2 || b == 2 ? 8 : 0;
}

// The hit sparks' seven frames: a flash in the middle that gives way to a
// ring that widens and dims, with specks flying out past it.
int SparkInk(int frame, int x, int y) {
  const Centred c = At(x, y);
  const double ring = 2.0 + 1.2 * frame;
  const int ringInk = frame < 3 ? kBright : frame < 5 ? kMid : kDark;
  if (frame <= 1 && c.d <= 3.0 - frame) return kBright;
  if (std::abs(c.d - ring) <= 0.75) return ringInk;
  const bool speck = frame >= 2 && std::abs(c.d - ring - 2.0) <= 0.6 && (std::abs(c.dx) <= 1 || std::abs(c.dy) <= 1 ||
                                                                          std::abs(std::abs(c.dx) - std::abs(c.dy)) <= 1);
  return speck ? ringInk : kSeeThrough;
}

// The unit pop-up's gauge frame, stretched round the gauge: its two long
// edges and its ends, open inside so the bar shows.
int GaugeFrameInk(int, int x, int y) { return y <= 1 || y >= 14 || x == 0 || x == 15 ? 15 : 0; }

// The rock obstacle: a lumpy boulder, lit from the upper left.
int RockInk(int, int x, int y) {
  auto inside = [](int tx, int ty) {
    const double ex = tx - 7.5, ey = ty - 9.0, a = std::atan2(ey, ex);
    return ty >= 2 && std::sqrt(ex * ex + ey * ey) <= 6.5 + 1.2 * std::sin(3 * a) + 0.7 * std::sin(5 * a + 1);
  };
  if (!inside(x, y)) return 0;
  if (!inside(x - 1, y) || !inside(x + 1, y) || !inside(x, y - 1) || !inside(x, y + 1)) return 2;
  const Centred c = At(x, y);
  if ((c.dx + 4) * (c.dx + 4) + (c.dy + 2) * (c.dy + 2) <= 8) return 15;
  return std::clamp(7 - c.dx / 5 - c.dy / 6 + (x * 7 + y * 3) % 3 - 1, 3, 9);
}

// The stacking box: a crate of planks with a bright frame and a brace.
int CrateInk(int, int x, int y) {
  if (Edge(x, y) <= 1 || std::abs(x - y) <= 1) return kBright;
  return y % 5 == 0 ? kDark : kMid;
}

// The speech panels' tails: the box's fill inside the box's frame, down
// towards the unit (313, narrowing) or sideways to a tip at the bottom
// right (314) or left (315); outside them nothing.
int PanelTailInk(int which, int x, int y) {
  if (which == 0) {
    const int half = 15 - 12 * y / 15;  // half its width, in half texels
    const int dx = std::abs(2 * x - 15);
    if (dx > half) return kSeeThrough;
    return dx > half - 3 || y == 15 ? kBoxFrame : kBoxFill;
  }
  const int across = which == 1 ? 15 - x : x;  // from the tip's side
  if (across + y > 15) return kSeeThrough;
  return across + y >= 14 || across == 0 ? kBoxFrame : kBoxFill;
}

// The text window's page cursor: a small triangle pointing down, which
// bobs down and up over its four frames.
int PageCursorInk(int frame, int x, int y) {
  constexpr int kBob[4] = {0, 1, 2, 1};
  const int top = 4 + kBob[frame], tip = top + 7;
  const int dx = std::abs(2 * x - 15);
  if (y < top || y > tip || dx > 2 * (tip - y) + 1) return kSeeThrough;
  return y == top || dx >= 2 * (tip - y) ? 2 : kTextInk;
}

// The chest's faces, in the ramp's three inks: planks in a dark frame, the
// top and bottom (320) with a band down the middle, the sides (321) with two
// upright bands, the lid (322) with two bands, the front and back (323) with
// a lock plate.
int ChestInk(int face, int x, int y) {
  if (Edge(x, y) == 0) return kDark;
  switch (face) {
    case 0:
      if (x == 7 || x == 8) return kBright;
      return y % 4 == 0 ? kDark : kMid;
    case 1: return x == 3 || x == 4 || x == 11 || x == 12 ? kBright : kMid;
    case 2:
      if (x == 3 || x == 4 || x == 11 || x == 12) return kBright;
      return y % 5 == 0 ? kDark : kMid;
    default:
      if (x >= 6 && x <= 9 && y >= 5 && y <= 10) return (x == 7 || x == 8) && (y == 7 || y == 8) ? kDark : kBright;
      return y % 4 == 0 ? kDark : kMid;
  }
}

// The results' unit icons, drawn through each unit type's own row.
int UnitIconInk(int, int x, int y) { return DemoUnitIconInk(x, y); }

struct Mark {
  int sprite;
  int (*ink)(int which, int x, int y);
  int which;
  int palette;
  int ground;  // the ink it leaves see-through, -1: none
  const char* what;
};

constexpr int kAmber = DemoSpriteRow(3), kBlue = DemoSpriteRow(4), kGrey = 10, kRed = 0;
constexpr int kFirstSlotIcon = 347, kSlotIcons = 20;

std::vector<Mark> Marks() {
  std::vector<Mark> marks = {
      {2, TileSquareInk, 0, kAmber, 0, "the tile square under a unit of the other sides"},
      {3, TileSquareInk, 1, kBlue, 0, "the tile square under a unit of the player's side"},
      {4, StoneInk, 0, kGrey, 0, "a scene's standing stone"},
      {52, FacingArrowInk, 0, kAmber, 0, "the facing arrow of the chosen direction"},
      {53, FacingArrowInk, 1, kAmber, 0, "a facing arrow"},
      {64, PenaltyInk, 0, kRed, 0, "the results' penalty mark"},
  };
  for (int f = 0; f < 7; ++f) marks.push_back({67 + f, SparkInk, f, kBlue, kSeeThrough, "a frame of the hit sparks"});
  marks.push_back({74, GaugeFrameInk, 0, kGrey, 0, "the unit pop-up's gauge frame"});
  marks.push_back({225, RockInk, 0, kGrey, 0, "the rock obstacle"});
  marks.push_back({264, CrateInk, 0, kAmber, -1, "the stacking box"});
  for (int t = 0; t < 3; ++t)
    marks.push_back({313 + t, PanelTailInk, t, kAmber, kSeeThrough, "a speech panel's tail"});
  for (int f = 0; f < 4; ++f)
    marks.push_back({316 + f, PageCursorInk, f, kAmber, kSeeThrough, "a frame of the text window's page cursor"});
  for (int face = 0; face < 4; ++face) marks.push_back({320 + face, ChestInk, face, kAmber, -1, "a face of the chest"});
  for (int slot = 0; slot < kSlotIcons; ++slot)
    marks.push_back({kFirstSlotIcon + slot, UnitIconInk, slot, kDemoEnemyPalette, 0, "a line-up slot's unit icon"});
  return marks;
}

int MarkU(std::size_t i) { return static_cast<int>(i % 16) * kMarkCell; }
int MarkV(std::size_t i) { return kMarkFirstRow + static_cast<int>(i / 16) * kMarkCell; }

void PaintMark(std::vector<std::uint8_t>* page, const Mark& m, int u0, int v0) {
  for (int y = 0; y < kMarkCell; ++y)
    for (int x = 0; x < kMarkCell; x += 2) {
      const std::size_t at = static_cast<std::size_t>(v0 + y) * kMarkRowBytes + static_cast<std::size_t>(u0 + x) / 2;
      if (at >= page->size()) return;
      (*page)[at] = static_cast<std::uint8_t>(m.ink(m.which, x, y) | m.ink(m.which, x + 1, y) << 4);
    }
}

}  // namespace

void DemoBattleMarkRecord(const std::string& id, std::vector<std::uint8_t>* bytes) {
  const std::vector<Mark> marks = Marks();
  if (id == "gUiTextures") {
    for (std::size_t i = 0; i < marks.size(); ++i) PaintMark(bytes, marks[i], MarkU(i), MarkV(i));
    return;
  }
  for (std::size_t i = 0; i < marks.size(); ++i) {
    const std::size_t s = static_cast<std::size_t>(marks[i].sprite);
    if (id == "SpriteRect" && 4 * s + 3 < bytes->size()) {
      (*bytes)[4 * s] = static_cast<std::uint8_t>(MarkU(i));
      (*bytes)[4 * s + 1] = static_cast<std::uint8_t>(MarkV(i));
      (*bytes)[4 * s + 2] = (*bytes)[4 * s + 3] = kMarkCell - 1;
    } else if (id == "gSpriteCluts" && 2 * s + 1 < bytes->size()) {
      Put16(*bytes, 2 * s, marks[i].palette);
    } else if (id == "gSpriteTpageIndex" && 2 * s + 1 < bytes->size()) {
      Put16(*bytes, 2 * s, kMarkPageColumn);
    }
  }
}

std::vector<int> DemoBattleMarkSprites() {
  std::vector<int> sprites;
  for (const Mark& m : Marks()) sprites.push_back(m.sprite);
  return sprites;
}

void DemoBattleMarkLedger(std::vector<TexelCell>* cells) {
  std::vector<std::uint8_t> page(static_cast<std::size_t>(kMarkRowBytes) * 256);
  DemoBattleMarkRecord("gUiTextures", &page);
  const std::vector<Mark> marks = Marks();
  for (std::size_t i = 0; i < marks.size(); ++i)
    cells->push_back(PaintedCell4(page, 0, kMarkPageColumn, MarkU(i), MarkV(i), kMarkCell, kMarkCell,
                                  {marks[i].sprite}, marks[i].what, marks[i].ground));
}

}  // namespace ksdisc
