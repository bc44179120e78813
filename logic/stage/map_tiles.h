// Battle map tiles as the terrain renderer and the battle code read them:
// the 304-byte tile record, the 26 quantised face-normal directions, the face
// normal choice and the per-frame table of direction shades. Each face keeps
// the index of the nearest direction, so the frame lights 26 directions and
// every face then costs one table look-up.
#pragma once

#include <cstddef>

#include "base/edition.h"
#include "host/gte/gte.h"
#include "base/types.h"

namespace KS_EDITION_NS {

inline constexpr int TILE_VERTICES = 22;
inline constexpr int TILE_FACES = 18;
inline constexpr int NORMAL_DIRECTION_COUNT = 26;
inline constexpr int DEFAULT_AMBIENT = 56;

// One tile of the decoded stage mesh, little-endian, exactly as the disc
// stores it after decoding.
struct MapTile {
  SVECTOR vertices[TILE_VERTICES];  // geometry space (world / 8, y negated); pad unread
  s16 faceSprites[TILE_FACES];      // sprite id per face, 0 = untextured (400 + n once numbered)
  u8 faceVertices[TILE_FACES][4];   // vertex indices around the quad; a triangle repeats one
  u8 faceNormals[TILE_FACES];       // index into NormalDirections
  u8 faceCount;                     // faces 0 .. faceCount - 1 are used; face 0 is the top
  u8 heightLevel;                   // highest vertex in height steps (unsigned)
};
static_assert(sizeof(MapTile) == 304);
static_assert(offsetof(MapTile, faceSprites) == 176);
static_assert(offsetof(MapTile, faceVertices) == 212);
static_assert(offsetof(MapTile, faceNormals) == 284);
static_assert(offsetof(MapTile, faceCount) == 302);
static_assert(offsetof(MapTile, heightLevel) == 303);

// Faces a reader may use: a count above 18 keeps only the 18 the record
// holds, and a face naming a vertex past the 22 is unused.
int TileFaceLimit(const MapTile* tile);
bool TileFaceUsable(const MapTile* tile, int face);
// Faces of the tile that are unused because of a bad count or vertex index.
int CountUnusableFaces(const MapTile* tile);

extern SVECTOR NormalDirections[NORMAL_DIRECTION_COUNT];
extern CVECTOR DirectionShades[NORMAL_DIRECTION_COUNT];
extern SVECTOR gLightAngles;  // the light comes along RotMatrix(gLightAngles)'s first column
extern u8 gMapTint[3];        // r, g, b; 128 = neutral

void BuildNormalDirections();
// The direction with the largest dot product with n; among equal dots the
// one whose components agree with n more often (same sign, same value), and
// among equal agreement the lower index.
int NearestNormalDirection(const SVECTOR& n);
void ComputeTileFaceNormals(MapTile* tile);
// Every tile of rows 0..maxRow and columns 0..maxColumn of the stage.
void ComputeMapNormals();

// The default light (angles 0, 3584, 2560), a neutral tint and the map's
// normals computed again.
void ResetMapLighting();
// ambient 0..128: the shade of a face turned away from the light.
void ComputeDirectionShades(int ambient);

}  // namespace KS_EDITION_NS
