// The window calls that screens of every subsystem make: the framed box
// windows and their printers. The window system (logic/text/windows.h)
// implements them; declaring them here lets the folders below the text
// subsystem open a window without reaching up into it. The loaded messages'
// texts are message_text.h's.
#pragma once

#include "base/edition.h"

namespace KS_EDITION_NS {

// A window's rectangle on screen: its top-left corner and its size.
struct ScreenBox {
  int x, y, width, height;
};

// Builds the framed box of window 50-70 (and of id + 1 when it is wider than
// one sprite: 240 pixels, 248 ornate) with its text place at (textX, textY)
// of video memory, `width` x `height`; boxStyle 0 plain, 1 ornate, others
// the alternative frame; screen position (screenX, screenY) for a later
// OpenWindow (0 keeps the recorded one); `lines`: the next box window's
// line count. Refused with one line (nothing written) for an id outside
// 50-70, a split of window 70, a text place outside pages 8, 9 and 15, or
// one whose lines (the rows, the two filled below them, the height) leave
// video memory rows 0-255: no row wraps to the page's top.
void OpenTextBox(int windowId, int textX, int textY, int width, int height, int screenX, int screenY,
                 int boxStyle, int lines);
// Opens window `windowId` (a window of that id on screen starts closing)
// with its cursor on the 0-based `line`; all but the id are bytes. Clears
// WindowAnswer.
void OpenWindow(int windowId, int openStyle, int blendMode, int depthBias, int noWrap, int palette, int line);
void OpenWindowEx(int windowId, int openStyle, int blendMode, int depthBias, int noWrap, int palette);  // line 0
void OpenWindowAt(int windowId, int line);  // style 0, blend 1, the rest 0
void OpenWindowDefault(int windowId);       // style 0, blend 1, the rest 0, line 0
// Starts closing the first window of that id; its pending answer is
// withdrawn at once.
void CloseWindow(int windowId);
// The first window of that id glides to top-left (x, y).
void MoveWindow(int windowId, int x, int y);
// The 1-based cursor line of the first window of that id; 1 when there is none.
int WindowLine(int windowId);
// The same for a window that is open (not opening or closing); else 0.
int ActiveWindowLine(int windowId);

// Where a screen prints a list into a box: the box's text place and width,
// as OpenTextBox takes them, and the x its printer starts the lines at. The
// tools that check a disc's words measure the list's lines against it.
struct TextBoxPlace {
  int textX, width, printX;
};

// Print into the boxes' text area: one-byte text ("\n" a new line, "#n" the
// string-table entry n), and full-width Shift-JIS text.
void PrintWindowText(int x, int y, int columns, int lineSpacing, int colour, const char* text);
void PrintWindowSjisText(int x, int y, int columns, int lineSpacing, int colour, const char* text);

}  // namespace KS_EDITION_NS
