// Placement helpers shared by scene objects, map events and battle effects.
#pragma once

#include "base/edition.h"
#include "host/gte/gte_types.h"
#include "logic/core/game_object.h"
#include "logic/render/map_tiles.h"

namespace KS_EDITION_NS {

// A new object of `kind` at the source's x, y, z (the pool's dummy object,
// filled all the same, when the pool is full).
GameObject* SpawnAt(const GameObject* source, u16 kind);
// Moves the object onto the unit standing on its own tile and returns that
// unit's drawing object. With no unit there the object stays where it is
// and the dummy object is returned, so a caller's writes go nowhere.
GameObject* SnapToUnit(GameObject* o);
// Adds `delta` to the y of each vertex that face `face` of the tile lists
// (a vertex listed twice gets it twice). Nothing for a null tile or a face
// or vertex outside the record.
void AddFaceHeight(MapTile* tile, int face, int delta);
// y = length x sin(elevation); the rest, length x cos(elevation), split by
// heading into x (cos) and z (sin); 12-bit angles, pad 0.
SVECTOR* VectorFromAngles(SVECTOR* out, int length, int elevation, int heading);

}  // namespace KS_EDITION_NS
