// The two speech panels of the town, tavern, dojo and shop screens: a framed
// text box with a speaker portrait beside it in the upper (top) or lower
// (bottom) half of the screen, the message line typed into it, the moves
// that slide a panel on and off the screen, and the two item tests the
// tavern and the dojo use as conditions.
//
// The screens open the portrait frame windows 66 and 68 themselves, in their
// first step; the panels only move them.
#pragma once

#include "base/edition.h"
#include "logic/core/game_object.h"
#include "base/types.h"

namespace KS_EDITION_NS {

enum PanelPosition : u8 { PANEL_TOP = 0, PANEL_BOTTOM = 1 };

inline constexpr int TOP_PANEL_BOX = 65;
inline constexpr int TOP_PANEL_FRAME = 66;
inline constexpr int BOTTOM_PANEL_BOX = 67;
inline constexpr int BOTTOM_PANEL_FRAME = 68;
inline constexpr int PANEL_BOX_X = 4;
inline constexpr int PANEL_FRAME_X = 252;
// A panel's size: its box window and, from PANEL_FRAME_X on, its frame window.
inline constexpr int PANEL_WIDTH = 312;
inline constexpr int PANEL_HEIGHT = 90;
// Screen y of both windows of a panel.
inline constexpr int PANEL_SHOWN_Y = 75;
inline constexpr int TOP_PANEL_PAIRED_Y_TOWN = 44;  // while the town menu (state 7) runs
inline constexpr int TOP_PANEL_PAIRED_Y = 10;
inline constexpr int BOTTOM_PANEL_PAIRED_Y = 140;
inline constexpr int TOP_PANEL_HIDDEN_Y = -90;
inline constexpr int BOTTOM_PANEL_HIDDEN_Y = 250;

// Opens the panel's box off screen (top above, bottom below) and its two
// windows: what a screen does once in its first step.
void OpenSpeechPanel(int position);
// Opens the panel's text box (replacing one of the same id) and puts the
// speaker with picture id `spriteId` in it: the panel's portrait object is
// reused (its old sprites freed at once), or a new one is taken from the top
// of the pool. The portrait follows the shop's window 52 while the shop
// (state 5) runs, else the panel's box window; without such a window it
// follows nothing. Answers the portrait (the pool's dummy when it is full).
GameObject* OpenPortraitBox(s16 spriteId, u8 position);
// Clears both text-window flags with one store, then types line `line` of
// the current message table with layout 3 + box: boxes 0, 2 and 3 print in
// the top panel, 1 in the bottom one.
void ShowMessage(s16 line, u8 box);
void ShowPortraitPanel(int position);
void HidePortraitPanel(int position);
// Top: y 44 in the town menu, 10 elsewhere; bottom: y 140.
void PairPortraitPanel(int position);

// 1 when a present member carries `item` in one of its two carried slots.
int PartyCarriesItem(int item);
// 1 when the depot holds `item`, else PartyCarriesItem.
int PartyHasItem(int item);

}  // namespace KS_EDITION_NS
