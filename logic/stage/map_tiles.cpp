/*
 * Quantises face normals and shades them. BuildNormalDirections turns the 26 integer directions
 * into vectors of length 4096. ComputeTileFaceNormals takes each usable face's cross product on
 * the GTE and stores the index of the nearest direction. ComputeDirectionShades then lights the 26
 * directions once from gLightAngles, the ambient level and gMapTint. The directions must exist
 * before any normal is chosen, which ResetMapLighting ensures by its order.
 */
#include "logic/stage/map_tiles.h"

#include "logic/stage/stage_grids.h"
#include "logic/core/game_state.h"

namespace KS_EDITION_NS {

SVECTOR NormalDirections[NORMAL_DIRECTION_COUNT];
CVECTOR DirectionShades[NORMAL_DIRECTION_COUNT];
SVECTOR gLightAngles;
u8 gMapTint[3];

namespace {

// Six axes, four level diagonals, then eight directions with y = 1 and eight with y = -1; index 0
// is +y.
constexpr s16 kDirectionVectors[NORMAL_DIRECTION_COUNT][3] = {
    {0, 1, 0},   {0, -1, 0},  {1, 0, 0},   {0, 0, 1},    {-1, 0, 0},  {0, 0, -1},   {1, 0, -1},
    {1, 0, 1},   {-1, 0, 1},  {-1, 0, -1}, {1, 1, 0},    {0, 1, 1},   {-1, 1, 0},   {0, 1, -1},
    {1, 1, -1},  {1, 1, 1},   {-1, 1, 1},  {-1, 1, -1},  {1, -1, 0},  {0, -1, 1},   {-1, -1, 0},
    {0, -1, -1}, {1, -1, -1}, {1, -1, 1},  {-1, -1, 1},  {-1, -1, -1}};

// Map 32 lights its z = -1 directions like their z = +1 mirrors.
constexpr int kMirrorMap = 32;
constexpr u8 kMirrorShades[][2] = {{3, 5},   {7, 6},   {8, 9},   {11, 13}, {15, 14},
                                   {16, 17}, {19, 21}, {23, 22}, {24, 25}};

// How many components of n agree with d: both positive, both negative, equal.
int Agreement(const SVECTOR& n, const SVECTOR& d) {
  const s16 a[3] = {n.vx, n.vy, n.vz};
  const s16 b[3] = {d.vx, d.vy, d.vz};
  int s = 0;
  // Example: n (2896, 2896, 0) scores 2 + 2 + 1 = 5 against itself, but only 1 + 0 + 1 = 2 against
  // (4096, 0, 0).
  for (int i = 0; i < 3; ++i) s += (a[i] > 0 && b[i] > 0) + (a[i] < 0 && b[i] < 0) + (a[i] == b[i]);
  return s;
}

}  // namespace

int NearestNormalDirection(const SVECTOR& n) {
  // This is minus 4096 squared, the lowest dot two vectors of length 4096 can give.
  s32 best = -16777216;
  int chosen = 0;
  for (int k = 0; k < NORMAL_DIRECTION_COUNT; ++k) {
    const SVECTOR& d = NormalDirections[k];
    const s32 dot = n.vx * d.vx + n.vy * d.vy + n.vz * d.vz;
    if (dot > best) {
      best = dot;
      chosen = k;
    } else if (dot == best && Agreement(n, NormalDirections[chosen]) < Agreement(n, d)) {
      chosen = k;
    }
  }
  return chosen;
}

int TileFaceLimit(const MapTile* tile) { return tile->faceCount < TILE_FACES ? tile->faceCount : TILE_FACES; }

bool TileFaceUsable(const MapTile* tile, int face) {
  if (face < 0 || face >= TileFaceLimit(tile)) return false;
  for (u8 v : tile->faceVertices[face])
    if (v >= TILE_VERTICES) return false;
  return true;
}

int CountUnusableFaces(const MapTile* tile) {
  // Example: faceCount 20 with one face naming vertex 22 gives 2 + 1 = 3.
  int n = tile->faceCount > TILE_FACES ? tile->faceCount - TILE_FACES : 0;
  for (int f = 0; f < TileFaceLimit(tile); ++f) n += !TileFaceUsable(tile, f);
  return n;
}

void BuildNormalDirections() {
  for (int k = 0; k < NORMAL_DIRECTION_COUNT; ++k) {
    const VECTOR v = {kDirectionVectors[k][0], kDirectionVectors[k][1], kDirectionVectors[k][2], 0};
    VectorNormalS(&v, &NormalDirections[k]);
  }
}

void ComputeTileFaceNormals(MapTile* tile) {
  // gte_ldopv1 loads the rotation matrix diagonal, so the current matrix is saved here and
  // restored by PopMatrix.
  PushMatrix();
  for (int f = 0; f < TileFaceLimit(tile); ++f) {
    if (!TileFaceUsable(tile, f)) {
      // Unusable faces get direction 0.
      tile->faceNormals[f] = 0;
      continue;
    }
    const u8* q = tile->faceVertices[f];
    const u8 a = q[0], b = q[1], c = q[2], d = q[3];
    // A repeated index marks a triangle: the origin is the corner that is
    // not repeated next to the pair, so both edges are real.
    int o, e1, e2;
    if (a == b) {
      o = c, e1 = b, e2 = d;
    } else if (a == c) {
      o = b, e1 = a, e2 = d;
    } else if (a == d) {
      o = b, e1 = a, e2 = c;
    } else if (b == c) {
      o = c, e1 = a, e2 = d;
    } else {
      o = a, e1 = b, e2 = c;
    }
    const SVECTOR& vo = tile->vertices[o];
    const SVECTOR& v1 = tile->vertices[e1];
    const SVECTOR& v2 = tile->vertices[e2];
    VECTOR d1 = {v1.vx - vo.vx, v1.vy - vo.vy, v1.vz - vo.vz, 0};
    VECTOR d2 = {v2.vx - vo.vx, v2.vy - vo.vy, v2.vz - vo.vz, 0};
    gte_ldopv1(&d1);
    gte_ldopv2(&d2);
    gte_op0();
    VECTOR cross;
    gte_stlvnl(&cross);
    SVECTOR n = {};
    // A degenerate face leaves n zero. Every dot is then 0, the axis directions tie on agreement 2
    // and the rest score less, so the face gets direction 0.
    if (cross.vx != 0 || cross.vy != 0 || cross.vz != 0) VectorNormalS(&cross, &n);
    tile->faceNormals[f] = static_cast<u8>(NearestNormalDirection(n));
  }
  PopMatrix();
}

void ComputeMapNormals() {
  // A map with no rows or columns is left as it is. Rows and columns start at 0 whatever
  // MapBounds' minimums say.
  if (MapBounds.maxRow < 0 || MapBounds.maxColumn < 0) return;
  for (int r = 0; r <= MapBounds.maxRow; ++r)
    for (int c = 0; c <= MapBounds.maxColumn; ++c)
      if (MapTile* t = MapTileAt(r, c)) ComputeTileFaceNormals(t);
}

void ComputeDirectionShades(int ambient) {
  PushMatrix();
  MATRIX m;
  RotMatrix(&gLightAngles, &m);
  // With no translation, RotTrans below yields the rotated unit x vector, the matrix's first
  // column at scale 4096.
  m.t[0] = m.t[1] = m.t[2] = 0;
  SetRotMatrix(&m);
  SetTransMatrix(&m);
  const SVECTOR unit = {4096, 0, 0, 0};
  VECTOR l;
  long flag;
  RotTrans(&unit, &l, &flag);
  MATRIX light = {};
  // The light direction is negated, so a face turned against the light's travel is lit. Only the
  // first row of the light matrix is set.
  light.m[0][0] = static_cast<s16>(-l.vx);
  light.m[0][1] = static_cast<s16>(-l.vy);
  light.m[0][2] = static_cast<s16>(-l.vz);
  SetLightMatrix(&light);
  const CVECTOR grey = {128, 128, 128, 0};
  for (int k = 0; k < NORMAL_DIRECTION_COUNT; ++k) {
    gte_ldv0(&NormalDirections[k]);
    gte_ldrgb(&grey);
    gte_nccs();
    CVECTOR lit;
    gte_strgb(&lit);
    const u8 in[3] = {lit.r, lit.g, lit.b};
    u8 out[3];
    for (int ch = 0; ch < 3; ++ch)
      out[ch] = static_cast<u8>(((((in[ch] * (128 - ambient)) >> 7) + ambient) * gMapTint[ch]) >> 7);
    DirectionShades[k].r = out[0];
    DirectionShades[k].g = out[1];
    DirectionShades[k].b = out[2];
  }
  PopMatrix();
  // Runs after the lighting, so the copies replace the computed shades.
  if (gState.mapNum == kMirrorMap)
    for (const auto& p : kMirrorShades) DirectionShades[p[1]] = DirectionShades[p[0]];
}

void ResetMapLighting() {
  gLightAngles = {0, 3584, 2560, 0};
  gMapTint[0] = gMapTint[1] = gMapTint[2] = 128;
  // Built before the map normals because NearestNormalDirection reads them.
  BuildNormalDirections();
  ComputeMapNormals();
}

}  // namespace KS_EDITION_NS
