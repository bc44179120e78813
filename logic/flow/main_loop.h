// The edition's main loop, the primary-state dispatcher and the states the
// dispatcher runs itself (boot, restart, debug start), and ResetGame.
// The process-wide entry reaches RunMainLoop through editions/editions.h.
#pragma once

#include <array>

#include "base/edition.h"
#include "logic/core/game_object.h"
#include "base/types.h"

namespace KS_EDITION_NS {

inline constexpr int PRIMARY_STATE_COUNT = 99;  // primary 0..98; 99 and above run nothing
inline constexpr u32 PRIMARY_DEBUG_PARKED = 99;

using StateHandler = void (*)();

// Handler of each primary state; an empty entry is a state that does
// nothing. Tests and tools may put a handler of their own on a state the
// game leaves empty.
extern std::array<StateHandler, PRIMARY_STATE_COUNT> PrimaryStateTable;


// Slot 0's shared scratch drawing record (kind 1).
extern GameObject* gScratchSprite;

// One pass of the main loop: pending return to the title, the state's
// handler, the frame end.
void MainLoopPass();
// The edition's game: boot, then main-loop passes for ever.
[[noreturn]] void RunMainLoop();
void DispatchState();
void ResetGame();

// The graphics start-up of the boot: callbacks reset, the pad and card
// services started, then the display (InitDisplay).
void InitGraphics();

}  // namespace KS_EDITION_NS
