// The sprite drawers: every object handler that shows a sprite calls one of
// them once a frame. Each reads the object's drawing fields (SpriteDrawFields),
// fills one quad of the frame's pool and links it into the ordering table
// `ot` (the current frame's) by the depth rule of sprite_projection.h.
// A drawer keeps no state between calls; one whose depth falls outside its
// range, or whose tile is outside the visible window, draws nothing.
#pragma once

#include "base/edition.h"
#include "host/gpu/gpu_types.h"
#include "logic/core/game_object.h"

namespace KS_EDITION_NS {

inline constexpr u16 KIND_MARKER = 407;

// World quads through the four `corners` {x, z, y}; the depth is the
// anchor's (x, y, z): entry 1030 - otz.
void DrawCornerQuad(OtToken* ot, GameObject* o);
void DrawCornerQuadIfShown(OtToken* ot, GameObject* o);
// Entry 1030 - otz + depthBias.
void DrawCornerQuadBiased(OtToken* ot, GameObject* o);
void DrawCornerQuadBiasedIfShown(OtToken* ot, GameObject* o);
// Depth the corners' average: entry 1024 - otz + depthBias; skips hidden objects.
void DrawCornerQuadAveraged(OtToken* ot, GameObject* o);

// Camera-facing sprites of SpriteShapes[shape] at the anchor. With `snap`
// set the sprite stands on its tile's surface (DrawSprite: only while the
// tile is in the visible window; elsewhere it keeps its last height).
void DrawSprite(OtToken* ot, GameObject* o, int snap);
void DrawSpriteIfShown(OtToken* ot, GameObject* o, int snap);
// Only on tiles of the visible window; entry 1029 - otz + pitch bias.
void DrawSpriteInWindow(OtToken* ot, GameObject* o, int snap);
// As DrawSpriteInWindow, in the map tint, the top edge lowered as the camera
// looks down (half height looking straight down).
void DrawSpritePitchScaled(OtToken* ot, GameObject* o, int snap);

// Screen-space sprites at entry 1023 - depthBias (a bias outside 0..1023
// draws nothing): the rectangle (x, y)-(right, bottom), or the quad through
// the four {x, y} pairs at the start of `corners`.
void DrawFlatSprite(OtToken* ot, GameObject* o);
void DrawFlatQuad(OtToken* ot, GameObject* o);
// The rectangle of DrawFlatSprite, always opaque, into the given entry.
void DrawBackdropTile(OtToken* entry, GameObject* o);

// The unit markers draw into the current frame's table whatever `ot` is,
// through a borrowed scratch record.
// Pulsing square on the ground under the unit (sprite 54 for side 1, else 55);
// `snap` first puts the unit on its tile's height.
void DrawUnitGroundMarker(OtToken* ot, GameObject* unit, int snap, int side);
// Pulsing sprite above the unit (340 for which 0, else 40), 160 units higher per level.
void DrawUnitOverheadMarker(OtToken* ot, GameObject* unit, int which, int level);
// The turning square on the unit's tile plus up to two overhead markers.
void DrawTileMarker(OtToken* ot, GameObject* unit, int side, int still, int markerA, int markerB,
                    int noSquare);

// A record to draw through without keeping it: the lowest free pool slot of
// 20..349, cleared from `kind` on and left free; gDummyObject cleared whole
// when none is free.
GameObject* BorrowScratchRecord();

// Kind 407: its first run sets its step to 1.
void RunMarker(GameObject* o);

}  // namespace KS_EDITION_NS
