// The world-space sprite and quad drawers that object handlers call each
// frame: the family lives in sprites.h; the unit billboard is a default here
// until the unit billboard drawer is built (it draws nothing).
#pragma once

#include "editions/edition.h"
#include "host/gpu/gpu_types.h"
#include "logic/core/game_object.h"
#include "logic/render/sprites.h"

namespace KS_EDITION_NS {

// The unit-style sprite with the unit corner set.
void DrawBillboard(OtToken* ot, GameObject* o, int terrainMode);

}  // namespace KS_EDITION_NS
