// The title screen (state 51): the title picture, the title menu (kind 796)
// with its new-game card check and options lists, and the attract sequence
// that starts after 1,500 idle frames.
#pragma once

#include "base/edition.h"
#include "logic/core/game_object.h"

namespace KS_EDITION_NS {

// The title menu's record (kind 796).
struct TitleMenuObject {
  SVECTOR gtePos;
  u16 kind;
  u16 tick;
  u16 step;
  u16 step2;   // the sub-step
  u16 inner;   // the option list shown (0 text speed, 1 sound)
  s16 x, y, z;
  s16 x0, y0;
  u16 counter;
  u16 reads;   // card reads made in this sub-step
  s32 cardResult;
  s32 freeBlocks;
  u16 menuLine;     // 0..2
  u16 optionsLine;  // 0..1
};
static_assert(IsObjectView<TitleMenuObject>());

inline constexpr u16 KIND_TITLE_MENU = 796;
inline constexpr int TITLE_PICTURE = 355;
inline constexpr u32 TITLE_STATE = 51;
inline constexpr int ATTRACT_IDLE_FRAMES = 1500;

// The main menu's last chosen line (0..2), kept for the whole run.
extern u16 lastTitleChoice;

void RunTitleMenu(GameObject* o);

}  // namespace KS_EDITION_NS
