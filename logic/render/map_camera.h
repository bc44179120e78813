// The map camera, the cursor's tile window and the terrain pass: what the
// frame driver calls of the map renderer each frame.
// Defaults until the map renderer is built: the camera stays where it starts,
// no terrain is drawn.
#pragma once

#include "editions/edition.h"
#include "host/gte/gte.h"
#include "logic/core/types.h"
#include "logic/render/map_tiles.h"

namespace KS_EDITION_NS {

struct MapCameraState {
  VECTOR camZoom;   // the camera translation vector
  SVECTOR camRot;   // pitch, yaw, roll (12-bit angles)
  SVECTOR camPos;   // position terms in geometry units, x and z negated
  MATRIX camera;    // the camera matrix with its translation
};

extern MapCameraState MapCamera;

extern s8 gHighlightPulse;     // colour pulse of the tile highlights
extern u8 gSceneCameraLock;    // a story scene or map event drives the camera
extern u8 gMenuCameraLock;     // the battle system menu holds the camera
extern u32 gCameraTurnState;   // 0, 1 or 99: camera turn / terrain window signal
extern u8 gTerrainDrawMode;    // 0 the visible window, 2 the whole map
extern u16 mapCursorX;         // the battle map cursor's tile
extern u16 mapCursorZ;

void UpdateMapCamera();
void KeepCursorInView(int mode);
void DrawTerrain();

}  // namespace KS_EDITION_NS
