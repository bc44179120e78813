// The four tile grids the terrain renderer colours the top faces by: the
// reach of an attack or spell, its target area, the movement range and the
// enemy threat. Each points to row 0 of a byte grid of 65 columns (rows
// -1..28): range layers 0, 1 and 10 of the stage grids and EnemyThreatGrid.
#pragma once

#include "base/edition.h"
#include "base/types.h"

namespace KS_EDITION_NS {

extern u8* gRangeLayer;
extern u8* gAreaLayer;
extern u8* gMoveLayer;
extern u8* gThreatLayer;

// One byte per tile, laid out as a range layer but without a frame; 1 on
// every tile some enemy can reach or hit this turn (MarkEnemyThreatArea).
extern u8 gEnemyThreatGridBuffer[30 * 65];
extern u8* const EnemyThreatGrid;

}  // namespace KS_EDITION_NS
