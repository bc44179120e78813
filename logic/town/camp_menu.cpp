/*
 * Runs the camp menu object that OpenCampMenu spawns. RunCampMenu first lets RunOptionLists handle
 * the options steps; otherwise it opens a six-line list at campLine and reads WindowAnswer each
 * frame. Items, Save and Load record where to come back to, then leave through StepExitFade to
 * primary state 21, 22 or 24. Status spawns the member status object and reopens the list once
 * that object reports it has ended. Move closes the list and clears subMenuOpen.
 */
#include "logic/town/camp_menu.h"

#include "host/lang/langpack.h"
#include "logic/battle/battle_entry.h"
#include "logic/core/game_state.h"
#include "logic/text/status_screens.h"
#include "logic/text/window_answer.h"
#include "logic/text/windows.h"
#include "logic/town/option_lists.h"
#include "logic/town/screen_common.h"

namespace KS_EDITION_NS {

u8 campLine;
u8 campNextState;
u8 campExitFrames;
// Set to 1 by OpenCampMenu and cleared only by Move.
u32 subMenuOpen;

namespace {

enum CampStep : u16 {
  kFirstFrame = 0,
  kOpenList = 1,
  kWaitAnswer = 2,
  kStatus = 6,
  kReopen = 99,
  kLeave = 100,
};
enum CampLine : int { kMove = 1, kItems, kStatusLine, kOptionsLine, kSave, kLoad };

constexpr u8 kItemScreenState = 21;
constexpr u8 kSaveScreenState = 22;
constexpr u8 kLoadScreenState = 24;
constexpr u8 kResumeDestination = 2;
constexpr u8 kResumeTown = 3;

const char* CampListText() {
  return kJapanese ? "\x88\xda\x93\xae\n\x8e\x9d\x95\xa8\n\x83\x58\x83\x65\x81\x5b\x83\x5e\x83\x58\n\x90\xdd\x92\xe8\n"
                     "\x83\x5a\x81\x5b\x83\x75\n\x83\x8d\x81\x5b\x83\x68"
                   : PC_LangLiteral("Move\nItems\nStatus\nOptions\nSave\nLoad");
}

void OpenCampList() {
  // Both values are copied into the next list window that opens, so they must be set before
  // OpenTextBox and OpenWindowAt.
  gWindowLinePitch = 17;
  gWindowCursorTop = 10;
  OpenTextBox(CAMP_WINDOW, 256, 0, CAMP_BOX.width, CAMP_BOX.height, CAMP_BOX.x, CAMP_BOX.y, 0, 6);
  PrintWindowText(260, 11, 10, 2, 0, CampListText());
  OpenWindowAt(CAMP_WINDOW, campLine);
  focusWindow = CAMP_WINDOW;
}

void Leave(GameObject* o, u8 next) {
  campNextState = next;
  SetScreenStep(o, kLeave);
}

void TakeAnswer(GameObject* o) {
  // The high byte names the window and the low byte the 1-based line; answers meant for other
  // windows are ignored.
  if (WindowAnswer >> 8 != CAMP_WINDOW) return;
  const bool inDestinationMenu = gState.primary == kDestinationState;
  switch (WindowAnswer & 0xFF) {
    case kMove:
      campLine = 0;
      CloseWindow(CAMP_WINDOW);
      o->kind = 0;
      subMenuOpen = 0;
      return;
    case kItems:
      campLine = 1;
      // CampLeaving reads this value to choose the state it returns to.
      gState.shopSource = static_cast<u8>(gState.primary);
      return Leave(o, kItemScreenState);
    case kStatusLine:
      campLine = 2;
      return SetScreenStep(o, kStatus);
    case kOptionsLine:
      campLine = 3;
      return SetScreenStep(o, OPTIONS_LIST_STEP);
    case kSave:
      campLine = 4;
      // A menu opened from the destination state resumes there; a menu opened anywhere else
      // resumes in town.
      gState.resumeState = inDestinationMenu ? kResumeDestination : kResumeTown;
      gState.state6 = inDestinationMenu ? kDestinationAgain : kTownAgain;
      return Leave(o, kSaveScreenState);
    case kLoad:
      campLine = 5;
      gState.state6 = inDestinationMenu ? kDestinationAgain : kTownAgain;
      return Leave(o, kLoadScreenState);
    default:  // no answer yet, or the cancel button: the list stays
      return;
  }
}

void Status(GameObject* o) {
  if (o->step2 == 0) {
    campLine = 2;
    CloseWindow(CAMP_WINDOW);
    // Cleared before the status object is spawned, so a stale end value cannot reopen the list at
    // once.
    actionDone = 0;
    SpawnObject()->kind = KIND_STATUS_MEMBERS;
    o->step2 = 1;
  }
  if (actionDone == STATUS_MEMBERS_ENDED) SetScreenStep(o, kReopen);
}

}  // namespace

GameObject* OpenCampMenu() {
  subMenuOpen = 1;
  GameObject* o = SpawnObject();
  o->kind = KIND_CAMP_MENU;
  return o;
}

void RunCampMenu(GameObject* o) {
  if (RunOptionLists(o)) return;
  switch (o->step) {
    case kFirstFrame:
      campLine = 0;
      SetScreenStep(o, kOpenList);
      [[fallthrough]];
    case kOpenList:
      OpenCampList();
      SetScreenStep(o, kWaitAnswer);
      return;
    case kWaitAnswer: return TakeAnswer(o);
    case kStatus: return Status(o);
    case kReopen: return SetScreenStep(o, kOpenList);
    case kLeave: return StepExitFade(o, &campExitFrames, campNextState);
    default: return;
  }
}

}  // namespace KS_EDITION_NS
