// The world-space sprite and quad drawers that object handlers call each
// frame. Each draws at most one quad from this frame's pool into the given
// ordering table; a culled quad adds nothing.
// Defaults until the sprite projection is built: every quad is culled.
#pragma once

#include "editions/edition.h"
#include "host/gpu/gpu_types.h"
#include "logic/core/game_object.h"

namespace KS_EDITION_NS {

// Camera-facing sprite of the object's shape; terrain mode 0 keeps y, 1
// stands it on the tile.
void DrawSpriteIfShown(OtToken* ot, GameObject* o, int terrainMode);
// The unit-style sprite with the unit corner set.
void DrawBillboard(OtToken* ot, GameObject* o, int terrainMode);
// Quads through the object's four corner points, by three depth rules.
void DrawCornerQuadIfShown(OtToken* ot, GameObject* o);
void DrawCornerQuadAveraged(OtToken* ot, GameObject* o);
void DrawCornerQuadBiasedIfShown(OtToken* ot, GameObject* o);
// A 2-D quad through four screen corners held in the object.
void DrawFlatQuad(OtToken* ot, GameObject* o);

}  // namespace KS_EDITION_NS
