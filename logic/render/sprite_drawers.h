// The world-space sprite and quad drawers that object handlers call each
// frame: the family lives in sprites.h; the unit billboard is here.
#pragma once

#include "base/edition.h"
#include "host/gpu/gpu_types.h"
#include "logic/core/game_object.h"
#include "logic/render/animation.h"  // the steppers every billboard caller runs first
#include "logic/render/sprites.h"

namespace KS_EDITION_NS {

inline constexpr int BILLBOARD_LAST_FRAME = 64;

// A battle unit or story actor: a camera-facing sprite whose frame (spriteId)
// comes from the unit sheets, standing aside by `sideOffset` as its facing and
// the camera say, raised by `heightOffset`. heightMode 0 keeps y, 1 stands it
// on its tile (and the blocks stacked there), any other value eases it a
// quarter of the way there each call. Writes the frame's size class into
// `shape`. Nothing is drawn, and nothing written, off the visible window; a
// hidden object still moves. A colour set outside 0..24, a palette outside
// the table or a frame outside 0..64 draws nothing.
void DrawBillboard(OtToken* ot, GameObject* o, int heightMode);

}  // namespace KS_EDITION_NS
