// Defaults until the title and load screens are built: the title state
// shows an interim menu box (string-table entry 76 in a plain frame, window
// 52 with the focus, its cursor on the pad) and answers nothing; no return
// to the title is ever pending.
#include "logic/saves/title_entries.h"

#include "logic/core/game_state.h"
#include "logic/text/windows.h"

namespace KS_EDITION_NS {

namespace {

constexpr int kInterimBox = 52;

void OpenInterimMenu() {
  gWindowLinePitch = 17;
  gWindowCursorTop = 12;
  OpenTextBox(kInterimBox, 0, 0, 112, 72, 104, 124, 0, 3);
  PrintWindowText(16, 12, 12, 2, 0, "#76");
  OpenWindowAt(kInterimBox, 0);
  focusWindow = kInterimBox;
}

}  // namespace

void CheckReturnToTitle() {}
void EnterLoadScreen() {}
void EnterTitle() {
  if (gState.secondary == 0) {
    gState.secondary = 1;
    OpenInterimMenu();
  }
}
void EnterLoadFromTitle() {}

}  // namespace KS_EDITION_NS
