// The map cursor and its two companions, spawned together when a battle's
// objects are set up and alive for the whole battle:
//   kind 49 RunMapCursor: moves a tile per step with the gated d-pad,
//           turned by the camera's quadrant, inside MapBounds, and publishes
//           its tile in mapCursorX / mapCursorZ;
//   kind 47 RunTileHighlight: the animated square on the cursor's tile and,
//           from a low enough camera, a column of rising rings above it;
//   kind 19 RunMapCompass: a disc with four marks at the upper right,
//           turned with the camera.
#pragma once

#include "base/edition.h"
#include "logic/core/game_object.h"
#include "base/types.h"

namespace KS_EDITION_NS {

inline constexpr u16 KIND_MAP_COMPASS = 19;
inline constexpr u16 KIND_TILE_HIGHLIGHT = 47;
inline constexpr u16 KIND_MAP_CURSOR = 49;

// The cursor's own repeat: the held word it last saw and the frames since.
extern u32 gCursorHeldWord;
extern s32 gCursorRepeat;
// How far the marker's rings have climbed (0..255).
extern u16 gMarkerRingOffset;

// The corners of the compass, {x, y, z} each: the disc, then marks 1..4.
inline constexpr int COMPASS_MARKS = 4;

void RunMapCursor(GameObject* o);
void RunTileHighlight(GameObject* o);
void RunMapCompass(GameObject* o);

}  // namespace KS_EDITION_NS
