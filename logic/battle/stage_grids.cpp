/*
 * Storage for the tile unit map, its row-0 pointer and the slot colour tables.
 */
#include "logic/battle/stage_grids.h"

namespace KS_EDITION_NS {

u8 gTileUnitMapBuffer[TILE_UNIT_MAP_SIZE];
u8* gTileUnitMap = gTileUnitMapBuffer + TILE_UNIT_ROW_BYTES;
s16 gUnitSlotCluts[UNIT_SLOT_CLUTS];

}  // namespace KS_EDITION_NS
