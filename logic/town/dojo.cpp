/*
 * Runs the dojo screen as one object whose `step` and `step2` fields drive a per-frame state
 * machine. EnterDojo clears the scene, uploads the background and the member and portrait picture
 * pages, fills the sprite slots from DojoPortraitSlots and spawns that object. RunDojo then
 * dispatches each frame on `step` to helpers that advance `step2` inside a step and call
 * SetScreenStep to move on. List choices arrive through WindowAnswer, decoded by DojoAnswer. Every
 * step except the trial finishes its frame with DojoFrameTail, which scrolls and reprints the
 * member list. Leaving returns to the town, or starts a trial battle when member 1 carries a trial
 * item.
 */
#include "logic/town/dojo.h"

#include <algorithm>
#include <cstring>

#include "host/gpu/libgpu.h"
#include "host/start/pad.h"
#include "logic/units/party_roster.h"
#include "logic/render/unit_sprites.h"
#include "logic/core/battle_units.h"
#include "logic/core/disc_loader.h"
#include "logic/core/game_state.h"
#include "logic/core/initial_data.h"
#include "logic/render/picture.h"
#include "logic/render/screen_fade.h"
#include "logic/sound/sound_driver.h"
#include "logic/stage/battle_maps.h"
#include "logic/text/messages.h"
#include "logic/text/text_tables.h"
#include "logic/text/text_window.h"
#include "logic/text/window_answer.h"
#include "logic/text/window_portrait.h"
#include "logic/text/windows.h"
#include "logic/town/item_lists.h"
#include "logic/town/screen_common.h"
#include "logic/town/speech_panels.h"
#include "logic/town/town_entries.h"
#include "logic/town/town_menu.h"

namespace KS_EDITION_NS {

// EnterDojo copies entry i into sprite slot i. It looks each id's palette up in SpritePaletteTable
// when the id is below SPRITE_ID_END.
constinit const u16 DojoPortraitSlots[DOJO_PORTRAIT_SLOTS] = {
    1,  85,  169, 253, 337, 8,  92,  176, 260, 344, 15, 99,  183, 267, 351, 22, 106, 190, 274, 358, 29,
    113, 197, 281, 589, 365, 36, 120, 204, 288, 372, 43, 127, 211, 295, 379, 50, 134, 218, 302, 386, 57,
    141, 225, 309, 393, 64,  148, 232, 316, 400, 71, 155, 239, 323, 407, 78, 162, 246, 330, 414, 0,
};

// The present members, capped at DOJO_MEMBER_ROWS. For example, 9 present members give 7 rows with
// 2 hidden, so memberTop can scroll from 0 to 2.
u8 dojoMemberRows;
u8 specialAdvance;

namespace {

// Values of `o->step`. Steps 5 and 6 have no names but are topic steps like 4 and 7, reached from
// the guidance list through kTopicSteps.
enum DojoStep : u16 {
  kDojoOpening = 0, kDojoGreeting = 1, kDojoMain = 2, kDojoGuidance = 3, kDojoLegend = 4, kDojoHints = 7,
  kDojoTopicDone = 8, kDojoBack = DOJO_BACK_STEP, kDojoAdvanceFirst = 10, kDojoAdvanceLast = 16, kDojoTrial = 50,
  kDojoLeave = 99, kDojoForgetIt = 100,
};

constexpr int kDojoPicture = 302;
constexpr int kMemberPicturesFile = 269;
constexpr int kPortraitsFile = 270;
constexpr int kSpeakerPortrait = 589;
constexpr int kDojoReturnState = 29;
// For example, trial item 72 is checked against item 78.
constexpr int kCheckItemOffset = 6;
constexpr int kReturnCheckFallback = 75;  // the check item when no trial item is carried
constexpr int kTrialFallbackItem = 69;
constexpr int kFarewellFrames = kJapanese ? 60 : 10;
constexpr int kDojoListX = DOJO_LIST_X, kDojoListY = DOJO_LIST_Y;
constexpr u16 kDojoFadeMusic = 32;

// Where the picture pages go: (x, y, width, height) in video memory, from a
// byte offset of the image's pixels.
struct PageUpload {
  s16 x, y, w, h;
  u32 from;
};
// Each 60x240 page is 60*240*2 = 28800 bytes, so the pages start at 0, 28800 and 57600. The 60x48
// page after them (5760 bytes) puts the last page at 63360.
constexpr PageUpload kMemberPages[] = {
    {768, 0, 60, 240, 0}, {832, 0, 60, 240, 28800}, {768, 256, 60, 48, 57600}, {832, 256, 60, 48, 63360}};
constexpr PageUpload kPortraitPages[] = {{640, 0, 60, 240, 0}, {448, 0, 60, 240, 28800}, {320, 0, 60, 240, 57600}};

// Uploads the rectangles of a 4-bit picture file that its image holds: a
// rectangle past the pixels the file carries is left out.
template <std::size_t N>
void LoadPicturePages(int file, const PageUpload (&pages)[N]) {
  // The file is read whole and then parsed as a TIM from gLoadBuffer. Without pixel data nothing
  // is uploaded.
  LoadDiscFile(file, 0);
  OpenTIM(reinterpret_cast<u32*>(gLoadBuffer));
  TIM_IMAGE tim;
  if (!ReadTIM(&tim) || !tim.paddr) return;
  const std::size_t held = TimBytesHeld(file, tim.prect, tim.paddr);
  for (const PageUpload& p : pages) {
    const std::size_t bytes = static_cast<std::size_t>(p.w) * static_cast<std::size_t>(p.h) * 2;
    // Only pages the file fully holds are uploaded. If 57600 bytes are held, just the first two
    // member pages go up.
    if (p.from + bytes > held) continue;
    const RECT r{p.x, p.y, p.w, p.h};
    LoadImage(&r, reinterpret_cast<u32*>(reinterpret_cast<u8*>(tim.paddr) + p.from));
    // Each transfer is waited for before the next rectangle starts.
    DrawSync(0);
  }
}

const char* MainListText() {
  // The Japanese edition prints its own words. Other editions pass a string-table reference that
  // the printer expands.
  return kJapanese ? "\x93\x5d\x90\x45\x8e\x77\x93\xec\n\x93\x5d\x90\x45\x82\xb7\x82\xe9\n\x93\xb9\x8f\xea\x82\xf0\x8f\x6f\x82\xe9"
                   : "#76";
}
const char* GuidanceText() {
  return kJapanese ? "\x93\x5d\x90\x45\x82\xcc\x97\x9d\n\x91\xae\x90\xab\x82\xcc\x97\x9d\n\x91\x8a\x90\xab\x90\x53\x93\xbe\n"
                     "\x8c\xc3\x82\xcc\x93\x60\x8f\xb3\n\x82\xe2\x82\xdf\x82\xe9"
                   : "#77";
}
const char* TrialText() {
  return kJapanese ? "\x8e\x8e\x97\xfb\x82\xf0\x8e\xf3\x82\xaf\x82\xe9\n\x82\xe2\x82\xdf\x82\xc4\x82\xa8\x82\xad" : "#78";
}

// Member 1's first carried slot (0 or 1) that holds an item in first..last; -1 when none.
int CarriedSlotWith(int first, int last) {
  const PartyMember& m = PartyRoster[1];
  // Slot 0 is checked before slot 1, so the first matching slot wins.
  for (int s = 0; s < 2; ++s)
    if (m.carriedItems[s] >= first && m.carriedItems[s] <= last) return s;
  return -1;
}

void OpenMainList() {
  // These globals govern the windows opened after them. The trial offer sets the same values.
  gWindowLinePitch = 17;
  gWindowCursorTop = 10;
  const TextBoxPlace box = DojoListBox(0);
  // The final 3 equals the main list's line count. The guidance box passes 5 and the trial offer
  // 2, matching their texts.
  OpenTextBox(DOJO_MAIN_WINDOW, box.textX, 90, box.width, 72, 410, kDojoListY, 0, 3);
  PrintWindowText(box.printX, 101, 10, 2, 0, MainListText());
  OpenWindowEx(DOJO_MAIN_WINDOW, 5, 1, 40, 0, 0);
  MoveWindow(DOJO_MAIN_WINDOW, kDojoListX, kDojoListY);
}

void OpenGuidanceList() {
  const TextBoxPlace box = DojoListBox(1);
  OpenTextBox(DOJO_GUIDANCE_WINDOW, box.textX, 90, box.width, 108, 400, 101, 0, 5);
  PrintWindowText(box.printX, 101, 10, 2, 0, GuidanceText());
  // The cursor starts on the line remembered in townMenuState[0] when the list last closed.
  OpenWindow(DOJO_GUIDANCE_WINDOW, 2, 1, 30, 0, 0, gState.townMenuState[0]);
  MoveWindow(DOJO_GUIDANCE_WINDOW, kJapanese ? 110 : 130, kDojoListY);
}

void OpenTrialOffer() {
  gWindowLinePitch = 17;
  gWindowCursorTop = 10;
  const TextBoxPlace box = DojoListBox(2);
  OpenTextBox(DOJO_TRIAL_WINDOW, box.textX, 90, box.width, 54, 406, kDojoListY, 0, 2);
  PrintWindowText(box.printX, 101, 10, 2, 0, TrialText());
  OpenWindowEx(DOJO_TRIAL_WINDOW, 5, 1, 40, 0, 0);
  MoveWindow(DOJO_TRIAL_WINDOW, kDojoListX, kDojoListY);
  focusWindow = DOJO_TRIAL_WINDOW;
}

int DojoAnswer(int window) { return WindowAnswer >> 8 == window ? WindowAnswer & 0xFF : 0; }

void DojoOpeningStep(GameObject* o) {
  Dojo* d = DojoView(o);
  switch (o->step2) {
    case 0: {
      // Both cursor memories reset on each visit, so the guidance and member lists start on their
      // first line.
      gState.townMenuState[0] = gState.townMenuState[1] = 0;
      FadeScreenIn(2, 10);
      LoadMessageFile(DOJO_MESSAGE_FILE, gMessageText, &gMessageTable);
      PointAtScreenMessages();
      dojoMemberRows = static_cast<u8>(std::min(BuildListMembers(false), DOJO_MEMBER_ROWS));
      gState.frameRateMode = 0;
      OpenSpeechPanel(PANEL_TOP);
      OpenPortraitBox(kSpeakerPortrait, PANEL_TOP);
      // The speaker's face is its own object bound to the portrait frame window, which is opened
      // right after.
      GameObject* face = SpawnObjectTop();
      face->kind = KIND_WINDOW_PORTRAIT;
      ObjectView<WindowPortrait>(face)->windowId = DOJO_PORTRAIT_FRAME;
      OpenTextBox(DOJO_PORTRAIT_FRAME, 400, 0, 64, 63, 210, 280, 0, 0);
      OpenWindowEx(DOJO_PORTRAIT_FRAME, 2, 1, 20, 0, 0);
      // Two waits follow: 40 frames before the portrait is paired with the panel, then 20 more
      // before the greeting.
      d->waitFrames = 40;
      o->step2 = 1;
      return;
    }
    case 1:
      if (!CountDown(&d->waitFrames)) return;
      PairPortraitPanel(PANEL_TOP);
      d->waitFrames = 20;
      o->step2 = 2;
      return;
    default:
      if (CountDown(&d->waitFrames)) SetScreenStep(o, kDojoGreeting);
      return;
  }
}

void DojoMainStep(GameObject* o) {
  // Sub-step 0 builds the list. Sub-step 1 arrives from the back step with the list still open but
  // moved aside, so it only moves the list back.
  if (o->step2 == 0 || o->step2 == 1) {
    if (o->step2 == 0) OpenMainList();
    else MoveWindow(DOJO_MAIN_WINDOW, kDojoListX, kDojoListY);
    focusWindow = DOJO_MAIN_WINDOW;
    o->step2 = 2;
    return;
  }
  switch (DojoAnswer(DOJO_MAIN_WINDOW)) {
    case 3:
    case kCancel:
      focusWindow = 0;
      return SetScreenStep(o, kDojoLeave);
    case 1:
      // The main list moves aside so the guidance list can stand at the list position.
      MoveWindow(DOJO_MAIN_WINDOW, 12, 90);
      focusWindow = 0;
      return SetScreenStep(o, kDojoGuidance);
    case 2:
      // Moved off screen while advancement runs. Sub-step 1 of this step brings it back.
      MoveWindow(DOJO_MAIN_WINDOW, -150, kDojoListY);
      focusWindow = 0;
      return SetScreenStep(o, kDojoAdvanceFirst);
    default: return;
  }
}

void DojoGuidanceStep(GameObject* o) {
  switch (o->step2) {
    case 0:
      // Without a break, the signal is already checked in the frame the message starts.
      ShowMessage(1, 0);
      o->step2 = 1;
      [[fallthrough]];
    case 1:
      if (!TakeScriptSignal()) return;
      OpenGuidanceList();
      o->step2 = 2;
      return;
    case 2:
      // Focus comes a frame after the list opens. The topic-done step returns here with sub-step
      // 2, so the still-open list is only refocused.
      focusWindow = DOJO_GUIDANCE_WINDOW;
      o->step2 = 3;
      return;
    default: {
      const int line = DojoAnswer(DOJO_GUIDANCE_WINDOW);
      if (line == 5 || line == kCancel) {
        // "Quit", or a cancel on it, reopens the list on its first line.
        const int at = WindowLine(DOJO_GUIDANCE_WINDOW);
        gState.townMenuState[0] = static_cast<u8>(at == 5 ? 0 : at - 1);
        // The window is moved to the side before it closes.
        MoveWindow(DOJO_GUIDANCE_WINDOW, 350, kDojoListY);
        CloseWindow(DOJO_GUIDANCE_WINDOW);
        return SetScreenStep(o, kDojoBack);
      }
      // Growth, 7 Powers, Hints, Legend: messages 3, 4, 5, 2.
      constexpr u16 kTopicSteps[] = {0, 5, 6, 7, 4};
      // 0 means no answer yet, so the step keeps waiting.
      if (line < 1 || line > 4) return;
      focusWindow = 0;
      return SetScreenStep(o, kTopicSteps[line]);
    }
  }
}

void DojoTopicStep(GameObject* o) {
  if (o->step2 == 0) {
    // The message number is the step minus 2. Hints at step 7 shows message 5, and the legend at
    // step 4 shows message 2.
    ShowMessage(static_cast<s16>(o->step - 2), 0);
    o->step2 = 1;
  } else if (IsTextDone()) {
    SetScreenStep(o, kDojoTopicDone);
  }
}

// A message, then on the page signal the given step.
void SayThenOnSignal(GameObject* o, s16 line, u16 step, u16 subStep) {
  if (o->step2 == 0) {
    ShowMessage(line, 0);
    o->step2 = 1;
  } else if (TakeScriptSignal()) {
    SetScreenStep(o, step, subStep);
  }
}

// The whole sprite slot array is zeroed, including the dojo's portrait ids, before the screen is
// left.
void ClearSpriteSlots() { std::memset(gState.spriteSlots, 0, sizeof gState.spriteSlots); }

void DojoTrialStep(GameObject* o) {
  Dojo* d = DojoView(o);
  switch (o->step2) {
    case 0:
      ShowMessage(18, 0);
      o->step2 = 1;
      return;
    case 1:
      if (IsTextDone()) {
        OpenTrialOffer();
        o->step2 = 2;
      }
      return;
    case 2:
      switch (DojoAnswer(DOJO_TRIAL_WINDOW)) {
        // Answer 2 or a cancel goes to step 100. There BeginLeaving says the "Forget it" farewell
        // instead of offering the trial again.
        case 2:
        case kCancel:
          CloseWindow(DOJO_TRIAL_WINDOW);
          return SetScreenStep(o, kDojoForgetIt);
        case 1:
          ShowMessage(19, 0);
          o->step2 = 3;
          return;
        default: return;
      }
    case 3:
      if (!IsTextDone()) return;
      // The music fade and the screen fade start together, and the 50-frame wait covers both.
      IssueSoundCommand(kDojoFadeMusic);
      FadeScreenOut(2, 6);
      d->waitFrames = 50;
      o->step2 = 4;
      return;
    case 4: {
      if (!CountDown(&d->waitFrames)) return;
      ClearSpriteSlots();
      // step2 moves past 4 before leaving, so later frames fall into the idle default.
      o->step2 = 5;
      const int slot = CarriedSlotWith(FIRST_TRIAL_ITEM, LAST_TRIAL_ITEM);
      // Without a trial item in hand there is no trial map: back to the town.
      if (slot < 0) return LeaveForState(kTownAgain);
      // The map is the trial item minus 70. Item 73 loads map 3.
      gState.mapNum = static_cast<u8>(PartyRoster[1].carriedItems[slot] - FIRST_TRIAL_ITEM);
      ClearObjects();
      ClearUnits();
      return LeaveForState(kFreshBattleState);
    }
    default: return;
  }
}

// The first message of leaving: the return check after a trial, the
// farewell after "Forget it", the trial offer, or the plain farewell.
void BeginLeaving(GameObject* o) {
  CloseWindow(DOJO_MAIN_WINDOW);
  // Back from a trial battle. For example, trial item 71 needs check item 77. With no trial item
  // carried, the check is item 75 and the item taken back is a carried 69.
  if (gState.primary == kDojoReturnState) {
    PartyMember& m1 = PartyRoster[1];
    const int slot = CarriedSlotWith(FIRST_TRIAL_ITEM, LAST_TRIAL_ITEM);
    const int check = slot >= 0 ? m1.carriedItems[slot] + kCheckItemOffset : kReturnCheckFallback;
    // Without the check item the trial item stays with member 1.
    if (!PartyHasItem(check)) {
      ShowMessage(21, 0);
    } else {
      const int taken = slot >= 0 ? slot : CarriedSlotWith(kTrialFallbackItem, kTrialFallbackItem);
      if (taken >= 0) m1.carriedItems[taken] = 0;
      ShowMessage(22, 0);
    }
  } else if (o->step == kDojoForgetIt) {
    ShowMessage(20, 0);
  } else if (CarriedSlotWith(FIRST_TRIAL_ITEM, LAST_TRIAL_ITEM) >= 0) {
    // It returns before step2 is set, leaving sub-steps to SetScreenStep.
    return SetScreenStep(o, kDojoTrial);
  } else {
    ShowMessage(16, 0);
  }
  o->step2 = 1;
}

void DojoLeaveStep(GameObject* o) {
  Dojo* d = DojoView(o);
  switch (o->step2) {
    case 0: return BeginLeaving(o);
    case 1:
      if (!IsTextDone()) return;
      // 60 frames in the Japanese edition and 10 otherwise, counted after the farewell text ends.
      d->waitFrames = kFarewellFrames;
      o->step2 = 2;
      return;
    case 2:
      if (!CountDown(&d->waitFrames)) return;
      HidePortraitPanel(PANEL_TOP);
      FadeScreenOut(2, 6);
      d->waitFrames = 50;
      o->step2 = 3;
      return;
    case 3:
      if (!CountDown(&d->waitFrames)) return;
      ClearSpriteSlots();
      LeaveForState(kTownAgain);
      // step2 4 is idle, so the departure is requested only once.
      o->step2 = 4;
      return;
    default: return;
  }
}

// After every step but the trial offer: entry 32 names the member under the
// cursor, the member list scrolls and is printed again in two frames.
void DojoFrameTail(GameObject* o) {
  Dojo* d = DojoView(o);
  // Any id outside the string table uses entry NO_DOJO_MEMBER. A member of -1 therefore names
  // entry 100.
  const int member = d->member >= 0 && d->member < STRING_TABLE_SIZE ? d->member : NO_DOJO_MEMBER;
  gStringTable[32] = gStringTable[member];
  if (focusWindow == DOJO_MEMBER_WINDOW) {
    // With 9 members and 7 rows, 2 are hidden, so memberTop stays in 0..2.
    const int hidden = std::max(0, ListMemberCount() - dojoMemberRows);
    // focusWindowLine counts from 1. Down on the last visible row scrolls by one, and up on row 1
    // scrolls back.
    if ((gPadPressed & PAD_DOWN) && d->memberTop < hidden && focusWindowLine == dojoMemberRows) {
      ++d->memberTop;
      ++d->memberRedraw;
    } else if ((gPadPressed & PAD_UP) && d->memberTop != 0 && focusWindowLine == 1) {
      --d->memberTop;
      ++d->memberRedraw;
    }
  }
  // A request prints in phase 0, clears memberRedraw and sets phase 1. The next frame prints again
  // in phase 1 and returns to phase 0, so each request costs exactly two frames.
  if (d->listRedrawPhase == 1 || d->memberRedraw != 0) {
    if (d->listRedrawPhase == 0) d->memberRedraw = 0;
    OpenTextBox(DOJO_MEMBER_WINDOW, MEMBER_LIST_BOX.textX, 100, MEMBER_LIST_BOX.width, 136, 84, 250, 0, dojoMemberRows);
    BuildMemberNameLines(d->memberTop, dojoMemberRows);
    PrintFullWidthText(MEMBER_LIST_BOX.printX, 110, 19, 2, 0, gMemberNamesText);
    d->listRedrawPhase ^= 1;
  }
}

}  // namespace

const char* DojoListText(int list) {
  switch (list) {
    case 0: return MainListText();
    case 1: return GuidanceText();
    case 2: return TrialText();
    default: return nullptr;
  }
}

TextBoxPlace DojoListBox(int list) {
  switch (list) {
    case 1: return kJapanese ? TextBoxPlace{100, 72, 112} : TextBoxPlace{128, 88, 136};
    case 2: return {0, kJapanese ? 96 : 104, 12};
    default: return {0, kJapanese ? 88 : 112, 12};
  }
}

void EnterDojo() {
  // The body runs only while `secondary` is 0. The increment at the end stops a second call from
  // rebuilding the screen.
  if (gState.secondary != 0) return;
  ClearObjects();
  ClearUnits();
  SetFieldDisAndRate(1);
  gInputLocked = 1;
  LoadImageFile(kDojoPicture);
  gLastObject = SpawnObject();
  gLastObject->kind = KIND_BACKGROUND_PICTURE;
  DrawSync(0);
  // Music restarts only when coming back from a trial battle.
  if (gState.primary == kDojoReturnState) PlayTownMusic();
  LoadPicturePages(kMemberPicturesFile, kMemberPages);
  LoadPicturePages(kPortraitsFile, kPortraitPages);
  // Later screens upload every slot again.
  std::fill(gState.spriteSlots + UPLOADED_SLOT_BASE, gState.spriteSlots + UPLOADED_SLOT_BASE + DOJO_PORTRAIT_SLOTS, 0);
  for (int i = 0; i < DOJO_PORTRAIT_SLOTS; ++i) {
    const u16 id = DojoPortraitSlots[i];
    gState.spriteSlots[i] = id;
    // Ids at or past SPRITE_ID_END get palette 0.
    gSlotPalettes[i] = id < SPRITE_ID_END ? SpritePaletteTable[id] : 0;
  }
  gLastObject = SpawnObject();
  gLastObject->kind = KIND_DOJO;
  gState.secondary += 1;
}

void RunDojo(GameObject* o) {
  gInputLocked = 1;
  const u16 step = o->step;
  switch (step) {
    case kDojoOpening: DojoOpeningStep(o); break;
    case kDojoGreeting:
      // On the first frame back from a trial, the greeting is skipped. The leave step then runs
      // the return check in BeginLeaving.
      if (o->step2 == 0 && gState.primary == kDojoReturnState) {
        SetScreenStep(o, kDojoLeave);
        break;
      }
      SayThenOnSignal(o, 0, kDojoMain, 0);
      break;
    case kDojoMain: DojoMainStep(o); break;
    case kDojoGuidance: DojoGuidanceStep(o); break;
    case kDojoLegend:
    case kDojoLegend + 1:
    case kDojoLegend + 2:
    case kDojoHints: DojoTopicStep(o); break;
    case kDojoTopicDone: SayThenOnSignal(o, 6, kDojoGuidance, 2); break;
    case kDojoBack:
      // Puts the main list back at the list position before message 17, then returns to the main
      // step with sub-step 1.
      if (o->step2 == 0) MoveWindow(DOJO_MAIN_WINDOW, kDojoListX, kDojoListY);
      SayThenOnSignal(o, 17, kDojoMain, 1);
      break;
    case kDojoTrial: return DojoTrialStep(o);  // its frames end without the tail
    case kDojoLeave:
    case kDojoForgetIt: DojoLeaveStep(o); break;
    default:
      // Steps with no case of their own, other than 10..16, only run the tail.
      if (step >= kDojoAdvanceFirst && step <= kDojoAdvanceLast) RunClassAdvance(o);
      break;
  }
  DojoFrameTail(o);
}

}  // namespace KS_EDITION_NS
