// The portrait beside a list window (kinds 447, 448): the face of the
// selected member next to the window that shows it. Built with the other
// faces in portraits.cpp.
#pragma once

#include "base/edition.h"
#include "base/types.h"
#include "logic/core/game_object.h"
#include "logic/core/object_views.h"

namespace KS_EDITION_NS {

struct ListWindow;

inline constexpr int WINDOW_PORTRAIT_SPRITE = 21;
inline constexpr int WINDOW_PORTRAIT_SLOTS = 61;  // spriteSlots searched: also the class faces of 50..60

// The portrait beside a list window (kinds 447, 448): the spawner sets
// windowId; the window and the sprite are linked on the first frame.
struct WindowPortrait {
  SVECTOR gtePos;
  u16 kind;
  u16 tick;
  u16 step;  // 0 link and spawn, 1 place and draw, 99 free; others only draw
  u16 step2;
  u16 param;
  s16 x, y, z;
  s8 windowId;
  ListWindow* window;
  GameObject* sprite;
};

// One frame of a window portrait: the face of gState.selectedMember (its
// sprite slot's 48 x 48 cell, palette and page), mirrored over the window's
// centre. Nothing is spawned or drawn while no window has the id. Step 99
// frees the object and its sprite.
void UpdateWindowPortrait(GameObject* o);

}  // namespace KS_EDITION_NS
