// Reads back what the drawers linked into an ordering table: each quad with
// the entry it hangs at, in the order DrawOTag would draw them; and a camera
// that puts the origin at a chosen depth.
#pragma once

#include <cstring>
#include <vector>

#include "base/edition.h"
#include "host/gpu/libgpu.h"
#include "host/gte/gte.h"
#include "logic/battle/stage_grids.h"
#include "logic/core/display_buffers.h"
#include "logic/core/game_object.h"
#include "logic/core/game_state.h"
#include "logic/render/map_camera.h"
#include "logic/render/map_view.h"
#include "logic/render/sprite_projection.h"

namespace KS_EDITION_NS {

struct LinkedQuad {
  int entry;
  const POLY_FT4* quad;
};

inline std::vector<LinkedQuad> CaptureOt(const OtToken* ot, int entries = FRAME_OT_SIZE) {
  std::vector<LinkedQuad> out;
  for (int i = 0; i < entries; ++i) {
    OtToken t = ot[i];
    while (t != 0 && t <= gOtTokenRegistry.count && gOtTokenRegistry.kind[t] == kOtPrimitive) {
      const auto* q = static_cast<const POLY_FT4*>(gOtTokenRegistry.ptr[t]);
      out.push_back({i, q});
      t = q->tag;
    }
  }
  return out;
}

// A camera without rotation that puts the world origin at depth otz.
inline void CameraAtDepth(int otz) {
  MATRIX m = {};
  m.m[0][0] = m.m[1][1] = m.m[2][2] = 4096;
  m.t[2] = 4 * otz;
  SetRotMatrix(&m);
  SetTransMatrix(&m);
}

// A fresh frame: buffer 0 current, its table cleared, no quad used.
inline void StartCaptureFrame() {
  gPrimBuffer = &PrimBuffer[0];
  ClearOTag(PrimBuffer[0].ot, FRAME_OT_SIZE);
  gPrimCount = 0;
}

// The geometry screen and start shapes with a camera that puts the world
// origin at depth otz, leaving the pool and state alone (for fixtures).
inline void SetUpCaptureCamera(int otz) {
  InitGeom();
  SetGeomOffset(160, 120);
  SetGeomScreen(512);
  ResetSpriteShapes();
  CameraAtDepth(otz);
}

// A drawer's world: empty pool and state, the geometry screen, start
// shapes, a flat camera and a 4 x 4 map of `tiles` all in the view window.
inline void SetUpDrawerScene(MapTile* tiles) {
  std::memset(ObjectPool, 0, sizeof ObjectPool);
  std::memset(&gState, 0, sizeof gState);
  InitGeom();
  SetGeomOffset(160, 120);
  SetGeomScreen(512);
  ResetSpriteShapes();
  MapCamera = MapCameraState{};
  MapCamera.camRot.vx = 128;
  winOriginX = winOriginZ = 0;
  viewColumns = viewRows = 4;
  meshRows = meshColumns = 4;
  for (int r = 0; r < 4; ++r) MapTileRows[r] = &tiles[r * 4];
}

}  // namespace KS_EDITION_NS
