/*
 * Turns the battle map's tile faces into this frame's textured quads. DrawTerrain chooses between
 * the visible window and the whole map. The window path draws interior tiles through
 * DrawTerrainTile and the edge row and column the camera looks in from through DrawTerrainEdge;
 * the whole-map path uses DrawTerrainTilePlain. All three run DrawFaces, which culls faces turned
 * away, orders each face by its averaged depth, shades it by normal and distance, and colours face
 * 0 by the mode TileHighlightMode reads from the highlight layers.
 */
#include "logic/render/terrain.h"

#include <algorithm>

#include "logic/stage/battle_words.h"
#include "logic/stage/stage_grids.h"
#include "logic/stage/turn_words.h"
#include "logic/stage/highlight_layers.h"
#include "logic/core/display_buffers.h"
#include "logic/core/game_state.h"
#include "logic/render/map_camera.h"
#include "logic/render/map_view.h"
#include "logic/render/sprite_projection.h"

namespace KS_EDITION_NS {

// Reset by each DrawTerrain and raised once per front face that found no free quad.
s32 gTerrainQuadsDropped;

namespace {

enum class FaceStyle { kTile, kEdge, kPlain };

constexpr int kDarkenStart = 150;  // faces farther than this darken, black 256 later
constexpr int kFarDepth = 1024;
// Averaged depths of 1024 or more go to entry 1 fully black, and depths of 4 or less go to
// TERRAIN_NEAR_ENTRY undarkened.
constexpr int kNearDepth = 4;

// d runs 0..256: c = 200 with d = 128 gives 200 - 100 = 100, and d = 256 gives 0.
u8 Darken(u8 c, int d) { return static_cast<u8>(c - ((c * d) >> 8)); }

bool ThreatShown(int cell) { return gridShown && !battleEventBusy && gThreatLayer[cell] != 0; }

// Face 0's colour in a highlight mode; false keeps the shaded colour.
bool HighlightColour(int mode, CVECTOR* c) {
  // Only the pulse's low byte counts, and v lies halfway between 40 and it: pulse 200 gives (160
  // >> 1) + 40 = 120.
  const int pulse = static_cast<u8>(gHighlightPulse);
  const int v = ((pulse - 40) >> 1) + 40;
  switch (mode) {
    case HIGHLIGHT_MOVE:
      // With showBlue off, the move highlight keeps the shaded colour.
      if (!showBlue) return false;
      *c = gState.terrainInfoShown ? CVECTOR{70, 70, static_cast<u8>(pulse), 0}
                                   : CVECTOR{40, 40, static_cast<u8>(pulse), 0};
      return true;
    case HIGHLIGHT_RANGE:
      *c = {static_cast<u8>(pulse), 40, 40, 0};
      return true;
    case HIGHLIGHT_AREA:
      *c = {static_cast<u8>(pulse), static_cast<u8>(pulse), 0, 0};
      return true;
    case HIGHLIGHT_THREAT:
      *c = {static_cast<u8>(v), static_cast<u8>((v >> 2) + 30), static_cast<u8>(v), 0};
      return true;
    case HIGHLIGHT_THREAT_MOVE:
      *c = {static_cast<u8>(v), static_cast<u8>(v >> 1), 0, 0};
      return true;
    default:
      return false;
  }
}

// Normal directions the plain drawer keeps on maps 31 and 32: up and the
// upper slopes.
bool PlainKeepsNormal(int n) { return n == 0 || (n >= 10 && n <= 18); }

void DrawFaces(OtToken* ot, const MapTile* tile, FaceStyle style, int modeOrBrightness) {
  if (!tile || !ot) return;
  // On maps 31 and 32 the plain style drops faces whose normal is not up or an upper slope.
  const bool plainMap = gState.mapNum == 31 || gState.mapNum == 32;
  const int faces = TileFaceLimit(tile);
  for (int f = 0; f < faces; ++f) {
    if (!TileFaceUsable(tile, f)) continue;
    const int sprite = tile->faceSprites[f];
    const int normal = tile->faceNormals[f];
    // Faces without a sprite are skipped except at window edges, where they draw with sprite 0's
    // tables.
    if (sprite == 0 && style != FaceStyle::kEdge) continue;
    if (style == FaceStyle::kPlain && plainMap && !PlainKeepsNormal(normal)) continue;
    // Also keeps normal inside DirectionShades, which it indexes below.
    if (normal >= NORMAL_DIRECTION_COUNT) continue;
    const u8* v = tile->faceVertices[f];
    gte_ldv3(&tile->vertices[v[0]], &tile->vertices[v[1]], &tile->vertices[v[2]]);
    gte_rtpt();
    gte_nclip();
    long opz = 0;
    gte_stopz(&opz);
    // A normal-clip value of zero or less from the first three projected vertices means the face
    // is edge-on or turned away.
    if (opz <= 0) continue;  // turned away

    POLY_FT4* q = NextPrimQuad();
    // A full pool drops the face but the loop goes on, so every lost front face is counted.
    if (!q) {
      ++gTerrainQuadsDropped;
      continue;
    }
    if (!FillSpriteTexture(q, sprite, 0, 0)) continue;
    long s0 = 0, s1 = 0, s2 = 0, s3 = 0;
    gte_stsxy3(&s0, &s1, &s2);
    SetQuadCorner(q, 0, s0);
    SetQuadCorner(q, 1, s1);
    // Face vertices run around the face, while the quad corners go top-left, top-right,
    // bottom-left, bottom-right, so vertex 2 becomes corner 3 and vertex 3 corner 2.
    SetQuadCorner(q, 3, s2);
    gte_ldv0(&tile->vertices[v[3]]);
    gte_rtps();
    gte_stsxy(&s3);
    SetQuadCorner(q, 2, s3);
    // Averages the four vertices' depths, so the whole face decides its order.
    gte_avsz4();
    long otz = 0;
    gte_stotz(&otz);

    int entry = 0;
    int d = 0;
    // Example: otz 300 gives entry 724 and d = 150, so a shade of 200 becomes 200 - 117 = 83;
    // depths 5..1023 map to entries 1019 down to 1.
    if (otz <= kNearDepth) {
      entry = TERRAIN_NEAR_ENTRY;
    } else if (otz >= kFarDepth) {
      entry = 1;
      d = 256;
    } else {
      entry = kFarDepth - static_cast<int>(otz);
      d = std::clamp(static_cast<int>(otz) - kDarkenStart, 0, 256);
    }

    if (style == FaceStyle::kPlain) {
      // The plain style ignores normal and distance, giving every face the same grey.
      const u8 b = static_cast<u8>(modeOrBrightness);
      SetQuadColour(q, b, b, b);
    } else {
      const CVECTOR& shade = DirectionShades[normal];
      CVECTOR c = {Darken(shade.r, d), Darken(shade.g, d), Darken(shade.b, d), 0};
      // Face 0 takes the highlight colour outright, undarkened; when HighlightColour returns
      // false, c keeps the shade.
      if (f == 0) HighlightColour(modeOrBrightness, &c);
      SetQuadColour(q, c.r, c.g, c.b);
    }
    LinkPrimQuad(&ot[entry], q);
  }
}

// One window tile through its drawer, with its highlight.
void DrawWindowTile(OtToken* ot, int row, int column, bool edge) {
  const MapTile* tile = MapTileAt(row, column);
  if (!tile) return;
  const int mode = TileHighlightMode(row, column);
  if (edge) {
    DrawTerrainEdge(ot, tile, mode);
  } else {
    DrawTerrainTile(ot, tile, mode);
  }
}

void DrawWindow(OtToken* ot) {
  const int x0 = winOriginX;
  const int z0 = winOriginZ;
  const int w = viewColumns;
  const int d = viewRows;
  // With the yaw in quadrant 0 the camera sees the window from its first row
  // and its last column; each further quadrant turns that a quarter.
  int rowFirst = 0, rowLast = 0, colFirst = 0, colLast = 0, edgeRow = 0, edgeColumn = 0;
  switch (CameraQuadrant(MapCamera.camRot.vy)) {
    case 0:
      rowFirst = z0 + 1;
      rowLast = z0 + d - 1;
      colFirst = x0;
      colLast = x0 + w - 2;
      edgeRow = z0;
      edgeColumn = x0 + w - 1;
      break;
    case 1:
      rowFirst = z0;
      rowLast = z0 + d - 2;
      colFirst = x0;
      colLast = x0 + w - 2;
      edgeRow = z0 + d - 1;
      edgeColumn = x0 + w - 1;
      break;
    case 2:
      rowFirst = z0;
      rowLast = z0 + d - 2;
      colFirst = x0 + 1;
      colLast = x0 + w - 1;
      edgeRow = z0 + d - 1;
      edgeColumn = x0;
      break;
    default:
      rowFirst = z0 + 1;
      rowLast = z0 + d - 1;
      colFirst = x0 + 1;
      colLast = x0 + w - 1;
      edgeRow = z0;
      edgeColumn = x0;
      break;
  }
  // Interior tiles first, then the whole edge row, then the edge column without the row's tile, so
  // each of the w × d tiles is drawn once.
  for (int r = rowFirst; r <= rowLast; ++r)
    for (int c = colFirst; c <= colLast; ++c) DrawWindowTile(ot, r, c, false);
  for (int c = x0; c <= x0 + w - 1; ++c) DrawWindowTile(ot, edgeRow, c, true);
  for (int r = rowFirst; r <= rowLast; ++r) DrawWindowTile(ot, r, edgeColumn, true);
}

void DrawWholeMap(OtToken* ot) {
  const MapBoundsRecord& b = MapBounds;
  // A tile without a mesh comes back from MapTileAt as null, and DrawFaces returns at once.
  for (int r = b.minRow; r <= b.maxRow; ++r) {
    // Map 32 leaves out its first and last rows.
    if (gState.mapNum == 32 && (r == b.minRow || r == b.maxRow)) continue;
    for (int c = b.minColumn; c <= b.maxColumn; ++c)
      DrawTerrainTilePlain(ot, MapTileAt(r, c), TERRAIN_PLAIN_BRIGHTNESS);
  }
}

}  // namespace

int TileHighlightMode(int row, int column) {
  // Off-grid tiles get no highlight; rows from -1 are accepted as in the height grid.
  if (row < -1 || row > TILE_MAP_LAST_ROW || column < 0 || column >= TILE_MAP_COLUMNS) return HIGHLIGHT_NONE;
  const int cell = row * TILE_MAP_COLUMNS + column;
  if (gAreaLayer[cell]) return HIGHLIGHT_AREA;
  if (gRangeLayer[cell]) return HIGHLIGHT_RANGE;
  const bool threat = ThreatShown(cell);
  if (gMoveLayer[cell]) return threat ? HIGHLIGHT_THREAT_MOVE : HIGHLIGHT_MOVE;
  return threat ? HIGHLIGHT_THREAT : HIGHLIGHT_NONE;
}

void DrawTerrainTile(OtToken* ot, const MapTile* tile, int mode) { DrawFaces(ot, tile, FaceStyle::kTile, mode); }
void DrawTerrainEdge(OtToken* ot, const MapTile* tile, int mode) { DrawFaces(ot, tile, FaceStyle::kEdge, mode); }
void DrawTerrainTilePlain(OtToken* ot, const MapTile* tile, int brightness) {
  DrawFaces(ot, tile, FaceStyle::kPlain, brightness);
}

void DrawTerrain() {
  // The counter resets even when there is no buffer to draw into.
  gTerrainQuadsDropped = 0;
  if (!gPrimBuffer) return;
  // Mode 1 becomes 2 on its first frame; any nonzero mode draws the whole map.
  if (gTerrainDrawMode == 1) gTerrainDrawMode = 2;
  if (gTerrainDrawMode == 0) {
    DrawWindow(gPrimBuffer->ot);
  } else {
    DrawWholeMap(gPrimBuffer->ot);
  }
}

}  // namespace KS_EDITION_NS
