// The map camera: the player's pitch and yaw controls, the visible tile
// window that follows the map cursor, the easing of the camera toward it,
// the camera matrix the frame's drawing uses, and the choice of the camera
// quadrant that hides a unit least.
//
// Event mode (a scripted event or camera move runs, or the enemy phase) hands
// the camera to scripts and camera objects: the player's controls and the
// window follow stop, and the window follows the camera instead.
#pragma once

#include "base/edition.h"
#include "host/gte/gte.h"
#include "logic/core/game_object.h"
#include "base/types.h"
#include "logic/stage/map_tiles.h"

namespace KS_EDITION_NS {

struct MapCameraState {
  VECTOR camZoom;   // translation after the rotation; vz is the viewing distance
  SVECTOR camRot;   // pitch (vx), yaw (vy), roll (vz), 12-bit angles
  SVECTOR camPos;   // the point looked at, negated, in geometry units
  MATRIX camera;    // the camera matrix built each frame
};

extern MapCameraState MapCamera;

extern s32 gHighlightPhase;    // phase of the highlights' colour pulse (12-bit angle)
extern s8 gHighlightPulse;     // colour pulse of the tile highlights (read unsigned)
extern u8 gSceneCameraLock;    // a story scene or map event drives the camera
extern u8 gMenuCameraLock;     // the battle system menu holds the camera
extern u32 gCameraTurnState;   // 0, 1 or 99: camera turn / terrain window signal
extern u8 gTerrainDrawMode;    // 0 the visible window, 1 switch to the whole map, 2 the whole map
extern s16 mapCursorX;         // the battle map cursor's tile
extern s16 mapCursorZ;

// The player's pitch and yaw change per frame, and the look-at tile's offset
// from the window centre.
extern s16 camPitchStep;
extern s16 camYawStep;
extern s16 camFollowX;
extern s16 camFollowZ;

inline constexpr int CAM_PITCH_MIN = 128;
inline constexpr int CAM_STANDARD_PITCH = 384;  // where battles start and camera moves end
inline constexpr int CAM_PITCH_MAX = 896;

// The camera movers: kind 17 moves the camera to the object it follows and
// back; kinds 26 and 588 move it there and stay.
inline constexpr u16 KIND_CAMERA_MOVE = 17;
inline constexpr u16 KIND_CAMERA_FOCUS = 26;
inline constexpr u16 KIND_STAGE_CAMERA_FOCUS = 588;
inline bool IsCameraMoverKind(u16 kind) {
  return kind == KIND_CAMERA_MOVE || kind == KIND_CAMERA_FOCUS || kind == KIND_STAGE_CAMERA_FOCUS;
}

struct CameraMover {
  KS_OBJECT_HEAD;
  u8 handlerA[72];
  GameObject* followed;  // the record's link field; null: no object to follow
};
static_assert(IsObjectView<CameraMover>());
static_assert(offsetof(CameraMover, followed) == 96, "the followed object is the record's link field");

// Scripts and camera objects own the camera (battleEventBusy or enemyPhase).
bool CameraEventMode();
// The camera quadrant 0..3 of a yaw: (yaw >> 10) & 3.
inline int CameraQuadrant(int yaw) { return (yaw >> 10) & 3; }

void UpdateMapCamera();
// The rotation UpdateMapCamera loaded, applied to camPos and added to the
// current translation, becomes the camera's translation (and the GTE's).
void TranslateMapCamera();
// force (low byte): ease toward the cursor even in event mode.
void KeepCursorInView(int force);
void DrawTerrain();

// ---- quadrant choice --------------------------------------------------------

struct SightTriple {
  s8 column, row, margin;
};
struct SightList {
  s8 count;
  const SightTriple* triples;
};
inline constexpr int SIGHT_GROUPS = 3;  // target level with, lower than, higher than the unit
extern const SightList kSightLists[SIGHT_GROUPS][4];
extern const SightList kFixedSightList;

// Tiles near (row, column) that rise above the sight line toward a camera at
// `yaw`; relation 0..3 is where the action's target lies.
int CountBlockingTiles(int row, int column, int yaw, int relation, int fixed);
// The counter the choosers use; tests may replace it.
using BlockingTileCounter = int (*)(int row, int column, int yaw, int relation, int fixed);
extern BlockingTileCounter gBlockingTileCounter;

// The yaw of a quadrant centre that hides the unit on (row, column) least,
// each starting from its own quadrant and keeping it unless another is
// strictly better.
int ChooseCameraQuadrant(int row, int column, int fixed);
int ChooseCameraQuadrantOpposite(int row, int column, int fixed);
int ChooseCameraQuadrantBefore(int row, int column, int fixed);
int ChooseCameraQuadrantAfter(int row, int column, int fixed);

}  // namespace KS_EDITION_NS
