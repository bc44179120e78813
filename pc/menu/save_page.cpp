// The overlay's SAVE MANAGEMENT page and inspect view: the list of the save
// file's backups, and the one-line status that reports what the backup
// archive did. The file work is the archive's (save_backup.h).
#include <cstdio>
#include <cstdlib>

#include "pc/menu/options_overlay.h"
#include "pc/menu/overlay_state.h"

namespace KS_EDITION_NS {

namespace {

void SetStatus(const char* text) {
  std::snprintf(gMenuOverlay.statusText, sizeof gMenuOverlay.statusText, "%s", text);
}

bool Listed(int i) { return gMenuOverlay.backupList && i >= 0 && i < gMenuOverlay.backupCount; }

// A file in place whose folder could not be synced is said so: a power loss
// may still undo it.
const char* Outcome(s32 result, const char* done, const char* notDurable, const char* failed) {
  return result == BACKUP_NOT_DURABLE ? notDurable : result ? done : failed;
}

void BackUp() {
  SetStatus(Outcome(SaveBackupCreate(), "BACKUP CREATED", "BACKUP CREATED, NOT SYNCED", "BACKUP FAILED"));
  gMenuOverlay.backupSel = 0;  // the newest: the one just made
  PC_RefreshBackupList();
}

void Inspect() {
  MenuOverlayState& m = gMenuOverlay;
  if (!Listed(m.backupSel)) return;
  const BackupEntry& e = m.backupList[m.backupSel];
  if (!PC_SaveInspect(e.name, &m.inspectSlots)) {
    SetStatus("INVALID BACKUP");
    return;
  }
  std::snprintf(m.inspectTitle, sizeof m.inspectTitle, "%s", e.dateText);
  m.page = MENU_PAGE_INSPECT;
}

void Restore(const char* name) {
  SetStatus(Outcome(SaveBackupRestore(name), "RESTORE COMPLETE", "RESTORED, NOT SYNCED", "RESTORE FAILED"));
}

}  // namespace

void PC_RefreshBackupList() {
  MenuOverlayState& m = gMenuOverlay;
  BackupEntry* list = nullptr;
  const s32 n = SaveBackupList(&list);
  if (n < 0) {
    SetStatus("BACKUP LIST FAILED");  // the old list stays
    return;
  }
  std::free(m.backupList);
  m.backupList = list;
  m.backupCount = n;
  if (m.backupSel >= n) m.backupSel = n > 0 ? n - 1 : 0;
  if (m.backupSel < 0) m.backupSel = 0;
}

void PC_MenuEnterSaves() {
  gMenuOverlay.statusText[0] = '\0';
  gMenuOverlay.page = MENU_PAGE_SAVES;
  gMenuOverlay.backupSel = 0;
  PC_RefreshBackupList();
}

void PC_MenuSavesInput(int action) {
  MenuOverlayState& m = gMenuOverlay;
  const bool any = m.backupCount > 0;
  switch (action) {
    case MENU_UP:
      if (m.backupSel > 0) m.backupSel--;
      break;
    case MENU_DOWN:
      if (m.backupSel < m.backupCount - 1) m.backupSel++;
      break;
    case MENU_CIRCLE:
      if (any) PC_MenuConfirm(CONFIRM_RESTORE);
      break;
    case MENU_CROSS: m.page = MENU_PAGE_OPTIONS; break;
    case MENU_SQUARE: BackUp(); break;
    case MENU_TRIANGLE:
      if (any) PC_MenuConfirm(CONFIRM_DELETE);
      break;
    case MENU_START:
      if (any) Inspect();
      break;
    default: break;
  }
}

void PC_MenuInspectInput(int action) {
  if (action == MENU_CROSS || action == MENU_START) gMenuOverlay.page = MENU_PAGE_SAVES;
}

void PC_MenuAnswerBackupDialog(int kind, int answer) {
  MenuOverlayState& m = gMenuOverlay;
  if (kind == CONFIRM_RESTORE) {
    if (answer == 0) {
      // Nothing is restored over a file that could not be kept first.
      if (SaveBackupCreate()) Restore(m.chosenBackupName);
      else SetStatus("BACKUP FAILED");
    } else if (answer == 1) {
      Restore(m.chosenBackupName);
    }
  } else if (answer == 0) {
    SetStatus(SaveBackupDelete(m.chosenBackupName) ? "BACKUP DELETED" : "DELETE FAILED");
  }
  PC_RefreshBackupList();
  m.page = MENU_PAGE_SAVES;
}

const char* PC_MenuBackupName(int i) { return Listed(i) ? gMenuOverlay.backupList[i].name : ""; }

int PC_MenuBackupCount() { return gMenuOverlay.backupCount; }
int PC_MenuBackupSelected() { return gMenuOverlay.backupSel; }
const char* PC_MenuBackupLabel(int i) { return Listed(i) ? gMenuOverlay.backupList[i].dateText : nullptr; }
int PC_MenuBackupIsCurrent(int i) { return Listed(i) && gMenuOverlay.backupList[i].sameAsLive ? 1 : 0; }
const char* PC_MenuStatusText() { return gMenuOverlay.statusText; }

const char* PC_MenuInspectTitle() { return gMenuOverlay.inspectTitle; }
const char* PC_MenuInspectSlot(int i) {
  if (i < 0 || i >= BACKUP_SLOTS || !gMenuOverlay.inspectSlots.used[i]) return nullptr;
  return gMenuOverlay.inspectSlots.captions[i];
}

}  // namespace KS_EDITION_NS
