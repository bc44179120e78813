#include "tools/discbuilder/demo_cursor.h"

#include <algorithm>
#include <cstdlib>

#include "tools/discbuilder/demo_texel_ledger.h"
#include "tools/discbuilder/demo_text.h"
#include "tools/discbuilder/demo_units.h"
#include "tools/discbuilder/le_bytes.h"

namespace ksdisc {

namespace {

constexpr int kCursorCell = 16;
constexpr int kCursorRowBytes = 128;       // a 4-bit page row
constexpr int kCursorStageTypeColumn = 6;  // the page at video-memory x 384
constexpr int kMarkerFirst = 46;     // 46..51 in the top row of cells
constexpr int kMarkerFrames = 6;
constexpr int kCompassFirst = 58;    // 58..62 in the second row
constexpr int kCompassSprites = 5;
constexpr int kCursorMarkerPalette = kDemoCursorPalette;  // yellows
constexpr int kCompassPalette = 0;   // a red one
// The status view pages members in the camp as well as in battle, and a
// camp reached straight from a load has had no stage-type page: the arrow
// lives in the interface pictures' first rectangle (video memory (512,
// 256), page column 24, 128 bytes a row), uploaded at boot and left be by
// stage loads.
constexpr int kPagingArrow = 65;
constexpr int kPagingArrowPageColumn = 24;
constexpr int kPagingArrowU = 0, kPagingArrowV = 0;

// The marker's ground: the font sheet's empty ink, which its own row and
// row 3 (the marker's off the move range) both leave see-through; ink 0 is
// the lists' opaque black in row 3.
constexpr int kMarkerGround = kDemoSheetEmptyInk;

// Colour index of texel (x, y) of a marker cell (kMarkerGround
// see-through): a frame three texels thick, its outer texels the
// brightest, with solid corners four texels long; it brightens frame by
// frame (skipping the ground's ink).
int CursorMarkerTexel(int frame, int x, int y) {
  const int edge = std::min(std::min(x, y), std::min(15 - x, 15 - y));
  const bool corner = (x < 5 || x > 10) && (y < 5 || y > 10) && edge <= 3;
  if (corner) return 15;
  if (edge > 2) return kMarkerGround;
  const int ink = 10 + frame - edge;
  return ink == kMarkerGround ? ink - 1 : ink;
}

int CompassTexel(int sprite, int x, int y) {
  const int dx = 2 * x - 15, dy = 2 * y - 15;  // twice the offset from the centre
  if (sprite == 0) {
    const int r2 = dx * dx + dy * dy;
    return r2 < 15 * 15 ? (r2 > 11 * 11 ? 15 : 5) : 0;
  }
  // The marks: a triangle pointing up, the first brighter.
  const bool inside = y >= 2 && y <= 13 && 2 * std::abs(dx) <= (y - 1) * 2;
  return inside ? (sprite == 1 ? 15 : 10) : 0;
}

// The status view's paging arrow, pointing right (the left one is drawn
// mirrored): a triangle from a base four texels in to its tip, outlined. The
// view draws it 20 to 26 pixels wide over the status window's left edge and
// the menu's right one; the texels left clear keep the windows' first and
// last letters clear of it.
int PagingArrowTexel(int, int x, int y) {
  constexpr int kBase = 4, kTip = 14, kHalf = 13;  // half-heights in half texels
  const auto inside = [](int tx, int ty) {
    const int dy = std::abs(2 * ty - 15);
    return tx >= kBase && tx < kTip && dy * (kTip - kBase) <= kHalf * (kTip - tx);
  };
  if (!inside(x, y)) return 0;
  const bool edge = !inside(x - 1, y) || !inside(x + 1, y) || !inside(x, y - 1) || !inside(x, y + 1);
  return edge ? 15 : 9;
}

void PaintCell(std::vector<std::uint8_t>* page, int u0, int v0, int (*texel)(int, int, int), int which) {
  for (int y = 0; y < kCursorCell; ++y)
    for (int x = 0; x < kCursorCell; x += 2) {
      const std::size_t at = static_cast<std::size_t>(v0 + y) * kCursorRowBytes + (u0 + x) / 2;
      if (at >= page->size()) return;
      (*page)[at] = static_cast<std::uint8_t>(texel(which, x, y) | texel(which, x + 1, y) << 4);
    }
}

}  // namespace

void PaintDemoCursor(std::vector<std::uint8_t>* page) {
  for (int f = 0; f < kMarkerFrames; ++f) PaintCell(page, f * kCursorCell, 0, CursorMarkerTexel, f);
  for (int s = 0; s < kCompassSprites; ++s) PaintCell(page, s * kCursorCell, kCursorCell, CompassTexel, s);
}

void DemoCursorRecord(const std::string& id, std::vector<std::uint8_t>* bytes) {
  // The interface pictures start with the rectangle at (512, 256).
  if (id == "gUiTextures") PaintCell(bytes, kPagingArrowU, kPagingArrowV, PagingArrowTexel, 0);
  auto row = [&](int sprite, int u, int v, int palette, int column) {
    const std::size_t i = static_cast<std::size_t>(sprite);
    if (id == "SpriteRect" && 4 * i + 3 < bytes->size()) {
      (*bytes)[4 * i] = static_cast<std::uint8_t>(u);
      (*bytes)[4 * i + 1] = static_cast<std::uint8_t>(v);
      (*bytes)[4 * i + 2] = (*bytes)[4 * i + 3] = kCursorCell - 1;
    } else if (id == "gSpriteCluts" && 2 * i + 1 < bytes->size()) {
      Put16(*bytes, 2 * i, palette);
    } else if (id == "gSpriteTpageIndex" && 2 * i + 1 < bytes->size()) {
      Put16(*bytes, 2 * i, column);
    }
  };
  for (int f = 0; f < kMarkerFrames; ++f)
    row(kMarkerFirst + f, f * kCursorCell, 0, kCursorMarkerPalette, kCursorStageTypeColumn);
  for (int s = 0; s < kCompassSprites; ++s)
    row(kCompassFirst + s, s * kCursorCell, kCursorCell, kCompassPalette, kCursorStageTypeColumn);
  row(kPagingArrow, kPagingArrowU, kPagingArrowV, kCursorMarkerPalette, kPagingArrowPageColumn);
}

void DemoCursorLedger(std::vector<TexelCell>* cells) {
  std::vector<std::uint8_t> page(static_cast<std::size_t>(kCursorRowBytes) * 256);
  PaintDemoCursor(&page);
  for (int f = 0; f < kMarkerFrames; ++f)
    cells->push_back(PaintedCell4(page, 0, kCursorStageTypeColumn, f * kCursorCell, 0, kCursorCell, kCursorCell,
                                  {kMarkerFirst + f}, "a frame of the map cursor's marker", kMarkerGround));
  for (int s = 0; s < kCompassSprites; ++s)
    cells->push_back(PaintedCell4(page, 0, kCursorStageTypeColumn, s * kCursorCell, kCursorCell, kCursorCell,
                                  kCursorCell, {kCompassFirst + s}, "the compass's disc or one of its marks", 0));
  std::vector<std::uint8_t> pictures(static_cast<std::size_t>(kCursorRowBytes) * 256);
  PaintCell(&pictures, kPagingArrowU, kPagingArrowV, PagingArrowTexel, 0);
  cells->push_back(PaintedCell4(pictures, 0, kPagingArrowPageColumn, kPagingArrowU, kPagingArrowV, kCursorCell,
                                kCursorCell, {kPagingArrow}, "the status view's paging arrow", 0));
}

}  // namespace ksdisc
