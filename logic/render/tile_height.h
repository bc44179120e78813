// Tile heights for placing objects on the terrain, and the angle unwrapping
// the scene actors use to turn the short way.
#pragma once

#include "base/edition.h"
#include "logic/core/game_object.h"
#include "base/types.h"

namespace KS_EDITION_NS {

// Height of a tile in world units (its TileHeightMap level x 128); 0 for a
// tile outside MapBounds, so the frame's 127 never lifts an object.
s16 TileHeightAt(int row, int column);
// The tile's mesh height level x 128 (unsigned level); 0 outside MapBounds
// or where the mesh has no tile.
s16 TileLevelHeightAt(int row, int column);
// y := TileHeightAt of the object's own tile.
void SnapToTileHeight(GameObject* o);
// b, or b - 4096 when b lies more than half a turn above a's 12-bit angle
// (16-bit arithmetic); never unwraps upward.
s16 UnwrapAngleNear(int a, int b);

}  // namespace KS_EDITION_NS
