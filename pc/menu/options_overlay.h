// The options overlay (PC_Menu): opened over any screen with START+SELECT
// (or on its quit question with Escape), it changes the PC settings and
// writes them to kestrune.ini, manages the save backups, returns to the
// title and quits. The game runs on while it is open but gets no buttons.
// This is what the pads, the event pump, the main loop and the present see.
#pragma once

#include "base/edition.h"
#include "base/types.h"
#include "host/present/overlay_hooks.h"  // MenuAction

namespace KS_EDITION_NS {

// 1 while the overlay is open.
int PC_MenuIsOpen();
// Opens the overlay when closed, closes it when open (START+SELECT).
void PC_MenuToggle();
// Opens it on the OPTIONS page, re-reading the disc and language lists.
void PC_MenuOpen();
// One action while the overlay is open; nothing while it is closed.
void PC_MenuInput(int action);
// The Escape key: closes the overlay when open; ends the program at the title
// and during the two opening movies; otherwise opens the overlay on its quit
// question, "NO" highlighted.
void PC_MenuOnEscape();
// Ends the program with status 0.
[[noreturn]] void PC_Quit();
// Applies a value to an OPTIONS row: its handler (or a plain store), its key
// in kestrune.ini, then the window-scale and HD-pack cascades.
void PC_MenuRowAction(int row, s32 value);
// 1 once when a confirmed RETURN TO TITLE is pending (the flag is cleared):
// the main loop's CheckReturnToTitle carries it out.
int PC_MenuTakeReturnToTitle();

// ---- what the drawing reads -------------------------------------------------

// 0 OPTIONS, 1 SAVE MANAGEMENT, 2 a confirm dialog, 3 the inspect view.
int PC_MenuPage();
// The page's title.
const char* PC_MenuTitle();
int PC_MenuRowCount();
int PC_MenuCursorRow();
// The row's label and value text; 1 when the row shows a value, 0 for an
// action row (value null) or a row outside the page (label empty too).
int PC_MenuRowValueText(int row, const char** label, const char** value);
// The widest value text the row can show over its current range; null for
// an action row or a row outside the page.
const char* PC_MenuRowWidestValue(int row);
// Non-zero while the row is drawn dimmed; 0 outside the page.
int PC_MenuRowDimmed(int row);
// The OPTIONS page's message line, never null: empty, or why the last
// change did not reach kestrune.ini ("SETTING NOT SAVED: DISK FULL") or was
// not made durable ("SETTING SAVED, NOT SYNCED"). Emptied at the opening and
// at the next change.
const char* PC_MenuSettingsText();

// SAVE MANAGEMENT: the listed backups, newest first.
int PC_MenuBackupCount();
int PC_MenuBackupSelected();
const char* PC_MenuBackupLabel(int i);  // the date text; null outside the list
int PC_MenuBackupIsCurrent(int i);      // 1 when its bytes equal the live file's
const char* PC_MenuStatusText();        // never null
// Re-reads the archive into the list ("BACKUP LIST FAILED" keeps the old one).
void PC_RefreshBackupList();

// The confirm dialog.
void PC_MenuConfirm(int kind);
const char* PC_MenuConfirmText();
int PC_MenuConfirmOptionCount();
int PC_MenuConfirmCursor();
const char* PC_MenuConfirmDetail();
int PC_MenuConfirmTextIsWarning();
int PC_MenuConfirmDetailIsWarning();
const char* PC_MenuConfirmOption(int i);  // "" past the last answer

// The inspect view.
const char* PC_MenuInspectTitle();
const char* PC_MenuInspectSlot(int i);  // slot 0..2's caption when used, else null

// ---- drawing (overlay_draw.cpp) ----------------------------------------------

// Draws the open overlay into the present buffer of width x height.
void PC_MenuDraw(int width, int height);
// The menu scale for a present image this wide: it fits the widest row.
int PC_MenuScale(int width);
// A panel: the fill, then its border.
void PC_MenuPanel(int width, int height, int x, int y, int w, int h);

}  // namespace KS_EDITION_NS
