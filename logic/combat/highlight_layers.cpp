/*
 * Points the four shared highlight layers at range layers 0, 1 and 10 and at EnemyThreatGrid.
 */
#include "logic/stage/highlight_layers.h"

#include "logic/stage/stage_grids.h"
#include "logic/combat/range_markers.h"

namespace KS_EDITION_NS {

u8* gRangeLayer = RangeLayer(0);
u8* gAreaLayer = RangeLayer(1);
u8* gMoveLayer = RangeLayer(10);
u8* gThreatLayer = EnemyThreatGrid;

}  // namespace KS_EDITION_NS
