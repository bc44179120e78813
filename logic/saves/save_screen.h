// The save screen: one step machine that runs as three object kinds. Each
// checks the card through the card layer, reports every result in a box and
// ends by writing gState.screenDone: 1 nothing saved, 2 saved.
#pragma once

#include "base/edition.h"
#include "logic/core/game_object.h"

namespace KS_EDITION_NS {

// The save screen's record (kinds 341, 342).
struct SaveScreenObject {
  SVECTOR gtePos;
  u16 kind;
  u16 tick;
  u16 step;
  u16 step2;  // the sub-step
  u16 result;  // 1 nothing saved, 2 saved; a frame counter in the early steps
  s16 x, y, z;
  s16 x0, y0;
  u16 counter;
  u16 chosenSlot;  // 1..3
  s32 cardResult;
  s32 savedFocus;
};
static_assert(IsObjectView<SaveScreenObject>());

inline constexpr u16 KIND_SAVE_SCREEN = 341;  // the camp menu's save screen (state 22)
inline constexpr u16 KIND_BATTLE_SAVE = 342;  // the battle system menu's in-battle save
inline constexpr u16 KIND_SAVE_PROMPT = 353;  // asks "Save data?" until the answer is no
inline constexpr int SAVE_SCREEN_PICTURE = 308;  // background of the save and load screens

void RunSaveScreen(GameObject* o);

// The card prompts the title menu shares with the save screen.
enum SaveMessage : int {
  SAVE_MSG_PUT_CARD,
  SAVE_MSG_NOT_FORMATTED,
  SAVE_MSG_FORMATTING,
  SAVE_MSG_FORMAT_FAILED,
  SAVE_MSG_FORMAT_DONE,
  SAVE_MSG_NO_BLOCKS,
};
void ShowSaveMessage(SaveMessage m, int x, int y, bool centred);

// The states of the save and load screens: the picture behind, then an
// object of `screenKind`; true once that screen has ended (gState.screenDone
// is set).
bool RunCardScreenState(u16 screenKind);

}  // namespace KS_EDITION_NS
