/*
 * Draws each sprite object's quad into the frame's ordering table. Each public drawer reads the
 * object's SpriteDrawFields through Drawn, takes a quad from NextPrimQuad, fills its texture
 * through FillSpriteTexture, then projects or copies its corners and links it at an entry that a
 * base constant below turns from a depth. World corner quads go through DrawCornerQuadAt.
 * Camera-facing sprites go through DrawFacing, which swaps in its own matrix between PushMatrix
 * and PopMatrix so later drawers find the camera matrix again. The unit markers fill a borrowed
 * scratch record and pass it to those same drawers.
 */
#include "logic/render/sprites.h"

#include <cstddef>
#include <cstring>

#include "host/gpu/libgpu.h"
#include "host/platform/verbose.h"
#include "logic/core/display_buffers.h"
#include "logic/core/game_state.h"
#include "logic/render/map_camera.h"
#include "logic/render/map_view.h"
#include "logic/render/sprite_projection.h"
#include "logic/stage/map_tiles.h"
#include "logic/stage/stage_grids.h"
#include "logic/stage/turn_words.h"

namespace KS_EDITION_NS {

namespace {

// For equal depth otz, terrain faces sit at 1024 - otz, window sprites at 1029 - otz plus the
// pitch bias, corner quads at 1030 - otz and sprites at 1032 - otz, so an object lands after the
// ground at its own depth.
constexpr int kCornerQuadBase = 1030;
constexpr int kAveragedBase = 1024;
constexpr int kSpriteBase = 1032;
constexpr int kWindowSpriteBase = 1029;
// Lowers the tile marker's entry by two, so it is drawn earlier and lies under an object at the
// same depth.
constexpr s16 kMarkerDepthBias = -2;

// Each camera-facing drawer keeps its own pair.
struct FacingMatrices {
  // DrawFacing rewrites the chosen matrix's translation on every draw, so a pair keeps only its
  // rotation between calls.
  BillboardMatrixPair sprite, window, pitchScaled;
  FacingMatrices() {
    InitBillboardMatrixPair(&sprite);
    InitBillboardMatrixPair(&window);
    InitBillboardMatrixPair(&pitchScaled);
  }
};
FacingMatrices gFacing;

// corners holds {x, z, y} triples, so corner i's y is element 3i + 2.
SVECTOR CornerVector(const SpriteDrawFields* d, int i) {
  return WorldToGeometry(d->corners[i * 3], d->corners[i * 3 + 2], d->corners[i * 3 + 1]);
}

// The height of a tile of the height map, false for a tile off the grid.
bool GridTileHeight(int row, int column, int* height) {
  // Rows are accepted from -1 while columns start at 0; the height cell's first byte is read as
  // signed, so a height can be negative.
  if (row < -1 || row > TILE_MAP_LAST_ROW || column < 0 || column >= TILE_MAP_COLUMNS) return false;
  *height = static_cast<s8>(HeightCell(row, column)[0]);
  return true;
}

// The surface height (vy of the first vertex) of the object's tile, false
// when the tile has no mesh.
bool TileSurface(const GameObject* o, s16* vy) {
  // The row comes from z and the column from x.
  const MapTile* tile = MapTileAt(TileOf(o->z), TileOf(o->x));
  if (!tile) return false;
  *vy = tile->vertices[0].vy;
  return true;
}

// Corner quads share everything but the entry's base and bias.
void DrawCornerQuadAt(OtToken* ot, GameObject* o, int base, int bias) {
  POLY_FT4* q = NextPrimQuad();
  if (!q) return;
  SpriteDrawFields* d = Drawn(o);
  d->gtePos = WorldToGeometry(d->x, d->y, d->z);
  long sxy = 0;
  long p = 0;
  long flag = 0;
  // The anchor (x, y, z), not the corners, gives the depth, through the current camera matrix; its
  // screen point fills corner 0 only until the corner projection below replaces it.
  const int otz = static_cast<int>(RotTransPers(&d->gtePos, &sxy, &p, &flag));
  SetQuadCorner(q, 0, sxy);
  // Example: otz 200 with the tile marker's bias -2 gives 828; with no bias, otz 5 gives 1025 and
  // otz 1030 gives 0, both outside 1..1023, so nothing links.
  const int otIdx = base - otz + bias;
  if (!Is3dEntry(otIdx)) return;
  const SVECTOR c0 = CornerVector(d, 0), c1 = CornerVector(d, 1), c2 = CornerVector(d, 2), c3 = CornerVector(d, 3);
  if (!FillSpriteTexture(q, d->spriteId, d->palette, d->blend)) return;
  long s0 = 0, s1 = 0, s2 = 0, s3 = 0;
  // No matrix is swapped here, so the corners are projected as world points through the camera
  // matrix.
  RotTransPers4(&c0, &c1, &c2, &c3, &s0, &s1, &s2, &s3, &p, &flag);
  SetQuadCorner(q, 0, s0);
  SetQuadCorner(q, 1, s1);
  SetQuadCorner(q, 2, s2);
  SetQuadCorner(q, 3, s3);
  LinkPrimQuad(&ot[otIdx], q);
}

enum class Facing { kSprite, kWindow, kPitchScaled };

// Camera-facing sprite: the anchor in camera space becomes the translation
// of a matrix without rotation, so the shape is laid out in the screen's
// plane around it and shrinks with distance.
void DrawFacing(OtToken* ot, GameObject* o, int snap, Facing kind) {
  SpriteDrawFields* d = Drawn(o);
  // A shape of 19 or more draws nothing and takes no quad.
  if (d->shape >= SPRITE_SHAPE_COUNT) return;
  POLY_FT4* q = NextPrimQuad();
  if (!q) return;

  d->gtePos.vx = static_cast<s16>(d->x >> 3);
  d->gtePos.vz = static_cast<s16>(d->z >> 3);
  s16 surface = 0;
  if (kind == Facing::kSprite) {
    // With snap set, the height is taken only inside the view window and from a tile with a mesh;
    // otherwise vy keeps its value from an earlier frame. Writing y = -8 × surface keeps world y
    // matching the geometry height: surface -40 gives y 320, and -(320 >> 3) is -40 again.
    if (!snap) {
      d->gtePos.vy = static_cast<s16>(-((d->y >> 3) + d->heightOffset));
    } else if (!IsOutsideViewWindow(o) && TileSurface(o, &surface)) {
      d->gtePos.vy = surface;
      d->y = static_cast<s16>(-8 * surface);
    }
  } else if (snap && TileSurface(o, &surface)) {
    d->gtePos.vy = surface;
    d->y = static_cast<s16>(-8 * surface);
  } else if (!snap) {
    d->gtePos.vy = static_cast<s16>(-(d->y >> 3));
  }

  BillboardMatrixPair& pair =
      kind == Facing::kSprite ? gFacing.sprite : kind == Facing::kWindow ? gFacing.window : gFacing.pitchScaled;
  // mirror picks the half-turn matrix, which flips the shape left to right.
  MATRIX& m = d->mirror ? pair.mirrored : pair.normal;

  // The camera matrix is saved because AnchorBillboardMatrix and the anchor's projection still
  // need it before SetRotMatrix replaces it; every return after this point must PopMatrix.
  PushMatrix();
  AnchorBillboardMatrix(&m, &d->gtePos);
  long flag = 0;
  long sxy = 0;
  long p = 0;
  const int otz = static_cast<int>(RotTransPers(&d->gtePos, &sxy, &p, &flag));
  SetQuadCorner(q, 0, sxy);
  // Example: otz 200 gives 832 for a plain sprite; for the other kinds with camRotX 512, PitchBias
  // is (512 - 275) >> 6 = 3, so 1029 - 200 + 3 = 832 as well.
  const int otIdx = kind == Facing::kSprite ? kSpriteBase - otz
                                            : kWindowSpriteBase - otz + PitchBias(MapCamera.camRot.vx);
  if (!Is3dEntry(otIdx) || !FillSpriteTexture(q, d->spriteId, d->palette, d->blend)) {
    PopMatrix();
    return;
  }
  // From here the GTE uses m, so the shape's corners keep their screen orientation and are only
  // moved to the anchor; the perspective divide then shrinks them with distance.
  SetRotMatrix(&m);
  SetTransMatrix(&m);

  // A copy, so the pitch-scaled edit never reaches the shared record that other drawers read.
  SpriteShape shape = *SpriteShapes[d->shape];
  if (kind == Facing::kPitchScaled) {
    // The map tint replaces the unmodulated colour that FillSpriteTexture wrote.
    SetQuadColour(q, gMapTint[0], gMapTint[1], gMapTint[2]);
    // Looking down, the sprite's upper half shortens toward half its height.
    const s16 a = static_cast<s16>(static_cast<s16>(-shape.corners[0].vy) >> 1);
    // a is half the height above the anchor and c the pitch cosine in 4096ths. Example: a top at
    // -32 gives a = 16; pitch 0 (c = 4096) keeps -32, and pitch 1024 (c = 0) gives -16.
    const int c = rcos(MapCamera.camRot.vx & 0xFFF);
    const s16 top = static_cast<s16>(-(a + ((a * c) >> 12)));
    shape.corners[0].vy = top;
    shape.corners[1].vy = top;
  }
  long s0 = 0, s1 = 0, s2 = 0, s3 = 0;
  RotTransPers4(&shape.corners[0], &shape.corners[1], &shape.corners[2], &shape.corners[3], &s0, &s1, &s2, &s3,
                &p, &flag);
  SetQuadCorner(q, 0, s0);
  SetQuadCorner(q, 1, s1);
  SetQuadCorner(q, 2, s2);
  SetQuadCorner(q, 3, s3);
  LinkPrimQuad(&ot[otIdx], q);
  PopMatrix();
}

// The screen rectangle of a flat sprite.
void FillFlatRectangle(POLY_FT4* q, const SpriteDrawFields* d) {
  // x, y, right and bottom are screen coordinates here, since flat sprites skip the GTE.
  q->x0 = q->x2 = d->x;
  q->x1 = q->x3 = d->right;
  q->y0 = q->y1 = d->y;
  q->y2 = q->y3 = d->bottom;
}

// The 2-D drawers' entry, or -1 when the bias leaves the table.
int FlatEntry(const SpriteDrawFields* d) {
  // Example: bias 0 gives 1023 and bias 3 gives 1020, while -2 would give 1025 and yields -1.
  // Unlike the 3-D quads, entry 0 is allowed.
  const int entry = OT_LAST_ENTRY - d->depthBias;
  return entry >= 0 && entry <= OT_LAST_ENTRY ? entry : -1;
}

// Null before the frame's primitive buffer exists, and the markers then draw nothing.
OtToken* CurrentTable() { return gPrimBuffer ? gPrimBuffer->ot : nullptr; }

}  // namespace

void DrawCornerQuad(OtToken* ot, GameObject* o) { DrawCornerQuadAt(ot, o, kCornerQuadBase, 0); }

void DrawCornerQuadIfShown(OtToken* ot, GameObject* o) {
  if (!Drawn(o)->hidden) DrawCornerQuad(ot, o);
}

void DrawCornerQuadBiased(OtToken* ot, GameObject* o) {
  DrawCornerQuadAt(ot, o, kCornerQuadBase, Drawn(o)->depthBias);
}

void DrawCornerQuadBiasedIfShown(OtToken* ot, GameObject* o) {
  if (!Drawn(o)->hidden) DrawCornerQuadBiased(ot, o);
}

void DrawCornerQuadAveraged(OtToken* ot, GameObject* o) {
  SpriteDrawFields* d = Drawn(o);
  // Unlike DrawCornerQuad, this drawer checks hidden itself and has no anchor: the depth the
  // four-corner projection returns orders the quad.
  if (d->hidden) return;
  POLY_FT4* q = NextPrimQuad();
  if (!q) return;
  const SVECTOR c0 = CornerVector(d, 0), c1 = CornerVector(d, 1), c2 = CornerVector(d, 2), c3 = CornerVector(d, 3);
  if (!FillSpriteTexture(q, d->spriteId, d->palette, d->blend)) return;
  long s0 = 0, s1 = 0, s2 = 0, s3 = 0, p = 0, flag = 0;
  const int otz = static_cast<int>(PC_GteRotTransPers4Logged(&c0, &c1, &c2, &c3, &s0, &s1, &s2, &s3, &p, &flag));
  SetQuadCorner(q, 0, s0);
  SetQuadCorner(q, 1, s1);
  SetQuadCorner(q, 2, s2);
  SetQuadCorner(q, 3, s3);
  const int otIdx = kAveragedBase - otz + d->depthBias;
  if (Is3dEntry(otIdx)) LinkPrimQuad(&ot[otIdx], q);
}

// hidden is not consulted here; DrawSpriteIfShown adds that test.
void DrawSprite(OtToken* ot, GameObject* o, int snap) { DrawFacing(ot, o, snap, Facing::kSprite); }

void DrawSpriteIfShown(OtToken* ot, GameObject* o, int snap) {
  if (!Drawn(o)->hidden) DrawSprite(ot, o, snap);
}

void DrawSpriteInWindow(OtToken* ot, GameObject* o, int snap) {
  // Both tests come before DrawFacing, so a skipped object takes no quad.
  if (Drawn(o)->hidden || IsOutsideViewWindow(o)) return;
  DrawFacing(ot, o, snap, Facing::kWindow);
}

void DrawSpritePitchScaled(OtToken* ot, GameObject* o, int snap) {
  if (Drawn(o)->hidden || IsOutsideViewWindow(o)) return;
  DrawFacing(ot, o, snap, Facing::kPitchScaled);
}

void DrawFlatSprite(OtToken* ot, GameObject* o) {
  const SpriteDrawFields* d = Drawn(o);
  if (d->hidden) return;
  // The entry is checked before a quad is taken, so an out-of-range bias costs none.
  const int entry = FlatEntry(d);
  if (entry < 0) return;
  POLY_FT4* q = NextPrimQuad();
  if (!q || !FillSpriteTexture(q, d->spriteId, d->palette, d->blend)) return;
  FillFlatRectangle(q, d);
  LinkPrimQuad(&ot[entry], q);
}

void DrawFlatQuad(OtToken* ot, GameObject* o) {
  const SpriteDrawFields* d = Drawn(o);
  // The non-Japanese edition logs every call, hidden objects included, before any test.
  if constexpr (!kJapanese) {
    PC_UiLog("prim2", o->kind, d->hidden, d->spriteId, d->depthBias, d->corners[0], d->corners[1], d->corners[6],
             d->corners[7]);
  }
  if (d->hidden) return;
  const int entry = FlatEntry(d);
  if (entry < 0) return;
  POLY_FT4* q = NextPrimQuad();
  if (!q || !FillSpriteTexture(q, d->spriteId, d->palette, d->blend)) return;
  // Here corners holds four screen {x, y} pairs in quad order, not the {x, z, y} world triples of
  // the corner quads.
  q->x0 = d->corners[0];
  q->y0 = d->corners[1];
  q->x1 = d->corners[2];
  q->y1 = d->corners[3];
  q->x2 = d->corners[4];
  q->y2 = d->corners[5];
  q->x3 = d->corners[6];
  q->y3 = d->corners[7];
  LinkPrimQuad(&ot[entry], q);
}

void DrawBackdropTile(OtToken* entry, GameObject* o) {
  const SpriteDrawFields* d = Drawn(o);
  POLY_FT4* q = NextPrimQuad();
  // There is no hidden test, and blend is forced to 0, so the sprite is always drawn opaque; the
  // caller chooses the entry.
  if (!q || !FillSpriteTexture(q, d->spriteId, d->palette, 0)) return;
  FillFlatRectangle(q, d);
  LinkPrimQuad(entry, q);
}

GameObject* BorrowScratchRecord() {
  // Takes the first slot from FIRST_SPAWN_SLOT whose kind is 0. The record is cleared from kind on
  // and stays free, so the next borrow returns it again unless a spawn takes it; each marker
  // therefore finishes its draw before the next borrow.
  for (int i = FIRST_SPAWN_SLOT; i < OBJECT_POOL_SIZE; ++i) {
    GameObject* o = &ObjectPool[i];
    if (o->kind != 0) continue;
    return ZeroFromKind(o);
  }
  // When every slot is busy, gDummyObject is cleared and used, so the draw still happens.
  return ClearObject(&gDummyObject);
}

void DrawUnitGroundMarker(OtToken*, GameObject* unit, int snap, int side) {
  // The ot argument is unused; the current frame's table is taken instead.
  OtToken* ot = CurrentTable();
  if (!ot) return;
  GameObject* rec = BorrowScratchRecord();
  const int column = TileOf(unit->x);
  const int row = TileOf(unit->z);
  int height = 0;
  // snap moves the unit itself: height 3 gives y = (3 + 2) × 128 = 640.
  if (snap && GridTileHeight(row, column, &height)) unit->y = static_cast<s16>((height + 2) * 128);
  SpriteDrawFields* d = Drawn(rec);
  d->y = unit->y;
  // Centre of the tile: column 5 gives (5 << 8) | 0x80 = 1408.
  d->x = static_cast<s16>((column << 8) | 0x80);
  d->z = static_cast<s16>((row << 8) | 0x80);
  d->spriteId = side == 1 ? 54 : 55;
  // h is the half side, pulsing between 64 and 192: rcos runs -4096..4096, and times 64 >> 12 that
  // is -64..64.
  const int h = 128 + ((rcos((2 * gHighlightPhase) & 0xFFE) * 64) >> 12);
  const s16 x0 = static_cast<s16>(d->x - h), x1 = static_cast<s16>(d->x + h);
  const s16 z0 = static_cast<s16>(d->z - h), z1 = static_cast<s16>(d->z + h);
  // {x, z, y} triples in the order top-left, top-right, bottom-left, bottom-right, all at the
  // anchor's height.
  const s16 corners[12] = {x0, z0, d->y, x1, z0, d->y, x0, z1, d->y, x1, z1, d->y};
  std::memcpy(d->corners, corners, sizeof corners);
  DrawCornerQuad(ot, rec);
}

void DrawUnitOverheadMarker(OtToken*, GameObject* unit, int which, int level) {
  OtToken* ot = CurrentTable();
  if (!ot) return;
  // a pulses over 8..16. With a = 12, d3 = 4 and half = 16, so the shape is 32 wide and 16 tall.
  const int a = 12 + ((rcos(gHighlightPhase) * 4) >> 12);
  const int d3 = a / 3;
  // The Japanese sprite 340 is 24 texels wide, not 32.
  const s16 half = static_cast<s16>(kJapanese ? a : a + d3);
  const s16 top = static_cast<s16>(-2 * d3), bottom = static_cast<s16>(2 * d3);
  *SpriteShapes[7] = SpriteShape{{{static_cast<s16>(-half), top, 0, 0},
                                  {half, top, 0, 0},
                                  {static_cast<s16>(-half), bottom, 0, 0},
                                  {half, bottom, 0, 0}}};
  // The rewritten shape 7 is what DrawSprite reads for this record, so it must be set before each
  // draw.
  GameObject* rec = BorrowScratchRecord();
  SpriteDrawFields* d = Drawn(rec);
  d->shape = 7;
  d->spriteId = which == 0 ? 340 : 40;
  d->x = unit->x;
  d->z = unit->z;
  // Level 0 sits 352 above the unit, and level 1 sits at 512.
  d->y = static_cast<s16>(unit->y + 352 + 160 * level);
  DrawSprite(ot, rec, 0);
}

void DrawTileMarker(OtToken*, GameObject* unit, int side, int still, int markerA, int markerB, int noSquare) {
  OtToken* ot = CurrentTable();
  // A unit outside the view window gets nothing at all, overhead markers included.
  if (!ot || IsOutsideViewWindow(unit)) return;
  if (markerA) DrawUnitOverheadMarker(ot, unit, 0, 0);
  // Marker B moves up a level only when marker A is drawn below it.
  if (markerB) DrawUnitOverheadMarker(ot, unit, 1, markerA ? 1 : 0);
  if (enemyPhase || battleEventBusy || noSquare) return;
  int height = 0;
  if (!GridTileHeight(TileOf(unit->z), TileOf(unit->x), &height)) return;
  GameObject* rec = BorrowScratchRecord();
  SpriteDrawFields* d = Drawn(rec);
  // The height is times 128 without the ground marker's +2, so the square lies on the tile itself.
  d->y = static_cast<s16>(height * 128);
  d->x = unit->x;
  d->z = unit->z;
  d->spriteId = side == 1 ? 3 : 2;
  d->depthBias = kMarkerDepthBias;
  // A square of half-diagonal 170 turned by t about the unit, at its tile's
  // height; a still player marker lies square to the tile.
  const int t = side == 1 && still ? 512 : gState.markerAngle;
  auto k = [](int angle) { return (rcos(angle & 0xFFF) * 170) >> 12; };
  const s16 x = d->x, z = d->z, y = d->y;
  // Corner 0 sits at angle -t and corner 1 a quarter turn from it; corners 3 and 2 are opposite 0
  // and 1, which puts 0 and 3 on one diagonal as the quad order needs.
  const s16 corners[12] = {
      static_cast<s16>(x + k(t)),        static_cast<s16>(z + k(t + 1024)), y,
      static_cast<s16>(x + k(t + 1024)), static_cast<s16>(z + k(t + 2048)), y,
      static_cast<s16>(x + k(t + 3072)), static_cast<s16>(z + k(t)),        y,
      static_cast<s16>(x + k(t + 2048)), static_cast<s16>(z + k(t + 3072)), y};
  std::memcpy(d->corners, corners, sizeof corners);
  DrawCornerQuadBiased(ot, rec);
}

void RunMarker(GameObject* o) {
  // Only the first run acts; a step that is already set stays as it is.
  if (o->step == 0) o->step = 1;
}

}  // namespace KS_EDITION_NS
