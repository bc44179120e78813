// The helpers through which map events reshape the battle map: they move
// vertices of the MapTile mesh (geometry units, y down, one height level is
// 16 units: a negative delta raises) and keep the TileHeightMap in step.
// Face 0 is a tile's top, faces 1 to 4 its sides.
//
// A tile outside the mesh (MapTileAt null, or a null tile) is skipped, and so
// is a face outside 0..17 or a vertex index past the tile's 22: a stray row,
// column or mesh byte changes nothing rather than memory beside the mesh.
#pragma once

#include "base/edition.h"
#include "base/types.h"
#include "host/gte/gte.h"
#include "logic/stage/map_tiles.h"

namespace KS_EDITION_NS {

// Side texture a raised top shows on faces 1 to 4.
inline constexpr s16 RAISED_SIDE_TEXTURE = 0x0191;
// The texture HideTileTexture hides.
inline constexpr s16 HIDDEN_FACE_TEXTURE = 0x0196;
inline constexpr int HIDDEN_TEXTURE_TILES = 21;  // rows and columns 0..20

// Every vertex of the tile by delta.
void AddTileHeight(MapTile* tile, int delta);
// Moves all 22 vertices by dx along x and dz along z (geometry units).
void ShiftTileXZ(MapTile* tile, int dx, int dz);
// Each of the face's four listed vertices, once per listing.
void AddFaceHeight(MapTile* tile, int face, int delta);
// Each distinct vertex of the face once.
void AddFaceHeightOnce(MapTile* tile, int face, int delta);
// The face's four listed vertices to y.
void SetFaceHeight(MapTile* tile, int face, int y);

// The height byte of (row, column) from its tile's vertex 0: (-y0) >> 4.
void RefreshTileHeightByte(int row, int column);
// Moves the top of (row, column) by delta: normals, height byte, side
// textures RAISED_SIDE_TEXTURE, then ComputeTileHeight (level).
void RaiseTileTop(int column, int row, int delta);
// Lowers the top one level; only the height byte follows.
void SinkTileTop(int column, int row);
// A stepped pyramid `levels` high at (column, row), one level at its edge;
// tiles outside columns and rows 0..17 are left out.
void RaiseTileDiamond(int column, int row, int levels);

// 22 vertices rotated by the angles and moved to the world point `offset`
// (x, y up, z in world units), written to dst (which may be src).
void TransformTileVertices(const SVECTOR* src, const SVECTOR* angles, const SVECTOR* offset, SVECTOR* dst);

// Saves the texture words of the tiles of rows and columns 0..20 into the
// start of gWorkBuffer and hides every HIDDEN_FACE_TEXTURE face among them;
// RestoreTileTexture puts the saved words back.
void HideTileTexture();
void RestoreTileTexture();

}  // namespace KS_EDITION_NS
