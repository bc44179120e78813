// Arc lines: the tiles an arcing shot can reach along one straight line,
// marked in a range layer, and the arc measure of one shot.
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

// The arc measure of a shot from (column0, row0) to (column1, row1), in
// 1/256 world unit: the rise from the start tile to the highest tile on
// the way, plus half a tile per tile of distance. The tiles lie on one row,
// column or diagonal; for any other pair the walk stops after the larger of
// the two distances, so it always ends.
s32 MeasureTileLine(int column0, int row0, int column1, int row1);

}  // namespace KS_EDITION_NS
