/*
 * Runs the battle intro as a stepped object. Every frame first spins the map camera by the two
 * intro speeds, then the step switch drives the name window pair, the "Begin Battle" box and the
 * final ease to the standard pose. Steps chain through Wait, which stores the next step and its
 * frame count, and WaitOver, which counts it down.
 */
#include "logic/render/battle_intro.h"

#include "host/lang/langpack.h"
#include "host/start/pad.h"
#include "logic/stage/battle_maps.h"
#include "logic/stage/turn_words.h"
#include "logic/core/game_state.h"
#include "logic/render/battle_camera.h"
#include "logic/render/map_camera.h"
#include "logic/render/map_view.h"
#include "logic/core/message_text.h"
#include "logic/core/text_calls.h"

namespace KS_EDITION_NS {

s16 introPitchSpeed;
s16 introYawSpeed;
s16 introTargetYaw;

namespace {

constexpr int kNameWindow = 66;
constexpr int kNameWindowRight = 67;
constexpr int kStandardDistance = 640;

// The battle's message 0 (the stage's name): the first message of the
// battle's file.
const char* StageName() { return MessageText(0); }

// The wait of the current step: true on the frame it runs out.
bool WaitOver(BattleIntro* b) { return --b->countdown == 0; }

// The step acts on the frames-th call after this one, because WaitOver decrements before it tests:
// Wait(b, 2, 80) lets step 2 act on its 80th frame. The count is a byte, so at most 255 frames.
void Wait(BattleIntro* b, int step, int frames) {
  b->step = static_cast<u16>(step);
  b->countdown = static_cast<u8>(frames);
}

// Both editions' boxes share the centre 156 (100 + 112 / 2 and 84 + 144 / 2); only the width and
// the text differ.
void ShowBeginBattle() {
  if constexpr (kJapanese) {
    OpenTextBox(kNameWindow, 0, 0, 112, 64, 100, 90, 1, 0);
    PrintWindowSjisText(20, 24, 20, 0, 0, "\x81\x40\x90\xed\x93\xac\x8a\x4a\x8e\x6e");
  } else {
    OpenTextBox(kNameWindow, 0, 0, 144, 64, 84, 90, 1, 0);
    PrintWindowText(20, 24, 20, 0, 0, PC_LangLiteral("Begin Battle"));
  }
  OpenWindowEx(kNameWindow, 2, 1, 0, 0, 0);
}

}  // namespace

void RunBattleIntro(GameObject* o) {
  BattleIntro* b = ObjectView<BattleIntro>(o);
  SVECTOR& rot = MapCamera.camRot;
  s32& distance = MapCamera.camZoom.vz;
  rot.vy = static_cast<s16>(rot.vy - introYawSpeed);
  rot.vx = static_cast<s16>(rot.vx - introPitchSpeed);
  switch (b->step) {
    case 0: {
      rot.vx = 1024;  // straight down
      uiBusy = 1;
      introPitchSpeed = 5;
      battleEventBusy = 1;
      const int quadrant = gState.mapNum < STAGE_COUNT ? StageStartTable[gState.mapNum].quadrant : 0;
      // The centre of the start quadrant: quadrant 2 gives 2560. Maps past the table start in
      // quadrant 0, at 512.
      introTargetYaw = static_cast<s16>(quadrant * 1024 + 512);
      introYawSpeed = 8;
      distance = 800;
      Wait(b, 1, 29);
      break;
    }
    case 1:
      if (!WaitOver(b)) break;
      // An ornate box just past the right edge, split into 66 and 67, glides in.
      OpenTextBox(kNameWindow, 0, 0, 320, 72, 330, 80, 1, 0);
      PrintWindowText(20, 20, 40, 2, 0, StageName());
      OpenWindowDefault(kNameWindow);
      OpenWindowDefault(kNameWindowRight);
      MoveWindow(kNameWindow, 1, 80);
      // Both halves later slide by the same amount: 249 - 1 and -102 - (-350) are both 248, so the
      // pair keeps its gap.
      MoveWindow(kNameWindowRight, 249, 80);
      Wait(b, 2, 80);
      break;
    case 2:
      // WaitOver is called first, so the countdown still drops on a frame where the answer button
      // ends the wait early.
      if (!WaitOver(b) && !PadAnswerPressed2()) break;
      MoveWindow(kNameWindow, -350, 80);
      MoveWindow(kNameWindowRight, -102, 80);
      Wait(b, 3, 10);
      break;
    case 3:
      if (!WaitOver(b)) break;
      CloseWindow(kNameWindow);
      CloseWindow(kNameWindowRight);
      Wait(b, 4, 10);
      break;
    case 4:
      if (!WaitOver(b)) break;
      ShowBeginBattle();
      Wait(b, 5, 30);
      break;
    case 5:
      if (!WaitOver(b) && !PadAnswerPressed2()) break;
      CloseWindow(kNameWindow);
      Wait(b, 6, 20);
      break;
    case 6:
      if (!WaitOver(b)) break;
      // Folds the freely spun yaw into 0..4095 so that ShortestTurnTarget compares values within
      // one turn.
      rot.vy = static_cast<s16>(rot.vy & 0xFFF);
      battleEventBusy = 0;
      introYawSpeed = 0;
      introPitchSpeed = 0;
      introTargetYaw = ShortestTurnTarget(introTargetYaw, rot.vy);
      Wait(b, 7, 20);
      break;
    default:
      // For nineteen frames the yaw, pitch and distance each move a quarter of the remaining way.
      // The twentieth frame snaps them exactly and frees the object.
      if (!WaitOver(b)) {
        rot.vy = static_cast<s16>(rot.vy + ((introTargetYaw - rot.vy) >> 2));
        rot.vx = static_cast<s16>(rot.vx + ((CAM_STANDARD_PITCH - rot.vx) >> 2));
        distance += (kStandardDistance - distance) >> 2;
        break;
      }
      rot.vy = introTargetYaw;
      rot.vx = CAM_STANDARD_PITCH;
      distance = kStandardDistance;
      gInputLocked = 0;
      uiBusy = 0;
      o->kind = 0;
      break;
  }
}

}  // namespace KS_EDITION_NS
