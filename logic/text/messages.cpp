// Defaults until the message files and the text window are built (see messages.h).
#include "logic/text/messages.h"

#include "logic/core/disc_loader.h"
#include "logic/core/game_state.h"
#include "logic/core/service_trace.h"

namespace KS_EDITION_NS {

MessageTable gMessageTable;
char gMessageText[MESSAGE_TEXT_SIZE];

void LoadMessageFile(int file, char* textBuffer, MessageTable* table) {
  TraceService("LoadMessageFile", {file});
  LoadDiscFile(file, 0);
  textBuffer[0] = '\0';
  for (int i = 1; i < MESSAGE_ENTRIES; ++i) table->entry[i] = textBuffer;
}

void OpenTextWindow(int layout, int line, int flags) {
  TraceService("OpenTextWindow", {layout, line, flags});
  // No window types the text: it has closed as soon as it opened.
  gState.textWindowFlags[0] = 1;
}

int IsTextDone() { return gState.textWindowFlags[0] ? 1 : 0; }

int TakeScriptSignal() {
  if (!gState.textWindowFlags[1]) return 0;
  gState.textWindowFlags[1] = 0;
  return 1;
}

void RunTextWindow(GameObject* o) { o->kind = 0; }

}  // namespace KS_EDITION_NS
