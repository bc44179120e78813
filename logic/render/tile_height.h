// Tile heights for placing objects on the terrain.
#pragma once

#include "editions/edition.h"
#include "logic/core/types.h"

namespace KS_EDITION_NS {

// Height of a tile in world units (its TileHeightMap level x 128); 0 for a
// tile outside MapBounds, so the frame's 127 never lifts an object.
s16 TileHeightAt(int row, int column);

}  // namespace KS_EDITION_NS
