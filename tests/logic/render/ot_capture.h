// Reads back what the drawers linked into an ordering table: each quad with
// the entry it hangs at, in the order DrawOTag would draw them; and a camera
// that puts the origin at a chosen depth.
#pragma once

#include <array>
#include <cstring>
#include <ostream>
#include <vector>

#include "base/edition.h"
#include "host/gpu/libgpu.h"
#include "host/gte/gte.h"
#include "logic/stage/stage_grids.h"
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

// The entry `q` hangs at in `captured`, -1 when it is not linked.
inline int EntryOf(const std::vector<LinkedQuad>& captured, const POLY_FT4* q) {
  for (const LinkedQuad& l : captured)
    if (l.quad == q) return l.entry;
  return -1;
}

// A screen point: where the current camera projects a world point, as the
// corner drawers project their corners.
struct ScreenXY {
  int x, y;
  bool operator==(const ScreenXY&) const = default;
};
inline void PrintTo(const ScreenXY& p, std::ostream* os) { *os << "(" << p.x << ", " << p.y << ")"; }
inline ScreenXY ScreenPoint(int x, int y, int z) {
  SVECTOR v = WorldToGeometry(static_cast<s16>(x), static_cast<s16>(y), static_cast<s16>(z));
  long sxy = 0, p = 0, flag = 0;
  RotTransPers(&v, &sxy, &p, &flag);
  return {static_cast<s16>(sxy & 0xFFFF), static_cast<s16>((static_cast<unsigned long>(sxy) >> 16) & 0xFFFF)};
}
// A world corner as the corner drawers list them: x, then z, then y.
struct WorldCorner {
  int x, z, y;
};
using QuadScreen = std::array<ScreenXY, 4>;
inline QuadScreen ScreenCorners(const POLY_FT4& q) { return {{{q.x0, q.y0}, {q.x1, q.y1}, {q.x2, q.y2}, {q.x3, q.y3}}}; }
inline QuadScreen ProjectCorners(const std::array<WorldCorner, 4>& c) {
  QuadScreen out;
  for (int i = 0; i < 4; ++i) out[i] = ScreenPoint(c[i].x, c[i].y, c[i].z);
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
