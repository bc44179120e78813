// Which way a unit or actor sprite shows itself to the camera.
#pragma once

#include "base/edition.h"
#include "logic/core/game_object.h"

namespace KS_EDITION_NS {

// From the camera yaw plus the sprite's facing and its jitter: `mirror`
// is bit 11 of the sum, `backView` 1 when the sum's quadrant is 1 or 2.
void UnitFacingToCamera(GameObject* sprite);

}  // namespace KS_EDITION_NS
