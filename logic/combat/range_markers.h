// Attack, spell and area markers: what a unit can hit from a tile, written
// into a range layer (ids 0..6) with the fills' conventions, and the threat
// picture of every enemy.
#pragma once

#include "base/edition.h"
#include "base/types.h"
#include "logic/stage/highlight_layers.h"

namespace KS_EDITION_NS {

// Marks (row, column) with 1 when its cell is 0, it lies inside MapBounds
// and its height is within one step of (fromRow, fromColumn)'s.
void MarkIfClimbable(int fromRow, int fromColumn, int row, int column, int layer);
// Clears the layer, then, unless flag is 0, marks the four neighbours in
// melee reach. The centre stays unmarked.
void MarkAdjacentTiles(int row, int column, int layer, int flag);
// Adds the tiles within n steps to the layer (value 1) without clearing;
// cells already marked stop the walk.
void AddTilesWithin(int row, int column, int n, int layer);
// Clears the layer and marks the tiles within n steps with ring values (n
// next to the centre, 1 on the outer ring, the centre 1), then drops each
// tile whose height differs from the centre's by more than its value.
void MarkTilesWithin(int row, int column, int n, int layer);
// Clears the layer, writes 255 on the centre and marks four shooting lines.
void MarkCrossLines(int row, int column, int length, int layer);

// Fills EnemyThreatGrid (logic/stage/highlight_layers.h).
void MarkEnemyThreatArea();

}  // namespace KS_EDITION_NS
