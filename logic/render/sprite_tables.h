// The sprite tables every drawer reads: a sprite id's texture rectangle,
// colour table and texture page, the page words per semi-transparency rate,
// the palette colour tables, and the two sheet pages of each unit graphics
// set. The stage and start-up loaders turn the initial palette indexes and
// page columns into the words the drawers use.
#pragma once

#include <array>

#include "base/edition.h"
#include "base/types.h"

namespace KS_EDITION_NS {

inline constexpr int SPRITE_ID_COUNT = 870;
inline constexpr int BLEND_RATES = 4;
inline constexpr int TPAGE_COLUMNS = 32;
inline constexpr int PALETTE_CLUT_COUNT = 128;
inline constexpr int SHEET_PAGE_ENTRIES = 50;  // two per graphics set 0..24

struct SpriteRectEntry {
  u8 u, v, w, h;  // w and h reach the far corner (a 48-texel cell stores 47)
};
static_assert(sizeof(SpriteRectEntry) == 4);

extern SpriteRectEntry SpriteRect[SPRITE_ID_COUNT];  // initial data
extern s16 gSpriteCluts[SPRITE_ID_COUNT];            // initial data: palette indexes, then CLUT words
extern s16 gSpriteTpages[SPRITE_ID_COUNT];           // page words for opaque drawing
extern s16 gSpriteTpageIndex[SPRITE_ID_COUNT];       // initial data: column in gBlendTpages
extern s16 gBlendTpages[BLEND_RATES][TPAGE_COLUMNS];  // row r: the pages at rate r
extern s16 gPaletteCluts[PALETTE_CLUT_COUNT];
// Entries 2c and 2c + 1: gBlendTpages columns of graphics set c's two sheet
// pages (frames 35..39 and 40..44 of its units).
extern s16 SheetPageIndex[SHEET_PAGE_ENTRIES];
extern s16 SheetTpages[SHEET_PAGE_ENTRIES];  // row-0 words of those columns
inline constexpr int COLOUR_SET_COUNT = SHEET_PAGE_ENTRIES / 2;  // graphics sets 0..24
// The CLUT word of each graphics set's unit sprites; 0 until a stage is loaded.
extern s16 SlotPaletteCluts[COLOUR_SET_COUNT];

// Filled as the slot sprites and their pages load: one palette per sprite
// slot, and the texture-page word of each page number.
inline constexpr int SLOT_PALETTE_COUNT = 75;
extern u8 gSlotPalettes[SLOT_PALETTE_COUNT];

// Points sprite `spriteId` at (u, v) of page column `page` (its opaque page
// word from gBlendTpages), keeping its size: the drawers that show changing
// pictures through one sprite id (faces, text boxes) point it before they draw.
void PointSpriteAt(int spriteId, int u, int v, int page);


struct GameObject;
// Texture rectangle of the unit frame a sprite object shows (its spriteId,
// and for frames from 35 on its graphics slot's pages).
void GetUnitSpriteRect(const GameObject* sprite, s32* u, s32* v, s32* w, s32* h);

// A unit frame's {u, v, w, h} texture rectangle inside a unit sprite sheet.
struct UnitFrameRect {
  u8 u, v, w, h;
};
inline constexpr int UNIT_FRAME_RECTS = 35;
inline constexpr int UNIT_FRAME_RECTS_ALT = 25;
inline constexpr int UNIT_FRAME_RECTS_WIDE = 10;
extern std::array<UnitFrameRect, UNIT_FRAME_RECTS> gUnitFrameRects;      // frames 0..34
extern std::array<UnitFrameRect, UNIT_FRAME_RECTS_ALT> gUnitFrameRectsAlt;  // class frames: 48 x 48 cells, 5 a row
extern std::array<UnitFrameRect, UNIT_FRAME_RECTS_WIDE> gUnitWideFrameRects;  // 96 x 48 cells, 2 a row

}  // namespace KS_EDITION_NS
