// How every drawer puts a textured quad into the frame: the depth rule that
// turns a geometry-engine depth into an ordering-table entry, the texture
// fill from the sprite tables, the quad shapes of the camera-facing sprites
// and the matrices that lay a shape in the camera's plane.
//
// The ordering table is drawn from entry 0 up, so a farther quad (larger
// depth) gets a lower entry. 3-D quads use entries 1..1023; a quad whose
// entry falls outside that range is not linked and costs no quad.
#pragma once

#include "base/edition.h"
#include "host/gpu/gpu_types.h"
#include "host/gte/gte.h"
#include "logic/core/display_buffers.h"
#include "logic/core/game_object.h"
#include "base/types.h"

namespace KS_EDITION_NS {

inline constexpr int SPRITE_SHAPE_COUNT = 19;
inline constexpr int OT_FIRST_3D_ENTRY = 1;
inline constexpr int OT_LAST_ENTRY = FRAME_OT_SIZE - 1;  // 1023
inline constexpr u8 CODE_TEXTURED_QUAD = 0x2C;
inline constexpr u8 CODE_TEXTURED_QUAD_SEMI = 0x2E;
inline constexpr u8 UNMODULATED = 128;  // colour that leaves the texture as it is
inline constexpr int MAX_BLEND = 4;

// Four corners in geometry units around the anchor: top-left, top-right,
// bottom-left, bottom-right.
struct SpriteShape {
  SVECTOR corners[4];
};

// Shapes 0, 7 and 8 are records that callers rewrite for a draw (effects
// reshape 0 and put it back, the markers rewrite 7, unit objects 8); 9 and
// 11 name the same record as 8.
extern SpriteShape* const SpriteShapes[SPRITE_SHAPE_COUNT];
// Puts every shape record back to its start value.
void ResetSpriteShapes();

// The entry of a depth-biased camera-facing draw rises as the camera looks
// down: (camRotX - 275) >> 6 from pitch 276 on (0..9 over 128..896), else 0.
int PitchBias(int camRotX);
inline bool Is3dEntry(int otIdx) { return otIdx >= OT_FIRST_3D_ENTRY && otIdx <= OT_LAST_ENTRY; }

// A camera-facing drawer's two matrices: identity rotation, or half a turn
// about the vertical axis for mirrored sprites; the translation is
// overwritten by every draw.
struct BillboardMatrixPair {
  MATRIX normal;
  MATRIX mirrored;
};
void InitBillboardMatrixPair(BillboardMatrixPair* pair);
// The anchor `pos` through the current camera matrix becomes m's translation.
void AnchorBillboardMatrix(MATRIX* m, const SVECTOR* pos);

// Colour table, texture coordinates, page and code of sprite `spriteId`
// with palette override `palette` (0 none) and blend 0 (opaque) or 1..4
// (semi-transparent at rate blend - 1); colour 128. False, with nothing
// written, for an id, palette or blend outside the tables.
bool FillSpriteTexture(POLY_FT4* q, int spriteId, int palette, int blend);
inline void SetQuadColour(POLY_FT4* q, u8 r, u8 g, u8 b) {
  q->r0 = r;
  q->g0 = g;
  q->b0 = b;
}
// Corner 0..3 of the quad from a packed screen point (x low, y high).
void SetQuadCorner(POLY_FT4* q, int corner, long sxy);
// The geometry-space vector of a world point {x, y, z}: (x >> 3, -(y >> 3), z >> 3).
SVECTOR WorldToGeometry(s16 x, s16 y, s16 z);

}  // namespace KS_EDITION_NS
