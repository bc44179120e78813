/*
 * Draws a unit or actor as a textured quad that faces the camera. DrawBillboard converts world x
 * and z (eighths) to geometry units with an offset that depends on facing, sets the height by
 * heightMode, and anchors the normal or mirrored shared matrix at that point. It then projects the
 * anchor to pick an ordering-table entry, looks up the frame's page, rectangle and size class, and
 * projects the class's four corners. Unless the object is hidden, a copy of the quad is linked
 * into the frame's primitive buffer. Once past the view check, every path pushes and pops the
 * matrix stack.
 */
#include "logic/render/sprite_drawers.h"

#include <utility>

#include "host/gte/gte.h"
#include "logic/stage/stage_grids.h"
#include "logic/core/battle_units.h"
#include "logic/core/display_buffers.h"
#include "logic/core/draw_tags.h"
#include "logic/core/game_state.h"
#include "logic/render/map_camera.h"
#include "logic/stage/map_tiles.h"
#include "logic/render/map_view.h"
#include "logic/render/sprite_projection.h"
#include "logic/render/sprite_tables.h"

namespace KS_EDITION_NS {

namespace {

constexpr int kEventScenePrimary = 4;
constexpr int kFixedSizeByte = 22;  // mapEventBytes entry the scene scripts set
constexpr int kBaseEntry = 1029;
// At pitches up to this value, the entry is 1029 - otz. Steeper pitches add (pitch - 275) >> 6 and
// subtract one.
constexpr int kFlatPitch = 275;
constexpr int kBlockHeight = 32;  // geometry units a stacked block lifts a unit
constexpr int kUnitSheetColumn = 11;
constexpr int kUnitSheetLowerColumn = 27;

struct BillboardMatrices {
  BillboardMatrixPair pair;
  BillboardMatrices() { InitBillboardMatrixPair(&pair); }
};
// Built once during static initialisation; the anchor step rewrites only the translation.
BillboardMatrices gBillboard;

// The anchor's sideways offset {dx, dz} for quadrant q of the facing.
std::pair<int, int> SideOffset(const SpriteDrawFields* d, int yaw) {
  const int o = d->sideOffset;
  const int q = (d->facing >> 10) & 3;
  if (d->alongFacing) {
    constexpr int kAlong[4][2] = {{0, 1}, {1, 0}, {0, -1}, {-1, 0}};
    return {kAlong[q][0] * o, kAlong[q][1] * o};
  }
  if (yaw & 0x400) {
    constexpr int kOdd[4][2] = {{-1, 1}, {1, -1}, {1, -1}, {-1, 1}};
    return {kOdd[q][0] * o, kOdd[q][1] * o};
  }
  const int s = q < 2 ? 1 : -1;
  return {s * o, s * o};
}

// Blocks stacked on the tile (the prop grid), 0 off the grid.
int StackedBlocks(int row, int column) {
  if (!gPropHeightGrid || row < -1 || row > TILE_MAP_LAST_ROW || column < 0 || column >= TILE_MAP_COLUMNS) return 0;
  return gPropHeightGrid[row * TILE_MAP_COLUMNS + column];
}

// gtePos.vy grows downward, so heights are subtracted. Mode 1 example: tile top -40, heightOffset
// 10, two blocks gives -40 - 10 - 64 = -114.
void PlaceHeight(SpriteDrawFields* d, int mode) {
  const MapTile* tile = mode == 0 ? nullptr : MapTileAt(TileOf(d->z), TileOf(d->x));
  if (!tile) {
    // Mode 0, or a tile the mesh does not cover: the object keeps its y.
    d->gtePos.vy = static_cast<s16>(-((d->y >> 3) + d->heightOffset));
    return;
  }
  const int t = tile->vertices[0].vy;
  if (mode == 1) {
    d->gtePos.vy = static_cast<s16>(t - d->heightOffset - kBlockHeight * StackedBlocks(TileOf(d->z), TileOf(d->x)));
  } else {
    const int p = d->gtePos.vy;
    // Example: from -100 toward -114, (-14) >> 2 is -4, giving -104.
    d->gtePos.vy = static_cast<s16>(p + ((t - d->heightOffset - p) >> 2));
  }
  // Stores the height back in world eighths.
  d->y = static_cast<s16>(-8 * d->gtePos.vy);
}

struct FrameTexture {
  const UnitFrameRect* rect;
  u16 tpage;
  int shape;
};

// Page, rectangle and size class of unit frame f; false when the frame or
// colour set lies outside the tables.
bool UnitFrameTexture(int f, int c, int blend, FrameTexture* out) {
  if (f < 0 || f > BILLBOARD_LAST_FRAME || c < 0 || c >= COLOUR_SET_COUNT || blend < 0 || blend > MAX_BLEND)
    return false;
  int column = kUnitSheetColumn;
  int sheetEntry = -1;
  if (f <= 25) {
    out->rect = &gUnitFrameRects[f];
    out->shape = f >= 21 ? 1 : 0;
  } else if (f <= 34) {
    column = kUnitSheetLowerColumn;
    out->rect = &gUnitFrameRects[f];
    out->shape = f <= 30 ? 1 : 0;
  } else if (f <= 44) {
    const bool second = f >= 40;
    sheetEntry = 2 * c + (second ? 1 : 0);
    column = SheetPageIndex[sheetEntry];
    out->rect = &gUnitFrameRectsAlt[(c % 5) * 5 + f - (second ? 40 : 35)];
    out->shape = 0;
  } else {
    column = f <= 54 ? kUnitSheetColumn : kUnitSheetLowerColumn;
    out->rect = &gUnitWideFrameRects[f - (f <= 54 ? 45 : 55)];
    out->shape = 2;
  }
  // Unblended frames take their page straight from the tables. Blended ones take row blend - 1 of
  // gBlendTpages, after the column is checked.
  if (blend == 0) {
    out->tpage = static_cast<u16>(sheetEntry >= 0 ? SheetTpages[sheetEntry] : gBlendTpages[0][column]);
    return true;
  }
  if (column < 0 || column >= TPAGE_COLUMNS) return false;
  out->tpage = static_cast<u16>(gBlendTpages[blend - 1][column]);
  return true;
}

void FillFrameTexture(POLY_FT4* q, const FrameTexture& t, u16 clut, int blend) {
  const UnitFrameRect& r = *t.rect;
  // u + w wraps at 8 bits, like the GPU's texture coordinates.
  const u8 u1 = static_cast<u8>(r.u + r.w);
  const u8 v1 = static_cast<u8>(r.v + r.h);
  q->u0 = r.u, q->v0 = r.v;
  q->u1 = u1, q->v1 = r.v;
  q->u2 = r.u, q->v2 = v1;
  q->u3 = u1, q->v3 = v1;
  q->clut = clut;
  q->tpage = t.tpage;
  q->code = blend == 0 ? CODE_TEXTURED_QUAD : CODE_TEXTURED_QUAD_SEMI;
  SetQuadColour(q, UNMODULATED, UNMODULATED, UNMODULATED);
}

// Event scenes may ask for units at one texel a pixel: a fixed rectangle
// around the anchor's screen point.
void FixedSizeCorners(POLY_FT4* q, long sxy, int shape, bool mirrored) {
  constexpr s16 kEdges[3][2] = {{-23, 24}, {-31, 32}, {-47, 48}};
  const s16 sx = static_cast<s16>(sxy & 0xFFFF);
  const s16 sy = static_cast<s16>((static_cast<u32>(sxy) >> 16) & 0xFFFF);
  s16 l = kEdges[shape][0], r = kEdges[shape][1];
  if (mirrored) std::swap(l, r);
  q->x0 = q->x2 = static_cast<s16>(sx + l);
  q->x1 = q->x3 = static_cast<s16>(sx + r);
  q->y0 = q->y1 = static_cast<s16>(sy - 40);
  q->y2 = q->y3 = static_cast<s16>(sy + 7);
}

}  // namespace

void DrawBillboard(OtToken* ot, GameObject* o, int heightMode) {
  if (IsOutsideViewWindow(o)) return;
  SpriteDrawFields* d = Drawn(o);
  PushMatrix();
  MATRIX& m = d->mirror ? gBillboard.pair.mirrored : gBillboard.pair.normal;

  // The offset is added after dividing by 8, so it is in geometry units.
  const auto [dx, dz] = SideOffset(d, MapCamera.camRot.vy);
  d->gtePos.vx = static_cast<s16>((d->x >> 3) + dx);
  d->gtePos.vz = static_cast<s16>((d->z >> 3) + dz);
  PlaceHeight(d, heightMode);

  AnchorBillboardMatrix(&m, &d->gtePos);
  long flag = 0;
  long sxy = 0, p = 0;
  const int otz = static_cast<int>(RotTransPers(&d->gtePos, &sxy, &p, &flag));
  const int pitch = MapCamera.camRot.vx;
  // Example: pitch 500 and otz 100 give 3 + 1029 - 1 - 100 = 931.
  const int otIdx = pitch <= kFlatPitch ? kBaseEntry - otz : ((pitch - kFlatPitch) >> 6) + kBaseEntry - 1 - otz;
  FrameTexture tex{};
  const bool known = d->palette >= 0 && d->palette < PALETTE_CLUT_COUNT &&
                     UnitFrameTexture(d->spriteId, d->colourSet, d->blend, &tex);
  // Returns before anything is linked or shape is written, popping to keep the matrix stack
  // balanced.
  if (!Is3dEntry(otIdx) || !known) {
    PopMatrix();
    return;
  }
  SetRotMatrix(&m);
  SetTransMatrix(&m);

  POLY_FT4 quad{};
  // Palette 0 means the colour set's own slot CLUT.
  const u16 clut = static_cast<u16>(d->palette != 0 ? gPaletteCluts[d->palette] : SlotPaletteCluts[d->colourSet]);
  FillFrameTexture(&quad, tex, clut, d->blend);
  d->shape = static_cast<u16>(tex.shape);

  const SpriteShape& s = *SpriteShapes[tex.shape];
  long s0 = 0, s1 = 0, s2 = 0, s3 = 0;
  // The corners are relative to the anchored matrix, so the quad stays square to the screen around
  // the anchor.
  RotTransPers4(&s.corners[0], &s.corners[1], &s.corners[2], &s.corners[3], &s0, &s1, &s2, &s3, &p, &flag);
  SetQuadCorner(&quad, 0, s0);
  SetQuadCorner(&quad, 1, s1);
  SetQuadCorner(&quad, 2, s2);
  SetQuadCorner(&quad, 3, s3);
  // In this case the projected corners are replaced, so the quad's size does not change with
  // distance.
  if (gState.primary == kEventScenePrimary && gState.mapEventBytes[kFixedSizeByte]) {
    // The anchor's screen point under the camera matrix is sxy.
    FixedSizeCorners(&quad, sxy, tex.shape, d->mirror != 0);
  }

  // A hidden object still has its position and shape updated above.
  if (!d->hidden) {
    // When NextPrimQuad gives null, the quad is dropped for this frame.
    if (POLY_FT4* q = NextPrimQuad()) {
      *q = quad;
      PC_TagQuad(q, DrawTag(DRAW_TAG_UNIT_FRAME, static_cast<u32>(d->spriteId | d->colourSet << 8)));
      LinkPrimQuad(&ot[otIdx], q);
    }
  }
  PopMatrix();
}

}  // namespace KS_EDITION_NS
