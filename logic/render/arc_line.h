// Arc lines: the tiles an arcing shot can reach along one straight line,
// marked in a range layer.
#pragma once

#include "base/edition.h"
#include "base/types.h"

namespace KS_EDITION_NS {

// The height a shot must clear over a tile: Obstacle and No-entry tiles by
// their mesh tile's level where the map has a mesh, every other tile (and
// every tile of a map without one) by its TileHeightMap height.
int ArcTileLevel(int row, int column);

// From (row, column), step by (rowStep, columnStep) and mark each tile with
// its step number while an arc that rises 2 height steps a tile for the
// first length / 2 tiles and then falls 2 a tile clears the ground. The line
// ends at the first tile the arc cannot clear, at a cell already marked and
// at the edge of MapBounds. Obstacles block and shadow but are never marked.
void MarkArcLine(int row, int column, int rowStep, int columnStep, int length, int layer);

}  // namespace KS_EDITION_NS
