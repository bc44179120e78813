// What the battle-map benchmarks share: a camera looking down on the map
// from in front of it, and a fresh frame (ordering table and primitive
// count); and the map-event benchmarks' pitched camera. Included after the
// bench's edition macro.
#pragma once

#include "host/gpu/libgpu.h"
#include "host/gte/gte.h"
#include "logic/core/display_buffers.h"
#include "logic/render/map_camera.h"
#include "logic/render/sprite_projection.h"

namespace KS_EDITION_NS {

inline void BattleBenchCamera() {
  InitGeom();
  SetGeomOffset(160, 120);
  SetGeomScreen(512);
  ResetSpriteShapes();
  MATRIX m = {};
  m.m[0][0] = m.m[1][1] = m.m[2][2] = 4096;
  m.t[2] = 1600;
  SetRotMatrix(&m);
  SetTransMatrix(&m);
  MapCamera.camRot = {384, 512, 0, 0};
  MapCamera.camera = m;
}

// A camera pitched down on the map from in front of it, and the first
// primitive buffer.
inline void MapEventBenchCamera() {
  InitGeom();
  SetGeomOffset(160, 120);
  SetGeomScreen(512);
  MATRIX m;
  const SVECTOR pitch = {384, 0, 0, 0};
  RotMatrix(&pitch, &m);
  const VECTOR at = {-384, 0, 1400, 0};
  TransMatrix(&m, &at);
  SetRotMatrix(&m);
  SetTransMatrix(&m);
  gPrimBuffer = &PrimBuffer[0];
}

inline void BattleBenchFrame() {
  gPrimBuffer = &PrimBuffer[0];
  ClearOTag(gPrimBuffer->ot, FRAME_OT_SIZE);
  gPrimCount = 0;
}

}  // namespace KS_EDITION_NS
