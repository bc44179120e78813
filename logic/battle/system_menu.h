// The battle's system menu (kind 425, RunSystemMenu): one per battle,
// spawned with the standing battle objects. While no other battle screen
// owns the map keys (uiBusy 0) it keeps three of them: square switches the
// enemy threat display, the PC's two extra shoulder keys jump the map cursor
// to the next or previous party member that has not acted, and circle on a
// tile without unit or object opens the turn box (window 53) and the menu
// (window 52): BATTLE CONDITION, TURN OVER, CHANGE ZOOM, STATUS, OPTIONS,
// SAVE, LOAD.
//
// TURN OVER hands the turn to the turn controller (enemyPhase 1 while it
// idles) and holds the menu until the controller clears enemyPhase at the
// start of the next player phase. OPTIONS runs the options lists (steps
// 7..10) through gSystemMenuOptions, which the options screens' folder fills.
// The threat display is recomputed only when the checksum of the units'
// places and the stacked-object grid changes.
#pragma once

#include "base/edition.h"
#include "base/types.h"
#include "logic/core/game_object.h"

namespace KS_EDITION_NS {

inline constexpr u16 KIND_SYSTEM_MENU = 425;
inline constexpr int SYSTEM_MENU_WINDOW = 52;
inline constexpr int TURN_BOX_WINDOW = 53;
// The PC extension bits (the pad word >> 16) of the member jump.
inline constexpr u32 PAD_EXT_NEXT_MEMBER = 0x8;
inline constexpr u32 PAD_EXT_PREVIOUS_MEMBER = 0x4;
// Camera distances of CHANGE ZOOM's Close, Medium and Distant.
inline constexpr s16 ZOOM_DISTANCES[3] = {450, 640, 896};
inline constexpr u8 ZOOM_EASE_FRAMES = 15;

// Steps of the menu (its object's `step`); 7..10 are the options lists'.
enum SystemMenuStep : u16 {
  SYSTEM_IDLE = 0,
  SYSTEM_OPEN = 1,
  SYSTEM_ANSWER = 2,
  SYSTEM_TURN_OVER = 3,
  SYSTEM_ZOOM = 5,
  SYSTEM_CONDITION = 6,
  SYSTEM_OPTIONS = 7,
  SYSTEM_OPTIONS_LAST = 10,
  SYSTEM_STATUS = 11,
  SYSTEM_SAVE = 12,
  SYSTEM_LOAD = 13,
  SYSTEM_CLOSE = 99,
};

struct SystemMenu {
  SVECTOR gtePos;
  u16 kind;
  u16 tick;
  u16 step;
  u16 step2;  // the sub-step
  u16 param;
  s16 x, y, z;
  u8 timer;
};
static_assert(IsObjectView<SystemMenu>());

// The main menu's line chosen last (0 BATTLE CONDITION .. 4 OPTIONS): the
// menu reopens on it after a sub-screen; 0 again whenever the menu is idle.
extern u8 menuLastLine;
extern s16 zoomTarget;      // the camera distance CHANGE ZOOM eases toward
extern s32 threatChecksum;  // the checksum the threat display was last computed for

// The options lists for steps 7..10 (the owner's step moves among them and
// back to 1). Defined by the options screens (logic/town/option_lists.cpp);
// null: OPTIONS goes straight back to the menu.
extern bool (*gSystemMenuOptions)(GameObject* owner);

// The checksum of every unit record's id, of each present unit's side and
// tile, and of the 30 x 65 stacked-object grid (x 131 per value, 32-bit
// wrap-around).
s32 ThreatChecksum();
// The turn box's text for `turn`: the word, then a full-width space and one
// full-width digit below 10, else two digits of the turn modulo 100.
// `out` holds at least TURN_BOX_TEXT_BYTES.
inline constexpr int TURN_BOX_TEXT_BYTES = 32;
void TurnBoxText(int turn, char* out);

void RunSystemMenu(GameObject* o);  // kind 425

}  // namespace KS_EDITION_NS
