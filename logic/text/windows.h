// The window system as every menu screen uses it: framed text boxes in video
// memory, list windows with a cursor that answer through WindowAnswer, the
// printers that write into the boxes, the portrait and icon objects that
// follow windows, and the member panels.
//
// The calls every subsystem makes (boxes, opening, closing, moving,
// printing) are declared in logic/core/text_calls.h, below the subsystems.
//
// Every window call reports itself to the service listener
// (logic/core/service_trace.h). Panels and icons: unit_panels.h; portraits:
// portraits.h.
#pragma once

#include "base/edition.h"
#include "logic/core/game_object.h"
#include "logic/core/text_calls.h"  // the window calls it implements
#include "logic/text/unit_panels.h"  // the panels and icons its callers fill and show
#include "base/types.h"

namespace KS_EDITION_NS {

struct BattleUnit;

inline constexpr u16 KIND_LIST_WINDOW = 4;      // composes its preset text when it opens
inline constexpr u16 KIND_OWNED_WINDOW = 5;     // ids 3 and 50-70: its owner composed it
inline constexpr u16 KIND_CLOSING_WINDOW = 408;
inline constexpr u16 KIND_PORTRAIT = 413;         // RunPortrait (portraits.h)
inline constexpr u16 KIND_WINDOW_PORTRAIT = 447;  // RunWindowPortrait (portraits.h)

// The list window that takes the pad (0 = none), and its cursor line + 1,
// refreshed by it every frame.
extern u16 focusWindow;
extern u8 focusWindowLine;
// Copied into the next list window that opens: the line pitch (the cursor
// step) and the highlight's offset.
extern s16 gWindowLinePitch;
extern s16 gWindowCursorTop;
// The line count and top-left screen positions of the box windows 50-70
// (OpenTextBox writes them, OpenWindow reads them).
inline constexpr int FIRST_BOX_WINDOW = 50;
inline constexpr int LAST_BOX_WINDOW = 70;
extern u16 gWindowLineCount;
extern s16 gWindowPosX[LAST_BOX_WINDOW + 1];
extern s16 gWindowPosY[LAST_BOX_WINDOW + 1];

// The windows below the box windows that open at a place of their own: their
// top-left on screen (the size is their sprite's; 1 is the shop's member
// panel, 2 the unit panel, 32 the status window); an owned one (3, the
// dojo's member picture) is composed by its owner.
struct WindowPreset {
  s8 id;
  s16 x, y;
  bool owned;
};
inline constexpr WindowPreset WINDOW_PRESETS[] = {
    {0, 350, 90, false},   {1, 350, 90, false},   {2, 102, 184, false}, {3, 140, 120, true},  {4, 10, 16, false},
    {26, 10, 16, false},   {29, 102, 184, false}, {30, 10, 16, false},  {31, 102, 175, false}, {32, 14, 56, false}};

// One frame of a window's glide towards its target (MoveWindow): a quarter
// of the way, rounded down. Gliding down or right it stops when less than
// four pixels are left, up to WINDOW_GLIDE_SHORTFALL short of the target;
// up or left it comes to the target itself.
constexpr s16 GlideStep(s16 at, s16 target) { return static_cast<s16>(at + ((target - at) >> 2)); }
inline constexpr int WINDOW_GLIDE_SHORTFALL = 3;
static_assert(GlideStep(0, 4) == 1 && GlideStep(0, WINDOW_GLIDE_SHORTFALL) == 0 && GlideStep(4, 0) == 3 &&
              GlideStep(1, 0) == 0);

// The window object (kinds 4, 5 and 408): it shows a video-memory rectangle
// (sprite 657 + id) through frameSprite, opens and closes with an animation
// of `openStyle`, glides to its target and, while its id is in focusWindow,
// moves its cursor strip (cursorSprite) and answers.
struct ListWindow {
  SVECTOR gtePos;
  u16 kind;
  u16 tick;
  u16 step;  // 0 first frame, 1 opening, 2 open, 99 closing, 100 freed next
  u16 step2;
  u16 param;
  s16 x, y, z;        // centre (the preset's top-left until the first frame)
  s16 line;           // 0-based
  s16 animPhase;      // 0: the current animation has not started
  s16 targetX, targetY;
  s32 flipAngle;
  u16 animCounter;    // the body's palette until the first frame
  s16 cursorTop;
  s32 cursorY;        // 16.16
  s32 cursorTargetY;
  s8 lineHeight, lineCount, linePitch, windowId;
  s16 halfHeight, flipRadius, halfWidth;
  s16 corners[4][2];  // {dx, dy}: top-left, top-right, bottom-left, bottom-right
  GameObject* cursorSprite;
  GameObject* frameSprite;
  s16 stepX, stepY;
  s8 openStyle;
  u8 blendMode;
  s8 depthBias;
  u8 noWrap;
};

// Kind 413, the speaker portrait: a face and its mouth and eye overlays (three
// sprite objects of its own) in the top or bottom speech box. Whoever puts a
// speaker in a box fills box, portraitId and, to make the face ride along
// with a window, follow and followOffset (SpawnPortrait, portraits.h, does
// the rest; RunPortrait runs it).
struct Portrait {
  SVECTOR gtePos;
  u16 kind;
  u16 tick;
  u16 step;        // 0 first frame, 99 frees it and its sprites
  u16 step2;       // mouth state; written with `step`
  u16 blinkState;
  s16 x, y, z;     // the face's top-left corner on screen
  s16 portraitId;  // picture id at the spawn; the sprite slot after the first frame
  u8 box;          // 0 top, 1 bottom
  u8 mouthTimer;
  u8 blinkTimer;
  GameObject* face;
  GameObject* mouth;
  GameObject* eyes;
  GameObject* follow;      // while set, the face is drawn at its x, y plus followOffset
  s16 followOffset[2];     // dx, dy
};
static_assert(IsObjectView<Portrait>());

// The first window (kind 4 or 5) of that id; null when none.
ListWindow* FindListWindow(int windowId);
// Kinds 4, 5 and 408.
void RunWindow(GameObject* o);

}  // namespace KS_EDITION_NS
