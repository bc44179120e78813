#include "logic/town/option_lists.h"

#include <algorithm>

#include "host/lang/langpack.h"
#include "logic/battle/system_menu.h"
#include "logic/core/game_state.h"
#include "logic/sound/sound_driver.h"
#include "logic/text/window_answer.h"
#include "logic/text/windows.h"
#include "logic/town/screen_common.h"

namespace KS_EDITION_NS {

u8 optionsLine;

namespace {


struct ListLayout {
  const char* text;  // through the language pack in the USA/Asia edition
  const char* textJp;
  s16 box[8];    // OpenTextBox after the window id
  s16 print[5];  // PrintWindowText before the text
  u8 lines;
};

constexpr ListLayout kOptions = {
    "Text Speed\nSound\nCamera\n",
    "\x95\xb6\x8e\x9a\x83\x58\x83\x73\x81\x5b\x83\x68\n\x83\x54\x83\x45\x83\x93\x83\x68\n\x83\x4a\x83\x81\x83\x89",
    {256, 0, 104, 74, 100, 80, 0, 3},
    {static_cast<s16>(kJapanese ? 260 : 256), static_cast<s16>(kJapanese ? 11 : 10),
     static_cast<s16>(kJapanese ? 10 : 20), 2, 0},
    3};
constexpr ListLayout kTextSpeed = {
    "Fast\nNormal\nSlow",
    "\x91\xac\x82\xa2\n\x95\x81\x92\xca\n\x92\x78\x82\xa2",
    {256, 0, static_cast<s16>(kJapanese ? 48 : 80), 74, static_cast<s16>(kJapanese ? 120 : 112), 80, 0, 3},
    {260, 11, 10, 2, 0},
    3};
constexpr ListLayout kSound = {"Stereo\nMono",
                               "\x83\x58\x83\x65\x83\x8c\x83\x49\n\x83\x82\x83\x6d\x83\x89\x83\x8b",
                               {256, 0, 80, 54, 115, 80, 0, 2},
                               {260, 11, 10, 2, 0},
                               2};
constexpr ListLayout kCamera = {
    "Dynamic\nFixed",
    "\x83\x5f\x83\x43\x83\x69\x83\x7e\x83\x62\x83\x4e\n\x83\x74\x83\x42\x83\x62\x83\x4e\x83\x58",
    {256, 0, 104, 54, 100, 80, 0, 2},
    {260, 11, 10, 2, 0},
    2};

// Sub-step 0: the list, its cursor on `line` (kept inside the list).
void OpenList(GameObject* owner, const ListLayout& l, int line) {
  const s16* b = l.box;
  OpenTextBox(OPTIONS_WINDOW, b[0], b[1], b[2], b[3], b[4], b[5], b[6], b[7]);
  const s16* p = l.print;
  PrintWindowText(p[0], p[1], p[2], p[3], p[4], kJapanese ? l.textJp : PC_LangLiteral(l.text));
  OpenWindowAt(OPTIONS_WINDOW, std::clamp(line, 0, l.lines - 1));
  focusWindow = OPTIONS_WINDOW;
  owner->step2 = 1;
}

// This frame's answer of window 52: its line, kCancel, or 0 for none.
int ListAnswer() { return WindowAnswer >> 8 == OPTIONS_WINDOW ? WindowAnswer & 0xFF : 0; }

// A value list's sub-step 1: `apply` takes the chosen line; every answer
// closes the list and goes back to the options list.
template <class Apply>
void ValueList(GameObject* owner, const ListLayout& l, int currentLine, Apply apply) {
  if (owner->step2 == 0) return OpenList(owner, l, currentLine);
  const int answer = ListAnswer();
  if (answer == 0 || (answer != kCancel && answer > l.lines)) return;
  CloseWindow(OPTIONS_WINDOW);
  if (answer != kCancel) apply(answer);
  SetScreenStep(owner, OPTIONS_LIST_STEP);
}

}  // namespace

void OptionsMenu(GameObject* owner) {
  if (owner->step2 == 0) return OpenList(owner, kOptions, optionsLine);
  const int answer = ListAnswer();
  if (answer == kCancel) {
    optionsLine = static_cast<u8>(WindowLine(OPTIONS_WINDOW) - 1);
    CloseWindow(OPTIONS_WINDOW);
    SetScreenStep(owner, OWNER_MAIN_LIST_STEP);
  } else if (answer >= 1 && answer <= kOptions.lines) {
    optionsLine = static_cast<u8>(answer - 1);
    CloseWindow(OPTIONS_WINDOW);
    SetScreenStep(owner, static_cast<u16>(TEXT_SPEED_LIST_STEP + answer - 1));
  }
}

void TextSpeedMenu(GameObject* owner) {
  // A rate is taken from the low three bits; anything above 2 prints fast.
  const int line = 2 - std::min(gState.textSpeed & 7, 2);
  ValueList(owner, kTextSpeed, line, [](int answer) { gState.textSpeed = static_cast<u8>(3 - answer); });
}

void SoundModeMenu(GameObject* owner) {
  // A loaded game treats any value but 0 as mono.
  ValueList(owner, kSound, std::min<int>(gState.soundMode, 1), [](int answer) {
    gState.soundMode = static_cast<u8>(answer - 1);
    IssueSoundCommand(static_cast<u16>(answer == 1 ? 2 : 1));
  });
}

void CameraModeMenu(GameObject* owner) {
  // The battle camera moves by itself only while the value is 0.
  ValueList(owner, kCamera, std::min<int>(gState.cameraMode, 1),
            [](int answer) { gState.cameraMode = static_cast<u8>(answer - 1); });
}

bool RunOptionLists(GameObject* owner) {
  switch (owner->step) {
    case OPTIONS_LIST_STEP: OptionsMenu(owner); return true;
    case TEXT_SPEED_LIST_STEP: TextSpeedMenu(owner); return true;
    case SOUND_LIST_STEP: SoundModeMenu(owner); return true;
    case CAMERA_LIST_STEP: CameraModeMenu(owner); return true;
    default: return false;
  }
}

// The battle system menu reaches these lists through its hook.
bool (*gSystemMenuOptions)(GameObject* owner) = RunOptionLists;

}  // namespace KS_EDITION_NS
