// Grids and tables that the stage set-up fills and the game core reads.
// Defaults until the stage set-up is built: the unit map is empty and the
// unit slot colour tables are zero.
#pragma once

#include "editions/edition.h"
#include "logic/core/types.h"

namespace KS_EDITION_NS {

inline constexpr int TILE_MAP_COLUMNS = 65;
inline constexpr int TILE_MAP_ROWS = 30;  // rows -1..28
inline constexpr int TILE_UNIT_ROW_BYTES = TILE_MAP_COLUMNS * 2;
inline constexpr int TILE_UNIT_MAP_SIZE = TILE_MAP_ROWS * TILE_UNIT_ROW_BYTES;  // 3,900

// TileUnitMap: 2-byte cells {unit id (0 none), side}. `gTileUnitMap` points
// at row 0, the buffer's second row, so the guard row -1 is addressable; the
// cell of (row, column) is at row * 130 + column * 2.
extern u8 gTileUnitMapBuffer[TILE_UNIT_MAP_SIZE];
extern u8* gTileUnitMap;

inline constexpr int UNIT_SLOT_CLUTS = 50;
// Two entries per unit sprite slot (2s, 2s + 1), written when the slot's
// colours are loaded; the unit sprite rectangle reads them as texture pages.
extern s16 gUnitSlotCluts[UNIT_SLOT_CLUTS];

}  // namespace KS_EDITION_NS
