// The battle camera objects: short-lived objects that write the live map
// camera (MapCamera) directly for a moment -- a close-up of a unit that has
// levelled up, a move to the acting unit held until the action releases it,
// a jolt of the distance, a plain move to a unit, a change of distance for
// story scenes, a turn toward a shooting unit and the whole-map overview --
// and the camera handshake byte.
//
// Spawning (all from SpawnObject or SpawnAt; fields the spawner sets before
// the first frame):
//   kind 571  target = the levelled unit's sprite object. Waits for
//             effectDone after posting command 21 on the unit's tile;
//             cameraCue 100 when the camera is back.
//   kind 17   target = the acting unit's sprite object; chooser non-zero
//             picks the quadrant a quarter turn forward (fixed 0), zero a
//             quarter turn back (fixed 1). cameraCue 1 when in place; the
//             action writes 99 to release it, 100 when restored.
//   kind 24   strength 0 strong, non-zero weak. Jolts camZoom for 10 frames.
//   kind 26 / 588  target (may be null: position 0, tile 0,0), quadrantMode
//             0..3 (any other value: the spawner's yawTarget), optional
//             distanceOverride, chooser flag. Moves and stays; no handshake.
//   kind 410  target distance (CameraZoom view).
//   kind 23   target = a unit's sprite object; turns the yaw only.
//   kind 25   the terrain window sets uiBusy 2 and spawns it; triangle or
//             cross ends the overview; uiBusy 99 when restored (it leaves
//             battleEventBusy set for the terrain window to clear).
// A null target reads as position 0 on tile (0, 0) in both editions.
#pragma once

#include "base/edition.h"
#include "logic/core/game_object.h"
#include "base/types.h"

namespace KS_EDITION_NS {

// 0 the camera is moving, 1 in place, 99 release asked (by the action),
// 100 restored; the event camera uses 2 and 3.
extern u8 cameraCue;

inline constexpr u16 KIND_CAMERA_TURN_TO_UNIT = 23;
inline constexpr u16 KIND_CAMERA_SHAKE = 24;
inline constexpr u16 KIND_MAP_OVERVIEW = 25;
inline constexpr u16 KIND_CAMERA_LOOK_AT_UNIT = 571;
inline constexpr u16 KIND_CAMERA_ZOOM = 410;
// Kinds 17, 26 and 588 are named in map_camera.h, which the frame logs share.

// Distances of the whole-map overview, per battle map 0..43.
inline constexpr int OVERVIEW_MAPS = 44;
extern const s16 MapOverviewDistance[OVERVIEW_MAPS];

// Kinds 571, 17, 26, 588 and 23. `target` is the record's link field (at 96,
// as CameraMover in map_camera.h has it).
struct CameraObject {
  KS_OBJECT_HEAD;
  u8 chooser;        // kind 17: quadrant chooser byte; 26/588: chooser flag (toggled)
  u8 quadrantMode;   // 26/588: 0..3, other: keep yawTarget
  s16 distanceOverride;  // 26/588: 0 = the kind's own distance
  s16 savedPosX, savedPosZ, savedPosY;
  s16 savedPitch, savedRoll, savedYaw;
  s16 savedDistance;  // low half of camZoom
  s16 distanceTarget;
  s16 yawTarget;
  s16 countdown;
  s16 savedCentreY;
  s16 centreY;
  s16 centreYTarget;
  u8 unused[42];
  GameObject* target;
};
static_assert(IsObjectView<CameraObject>());
static_assert(offsetof(CameraObject, target) == 96, "the target is the record's link field");

// Kind 24.
struct CameraShake {
  KS_OBJECT_HEAD;
  u16 strength;  // 0 strong, non-zero weak
  s16 envelope;
  s16 amplitude;
  s16 oscillation;
  s16 recordedDistance;
};
static_assert(IsObjectView<CameraShake>());

// Kind 25.
struct MapOverview {
  KS_OBJECT_HEAD;
  s16 savedPitch, savedYaw, savedDistance;
  s16 savedPosX, savedPosY, savedPosZ;
  u8 countdown;
};
static_assert(IsObjectView<MapOverview>());

// Kind 410: eases the viewing distance a quarter of the way to `target`
// each frame for 34 frames, then frees itself.
struct CameraZoom {
  SVECTOR gtePos;
  u16 kind;
  u16 countdown;
  u16 step;
  u16 step2;
  s16 target;  // set by the spawner
  s16 x, y, z;
};
static_assert(IsObjectView<CameraZoom>());
inline constexpr u16 CAMERA_ZOOM_FRAMES = 34;

// How the battle commands start the camera objects. A move or look-at
// clears cameraCue, so a stale answer is never taken for its own; one that
// finds the pool full would never run, so its handshake is completed at
// once instead.
//
// Kind 17 on `target` with its chooser byte. False when the pool was full;
// cameraCue is then 1 already, and the release must be told so.
bool SpawnCameraMove(GameObject* target, u8 chooser);
// Asks the move for the camera back: cameraCue 99, which a running move
// answers with 100; 100 at once when the move never ran.
void ReleaseCameraMove(bool moveRuns);
// Kind 571 on `target`; cameraCue 100 at once when the pool is full.
void SpawnCameraLookAtUnit(GameObject* target);
// Kind 26 on `target` with its quadrant mode and chooser flag.
GameObject* SpawnCameraFocus(GameObject* target, u8 quadrantMode, u8 chooser);
// Kind 24 of `strength`.
GameObject* SpawnCameraShake(u16 strength);

// The yaw target t, moved by a whole turn when the yaw would otherwise turn
// more than half a turn to reach it (a difference of exactly 2048 stays).
s16 ShortestTurnTarget(s16 target, s16 yaw);

void RunCameraLookAtUnit(GameObject* o);  // 571
void RunCameraMove(GameObject* o);        // 17
void RunCameraShake(GameObject* o);       // 24
void RunCameraFocus(GameObject* o);       // 26, 588
void RunCameraZoom(GameObject* o);        // 410
void RunCameraTurnToUnit(GameObject* o);  // 23
void RunMapOverview(GameObject* o);       // 25

}  // namespace KS_EDITION_NS
