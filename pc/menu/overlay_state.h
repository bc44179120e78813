// The options overlay's own state: the rows of its OPTIONS page and the
// module globals behind every page. One set per edition; main thread only.
#pragma once

#include "base/edition.h"
#include "base/types.h"
#include "pc/menu/save_backup.h"

namespace KS_EDITION_NS {

enum OptionKind : u32 { OPTION_TOGGLE = 0, OPTION_ACTION = 1, OPTION_CHOICE = 2 };

// One row of the OPTIONS page.
struct OptionRow {
  const char* label;
  u32 kind;                     // OptionKind
  s32* value;                   // the owner's variable; null for an action row
  const char* iniSection;       // where the generic write puts the value in kestrune.ini;
  const char* iniKey;           // null when the handler writes the file itself, or for actions
  const char* offLabel;         // a toggle's texts for 0 and non-zero
  const char* onLabel;
  s32 min, max, step;           // a choice's range and step
  const char* valuePrefix;      // before the number of a choice without labels ("X" 2)
  void (*onChange)(s32 value);  // when present it, not the overlay, stores the value
  void (*action)(const OptionRow* row);
  s32 (*dimmedWhen)();          // drawn dimmed while non-zero
  s32 (*lockedWhen)();          // refuses every change and its action while non-zero
  const char* const* choiceLabels;  // indexed by the value itself; null: prefix and number
};

enum OptionRowIndex {
  ROW_TACTICAL = 0,
  ROW_HD_PACK = 1,
  ROW_INTERNAL_RES = 2,
  ROW_WINDOW_SCALE = 3,
  ROW_FULLSCREEN = 4,
  ROW_CAMERA_X = 5,
  ROW_CAMERA_Y = 6,
  ROW_BUTTON_LABELS = 7,
  ROW_DISC = 8,
  ROW_LANGUAGE = 9,
  ROW_SAVE_MANAGEMENT = 10,
  ROW_RETURN_TO_TITLE = 11,
  MENU_ROW_COUNT = 12,
};

enum MenuPage { MENU_PAGE_OPTIONS = 0, MENU_PAGE_SAVES = 1, MENU_PAGE_CONFIRM = 2, MENU_PAGE_INSPECT = 3 };

// The confirm dialog's questions.
enum ConfirmKind { CONFIRM_RESTORE = 0, CONFIRM_DELETE = 1, CONFIRM_RETURN_TO_TITLE = 2, CONFIRM_QUIT = 3 };

inline constexpr int MENU_DISC_MAX = 3;
inline constexpr int MENU_LANG_MAX = 12;
inline constexpr int MENU_LANG_NAME_SIZE = 64;
inline constexpr int MENU_LANG_LABEL_SIZE = 32;
inline constexpr int MENU_DISC_LABEL_SIZE = 20;
inline constexpr int MENU_LANG_FOLDED_MAX = 26;  // characters of a folded display name

extern OptionRow gOptionRows[MENU_ROW_COUNT];

struct MenuOverlayState {
  s32 open;
  s32 page;  // MenuPage
  s32 cursorRow;
  s32 hdCascadeGuard;  // set while the HD PACK handler raises other rows
  s32 revertGuard;     // set while a row whose write failed goes back: no other row changes meanwhile
  s32 returnToTitle;   // a confirmed RETURN TO TITLE, taken by CheckReturnToTitle

  // Routed input, for the pad reader's checks.
  s32 lastAction;   // the last action routed in (when actionCount > 0)
  u32 actionCount;  // actions routed in while open

  // The DISC row: the discs this run found, and the one chosen for the next start.
  s32 discCount;
  char discCodes[MENU_DISC_MAX][4];  // "us" or "jp"
  char discSerials[MENU_DISC_MAX][16];
  s32 discDefault;  // the entry of the running disc
  s32 discInitialised;
  s32 discSel;
  char discLabelText[MENU_DISC_MAX + 1][MENU_DISC_LABEL_SIZE];
  const char* discLabels[MENU_DISC_MAX + 1];

  // The LANGUAGE row: 0 OFF, n the n-th listed pack.
  s32 langCount;
  s32 langSel;
  char langDirNames[MENU_LANG_MAX][MENU_LANG_NAME_SIZE];
  char langDisplayNames[MENU_LANG_MAX][MENU_LANG_NAME_SIZE];
  char langLabelText[MENU_LANG_MAX + 1][MENU_LANG_LABEL_SIZE];
  const char* langLabels[MENU_LANG_MAX + 1];

  char valueText[32];   // a choice's value without labels
  char widestText[32];  // the widest such value over the row's range

  // The confirm dialog and the status line.
  s32 confirmKind;  // ConfirmKind
  s32 dialogCursor;
  char chosenBackupName[64];
  char confirmDetail[24];
  char statusText[32];    // SAVE MANAGEMENT's
  char settingsText[32];  // the OPTIONS page's message line: what the last settings write met

  // SAVE MANAGEMENT and the inspect view.
  BackupEntry* backupList;  // newest first; replaced at every refresh
  s32 backupCount;
  s32 backupSel;
  char inspectTitle[24];
  SaveInspectSlots inspectSlots;
};

extern MenuOverlayState gMenuOverlay;

// Rebuild the DISC and LANGUAGE rows' labels from the lists.
void PC_BuildDiscLabels();
void PC_BuildLanguageLabels();
// Re-reads the disc and language lists (at every opening).
void PC_MenuReadLists();
// A pack's UTF-8 display name in the overlay's font: at most
// MENU_LANG_FOLDED_MAX characters, upper case, Latin-1 letters without
// their accents; `out` holds at least MENU_LANG_FOLDED_MAX + 1 bytes.
void PC_MenuFoldName(const char* utf8, char* out);

// SAVE MANAGEMENT entered from the OPTIONS page: an empty status line, the
// first entry highlighted, the list read again.
void PC_MenuEnterSaves();
// The answer of a restore or delete dialog, then back to the refreshed list.
void PC_MenuAnswerBackupDialog(int kind, int answer);
// The file name of listed backup i; "" outside the list.
const char* PC_MenuBackupName(int i);
// The page actions other than the OPTIONS page's.
void PC_MenuSavesInput(int action);
void PC_MenuInspectInput(int action);
void PC_MenuConfirmInput(int action);

}  // namespace KS_EDITION_NS
