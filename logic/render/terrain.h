// The terrain renderer: every visible face of the battle map's tiles becomes
// one textured quad of the frame, shaded by its normal direction, darkened
// with distance and, on a tile's top face, coloured by the range highlights.
#pragma once

#include "base/edition.h"
#include "host/gpu/gpu_types.h"
#include "base/types.h"
#include "logic/stage/map_tiles.h"

namespace KS_EDITION_NS {

// Highlight modes of a tile's top face.
enum HighlightMode : int {
  HIGHLIGHT_NONE = 0,
  HIGHLIGHT_MOVE = 1,
  HIGHLIGHT_RANGE = 2,
  HIGHLIGHT_AREA = 3,
  HIGHLIGHT_THREAT = 4,
  HIGHLIGHT_THREAT_MOVE = 5,
};

inline constexpr int TERRAIN_NEAR_ENTRY = 1019;  // faces nearer than depth 5
inline constexpr int TERRAIN_PLAIN_BRIGHTNESS = 128;

// The tile's highlight: area, then range, then movement (threat-coloured
// when the threat shows), then threat alone.
int TileHighlightMode(int row, int column);

// Textured faces of the tile, shaded and darkened, face 0 in the highlight.
void DrawTerrainTile(OtToken* ot, const MapTile* tile, int mode);
// As DrawTerrainTile, untextured faces included (sprite 0's tables): the
// window edges nearest the camera, whose outer walls show.
void DrawTerrainEdge(OtToken* ot, const MapTile* tile, int mode);
// Textured faces in one flat colour, no darkening, no highlight.
void DrawTerrainTilePlain(OtToken* ot, const MapTile* tile, int brightness);

// This frame's terrain into the current ordering table: the visible window
// (gTerrainDrawMode 0) or the whole map (1 switches to 2, then as 2).
void DrawTerrain();

// Front faces the face drawers found no quad for since the last DrawTerrain.
extern s32 gTerrainQuadsDropped;

}  // namespace KS_EDITION_NS
