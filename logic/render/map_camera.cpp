// Defaults until the map renderer is built: the camera matrix is the
// identity rotation at the start zoom, and no terrain is drawn.
#include "logic/render/map_camera.h"

namespace KS_EDITION_NS {

MapCameraState MapCamera = {{0, 0, 512, 0}, {}, {}, {}};
s8 gHighlightPulse;
u8 gSceneCameraLock;
u8 gMenuCameraLock;
u32 gCameraTurnState;
u8 gTerrainDrawMode;
u16 mapCursorX;
u16 mapCursorZ;

void UpdateMapCamera() {
  MATRIX identity = {};
  identity.m[0][0] = identity.m[1][1] = identity.m[2][2] = 4096;
  identity.t[0] = MapCamera.camZoom.vx;
  identity.t[1] = MapCamera.camZoom.vy;
  identity.t[2] = MapCamera.camZoom.vz;
  SetRotMatrix(&identity);
  SetTransMatrix(&identity);
  MapCamera.camera = identity;
}

void KeepCursorInView(int) {}
void DrawTerrain() {}

}  // namespace KS_EDITION_NS
