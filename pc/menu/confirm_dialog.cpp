// The overlay's confirm dialog: one small page for four questions (restore
// a backup, delete one, return to the title, quit the game), and the title
// of the page shown.
#include <cstdio>

#include "pc/menu/options_overlay.h"
#include "pc/menu/overlay_state.h"

namespace KS_EDITION_NS {

namespace {

struct ConfirmQuestion {
  const char* pageTitle;
  const char* question;
  int answerCount;
  const char* answers[3];
};

constexpr ConfirmQuestion kQuestions[] = {
    {"SAVE MANAGEMENT", "REPLACE CURRENT CARD?", 3, {"BACK UP THEN RESTORE", "RESTORE ONLY", "CANCEL"}},
    {"SAVE MANAGEMENT", "DELETE THIS BACKUP?", 2, {"DELETE", "CANCEL", nullptr}},
    {"OPTIONS", "RETURN TO TITLE?", 2, {"RETURN TO TITLE", "CANCEL", nullptr}},
    {"QUIT", "QUIT THE GAME?", 2, {"NO", "YES, QUIT", nullptr}},
};

const ConfirmQuestion& Question() {
  const s32 k = gMenuOverlay.confirmKind;
  return kQuestions[k >= CONFIRM_RESTORE && k <= CONFIRM_QUIT ? k : CONFIRM_QUIT];
}

void CloseOverlay() { gMenuOverlay.open = 0; }

void AnswerDialog() {
  MenuOverlayState& m = gMenuOverlay;
  const int answer = m.dialogCursor;
  switch (m.confirmKind) {
    case CONFIRM_RESTORE:
    case CONFIRM_DELETE:
      PC_MenuAnswerBackupDialog(m.confirmKind, answer);
      return;
    case CONFIRM_RETURN_TO_TITLE:
      if (answer == 0) {
        // Carried out by the main loop at the start of its next pass.
        m.returnToTitle = 1;
        CloseOverlay();
      } else {
        m.page = MENU_PAGE_OPTIONS;
      }
      return;
    default:
      if (answer == 1) PC_Quit();
      CloseOverlay();
      return;
  }
}

void LeaveDialog() {
  MenuOverlayState& m = gMenuOverlay;
  switch (m.confirmKind) {
    case CONFIRM_QUIT: CloseOverlay(); break;
    case CONFIRM_RETURN_TO_TITLE: m.page = MENU_PAGE_OPTIONS; break;
    default: m.page = MENU_PAGE_SAVES; break;  // the list as it was, no refresh
  }
}

}  // namespace

void PC_MenuConfirm(int kind) {
  MenuOverlayState& m = gMenuOverlay;
  m.dialogCursor = 0;
  m.confirmKind = kind;
  // The name is taken now, so a refresh while the dialog acts (BACK UP THEN
  // RESTORE) cannot change which backup it acts on.
  if (m.backupCount > 0 && m.backupSel >= 0 && m.backupSel < m.backupCount) {
    std::snprintf(m.chosenBackupName, sizeof m.chosenBackupName, "%s", PC_MenuBackupName(m.backupSel));
    std::snprintf(m.confirmDetail, sizeof m.confirmDetail, "%s", PC_MenuBackupLabel(m.backupSel));
  }
  m.page = MENU_PAGE_CONFIRM;
}

void PC_MenuConfirmInput(int action) {
  MenuOverlayState& m = gMenuOverlay;
  const int last = Question().answerCount - 1;
  switch (action) {
    case MENU_UP:
    case MENU_LEFT:
      if (m.dialogCursor > 0) m.dialogCursor--;
      break;
    case MENU_DOWN:
    case MENU_RIGHT:
      if (m.dialogCursor < last) m.dialogCursor++;
      break;
    case MENU_CIRCLE: AnswerDialog(); break;
    case MENU_CROSS: LeaveDialog(); break;
    default: break;
  }
}

const char* PC_MenuTitle() {
  switch (gMenuOverlay.page) {
    case MENU_PAGE_SAVES: return "SAVE MANAGEMENT";
    case MENU_PAGE_CONFIRM: return Question().pageTitle;
    default: return "OPTIONS";
  }
}

const char* PC_MenuConfirmText() { return Question().question; }
int PC_MenuConfirmOptionCount() { return Question().answerCount; }
int PC_MenuConfirmCursor() { return gMenuOverlay.dialogCursor; }
const char* PC_MenuConfirmDetail() { return gMenuOverlay.confirmDetail; }
int PC_MenuConfirmTextIsWarning() {
  return gMenuOverlay.confirmKind == CONFIRM_RESTORE || gMenuOverlay.confirmKind == CONFIRM_DELETE ? 1 : 0;
}
int PC_MenuConfirmDetailIsWarning() { return PC_MenuConfirmTextIsWarning() ? 0 : 1; }
const char* PC_MenuConfirmOption(int i) {
  const ConfirmQuestion& q = Question();
  return i >= 0 && i < q.answerCount ? q.answers[i] : "";
}

}  // namespace KS_EDITION_NS
