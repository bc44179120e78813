// Sprite drawing: the flat 2-D sprite drawer and the tile marker object.
#pragma once

#include "editions/edition.h"
#include "host/gpu/gpu_types.h"
#include "logic/core/game_object.h"

namespace KS_EDITION_NS {

inline constexpr u16 KIND_MARKER = 407;

// Takes this frame's next quad, stretches sprite frame `spriteId` of the
// object over its screen rectangle and links it at entry 1023 - depthBias;
// nothing when the object is hidden or the frame's quads are used up.
void DrawFlatSprite(OtToken* ot, GameObject* o);
// Kind 407: its first run sets its step to 1.
void RunMarker(GameObject* o);

}  // namespace KS_EDITION_NS
