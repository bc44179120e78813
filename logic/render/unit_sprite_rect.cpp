// Texture rectangles of unit sprite frames.
#include "logic/render/sprite_tables.h"
#include "logic/core/battle_units.h"
#include "logic/core/object_views.h"

namespace KS_EDITION_NS {

namespace {

constexpr int CELL = 48;  // frames sit on a 48-texel grid; a cell stores 47
constexpr int FIRST_SLOT_FRAME = 35;
constexpr int SECOND_PAGE_FRAME = 40;
constexpr int SHEET_U = 11 * 256;  // frames up to 34 lie in the sheet at texture page 11
constexpr int SECOND_ROW_FRAME = 26;  // from here the sheet's lower half
constexpr int SLOT_FRAME_SETS = 5;

constexpr UnitFrameRect Rect(int u, int v, int w, int h) {
  return {static_cast<u8>(u), static_cast<u8>(v), static_cast<u8>(w), static_cast<u8>(h)};
}

constexpr std::array<UnitFrameRect, UNIT_FRAME_RECTS> BuildFrameRects() {
  std::array<UnitFrameRect, UNIT_FRAME_RECTS> t{};
  for (int f = 1; f <= 20; ++f) t[f] = Rect((f - 1) % 4 * CELL, (f - 1) / 4 * CELL, 47, 47);
  for (int f = 21; f <= 25; ++f) t[f] = Rect(192, (f - 21) * CELL, 63, 47);
  t[26] = Rect(192, 0, 63, 47);
  for (int f = 27; f <= 30; ++f) t[f] = Rect((f - 27) * 64, CELL, 63, 47);
  for (int f = 31; f <= 34; ++f) t[f] = Rect((f - 31) * CELL, 0, 47, 47);
  return t;
}

constexpr std::array<UnitFrameRect, UNIT_FRAME_RECTS_ALT> BuildFrameRectsAlt() {
  std::array<UnitFrameRect, UNIT_FRAME_RECTS_ALT> t{};
  for (int k = 0; k < UNIT_FRAME_RECTS_ALT; ++k) t[k] = Rect(k % 5 * CELL, k / 5 * CELL, 47, 47);
  return t;
}

// Texture page p of the unit sheets: pages 0..15 in the upper half of video
// memory, 16 and up in the lower half.
void PageOrigin(s32 p, s32* u, s32* v) {
  if (p <= 15) {
    *u = p * 256;
    *v = 0;
  } else {
    *u = (p - 16) * 256;
    *v = 256;
  }
}

constexpr std::array<UnitFrameRect, UNIT_FRAME_RECTS_WIDE> BuildWideFrameRects() {
  std::array<UnitFrameRect, UNIT_FRAME_RECTS_WIDE> t{};
  for (int k = 0; k < UNIT_FRAME_RECTS_WIDE; ++k) t[k] = Rect(k % 2 * 2 * CELL, k / 2 * CELL, 95, 47);
  return t;
}

}  // namespace

// Initial data of the edition, in place before any game code runs.
constinit std::array<UnitFrameRect, UNIT_FRAME_RECTS> gUnitFrameRects = BuildFrameRects();
constinit std::array<UnitFrameRect, UNIT_FRAME_RECTS_ALT> gUnitFrameRectsAlt = BuildFrameRectsAlt();
constinit std::array<UnitFrameRect, UNIT_FRAME_RECTS_WIDE> gUnitWideFrameRects = BuildWideFrameRects();

void GetUnitSpriteRect(const GameObject* sprite, s32* u, s32* v, s32* w, s32* h) {
  const SpriteObject* s = ObjectView<SpriteObject>(sprite);
  const s32 f = s->spriteId;
  const UnitFrameRect* rect = nullptr;
  if (f < FIRST_SLOT_FRAME) {
    *u = SHEET_U;
    *v = f >= SECOND_ROW_FRAME ? 256 : 0;
    if (f >= 0) rect = &gUnitFrameRects[f];
  } else {
    const s32 slot = s->colourSet;
    const bool second = f >= SECOND_PAGE_FRAME;
    s32 page = 0;
    if (slot >= 0 && 2 * slot + 1 < SHEET_PAGE_ENTRIES) page = SheetPageIndex[2 * slot + (second ? 1 : 0)];
    PageOrigin(page, u, v);
    const s32 k = f - (second ? SECOND_PAGE_FRAME : FIRST_SLOT_FRAME) + slot % SLOT_FRAME_SETS * SLOT_FRAME_SETS;
    if (k >= 0 && k < UNIT_FRAME_RECTS_ALT) rect = &gUnitFrameRectsAlt[k];
  }
  // Frame ids outside the tables give an empty rectangle at the page origin.
  *w = rect ? rect->w : 0;
  *h = rect ? rect->h : 0;
  if (rect) {
    *u += rect->u;
    *v += rect->v;
  }
}

}  // namespace KS_EDITION_NS
