#include "logic/combat/highlight_layers.h"

#include "logic/battle/stage_grids.h"

namespace KS_EDITION_NS {

namespace {

u8 gThreatGridBuffer[1 + TILE_MAP_CELLS];

}  // namespace

u8* gRangeLayer = RangeLayer(0);
u8* gAreaLayer = RangeLayer(1);
u8* gMoveLayer = RangeLayer(10);
u8* gThreatLayer = gThreatGridBuffer + 1 + TILE_MAP_COLUMNS;

}  // namespace KS_EDITION_NS
