// The window system as every menu screen uses it: framed text boxes in video
// memory, list windows with a cursor that answer through WindowAnswer, the
// printers that write into the boxes, the portrait and icon objects that
// follow windows, and the member panels.
//
// Every window call reports itself to the service listener
// (logic/core/service_trace.h). Panels and icons: unit_panels.h; portraits:
// portraits.h.
#pragma once

#include "base/edition.h"
#include "logic/core/game_object.h"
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

// Builds the framed box of window 50-70 (and of id + 1 when it is wider than
// one sprite: 240 pixels, 248 ornate) with its text place at (textX, textY)
// of video memory, `width` x `height`; boxStyle 0 plain, 1 ornate, others
// the alternative frame; screen position (screenX, screenY) for a later
// OpenWindow (0 keeps the recorded one); `lines`: the next box window's
// line count. Refused with one line (nothing written) for an id outside
// 50-70, a split of window 70 or a text place outside pages 8, 9 and 15.
void OpenTextBox(int windowId, int textX, int textY, int width, int height, int screenX, int screenY,
                 int boxStyle, int lines);
// Opens window `windowId` (a window of that id on screen starts closing)
// with its cursor on the 0-based `line`; all but the id are bytes. Clears
// WindowAnswer.
void OpenWindow(int windowId, int openStyle, int blendMode, int depthBias, int noWrap, int palette, int line);
void OpenWindowEx(int windowId, int openStyle, int blendMode, int depthBias, int noWrap, int palette);  // line 0
void OpenWindowAt(int windowId, int line);  // style 0, blend 1, the rest 0
void OpenWindowDefault(int windowId);       // style 0, blend 1, the rest 0, line 0
// The first window (kind 4 or 5) of that id; null when none.
ListWindow* FindListWindow(int windowId);
// Starts closing the first window of that id; its pending answer is
// withdrawn at once.
void CloseWindow(int windowId);
// The first window of that id glides to top-left (x, y).
void MoveWindow(int windowId, int x, int y);
// The 1-based cursor line of the first window of that id; 1 when there is none.
int WindowLine(int windowId);
// The same for a window that is open (not opening or closing); else 0.
int ActiveWindowLine(int windowId);
// Kinds 4, 5 and 408.
void RunWindow(GameObject* o);

// Print into the boxes' text area: one-byte text ("\n" a new line, "#n" the
// string-table entry n), and full-width Shift-JIS text.
void PrintWindowText(int x, int y, int columns, int lineSpacing, int colour, const char* text);
void PrintWindowSjisText(int x, int y, int columns, int lineSpacing, int colour, const char* text);


}  // namespace KS_EDITION_NS
