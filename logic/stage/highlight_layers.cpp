/*
 * Owns the enemy threat grid and points the four highlight layers at their grids.
 */
#include "logic/stage/highlight_layers.h"

#include "logic/stage/stage_grids.h"

namespace KS_EDITION_NS {

u8 gEnemyThreatGridBuffer[30 * 65];
// Starting one 65-byte row in leaves room for row -1.
u8* const EnemyThreatGrid = gEnemyThreatGridBuffer + TILE_MAP_COLUMNS;

u8* gRangeLayer = RangeLayer(0);
u8* gAreaLayer = RangeLayer(1);
u8* gMoveLayer = RangeLayer(10);
u8* gThreatLayer = EnemyThreatGrid;

}  // namespace KS_EDITION_NS
