// What the camp, town and shop screens share: a new step of their step
// machines starts at sub-step 0 unless it names another; a screen ends by
// handing the dispatcher the next primary state; their message lines are
// counted from the file's first message.
#pragma once

#include "base/edition.h"
#include "logic/core/game_object.h"
#include "logic/core/game_state.h"
#include "base/types.h"
#include "logic/render/screen_fade.h"
#include "logic/text/messages.h"
#include "logic/text/windows.h"

namespace KS_EDITION_NS {

// Primary states the camp, town and shop screens hand the game to.
inline constexpr u32 kShopState = 5;
inline constexpr u32 kDestinationState = 6;
inline constexpr u32 kTownState = 7;
inline constexpr u32 kTavernState = 8;
inline constexpr u32 kDojoState = 9;
inline constexpr u32 kTownAgain = 20;
inline constexpr u32 kCampItemState = 21;
inline constexpr u32 kStoryState = 26;
inline constexpr u32 kDestinationAgain = 28;
// A list window's answer when it is cancelled.
inline constexpr u8 kCancel = 0xFF;

// Step and sub-step change together, as one word.
inline void SetScreenStep(GameObject* o, u16 step, u16 subStep = 0) {
  o->step = step;
  o->step2 = subStep;
}

// The next frame's dispatch sets up `primary` from its start.
inline void LeaveForState(u32 primary) {
  gState.primary = primary;
  gState.secondary = gState.state3 = gState.state4 = 0;
}

inline constexpr u8 SCREEN_EXIT_FRAMES = 49;

// The exit the screens end with, over the screen's sub-step: 0 starts the
// fade-out and the count in *frames; 1 counts down and, 49 frames after the
// frame the fade began in, enters `next`; 2 waits (the next state's set-up
// frees the object).
inline void StepExitFade(GameObject* o, u8* frames, u32 next) {
  if (o->step2 == 0) {
    FadeScreenOut(2, 6);
    *frames = SCREEN_EXIT_FRAMES;
    o->step2 = 1;
    return;
  }
  if (o->step2 != 1 || --*frames != 0) return;
  LeaveForState(next);
  o->step2 = 2;
}

// A frame countdown: loses 1 a frame and answers true in the frame it
// reaches 0 (at once when it is already 0).
inline bool CountDown(u8* frames) { return *frames == 0 || --*frames == 0; }

// Full-width text: the Japanese edition prints every text with its one printer.
inline void PrintFullWidthText(int x, int y, int columns, int spacing, int colour, const char* text) {
  if constexpr (kJapanese) PrintWindowText(x, y, columns, spacing, colour, text);
  else PrintWindowSjisText(x, y, columns, spacing, colour, text);
}

// Line n of a screen's message file is the file's message n + 1: the
// screen's messages start at entry 1 of the loaded table.
inline void PointAtScreenMessages() { gState.messageTable = &gMessageTable.entry[1]; }

}  // namespace KS_EDITION_NS
