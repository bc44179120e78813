/*
 * Moves the battle camera through short-lived objects, each run once a frame through its step
 * field. The movers save the current pose and ease position, angles, distance and screen centre
 * toward a target over a fixed count of frames; the look-at-unit and move objects later ease back
 * and snap to the saved pose. cameraCue and battleEventBusy carry the handshake with the battle
 * code. Shake and zoom change only the distance, and the overview eases to a whole-map view until
 * a button brings it back.
 */
#include "logic/render/battle_camera.h"

#include "host/gte/gte.h"
#include "host/start/pad.h"
#include "logic/stage/battle_maps.h"
#include "logic/stage/stage_grids.h"
#include "logic/stage/turn_words.h"
#include "logic/core/display_buffers.h"
#include "logic/core/game_state.h"
#include "logic/core/effect_handshake.h"
#include "logic/render/map_camera.h"
#include "logic/render/map_view.h"
#include "logic/sound/sound_driver.h"
#include "logic/core/text_calls.h"

namespace KS_EDITION_NS {

// Handshake value: 0 while a mover approaches, 1 when RunCameraMove has arrived (or its spawn gave
// a dummy object), 99 when the battle code asks it back, 100 once the pose is restored or no mover
// runs.
u8 cameraCue;

const s16 MapOverviewDistance[OVERVIEW_MAPS] = {
    1300, 1500, 1700, 1350, 1550, 3550, 1500, 1500, 1900, 1500, 1400, 1500, 1500, 1450, 1500,
    1650, 1450, 1600, 2200, 1900, 2400, 1700, 1400, 1400, 1600, 1650, 2750, 1500, 1850, 2350,
    1950, 2000, 3550, 1850, 2000, 1900, 2000, 1750, 1950, 1650, 2550, 1450, 1550, 1650};

namespace {

constexpr int kCentreX = 160;
constexpr int kCloseDistance = 250;
constexpr u8 kCommandLevelUp = 21;
constexpr u16 kSoundDimMusic = 80;
constexpr u16 kSoundRestoreMusic = 81;
constexpr u16 kSoundLevelUpFanfare = 4965;
constexpr u16 kSoundLevelUpChime = 869;
constexpr int kOverviewPitch = 1024;
constexpr int kOverviewYaw = 2048;
constexpr int kOverviewCloseWindow = 30;

SVECTOR& Rot() { return MapCamera.camRot; }
SVECTOR& Pos() { return MapCamera.camPos; }
s32& Distance() { return MapCamera.camZoom.vz; }

// Covers 1/2^shift of the remaining gap per call: from 0 toward 100 with shift 2 gives 25, then
// 43.
s16 Ease(int from, int to, int shift) { return static_cast<s16>(from + ((to - from) >> shift)); }

// Where a camera object looks: its target's position and tile; a missing
// target is position 0 on tile (0, 0).
struct Aim {
  s16 x, y, z;
  int row, column;
};
Aim AimOf(const GameObject* target) {
  if (!target) return {0, 0, 0, 0, 0};
  return {target->x, target->y, target->z, TileOf(target->z), TileOf(target->x)};
}

void SetCentreY(int c) {
  SetGeomOffset(kCentreX, c);
  gScreenCentreY = c;
}

void SavePose(CameraObject* c) {
  c->savedPosX = Pos().vx;
  c->savedPosZ = Pos().vz;
  c->savedPosY = Pos().vy;
  c->savedPitch = Rot().vx;
  c->savedRoll = Rot().vz;
  c->savedYaw = Rot().vy;
  c->savedDistance = static_cast<s16>(Distance());
}

// One frame toward the target pose; `centreShift` 3 for the level-up
// close-up, 2 for the others.
void ApproachStep(CameraObject* c, int centreShift) {
  const Aim a = AimOf(c->target);
  // The stage focus aims 128 units above its target; x and z are negated and divided by 8, y only
  // divided.
  const s16 y = c->kind == KIND_STAGE_CAMERA_FOCUS ? static_cast<s16>(a.y + 128) : a.y;
  Pos().vx = Ease(Pos().vx, -(a.x >> 3), 2);
  Pos().vz = Ease(Pos().vz, -(a.z >> 3), 2);
  Pos().vy = Ease(Pos().vy, y >> 3, 2);
  // Yaw eases twice a frame, an eighth then a sixteenth of what is left: a gap of 128 shrinks by
  // 16 and then by 7.
  const s16 y1 = Ease(Rot().vy, c->yawTarget, 3);
  Rot().vy = Ease(y1, c->yawTarget, 4);
  Rot().vx = Ease(Rot().vx, CAM_STANDARD_PITCH, 2);
  Rot().vz = Ease(Rot().vz, 0, 2);
  Distance() += (c->distanceTarget - Distance()) >> 2;
  c->centreY = Ease(c->centreY, c->centreYTarget, centreShift);
  SetCentreY(c->centreY);
}

// Start of the way back: the yaw reduced to one turn, the saved yaw the
// short way round from there.
void BeginRestore(CameraObject* c, int frames) {
  // Masking keeps yaw within one turn of 4096 units, so ShortestTurnTarget can bring the saved yaw
  // within half a turn of it.
  Rot().vy = static_cast<s16>(Rot().vy & 0xFFF);
  c->savedYaw = ShortestTurnTarget(c->savedYaw, Rot().vy);
  c->countdown = static_cast<s16>(frames);
}

// One frame of the way back; true on the last, which puts the angles, the
// distance and the centre exactly back (the look-at point keeps its eased
// value).
bool RestoreStep(CameraObject* c) {
  // With countdown 25, the first 24 calls ease and the 25th snaps.
  if (--c->countdown > 0) {
    Pos().vx = Ease(Pos().vx, c->savedPosX, 2);
    Pos().vz = Ease(Pos().vz, c->savedPosZ, 2);
    Pos().vy = Ease(Pos().vy, c->savedPosY, 2);
    Rot().vx = Ease(Rot().vx, c->savedPitch, 2);
    Rot().vz = Ease(Rot().vz, c->savedRoll, 2);
    Rot().vy = Ease(Rot().vy, c->savedYaw, 2);
    Distance() += (c->savedDistance - Distance()) >> 2;
    c->centreY = Ease(c->centreY, c->savedCentreY, 2);
    SetCentreY(c->centreY);
    return false;
  }
  Rot().vx = c->savedPitch;
  Rot().vz = c->savedRoll;
  Rot().vy = c->savedYaw;
  Distance() = c->savedDistance;
  c->centreY = c->savedCentreY;
  SetCentreY(c->centreY);
  return true;
}

// The way back of the holding movers; on its last frame the handshake says
// restored and the object ends.
bool RestoreAndEnd(GameObject* o, CameraObject* c) {
  if (!RestoreStep(c)) return false;
  cameraCue = 100;
  battleEventBusy = 0;
  o->kind = 0;
  return true;
}

// The first frame shared by the movers: pose saved, the yaw target the
// short way round, the centre starting where it is.
void BeginApproach(CameraObject* c, int distance, int centreTarget, int frames) {
  SavePose(c);
  c->distanceTarget = static_cast<s16>(distance);
  c->yawTarget = ShortestTurnTarget(c->yawTarget, Rot().vy);
  // The centre is saved here rather than in SavePose, so the way back returns to the centre in
  // force when the approach began.
  c->savedCentreY = c->centreY = static_cast<s16>(gScreenCentreY);
  c->centreYTarget = static_cast<s16>(centreTarget);
  c->countdown = static_cast<s16>(frames);
}

}  // namespace

namespace {

GameObject* SpawnCameraObject(u16 kind, GameObject* target) {
  GameObject* o = SpawnObject();
  o->kind = kind;
  ObjectView<CameraObject>(o)->target = target;
  return o;
}

}  // namespace

bool SpawnCameraMove(GameObject* target, u8 chooser) {
  GameObject* o = SpawnCameraObject(KIND_CAMERA_MOVE, target);
  ObjectView<CameraObject>(o)->chooser = chooser;
  // With a dummy object the cue is set straight to 1, the value RunCameraMove gives on arrival,
  // and false is returned.
  cameraCue = IsDummyObject(o) ? 1 : 0;
  return !IsDummyObject(o);
}

// A running move waits for 99 in its hold step and then restores; with no move the cue goes
// straight to 100, the restored value.
void ReleaseCameraMove(bool moveRuns) { cameraCue = moveRuns ? 99 : 100; }

void SpawnCameraLookAtUnit(GameObject* target) {
  // A dummy object sets cue 100 at once, the value RunCameraLookAtUnit leaves when it ends.
  cameraCue = IsDummyObject(SpawnCameraObject(KIND_CAMERA_LOOK_AT_UNIT, target)) ? 100 : 0;
}

GameObject* SpawnCameraFocus(GameObject* target, u8 quadrantMode, u8 chooser) {
  GameObject* o = SpawnCameraObject(KIND_CAMERA_FOCUS, target);
  CameraObject* c = ObjectView<CameraObject>(o);
  c->quadrantMode = quadrantMode;
  c->chooser = chooser;
  return o;
}

GameObject* SpawnCameraShake(u16 strength) {
  GameObject* o = SpawnObject();
  o->kind = KIND_CAMERA_SHAKE;
  ObjectView<CameraShake>(o)->strength = strength;
  return o;
}

// Angles run 4096 to a turn. Target 100 against yaw 4000 gives d = -3900, so 4196 is returned and
// the camera turns 196 units forward instead of 3900 back.
s16 ShortestTurnTarget(s16 target, s16 yaw) {
  const s16 d = static_cast<s16>(target - yaw);
  if (d > 2048) return static_cast<s16>(target - 4096);
  if (d < -2048) return static_cast<s16>(target + 4096);
  return target;
}

void RunCameraLookAtUnit(GameObject* o) {
  CameraObject* c = ObjectView<CameraObject>(o);
  const Aim a = AimOf(c->target);
  switch (c->step) {
    case 0:
      IssueSoundCommand(kSoundDimMusic);
      IssueSoundCommand(kSoundLevelUpFanfare);
      battleEventBusy = 1;
      cameraCue = 0;
      c->yawTarget = static_cast<s16>(ChooseCameraQuadrantAfter(a.row, a.column, 1));
      // Distance 250, centre 190, 44 frames; here the centre eases by an eighth a frame rather
      // than a quarter.
      BeginApproach(c, kCloseDistance, 190, 44);
      ApproachStep(c, 3);
      c->step = 1;
      break;
    case 1:
      // Tested before the decrement, so the chime sounds with 12 approach calls left, counting
      // this one and the one that ends the approach.
      if (c->countdown == 12) IssueSoundCommand(kSoundLevelUpChime);
      if (--c->countdown > 0) {
        ApproachStep(c, 3);
        break;
      }
      // The tile command keeps the tile's current argument; effectDone is cleared after posting,
      // so step 2 waits for the next non-zero value.
      PostTileCommand(a.row, a.column, kCommandLevelUp, TileCommandAt(a.row, a.column)->argument);
      effectDone = 0;
      c->step = 2;
      break;
    case 2:  // the unit celebrates; the camera stays
      if (effectDone != 0) c->step = 3;
      break;
    case 3:
      BeginRestore(c, 25);
      c->step = 4;
      break;
    default:
      if (RestoreAndEnd(o, c)) IssueSoundCommand(kSoundRestoreMusic);
      break;
  }
}

void RunCameraMove(GameObject* o) {
  CameraObject* c = ObjectView<CameraObject>(o);
  switch (c->step) {
    case 0: {
      const Aim a = AimOf(c->target);
      battleEventBusy = 1;
      cameraCue = 0;
      c->yawTarget = static_cast<s16>(c->chooser ? ChooseCameraQuadrantAfter(a.row, a.column, 0)
                                                 : ChooseCameraQuadrantBefore(a.row, a.column, 1));
      BeginApproach(c, kCloseDistance, 150, 34);
      ApproachStep(c, 2);
      c->step = 1;
      break;
    }
    case 1:
      if (--c->countdown > 0) {
        ApproachStep(c, 2);
        break;
      }
      // Arrival: the cue tells the battle code the camera is in place, and the object then holds
      // until ReleaseCameraMove sets 99.
      cameraCue = 1;
      c->step = 2;
      break;
    case 2:  // held until the action asks for the release
      if (cameraCue != 99) break;
      BeginRestore(c, 20);
      c->step = 3;
      break;
    default:
      RestoreAndEnd(o, c);
      break;
  }
}

void RunCameraShake(GameObject* o) {
  CameraShake* s = ObjectView<CameraShake>(o);
  // Refreshed every call from the distance then in force, and put back on the ending call.
  s->recordedDistance = static_cast<s16>(Distance());
  const bool strong = s->strength == 0;
  s->envelope = static_cast<s16>(s->envelope + 96);
  // rcos takes 4096 units to a turn and returns 4096 for 1.0, so as envelope climbs 96 a call
  // through a quarter turn the amplitude sinks from nearly 70 (or 10) to 0.
  s->amplitude = static_cast<s16>((rcos(s->envelope & 0xFFF) * (strong ? 70 : 10)) >> 12);
  s->oscillation = static_cast<s16>(s->oscillation + 1000);
  const int value = ((rcos(s->oscillation & 0xFFF) * s->amplitude) >> 12) + (strong ? 350 : 320);
  // Starting from 0, envelope passes 1023 on the 11th call (1056), so the distance swings around
  // 350 or 320 for ten calls and the 11th ends the shake.
  if (s->envelope > 1023) {
    Distance() = s->recordedDistance;
    o->kind = 0;
    return;
  }
  Distance() = value;
}

void RunCameraFocus(GameObject* o) {
  CameraObject* c = ObjectView<CameraObject>(o);
  const bool stage = c->kind == KIND_STAGE_CAMERA_FOCUS;
  if (c->step == 0) {
    const Aim a = AimOf(c->target);
    // The chooser flips before use, so the spawner's value picks the opposite quadrant side.
    c->chooser = c->chooser == 0 ? 1 : 0;
    Rot().vy = static_cast<s16>(Rot().vy & 0xFFF);
    switch (c->quadrantMode) {
      case 0: c->yawTarget = static_cast<s16>(ChooseCameraQuadrant(a.row, a.column, 1)); break;
      case 1: c->yawTarget = static_cast<s16>(ChooseCameraQuadrantAfter(a.row, a.column, c->chooser)); break;
      case 2: c->yawTarget = static_cast<s16>(ChooseCameraQuadrantBefore(a.row, a.column, c->chooser)); break;
      case 3: c->yawTarget = static_cast<s16>(ChooseCameraQuadrantOpposite(a.row, a.column, c->chooser)); break;
      default: break;  // the spawner's yaw target
    }
    // A non-zero distanceOverride wins; otherwise the stage focus stands at 350 and keeps the
    // current screen centre, the others at 250 with centre 150.
    const int distance = c->distanceOverride != 0 ? c->distanceOverride : stage ? 350 : kCloseDistance;
    BeginApproach(c, distance, stage ? static_cast<s16>(gScreenCentreY) : 150, 34);
    ApproachStep(c, 2);
    c->step = 1;
    return;
  }
  if (--c->countdown > 0) {
    ApproachStep(c, 2);
    return;
  }
  o->kind = 0;
}

void RunCameraZoom(GameObject* o) {
  CameraZoom* z = ObjectView<CameraZoom>(o);
  if (z->step == 0) {
    z->step = 1;
    // The first call sets the countdown and eases too, so the distance eases CAMERA_ZOOM_FRAMES
    // times and the object ends on the next call without easing.
    z->countdown = CAMERA_ZOOM_FRAMES;
  } else if (--z->countdown == 0) {
    o->kind = 0;
    return;
  }
  Distance() += (z->target - Distance()) >> 2;
}

void RunCameraTurnToUnit(GameObject* o) {
  CameraObject* c = ObjectView<CameraObject>(o);
  if (c->step == 0) {
    const Aim a = AimOf(c->target);
    c->yawTarget = ShortestTurnTarget(static_cast<s16>(ChooseCameraQuadrant(a.row, a.column, 1)), Rot().vy);
    c->countdown = 34;
    c->step = 1;
  } else if (--c->countdown <= 0) {
    o->kind = 0;
    return;
  }
  // Only the yaw moves, an eighth of the gap a call for 34 calls, with no final snap.
  Rot().vy = Ease(Rot().vy, c->yawTarget, 3);
}

void RunMapOverview(GameObject* o) {
  MapOverview* v = ObjectView<MapOverview>(o);
  switch (v->step) {
    case 0:
      CloseWindow(kOverviewCloseWindow);
      gTerrainDrawMode = 1;
      // Masking to 0..4095 keeps the saved yaw and the overview yaw of 2048 in one turn, so
      // neither way round travels more than half a turn.
      Rot().vy = static_cast<s16>(Rot().vy & 0xFFF);
      v->savedPitch = Rot().vx;
      v->savedYaw = Rot().vy;
      v->savedDistance = static_cast<s16>(Distance());
      v->savedPosX = Pos().vx;
      v->savedPosY = Pos().vy;
      v->savedPosZ = Pos().vz;
      battleEventBusy = 1;
      v->step = 1;
      break;
    case 1:
      // Maps past the table keep the distance they have.
      if (gState.mapNum < OVERVIEW_MAPS) Distance() += (MapOverviewDistance[gState.mapNum] - Distance()) >> 2;
      Rot().vx = Ease(Rot().vx, kOverviewPitch, 2);
      Rot().vy = Ease(Rot().vy, kOverviewYaw, 2);
      // The look-at point eases to the map's middle tile, 32 units a tile, negated like the other
      // camera positions.
      Pos().vx = Ease(Pos().vx, -32 * ((MapBounds.maxColumn + 1) / 2), 2);
      Pos().vz = Ease(Pos().vz, -32 * ((MapBounds.maxRow + 1) / 2), 2);
      Pos().vy = Ease(Pos().vy, 0, 2);
      // Triangle or cross starts the 25-frame way back and switches terrain drawing back to mode 0
      // at once.
      if (gPadPressed & (PAD_TRIANGLE | PAD_CROSS)) {
        v->countdown = 25;
        gTerrainDrawMode = 0;
        v->step = 2;
      }
      break;
    default:
      if (--v->countdown > 0) {
        Rot().vx = Ease(Rot().vx, v->savedPitch, 2);
        Rot().vy = Ease(Rot().vy, v->savedYaw, 2);
        Distance() += (v->savedDistance - Distance()) >> 2;
        Pos().vx = Ease(Pos().vx, v->savedPosX, 2);
        Pos().vy = Ease(Pos().vy, v->savedPosY, 2);
        Pos().vz = Ease(Pos().vz, v->savedPosZ, 2);
        break;
      }
      // The 25th call snaps the saved pose back; roll and screen centre never changed, so they
      // were not saved.
      Rot().vx = v->savedPitch;
      Rot().vy = v->savedYaw;
      Distance() = v->savedDistance;
      Pos().vx = v->savedPosX;
      Pos().vy = v->savedPosY;
      Pos().vz = v->savedPosZ;
      uiBusy = 99;
      o->kind = 0;
      break;
  }
}

}  // namespace KS_EDITION_NS
