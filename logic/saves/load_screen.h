// The load screen: lists the three story slots and the in-battle save and
// continues the game from the chosen one. One step machine runs as six object
// kinds; it ends by writing gState.screenDone (1: nothing loaded) unless a
// load succeeded, in which case the loaded game has taken the primary state.
#pragma once

#include "base/edition.h"
#include "logic/core/game_object.h"

namespace KS_EDITION_NS {

inline constexpr int LOAD_SCREEN_ENTRIES = 4;  // three slots and the in-battle save

// The load screen's record (kinds 373, 376).
struct LoadScreenObject {
  SVECTOR gtePos;
  u16 kind;
  u16 tick;
  u16 step;
  u16 step2;   // the sub-step
  u16 result;  // 1 nothing loaded
  s16 x, y, z;
  s16 x0, y0;
  u16 counter;
  u16 chosenSlot;  // the chosen list line, 1..4
  s32 cardResult;
  s32 savedFocus;
  u16 count;       // list entries, 3 or 4
  u16 music;       // the music word current on entry
  u8 used[LOAD_SCREEN_ENTRIES];
};
static_assert(IsObjectView<LoadScreenObject>());

inline constexpr u16 KIND_LOAD_SCREEN = 373;        // states 24 and 52
inline constexpr u16 KIND_LOAD_FROM_START = 360;    // the start menu's load entry
inline constexpr u16 KIND_LOAD_THREE = 343;         // three entries, no in-battle save
inline constexpr u16 KIND_LOAD_THREE_B = 367;
inline constexpr u16 KIND_LOAD_IN_BATTLE = 374;     // the battle system menu's load entry
inline constexpr u16 KIND_LOAD_BATTLE_END = 376;    // the battle end's retry

void RunLoadScreen(GameObject* o);

}  // namespace KS_EDITION_NS
