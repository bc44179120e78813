// The window system as every menu screen uses it: framed text boxes in video
// memory, list windows with a cursor that answer through WindowAnswer, the
// printers that write into the boxes, the portrait and icon objects that
// follow windows, and the member panels.
//
// Defaults until the window system is built: the calls report themselves to
// the service listener (logic/core/service_trace.h) and open nothing;
// WindowLine is 1; a list answer arrives only through pendingWindowAnswer.
#pragma once

#include "editions/edition.h"
#include "logic/core/game_object.h"
#include "logic/core/types.h"

namespace KS_EDITION_NS {

struct BattleUnit;

inline constexpr u16 KIND_PORTRAIT = 413;         // RunPortrait
inline constexpr u16 KIND_WINDOW_PORTRAIT = 447;  // WindowPortrait
inline constexpr u16 KIND_ICON_SPRITE = 574;      // IconSprite

// The list window that takes the pad (0 = none), and its cursor line + 1,
// refreshed by it every frame.
extern u16 focusWindow;
extern u8 focusWindowLine;
// Copied into the next list window that opens: the line pitch (the cursor
// step) and the highlight's offset.
extern s16 gWindowLinePitch;
extern s16 gWindowCursorTop;

// Opens or reopens the box `windowId` with its text area at (textX, textY)
// of video memory, `width` x `height`; screen position (screenX, screenY)
// for a later OpenWindow (0 keeps the recorded one); flags 1: speech-panel
// frame; `lines`: list lines of a window opened in it (0: a plain box).
void OpenTextBox(int windowId, int textX, int textY, int width, int height, int screenX, int screenY,
                 int flags, int lines);
// Opens the list window of box `windowId` with the five setting bytes (the
// fifth is the style), its cursor on the 0-based `line`; clears WindowAnswer.
void OpenWindow(int windowId, int s0, int s1, int s2, int s3, int style, int line);
void OpenWindowEx(int windowId, int s0, int s1, int s2, int s3, int style);  // line 0
void OpenWindowAt(int windowId, int line);                                   // settings 0, 1, 0, 0, 0
void OpenWindowDefault(int windowId);                                        // all settings 0
// Closes the window or box; an answer of that window still pending is dropped.
void CloseWindow(int windowId);
// The window slides to (x, y) plus its frame offsets.
void MoveWindow(int windowId, int x, int y);
// The 1-based cursor line of the list window; 1 when there is none.
int WindowLine(int windowId);
// The 1-based cursor line while that window takes the pad, else 0.
int ActiveWindowLine(int windowId);

// Print into the boxes' text area: one-byte text ("\n" a new line, "#n" the
// string-table entry n), and full-width Shift-JIS text.
void PrintWindowText(int x, int y, int columns, int lineSpacing, int colour, const char* text);
void PrintWindowSjisText(int x, int y, int columns, int lineSpacing, int colour, const char* text);

// The member attribute panel (window 1) for member 1..12; the unit panel
// (window 2) of a battle unit.
void DrawMemberAttributes(int member);
void DrawUnitPanel(const BattleUnit* unit, const BattleUnit* other, int mode);

// Frees every item icon (kind 574).
void RemoveIconSprites();

void RunPortrait(GameObject* o);        // kind 413: the speaker portrait
void RunWindowPortrait(GameObject* o);  // kind 447: the portrait beside a list window
void RunIconSprite(GameObject* o);      // kind 574: a 16 x 16 item icon

}  // namespace KS_EDITION_NS
