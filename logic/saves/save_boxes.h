// The boxes of the save and load screens: message boxes (window 60), the
// yes/no box and the slot list (window 61), laid out from their texts. The
// Japanese edition opens each through DrawListWindow, sized to its first
// line of full-width characters.
#pragma once

#include "base/edition.h"
#include "base/types.h"

namespace KS_EDITION_NS {

inline constexpr int MESSAGE_WINDOW = 60;
inline constexpr int CHOICE_WINDOW = 61;
inline constexpr int YES_LINE = 1;  // answers are 1-based
inline constexpr int NO_LINE = 2;

// A message's lines as the screens keep them.
struct MessageText {
  const char* lines[3];
  int count;
};

// The confirm and cancel buttons, pressed this frame.
bool CirclePressed();
bool CrossPressed();
// Closes the message box and the choice box.
void CloseMessageAndChoice();

// A message box of 1..3 lines: with its left edge at x, or centred; at y
// (a centred three-line box stands 20 pixels higher).
void ShowMessageBox(const char* const* lines, int count, int x, int y, bool centred);
// The yes/no box with its text area at (textX, textY), at (screenX, screenY)
// or centred on the screen at screenY, its cursor on the 0-based `line`.
// The line pitch is 18 and the cursor top `cursorTop`.
void ShowYesNoBox(int textX, int textY, int screenX, int screenY, bool centred, int line, int cursorTop = 9);
// The three slot labels, centred at y, the cursor top at `cursorTop`.
void ShowSlotList(const char* const* labels, int y, int cursorTop = 9);

// A box of `count` lines sized to its first line of full-width characters,
// opened as list window `windowId` with `style` (0: a plain box). `frame`
// gives the title menus' framed form; `centre` centres it on the screen.
// `colours` (one per line, or null for colour 0) and the 0-based cursor
// `line` serve the load list and the title menus.
void DrawListWindow(const char* const* lines, int count, int windowId, int textX, int textY, int screenX,
                    int screenY, int frame, int style, int centre, const u8* colours = nullptr, int line = 0);

// The load screen's list (window 61) of `count` entries, centred at y, with
// each entry's colour (1: cannot be chosen) and the cursor on `line`.
void ShowEntryList(const char* const* labels, const u8* colours, int count, int y, int line, int cursorTop);
// A plain list box of `count` lines centred at y, as window `windowId`.
void ShowChoiceList(int windowId, const char* const* lines, int count, int y);
// The title's framed menus (window 60), centred at y, the cursor on `line`.
void ShowTitleList(const char* const* lines, int count, int y, int line);

// The answer of list window `windowId` this frame: its 1-based line, 0xFF
// for a cancel, or 0 when it has none.
int ChoiceAnswer(int windowId);

}  // namespace KS_EDITION_NS
