// Portraits: the faces of the sprite slots (a 48 x 48 picture and three
// 16 x 16 overlays: mouth 1, mouth 2, eyes closed, uploaded by the stage
// and scene loaders) shown in the dialogue boxes, beside list windows and at
// a fixed place.
//
// A dialogue: OpenPortraitPanel(speaker's object, bottom, 0), then
// SpawnPortrait(picture id, bottom) (the caller may set follow and
// followOffset), point gState.messageTable, OpenTextWindow(1 top / 2 bottom,
// message, 256), wait for textWindowFlags[0], ClosePortraitPanel(bottom).
// The face moves its mouth while the window prints into its box
// (gState.portraitFlag[box]) and blinks at random all the time; the tail
// links the box to the speaker on the map.
#pragma once

#include "base/edition.h"
#include "logic/core/game_object.h"
#include "logic/text/window_portrait.h"
#include "logic/text/windows.h"
#include "base/types.h"

namespace KS_EDITION_NS {

inline constexpr u16 KIND_WINDOW_FACE = 8;            // RunWindowFace
inline constexpr u16 KIND_PANEL_TAIL_TOP = 421;       // RunPanelTail
inline constexpr u16 KIND_PANEL_TAIL_BOTTOM = 422;
inline constexpr u16 KIND_WINDOW_PORTRAIT_B = 448;    // RunWindowPortrait, as 447
inline constexpr u16 KIND_FIXED_PORTRAIT = 575;       // RunFixedPortrait

inline constexpr int PORTRAIT_BOX_TOP_WINDOW = 65;     // 65 and 66 (a 296-pixel box in two sprites)
inline constexpr int PORTRAIT_BOX_BOTTOM_WINDOW = 67;  // 67 and 68
inline constexpr int LOADED_SLOT_COUNT = 50;           // spriteSlots 0..49 hold loaded pictures

// Kinds 421 (top box) and 422 (bottom box): the tail from the box to the
// followed object's screen position.
struct PanelTail {
  KS_OBJECT_HEAD;
  GameObject* followed;
  s16 tailX, tailY, endY;
};
static_assert(IsObjectView<PanelTail>());

// Kind 8: a 48 x 48 face beside list window `windowId`; its owner opens the
// window first and frees the object and its sprite (FreePortraitObject).
struct WindowFace {
  KS_OBJECT_HEAD;
  u8 windowId;
  u8 side;  // 1: mirrored
  ListWindow* window;
  GameObject* sprite;
  s16 portraitId;  // a picture id
};
static_assert(IsObjectView<WindowFace>());

// Kind 575: a face at screen (29, 65)..(76, 112); its owner frees it
// (FreePortraitObject).
struct FixedPortrait {
  KS_OBJECT_HEAD;
  s16 portraitId;  // a picture id
  GameObject* sprite;
};
static_assert(IsObjectView<FixedPortrait>());

// Opens the top (bottom 0) or bottom portrait box (windows 65/66 or 67/68)
// and, unless noTail, spawns its tail to `followed`; answers the tail.
GameObject* OpenPortraitPanel(GameObject* followed, int bottom, int noTail);
// The box's face: the first kind-413 object of the box is reused (its three
// sprites freed, follow and followOffset kept), else a new one; null when
// the pool is full.
Portrait* SpawnPortrait(int portraitId, int bottom);
// The box's face (the first kind-413 object of box 0 top or 1 bottom) with
// its three sprites freed, for a new speaker; null when the box has none.
Portrait* TakeBoxFace(int box);
// Closes both windows of the box, frees its tails and sets its face's step
// to 99.
void ClosePortraitPanel(int bottom);

// Frees a face object of kind 8 or 575 and its sprite.
void FreePortraitObject(GameObject* o);

void RunPortrait(GameObject* o);        // kind 413
void RunPanelTail(GameObject* o);       // kinds 421, 422
void RunWindowFace(GameObject* o);      // kind 8
void RunWindowPortrait(GameObject* o);  // kinds 447, 448
void RunFixedPortrait(GameObject* o);   // kind 575

}  // namespace KS_EDITION_NS
