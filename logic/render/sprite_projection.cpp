/*
 * Holds the sprite shape records and the projection helpers the drawers share. SpriteShapes maps
 * 19 shape numbers onto 17 writable records copied from kStartShapes; writes through a shape
 * pointer last until ResetSpriteShapes. The other functions build the billboard matrices, fill
 * textured quads from the sprite tables, unpack screen coordinates and convert world coordinates.
 */
#include "logic/render/sprite_projection.h"

#include "logic/core/draw_tags.h"
#include "logic/render/sprite_tables.h"

namespace KS_EDITION_NS {

namespace {

// Corners run top-left, top-right, bottom-left, bottom-right, all at z 0.
constexpr SpriteShape Box(s16 x0, s16 x1, s16 y0, s16 y1) {
  return SpriteShape{{{x0, y0, 0, 0}, {x1, y0, 0, 0}, {x0, y1, 0, 0}, {x1, y1, 0, 0}}};
}

// One record per distinct shape; index 8 serves shapes 8, 9 and 11.
constexpr int kRecordCount = 17;
constexpr SpriteShape kStartShapes[kRecordCount] = {
    Box(-21, 21, -36, 6),  Box(-28, 28, -36, 6),  Box(-42, 42, -36, 6),  Box(-16, 16, -16, 16),
    Box(-8, 8, -8, 8),     Box(-4, 4, -4, 4),     Box(-16, 16, -32, 0),  Box(-16, 16, -32, 0),
    Box(-20, 20, -5, 5),   Box(-20, 20, -64, 6),  Box(-20, 20, -34, 6),  Box(-10, 10, -76, 4),
    Box(-10, 30, -100, 4), Box(-21, 21, -34, 8),  Box(-21, 21, -34, 8),  Box(-21, 21, -60, 0),
    Box(-15, 15, -48, 4)};
// A writable copy of kStartShapes that ResetSpriteShapes restores.
SpriteShape gShapeRecords[kRecordCount] = {
    kStartShapes[0],  kStartShapes[1],  kStartShapes[2],  kStartShapes[3],  kStartShapes[4],  kStartShapes[5],
    kStartShapes[6],  kStartShapes[7],  kStartShapes[8],  kStartShapes[9],  kStartShapes[10], kStartShapes[11],
    kStartShapes[12], kStartShapes[13], kStartShapes[14], kStartShapes[15], kStartShapes[16]};

}  // namespace

// Shapes 8, 9 and 11 share one record, so a change through any of them shows in all three.
SpriteShape* const SpriteShapes[SPRITE_SHAPE_COUNT] = {
    &gShapeRecords[0],  &gShapeRecords[1],  &gShapeRecords[2],  &gShapeRecords[3],  &gShapeRecords[4],
    &gShapeRecords[5],  &gShapeRecords[6],  &gShapeRecords[7],  &gShapeRecords[8],  &gShapeRecords[8],
    &gShapeRecords[9],  &gShapeRecords[8],  &gShapeRecords[10], &gShapeRecords[11], &gShapeRecords[12],
    &gShapeRecords[13], &gShapeRecords[14], &gShapeRecords[15], &gShapeRecords[16]};

void ResetSpriteShapes() {
  for (int i = 0; i < kRecordCount; ++i) gShapeRecords[i] = kStartShapes[i];
}

// Example: 400 gives 125 >> 6 = 1; everything from 276 to 338 still gives 0.
int PitchBias(int camRotX) { return camRotX >= 276 ? (camRotX - 275) >> 6 : 0; }

void InitBillboardMatrixPair(BillboardMatrixPair* pair) {
  pair->normal = MATRIX{};
  // 4096 is 1.0 in the GTE's fixed point. The mirrored matrix negates x and z.
  pair->normal.m[0][0] = pair->normal.m[1][1] = pair->normal.m[2][2] = 4096;
  pair->mirrored = MATRIX{};
  pair->mirrored.m[0][0] = -4096;
  pair->mirrored.m[1][1] = 4096;
  pair->mirrored.m[2][2] = -4096;
}

// Keeps m's rotation. Its translation becomes pos passed through the GTE's current rotation and
// translation.
void AnchorBillboardMatrix(MATRIX* m, const SVECTOR* pos) {
  VECTOR anchor;
  long flag = 0;
  RotTrans(pos, &anchor, &flag);
  m->t[0] = anchor.vx;
  m->t[1] = anchor.vy;
  m->t[2] = anchor.vz;
}

// On a false return the quad is left untouched. The page column is checked only when blending
// needs it.
bool FillSpriteTexture(POLY_FT4* q, int spriteId, int palette, int blend) {
  if (spriteId < 0 || spriteId >= SPRITE_ID_COUNT || palette < 0 || palette >= PALETTE_CLUT_COUNT ||
      blend < 0 || blend > MAX_BLEND)
    return false;
  const int column = gSpriteTpageIndex[spriteId];
  if (blend != 0 && (column < 0 || column >= TPAGE_COLUMNS)) return false;
  q->clut = static_cast<u16>(palette != 0 ? gPaletteCluts[palette] : gSpriteCluts[spriteId]);
  const SpriteRectEntry& r = SpriteRect[spriteId];
  const u8 u1 = static_cast<u8>(r.u + r.w);
  const u8 v1 = static_cast<u8>(r.v + r.h);
  q->u0 = r.u;
  q->v0 = r.v;
  q->u1 = u1;
  q->v1 = r.v;
  q->u2 = r.u;
  q->v2 = v1;
  q->u3 = u1;
  q->v3 = v1;
  SetQuadColour(q, UNMODULATED, UNMODULATED, UNMODULATED);
  PC_TagQuad(q, DrawTag(DRAW_TAG_SPRITE, static_cast<u32>(spriteId)));
  if (blend == 0) {
    q->tpage = static_cast<u16>(gSpriteTpages[spriteId]);
    q->code = CODE_TEXTURED_QUAD;
  } else {
    q->tpage = static_cast<u16>(gBlendTpages[blend - 1][column]);
    q->code = CODE_TEXTURED_QUAD_SEMI;
  }
  return true;
}

// x is the low half of sxy and y the high half. Any corner number other than 0..2 writes corner 3.
void SetQuadCorner(POLY_FT4* q, int corner, long sxy) {
  const s16 x = static_cast<s16>(sxy & 0xFFFF);
  const s16 y = static_cast<s16>((static_cast<u32>(sxy) >> 16) & 0xFFFF);
  switch (corner) {
    case 0: q->x0 = x; q->y0 = y; break;
    case 1: q->x1 = x; q->y1 = y; break;
    case 2: q->x2 = x; q->y2 = y; break;
    default: q->x3 = x; q->y3 = y; break;
  }
}

// Divides by 8 and negates y. Example: (80, 16, -8) gives (10, -2, -1).
SVECTOR WorldToGeometry(s16 x, s16 y, s16 z) {
  return SVECTOR{static_cast<s16>(x >> 3), static_cast<s16>(-(y >> 3)), static_cast<s16>(z >> 3), 0};
}

}  // namespace KS_EDITION_NS
