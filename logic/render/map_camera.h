// The map camera, the cursor's tile window and the terrain pass: what the
// frame driver calls of the map renderer each frame.
// Defaults until the map renderer is built: the camera stays where it starts,
// no terrain is drawn.
#pragma once

#include "editions/edition.h"
#include "host/gte/gte.h"
#include "logic/core/game_object.h"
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

// The camera movers: kind 17 moves the camera to the object it follows and
// back; kinds 26 and 588 move it there and stay.
inline constexpr u16 KIND_CAMERA_MOVE = 17;
inline constexpr u16 KIND_CAMERA_FOCUS = 26;
inline constexpr u16 KIND_STAGE_CAMERA_FOCUS = 588;
inline bool IsCameraMoverKind(u16 kind) {
  return kind == KIND_CAMERA_MOVE || kind == KIND_CAMERA_FOCUS || kind == KIND_STAGE_CAMERA_FOCUS;
}

struct CameraMover {
  SVECTOR gtePos;
  u16 kind;
  u16 tick;
  u16 step;
  u16 step2;
  u16 param;
  s16 x, y, z;
  u8 handlerA[72];
  GameObject* followed;  // the record's link field; null: no object to follow
};
static_assert(IsObjectView<CameraMover>());
static_assert(offsetof(CameraMover, followed) == 96, "the followed object is the record's link field");

void UpdateMapCamera();
void KeepCursorInView(int mode);
void DrawTerrain();

}  // namespace KS_EDITION_NS
