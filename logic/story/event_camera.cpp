/*
 * Runs a step machine, once per frame, that stores the map camera's position, pitch and distance.
 * It then eases the camera toward its target sprite, trades control with other objects through the
 * shared cameraCue word, and halves its way back to the stored view. Eased is the single easing
 * step used throughout.
 */
#include "logic/story/event_camera.h"

#include "logic/stage/battle_words.h"
#include "logic/stage/turn_words.h"
#include "logic/core/game_state.h"
#include "logic/render/battle_camera.h"
#include "logic/render/map_camera.h"
#include "logic/sound/sound_driver.h"
#include "logic/story/push_objects.h"

namespace KS_EDITION_NS {

namespace {

constexpr u16 kSoundPushCamera = 4975;
constexpr u16 kSoundTriggerCamera = 4976;

// Moves value by the gap shifted right: value 0, target 384, shift 2 gives 96. The shift drops
// remainders, so a gap of 3 with shift 2 never closes.
s16 Eased(int value, int target, int shift) { return static_cast<s16>(value + ((target - value) >> shift)); }

void EaseTowardTarget(EventCamera* e) {
  MapCameraState& c = MapCamera;
  const GameObject* t = e->target;
  if (t) {
    // camPos holds the negated sprite position in eighths. Sprite x 800 with camPos.vx 0 gives (0
    // - 100) >> 2 = -25.
    c.camPos.vx = static_cast<s16>(c.camPos.vx + ((-c.camPos.vx - (t->x >> 3)) >> 2));
    c.camPos.vz = static_cast<s16>(c.camPos.vz + ((-c.camPos.vz - (t->z >> 3)) >> 2));
    c.camPos.vy = Eased(c.camPos.vy, t->y >> 3, 2);
  }
  c.camRot.vx = Eased(c.camRot.vx, 384, 2);
  c.camZoom.vz = c.camZoom.vz + ((250 - c.camZoom.vz) >> 2);
}

}  // namespace

void RunEventCamera(GameObject* o) {
  EventCamera* e = ObjectView<EventCamera>(o);
  MapCameraState& c = MapCamera;
  switch (e->step) {
    case 0:
      battleEventBusy = 1;
      IssueSoundCommand(gState.mapNum == BLOCK_TRIGGER_MAP && gState.mapEventBytes[MAP_EVENT_STAGE] == 0
                            ? kSoundTriggerCamera
                            : kSoundPushCamera);
      // Cleared so that a cue left from an earlier event cannot pass steps 2 or 3.
      cameraCue = 0;
      e->savedPosX = c.camPos.vx;
      e->savedPosZ = c.camPos.vz;
      e->savedPosY = c.camPos.vy;
      e->savedPitch = c.camRot.vx;
      e->savedDistance = static_cast<s16>(c.camZoom.vz);
      // Counted down in step 1; with this frame's ease, the camera eases on 29 frames before cue 1
      // is sent.
      e->counter = 29;
      e->step = 1;
      EaseTowardTarget(e);
      return;
    case 1:
      if (--e->counter == 0) {
        cameraCue = 1;
        e->step = 2;
        return;
      }
      EaseTowardTarget(e);
      return;
    case 2:
      if (cameraCue == 2) e->step = 3;
      return;
    case 3:
      if (cameraCue != 3) {
        // On each frame the cue is not yet 3, the distance closes an eighth of the gap to 512 and
        // the counter is rearmed for step 4.
        c.camZoom.vz = c.camZoom.vz + ((512 - c.camZoom.vz) >> 3);
        e->counter = 20;
        return;
      }
      e->step = 4;
      return;
    case 4:
      if (--e->counter != 0) {
        c.camRot.vx = Eased(c.camRot.vx, e->savedPitch, 1);
        c.camZoom.vz = c.camZoom.vz + ((e->savedDistance - c.camZoom.vz) >> 1);
        c.camPos.vx = Eased(c.camPos.vx, e->savedPosX, 2);
        c.camPos.vz = Eased(c.camPos.vz, e->savedPosZ, 2);
        c.camPos.vy = Eased(c.camPos.vy, e->savedPosY, 2);
        return;
      }
      // Snaps pitch to 256n + 128 within its band: 384 stays 384, while 300 gives (236 >> 8 << 8)
      // + 128 = 128.
      c.camRot.vx = static_cast<s16>((((c.camRot.vx - 64) >> 8) << 8) + 128);
      actionDone = 99;
      c.camZoom.vz = e->savedDistance;
      o->kind = 0;
      return;
    default: return;
  }
}

}  // namespace KS_EDITION_NS
