#include "logic/render/sprite_tables.h"

namespace KS_EDITION_NS {

SpriteRectEntry SpriteRect[SPRITE_ID_COUNT];
s16 gSpriteCluts[SPRITE_ID_COUNT];
s16 gSpriteTpages[SPRITE_ID_COUNT];
s16 gSpriteTpageIndex[SPRITE_ID_COUNT];
s16 gBlendTpages[BLEND_RATES][TPAGE_COLUMNS];
s16 gPaletteCluts[PALETTE_CLUT_COUNT];

// Graphics sets 0 and 1 use page 0; sets that share a page pair use
// different rows (set mod 5) of the class frame grid.
s16 SheetPageIndex[SHEET_PAGE_ENTRIES] = {
    0,  0,  0,  0,                                  // sets 0, 1
    26, 27, 26, 27, 26, 27,                         // 2..4
    12, 13, 12, 13, 12, 13, 12, 13, 12, 13,         // 5..9
    28, 29, 28, 29, 28, 29, 28, 29, 28, 29,         // 10..14
    14, 15, 14, 15, 14, 15, 14, 15, 14, 15,         // 15..19
    30, 31, 30, 31, 30, 31, 30, 31, 30, 31};        // 20..24
s16 SheetTpages[SHEET_PAGE_ENTRIES];
u8 gSlotPalettes[SLOT_PALETTE_COUNT];
s16 SlotPaletteCluts[COLOUR_SET_COUNT];

void PointSpriteAt(int spriteId, int u, int v, int page) {
  if (spriteId < 0 || spriteId >= SPRITE_ID_COUNT || page < 0 || page >= TPAGE_COLUMNS) return;
  SpriteRect[spriteId].u = static_cast<u8>(u);
  SpriteRect[spriteId].v = static_cast<u8>(v);
  gSpriteTpageIndex[spriteId] = static_cast<s16>(page);
  gSpriteTpages[spriteId] = gBlendTpages[0][page];
}

}  // namespace KS_EDITION_NS
