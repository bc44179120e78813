/*
 * Reshapes the battle map for map events: height moves of whole tiles, single faces or stepped
 * diamonds, a rotate-and-move of a tile's vertices, and a hide and restore of one texture over
 * rows and columns 0..20. RaiseTileTop recomputes normals and calls ComputeTileHeight, while
 * SinkTileTop updates only the height byte. HideTileTexture's copy lives in gWorkBuffer, and
 * RestoreTileTexture writes back whatever gWorkBuffer holds at that time.
 */
#include "logic/stage/mesh_heights.h"

#include <cstring>

#include "logic/stage/stage_grids.h"
#include "logic/core/disc_loader.h"

namespace KS_EDITION_NS {

namespace {

constexpr int kTextureBytes = TILE_FACES * 2;  // 36 bytes a tile
constexpr int kDiamondLimit = 18;              // the diamond stays inside rows and columns 0..17
// 21 by 21 tiles of 36 bytes, 15876 bytes in all, must fit in the work buffer.
static_assert(HIDDEN_TEXTURE_TILES * HIDDEN_TEXTURE_TILES * kTextureBytes <= WORK_BUFFER_SIZE);

bool FaceInRange(int face) { return face >= 0 && face < TILE_FACES; }

void MoveVertex(MapTile* tile, int index, int delta) {
  if (index < TILE_VERTICES) tile->vertices[index].vy = static_cast<s16>(tile->vertices[index].vy + delta);
}

// The saved words of tile (row, column): columns outermost.
u8* SavedTexture(int row, int column) {
  // Example: row 2, column 1 starts at (1 * 21 + 2) * 36 = 828.
  return gWorkBuffer + (column * HIDDEN_TEXTURE_TILES + row) * kTextureBytes;
}

}  // namespace

void AddTileHeight(MapTile* tile, int delta) {
  if (!tile) return;
  for (SVECTOR& v : tile->vertices) v.vy = static_cast<s16>(v.vy + delta);
}

void ShiftTileXZ(MapTile* tile, int dx, int dz) {
  if (!tile) return;
  for (SVECTOR& v : tile->vertices) {
    v.vx = static_cast<s16>(v.vx + dx);
    v.vz = static_cast<s16>(v.vz + dz);
  }
}

void AddFaceHeight(MapTile* tile, int face, int delta) {
  if (!tile || !FaceInRange(face)) return;
  // A triangle lists one vertex twice, and that vertex moves twice: {3, 3, 5, 6} with -16 moves
  // vertex 3 by -32.
  for (u8 index : tile->faceVertices[face]) MoveVertex(tile, index, delta);
}

void AddFaceHeightOnce(MapTile* tile, int face, int delta) {
  if (!tile || !FaceInRange(face)) return;
  const u8* list = tile->faceVertices[face];
  for (int i = 0; i < 4; ++i) {
    bool seen = false;
    // An index already met earlier in the list is skipped, so {3, 3, 5, 6} moves vertices 3, 5 and
    // 6 once each.
    for (int j = 0; j < i; ++j) seen = seen || list[j] == list[i];
    if (!seen) MoveVertex(tile, list[i], delta);
  }
}

void SetFaceHeight(MapTile* tile, int face, int y) {
  if (!tile || !FaceInRange(face)) return;
  for (u8 index : tile->faceVertices[face])
    if (index < TILE_VERTICES) tile->vertices[index].vy = static_cast<s16>(y);
}

void RefreshTileHeightByte(int row, int column) {
  const MapTile* tile = MapTileAt(row, column);
  if (!tile) return;
  // Unary minus applies before the shift. y -48 gives 3, while y 16 (below level 0) gives -1,
  // stored as 255, which the range fill reads as s8 -1.
  HeightCell(row, column)[0] = static_cast<u8>(-static_cast<int>(tile->vertices[0].vy) >> 4);
}

void RaiseTileTop(int column, int row, int delta) {
  MapTile* tile = MapTileAt(row, column);
  if (!tile) return;
  AddFaceHeight(tile, 0, delta);
  ComputeTileFaceNormals(tile);
  RefreshTileHeightByte(row, column);
  for (int face = 1; face <= 4; ++face) tile->faceSprites[face] = RAISED_SIDE_TEXTURE;
  // Row and column reach ComputeTileHeight as bytes.
  ComputeTileHeight(row & 0xFF, column & 0xFF);
}

void SinkTileTop(int column, int row) {
  MapTile* tile = MapTileAt(row, column);
  if (!tile) return;
  // +16 is one level down in y-down geometry; the normals and side textures stay as they were.
  AddFaceHeight(tile, 0, 16);
  RefreshTileHeightByte(row, column);
}

void RaiseTileDiamond(int column, int row, int levels) {
  auto raise = [](int c, int r, int delta) {
    // The unsigned cast turns negative values large, so one comparison rejects both ends.
    if (static_cast<unsigned>(c) < kDiamondLimit && static_cast<unsigned>(r) < kDiamondLimit) RaiseTileTop(c, r, delta);
  };
  // Example: levels 3 at (5, 5) raises the centre 48 units, the four tiles of ring 1 by 32 and the
  // eight tiles of ring 2 by 16. Levels 1 or less touches only the centre.
  raise(column, row, -16 * levels);
  // Ring t: four runs of t tiles, walked round from the left corner.
  for (int t = 1; t < levels; ++t) {
    const int delta = -16 * (levels - t);
    for (int i = 0; i < t; ++i) {
      raise(column - t + i, row + i, delta);
      raise(column + i, row + t - i, delta);
      raise(column + t - i, row - i, delta);
      raise(column - i, row - t + i, delta);
    }
  }
}

void TransformTileVertices(const SVECTOR* src, const SVECTOR* angles, const SVECTOR* offset, SVECTOR* dst) {
  PushMatrix();
  MATRIX m;
  RotMatrix(angles, &m);
  // A world unit is eight geometry units and geometry y points down, so offset (80, 16, 0) moves
  // by (10, -2, 0).
  VECTOR move = {offset->vx >> 3, -(offset->vy >> 3), offset->vz >> 3, 0};
  TransMatrix(&m, &move);
  SetTransMatrix(&m);
  SetRotMatrix(&m);
  for (int i = 0; i < TILE_VERTICES; ++i) {
    VECTOR out;
    long flag;
    // Each vertex is read into out before dst[i] is written, which lets dst be src.
    RotTrans(&src[i], &out, &flag);
    dst[i].vx = static_cast<s16>(out.vx);
    dst[i].vy = static_cast<s16>(out.vy);
    dst[i].vz = static_cast<s16>(out.vz);
  }
  PopMatrix();
}

void HideTileTexture() {
  for (int c = 0; c < HIDDEN_TEXTURE_TILES; ++c)
    for (int r = 0; r < HIDDEN_TEXTURE_TILES; ++r) {
      MapTile* tile = MapTileAt(r, c);
      if (!tile) continue;
      std::memcpy(SavedTexture(r, c), tile->faceSprites, kTextureBytes);
      for (s16& t : tile->faceSprites)
        if (t == HIDDEN_FACE_TEXTURE) t = 0;
    }
}

void RestoreTileTexture() {
  for (int c = 0; c < HIDDEN_TEXTURE_TILES; ++c)
    for (int r = 0; r < HIDDEN_TEXTURE_TILES; ++r)
      if (MapTile* tile = MapTileAt(r, c)) std::memcpy(tile->faceSprites, SavedTexture(r, c), kTextureBytes);
}

}  // namespace KS_EDITION_NS
