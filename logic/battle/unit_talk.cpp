/*
 * Runs a unit's map talk as a state machine over frames. ShowUnitTalk fills a pooled object and
 * clears the done byte. RunUnitTalk then focuses the camera, waits 20 frames, opens the portrait
 * and text window, and frees the object once the window flag is set.
 */
#include "logic/battle/unit_talk.h"

#include "logic/core/battle_units.h"
#include "logic/core/game_state.h"
#include "logic/render/battle_camera.h"
#include "logic/render/map_camera.h"
#include "logic/text/portraits.h"
#include "logic/text/text_window.h"

namespace KS_EDITION_NS {

namespace {

constexpr int kCameraFrames = 20;

}  // namespace

GameObject* ShowUnitTalk(int characterId, int portrait, int line) {
  gState.mapEventBytes[TALK_DONE_BYTE] = 0;
  GameObject* o = SpawnObject();
  if (IsDummyObject(o)) {
    gState.mapEventBytes[TALK_DONE_BYTE] = 1;  // nobody waits for a talk that cannot start
    return o;
  }
  UnitTalk* t = ObjectView<UnitTalk>(o);
  t->kind = KIND_UNIT_TALK;
  t->characterId = static_cast<u8>(characterId);
  t->portrait = static_cast<s16>(portrait);
  t->line = static_cast<s16>(line);
  t->panelFlag = 0;
  return o;
}

void RunUnitTalk(GameObject* o) {
  UnitTalk* t = ObjectView<UnitTalk>(o);
  // A decided battle outcome drops the talk at once, and the done byte stays unset.
  if (gState.outcome != 0) {
    o->kind = 0;
    return;
  }
  switch (t->step) {
    case 0:
      t->speaker = FindSpriteObjectById(t->characterId);
      if (t->speaker) {
        GameObject* camera = SpawnObject();
        if (!IsDummyObject(camera)) {
          camera->kind = KIND_STAGE_CAMERA_FOCUS;
          ObjectView<CameraObject>(camera)->target = t->speaker;
        }
      }
      t->timer = kCameraFrames;
      t->step = 1;
      return;
    case 1:
      // The timer is set to 20 in step 0, so the panel opens on the 20th call of step 1.
      if (--t->timer != 0) return;
      // With no speaker found, the panel gets flag 1, the box without a tail.
      OpenPortraitPanel(t->speaker, 0, t->speaker ? t->panelFlag : 1);
      SpawnPortrait(t->portrait, 0);
      OpenTextWindow(1, t->line, UNIT_TALK_RATE);
      t->step = 2;
      return;
    default:
      if (!gState.textWindowFlags[0]) return;
      ClosePortraitPanel(0);
      gState.mapEventBytes[TALK_DONE_BYTE] = 1;
      o->kind = 0;
      return;
  }
}

}  // namespace KS_EDITION_NS
