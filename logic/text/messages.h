// Message files and the typewriter text window: a screen loads its message
// file into the one MessageTable, points gState.messageTable at it, and
// shows a line with OpenTextWindow or prints lines itself.
//
// Defaults until the message files and the text window are built: the file
// is read from the disc (so the load happens as in the game) but not
// decoded, every entry is the empty text, and a text window closes at once.
#pragma once

#include "editions/edition.h"
#include "logic/core/game_object.h"
#include "logic/core/types.h"

namespace KS_EDITION_NS {

inline constexpr int MESSAGE_ENTRIES = 101;  // entries 0..100; a load fills 1..100
inline constexpr int MESSAGE_TEXT_SIZE = 10928;
inline constexpr u16 KIND_TEXT_WINDOW = 351;

struct MessageTable {
  const char* entry[MESSAGE_ENTRIES];
};

extern MessageTable gMessageTable;
extern char gMessageText[MESSAGE_TEXT_SIZE];

// Loads disc file `file` (no loading animation) and fills entries 1..100 of
// `table` from it, the texts going into `textBuffer`.
void LoadMessageFile(int file, char* textBuffer, MessageTable* table);
// Closes a text window that is open (setting textWindowFlags[0]) and opens
// one that types line `line` of the current message table; layouts 3, 5
// and 6 print in the top speech box, 4 in the bottom one.
void OpenTextWindow(int layout, int line, int flags);
// 1 while textWindowFlags[0] (a text window has closed) is set; not cleared.
int IsTextDone();
// 1, clearing it, when textWindowFlags[1] (the text window's page signal) is set.
int TakeScriptSignal();
void RunTextWindow(GameObject* o);  // kind 351

}  // namespace KS_EDITION_NS
