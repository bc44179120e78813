/*
 * Moves the battle camera from effect objects, one call per frame each. The swing picks a yaw,
 * pitch and distance once around a unit and then eases toward them. The shake jitters the camera
 * height about a saved value. The spin shrinks the map scale while circling, then grows it back.
 * The tuner nudges the scene look-at from held pad bits. They share MapCamera, the three map-scale
 * globals and gState's scene fields, and only the spin turns gState.mapScaleEn on and off.
 */
#include "logic/effects/camera_effects.h"

#include "host/start/kernel.h"
#include "host/start/pad.h"
#include "logic/core/game_state.h"
#include "logic/render/map_camera.h"
#include "logic/render/map_view.h"
#include "logic/render/camera_pose.h"
#include "logic/stage/scene_helpers.h"

namespace KS_EDITION_NS {

namespace {

constexpr int kSwingShift = 3;
constexpr int kSpinFirstScale = 4080;
constexpr int kSpinScaleStep = 16;
constexpr int kSpinLeastScale = 16;
constexpr int kSpinTopPitch = 1024;
constexpr int kSpinSpinFrames = 255;
constexpr int kSpinBackFrames = 128;
constexpr int kSpinLookAt = 2816;
constexpr int kTunerStep = 16;

CameraEffect* CameraView(GameObject* o, CodeSite where = CodeSite()) { return ObjectView<CameraEffect>(o, where); }

// Each call closes an eighth of the remaining gap, so the motion slows near the target: a yaw of 0
// easing toward 800 goes to 100, then 187, then 263. The look-at aims 128 above the unit.
void EaseSwing(CameraEffect* c) {
  const GameObject* unit = c->link;
  EaseLookAt(unit->x, unit->y + 128, unit->z, kSwingShift);
  SVECTOR& rot = MapCamera.camRot;
  rot.vy = static_cast<s16>(rot.vy + ((c->targetYaw - rot.vy) >> kSwingShift));
  rot.vx = static_cast<s16>(rot.vx + ((c->targetPitch - rot.vx) >> kSwingShift));
  MapCamera.camZoom.vz += (c->targetDistance - MapCamera.camZoom.vz) >> kSwingShift;
}

void SetMapScale(int s) { mapScaleX = mapScaleY = mapScaleZ = s; }

}  // namespace

void RunCameraSwing(GameObject* o) {
  CameraEffect* c = CameraView(o);
  if (!c->link) {
    o->kind = 0;
    return;
  }
  if (o->step == 0) {
    SVECTOR& rot = MapCamera.camRot;
    // Wrapping into 0..4095 first lets the test below pick the short way: vy 4000 and a quadrant
    // yaw of 100 differ by -3900, so the target becomes 4196 and the camera turns up through 4096.
    rot.vy = static_cast<s16>(rot.vy & 4095);
    int yaw = ChooseCameraQuadrant(c->link->z >> 8, c->link->x >> 8, 1);
    // The short way round; a difference of exactly half a turn stays.
    if (yaw - rot.vy > 2048) yaw -= 4096;
    if (yaw - rot.vy < -2048) yaw += 4096;
    c->targetYaw = static_cast<s16>(yaw);
    c->targetDistance = SwingDistanceTable[ConsoleRand() % 5 + 1];
    c->targetPitch = SwingPitchTable[ConsoleRand() % 5 + 1];
    c->lengthCode = static_cast<s16>(ConsoleRand() % 3 + 2);
    c->counter = static_cast<s16>(15 * c->lengthCode + 4);  // 34, 49 or 64
    o->step = 1;
  } else {
    // With 34, the first call and 33 more ease; the call that brings the counter to 0 frees the
    // object without easing.
    c->counter = static_cast<s16>(c->counter - 1);
    if (c->counter <= 0) {
      o->kind = 0;
      return;
    }
  }
  EaseSwing(c);
}

void RunLookAtShake(GameObject* o) {
  CameraEffect* c = CameraView(o);
  if (o->step == 0) {
    c->savedHeight = MapCamera.camPos.vy;
    o->step = 1;
  }
  // Each call sets the height from the saved value rather than adding to it, so the shake never
  // drifts.
  MapCamera.camPos.vy = static_cast<s16>(c->savedHeight + ConsoleRand() % 8);
}

void RunSceneSpin(GameObject* o) {
  CameraEffect* c = CameraView(o);
  SVECTOR& rot = MapCamera.camRot;
  if (o->step == 0) {
    // The same call goes on into the step-1 block below, so the first frame already writes 4080 as
    // the map scale and starts the turn.
    o->x = o->y = o->z = kSpinFirstScale;
    gState.mapScaleEn = 1;
    o->step = 1;
  } else if (o->step == 1) {
    // The scale never falls below 16, whatever pitch the camera started at.
    o->x = o->y = o->z = static_cast<s16>(o->x - kSpinScaleStep >= kSpinLeastScale ? o->x - kSpinScaleStep
                                                                                    : kSpinLeastScale);
  }
  if (o->step == 1) {
    rot.vx = static_cast<s16>(rot.vx + 4);
    rot.vy = static_cast<s16>(rot.vy + 8);
    gState.sceneYaw = rot.vy;
    gState.sceneLookAt[0] = static_cast<s16>(gState.sceneLookAt[0] + ((kSpinLookAt - gState.sceneLookAt[0]) >> 3));
    gState.sceneLookAt[2] = static_cast<s16>(gState.sceneLookAt[2] + ((kSpinLookAt - gState.sceneLookAt[2]) >> 3));
    mapScaleX = o->x;
    mapScaleY = o->y;
    mapScaleZ = o->z;
    // The counter counts calls of both step 1 and step 2, so step 2 ends once their total passes
    // 255; a shrink that already ran that long leaves step 2 a single call.
    c->counter = static_cast<s16>(c->counter + 1);
    // Leaves the shrink once the pitch is at the top, even from a pitch that
    // does not reach it in steps of 4.
    if (rot.vx >= kSpinTopPitch) o->step = 2;
    return;
  }
  if (o->step == 2) {
    rot.vy = static_cast<s16>(rot.vy + 8);
    gState.sceneYaw = rot.vy;
    c->counter = static_cast<s16>(c->counter + 1);
    if (c->counter > kSpinSpinFrames) o->step = 3;
    return;
  }
  // Each axis eases a sixteenth of the way toward 4096. A gap below 16 shifts to 0 and would
  // stall, so after 128 calls the scale is set to exactly 4096.
  mapScaleX += (4096 - mapScaleX) >> 4;
  mapScaleY += (4096 - mapScaleY) >> 4;
  mapScaleZ += (4096 - mapScaleZ) >> 4;
  c->phaseFrames = static_cast<s16>(c->phaseFrames + 1);
  if (c->phaseFrames >= kSpinBackFrames) {
    SetMapScale(4096);
    gState.mapScaleEn = 0;
    o->kind = 0;
  }
}

void RunLookAtTuner(GameObject* o) {
  // The tuner marks itself started on every call and has no end of its own; the values are not
  // bounded and wrap as s16.
  o->step = 1;
  s16* look = gState.sceneLookAt;
  // The d-pad and shoulder bits of the held word.
  if (gPadHeld & PAD_UP) look[0] = static_cast<s16>(look[0] + kTunerStep);
  if (gPadHeld & PAD_DOWN) look[0] = static_cast<s16>(look[0] - kTunerStep);
  if (gPadHeld & PAD_RIGHT) look[2] = static_cast<s16>(look[2] + kTunerStep);
  if (gPadHeld & PAD_LEFT) look[2] = static_cast<s16>(look[2] - kTunerStep);
  if (gPadHeld & PAD_L1) look[1] = static_cast<s16>(look[1] + kTunerStep);
  if (gPadHeld & PAD_L2) look[1] = static_cast<s16>(look[1] - kTunerStep);
}

}  // namespace KS_EDITION_NS
