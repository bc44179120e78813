/*
 * Runs three map objects: the cursor, the tile highlight and the compass. RunMapCursor turns pad
 * input into whole-tile steps relative to the camera quadrant, clamps the cursor to the map bounds
 * and publishes its tile in mapCursorX and mapCursorZ, which the camera follows. RunTileHighlight
 * reads those two values to draw the animated marker square, and below a pitch of 768 also the
 * rising rings. RunMapCompass draws a disc and its marks with the camera's rotation, offset to a
 * fixed screen corner.
 */
#include "logic/render/map_cursor.h"

#include <algorithm>

#include "host/gte/gte.h"
#include "host/start/pad.h"
#include "logic/stage/stage_grids.h"
#include "logic/stage/turn_words.h"
#include "logic/stage/range_grids.h"
#include "logic/core/display_buffers.h"
#include "logic/core/game_state.h"
#include "logic/render/animation.h"
#include "logic/render/map_camera.h"
#include "logic/render/map_view.h"
#include "logic/render/sprite_projection.h"
#include "logic/render/sprites.h"
#include "logic/render/tile_height.h"
#include "logic/units/save_file.h"

namespace KS_EDITION_NS {

// This is the repeat state MovementWord carries from frame to frame.
u32 gCursorHeldWord;
s32 gCursorRepeat;
u16 gMarkerRingOffset;

namespace {

constexpr int kTile = 256;
constexpr u8 kTerrainLevelTile = 9;
constexpr int kCompassX = 270;
constexpr int kCompassY = 50;
constexpr int kCompassShadowY = 58;
constexpr int kCompassEntry = 1019;
constexpr int kCompassShadowEntry = 1018;
constexpr int kMarkerRingsFrom = 768;  // pitch above this: the square alone
constexpr int kMarkerRings = 13;

// Sprites 46..51, a frame each, looping.
constexpr s16 kMarkerSequence[] = {0, 46, 1, 47, 1, 48, 1, 49, 1, 50, 1, 51, 1, 0, 1};

// The movement word of this frame: the pressed word, or the held one when
// the cursor's own repeat fires (every frame with cross held).
u32 MovementWord() {
  const u32 held = gGatedPadHeld;
  // With cross held and the buttons unchanged, the held word is returned every frame.
  if (held & PAD_CROSS) {
    if (held == gCursorHeldWord) {
      gCursorRepeat = 18;
      return held;
    }
    gCursorHeldWord = held;
    gCursorRepeat = 0;
    return gGatedPadPressed;
  }
  if (held == gCursorHeldWord) {
    // Without cross, the held word first repeats on the 31st frame, then every 13 frames (18 back
    // up past 30).
    if (++gCursorRepeat > 30) {
      gCursorRepeat = 18;
      return held;
    }
    return gGatedPadPressed;
  }
  // A change of buttons restarts the count, and only newly pressed buttons move the cursor.
  gCursorHeldWord = held;
  gCursorRepeat = 0;
  return gGatedPadPressed;
}

// The cursor's first frame: its start tile, and the camera's window walked
// there as if the cursor had come from tile (0, 0).
void PlaceCursorAtStart(GameObject* o) {
  int row = 0;
  int column = 0;
  // Primary 23 resumes at the saved cursor; maps at or past STAGE_COUNT start at (0, 0).
  if (gState.primary == 23) {
    row = gSavedMapObjects.cursorRow;
    column = gSavedMapObjects.cursorColumn;
  } else if (gState.mapNum < STAGE_COUNT) {
    row = StageStartTable[gState.mapNum].row;
    column = StageStartTable[gState.mapNum].column;
  }
  // The tile is in the high byte and 0x80 centres the cursor in it: column 5 gives 0x580.
  o->x = static_cast<s16>((column << 8) | 0x80);
  o->z = static_cast<s16>((row << 8) | 0x80);
  mapCursorX = 0;
  mapCursorZ = 0;
  // The x loop and then the z loop each ease the camera once per tile; they leave the cursor
  // values one past the tile, which RunMapCursor then overwrites.
  for (; mapCursorX <= column; ++mapCursorX) KeepCursorInView(1);
  for (; mapCursorZ <= row; ++mapCursorZ) KeepCursorInView(1);
}

void MoveCursor(GameObject* o, u32 m) {
  // Per camera quadrant: the x and z change of up, down, left and right.
  static constexpr s8 kMoves[4][4][2] = {
      {{0, 1}, {0, -1}, {-1, 0}, {1, 0}},
      {{-1, 0}, {1, 0}, {0, -1}, {0, 1}},
      {{0, -1}, {0, 1}, {1, 0}, {-1, 0}},
      {{1, 0}, {-1, 0}, {0, 1}, {0, -1}},
  };
  static constexpr u32 kButtons[4] = {PAD_UP, PAD_DOWN, PAD_LEFT, PAD_RIGHT};
  const int q = CameraQuadrant(MapCamera.camRot.vy);
  // Buttons pressed together add up, so two buttons can move the cursor diagonally and opposite
  // buttons cancel.
  for (int i = 0; i < 4; ++i) {
    if (!(m & kButtons[i])) continue;
    o->x = static_cast<s16>(o->x + kMoves[q][i][0] * kTile);
    o->z = static_cast<s16>(o->z + kMoves[q][i][1] * kTile);
  }
}

// The surface height the marker lies on: a level tile (type 9) by its mesh
// level, every other by its height map.
int MarkerHeight(int row, int column) {
  // A level tile of level 3 lies at 3 * 128 = 384.
  if (InsideMapBounds(row, column) && HeightCell(row, column)[1] == kTerrainLevelTile)
    if (const MapTile* tile = MapTileAt(row, column)) return tile->heightLevel * 128;
  return TileHeightAt(row, column);
}

void RaiseCorners(SpriteDrawFields* d, int by) {
  // The corners are (x, z, height) triples, so only every third value is raised.
  for (int i = 0; i < 4; ++i) d->corners[i * 3 + 2] = static_cast<s16>(d->corners[i * 3 + 2] + by);
}

// One textured quad of the compass through the frame's quad budget.
void CompassQuad(const SVECTOR (&corners)[4], int textureSprite, int paletteSprite, u8 shade, int entry) {
  POLY_FT4* q = NextPrimQuad();
  if (!q || !gPrimBuffer) return;
  // The clut and page come from the palette sprite and are put back after the texture sprite's
  // fill.
  if (!FillSpriteTexture(q, paletteSprite, 0, 0)) return;
  const u16 clut = q->clut;
  const u16 tpage = q->tpage;
  if (!FillSpriteTexture(q, textureSprite, 0, 0)) return;
  q->clut = clut;
  q->tpage = tpage;
  SetQuadColour(q, shade, shade, shade);
  long s[4] = {};
  long p = 0, flag = 0;
  RotTransPers4(&corners[0], &corners[1], &corners[2], &corners[3], &s[0], &s[1], &s[2], &s[3], &p, &flag);
  for (int i = 0; i < 4; ++i) SetQuadCorner(q, i, s[i]);
  LinkPrimQuad(&gPrimBuffer->ot[entry], q);
}

}  // namespace

void RunMapCursor(GameObject* o) {
  if (gState.examinePending) return;
  const u32 m = MovementWord();
  SnapToTileHeight(o);
  if (o->step == 0) {
    PlaceCursorAtStart(o);
    o->step = 1;
  } else {
    MoveCursor(o, m);
  }
  // Only the tile part is clamped; the offset within the tile is kept.
  const int column = std::clamp<int>(TileOf(o->x), MapBounds.minColumn, MapBounds.maxColumn);
  const int row = std::clamp<int>(TileOf(o->z), MapBounds.minRow, MapBounds.maxRow);
  o->x = static_cast<s16>((column << 8) | (o->x & 0xFF));
  o->z = static_cast<s16>((row << 8) | (o->z & 0xFF));
  mapCursorX = static_cast<s16>(column);
  mapCursorZ = static_cast<s16>(row);
  if (!battleEventBusy && !enemyPhase) {
    s16& lookY = MapCamera.camPos.vy;
    // Outside events, the look-at height eases a quarter of the way toward the cursor's y / 8.
    lookY = static_cast<s16>(lookY + (((o->y >> 3) - lookY) >> 2));
  }
}

void RunTileHighlight(GameObject* o) {
  if (gInputLocked || battleEventBusy || enemyPhase || !gPrimBuffer) return;
  SpriteDrawFields* d = Drawn(o);
  // Palette 3 marks a cursor out of range.
  d->palette = static_cast<s16>(gState.cursorOffRange ? 3 : 0);
  d->animData = kMarkerSequence;
  const int c = mapCursorX;
  const int r = mapCursorZ;
  const s16 h = static_cast<s16>(MarkerHeight(r, c));
  const s16 x0 = static_cast<s16>(c * kTile), x1 = static_cast<s16>(c * kTile + 255);
  const s16 z0 = static_cast<s16>(r * kTile), z1 = static_cast<s16>(r * kTile + 255);
  const s16 corners[12] = {x0, z0, h, x1, z0, h, x0, z1, h, x1, z1, h};
  std::copy(std::begin(corners), std::end(corners), d->corners);
  d->x = static_cast<s16>(x0 + 128);
  d->z = static_cast<s16>(z0 + 128);
  d->y = h;
  d->depthBias = -2;
  d->blend = 0;
  StepAnimation(o);
  DrawCornerQuadBiasedIfShown(gPrimBuffer->ot, o);
  // At a steep pitch only the square is drawn.
  if (MapCamera.camRot.vx > kMarkerRingsFrom) return;
  d->blend = 4;
  // The offset grows by 18 mod 256 each frame, so the 13 rings, 256 apart, seem to rise.
  gMarkerRingOffset = static_cast<u16>((gMarkerRingOffset + 18) % 256);
  RaiseCorners(d, gMarkerRingOffset);
  for (int i = 0; i < kMarkerRings; ++i) {
    d->y = d->corners[2];
    DrawCornerQuadBiasedIfShown(gPrimBuffer->ot, o);
    RaiseCorners(d, 256);
  }
}

void RunMapCompass(GameObject*) {
  if (gState.inEvent) return;
  static const SVECTOR kDisc[4] = {{48, 0, -48, 0}, {-48, 0, -48, 0}, {48, 0, 48, 0}, {-48, 0, 48, 0}};
  static const SVECTOR kMarks[COMPASS_MARKS][4] = {
      {{-48, 0, -12, 0}, {-72, 0, -12, 0}, {-48, 0, 12, 0}, {-72, 0, 12, 0}},
      {{72, 0, -12, 0}, {48, 0, -12, 0}, {72, 0, 12, 0}, {48, 0, 12, 0}},
      {{12, 0, 48, 0}, {-12, 0, 48, 0}, {12, 0, 75, 0}, {-12, 0, 72, 0}},
      {{12, 0, -60, 0}, {-12, 0, -60, 0}, {12, 0, -36, 0}, {-12, 0, -36, 0}},
  };
  PushMatrix();
  SetGeomOffset(kCompassX, kCompassY);
  // Placing the compass 768 ahead of the camera gives it the camera's rotation; the shadow is
  // drawn 8 pixels lower, with shade 0, at its own order entry.
  const VECTOR ahead{0, 0, 768, 0};
  TransMatrix(&MapCamera.camera, &ahead);
  SetTransMatrix(&MapCamera.camera);
  CompassQuad(kDisc, 58, 58, UNMODULATED, kCompassEntry);
  SetGeomOffset(kCompassX, kCompassShadowY);
  CompassQuad(kDisc, 58, 58, 0, kCompassShadowEntry);
  SetGeomOffset(kCompassX, kCompassY);
  for (int i = 0; i < COMPASS_MARKS; ++i) CompassQuad(kMarks[i], 59 + i, 59, UNMODULATED, kCompassEntry);
  // The screen centre and the matrix are put back for the rest of the frame.
  SetGeomOffset(gScreenCentreX, gScreenCentreY);
  PopMatrix();
}

}  // namespace KS_EDITION_NS
