// The edition's main loop, the primary-state dispatcher and the states the
// dispatcher runs itself (boot, restart, debug start), and ResetGame.
// RunMainLoop is declared with the other edition entries in editions/editions.h.
#pragma once

#include <array>

#include "editions/edition.h"
#include "logic/core/game_object.h"
#include "logic/core/types.h"

namespace KS_EDITION_NS {

inline constexpr int PRIMARY_STATE_COUNT = 99;  // primary 0..98; 99 and above run nothing
inline constexpr u32 PRIMARY_DEBUG_PARKED = 99;

using StateHandler = void (*)();

// Handler of each primary state; an empty entry is a state that does
// nothing. Tests and tools may put a handler of their own on a state the
// game leaves empty.
extern std::array<StateHandler, PRIMARY_STATE_COUNT> PrimaryStateTable;

// Work areas the boot state points into the disc buffers.
extern u8* gSaveBlock;
extern u8* gBattleBlock;
extern u8* gSaveDirectory;

// Slot 0's shared scratch drawing record (kind 1).
extern GameObject* gScratchSprite;

// One pass of the main loop: pending return to the title, the state's
// handler, the frame end.
void MainLoopPass();
void DispatchState();
void ResetGame();

}  // namespace KS_EDITION_NS
