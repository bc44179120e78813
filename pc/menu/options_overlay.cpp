// The options overlay: its OPTIONS page of twelve rows, opening and closing,
// Escape, and the routing of pad actions to the page shown.
#include "pc/menu/options_overlay.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "host/balance/tactical_mode.h"
#include "host/gpu/hd_pack.h"
#include "host/gpu/hires_vram.h"
#include "host/present/window.h"
#include "host/start/config_writer.h"
#include "host/start/game_reads.h"
#include "host/start/pad.h"
#include "logic/stage/battle_maps.h"
#include "pc/menu/overlay_state.h"

namespace KS_EDITION_NS {

MenuOverlayState gMenuOverlay;

namespace {

constexpr const char* kInternalResLabels[] = {"", "OFF", "X2", "X3", "X4"};
constexpr const char* kButtonStyleLabels[] = {"PLAYSTATION", "XBOX"};
constexpr const char* kHdStatusTexts[] = {"NO PACK", "OUTDATED PACK", "WRONG GAME"};
constexpr const char* kUnsavedDetail = "UNSAVED PROGRESS LOST";

// ---- the settings file ----------------------------------------------------------

// What a settings write did, on the message line: a failure in the
// overlay's words (the writer's line on standard error names the file and
// the system's reason). True when the file holds the new value.
bool SettingKept(int result, int err) {
  MenuOverlayState& m = gMenuOverlay;
  const char* why = nullptr;
  if (result == kConfigWritten) return true;
  if (result == kConfigWrittenNotDurable) {
    std::snprintf(m.settingsText, sizeof m.settingsText, "SETTING SAVED, NOT SYNCED");
    return true;
  }
  switch (err) {
    case ENOSPC:
    case EDQUOT: why = "DISK FULL"; break;
    case EIO: why = "DISK ERROR"; break;
    case EACCES:
    case EPERM: why = "NO ACCESS"; break;
    case EROFS: why = "READ-ONLY"; break;
    case EEXIST:
    case ELOOP: why = "UNSAFE FILE"; break;
    default: why = "FILE ERROR"; break;
  }
  std::snprintf(m.settingsText, sizeof m.settingsText, "SETTING NOT SAVED: %s", why);
  return false;
}

// ---- row predicates and handlers -------------------------------------------------

s32 NotAtTitle() { return PC_AtTitle() ? 0 : 1; }
s32 AtTitle() { return PC_AtTitle() ? 1 : 0; }
s32 NoValidHdPack() { return PC_HdPackValid() ? 0 : 1; }
s32 FullscreenOn() { return gGpuFullscreen ? 1 : 0; }
s32 FullscreenOff() { return gGpuFullscreen ? 0 : 1; }
s32 FewerThanTwoDiscs() { return gMenuOverlay.discCount < 2 ? 1 : 0; }
s32 NoLanguageChoice() {
  const MenuOverlayState& m = gMenuOverlay;
  const bool japaneseDisc = m.discSel >= 0 && m.discSel < m.discCount && std::strcmp(m.discCodes[m.discSel], "jp") == 0;
  return japaneseDisc || m.langCount == 0 ? 1 : 0;
}

void OnTacticalModeChange(s32 v) {
  gTacticalMode = v;
  PC_ApplyBalance();  // the save folder follows gTacticalMode by itself
}

void OnHdPackChange(s32 v) {
  gHdPackOption = v;
  if (!v) return;
  // The pack's pictures need a raised internal scale, and a window big
  // enough to show them.
  gMenuOverlay.hdCascadeGuard = 1;
  if (gInternalScale <= 1) PC_MenuRowAction(ROW_INTERNAL_RES, 2);
  if (!gGpuFullscreen && gGpuScale <= 1) PC_MenuRowAction(ROW_WINDOW_SCALE, 2);
  gMenuOverlay.hdCascadeGuard = 0;
}

void SetInternalScale(s32 v) { PC_SetInternalScale(v); }
void SetWindowScale(s32 v) { PC_GpuSetWindowScale(v); }
void SetFullscreen(s32 v) { PC_GpuSetFullscreen(v); }

// The disc for the next start: its region and serial in one write, so the
// file never names one disc's region with another's serial. A failed write
// leaves the choice as the file has it.
void OnDiscChange(s32 v) {
  MenuOverlayState& m = gMenuOverlay;
  if (m.discCount < 1) return;
  if (v < 0) v = 0;
  if (v > m.discCount - 1) v = m.discCount - 1;
  const ConfigSetting keys[] = {{"KS_REGION", m.discCodes[v]}, {"KS_DISC_ID", m.discSerials[v]}};
  int err = 0;
  const int written = PC_ConfigWriteKeys("region", keys, 2, &err);
  if (SettingKept(written, err)) m.discSel = v;
  PC_BuildDiscLabels();
}

void OnLanguageChange(s32 v) {
  MenuOverlayState& m = gMenuOverlay;
  if (v < 0) v = 0;
  if (v > m.langCount) v = m.langCount;
  int err = 0;
  const int written = PC_ConfigWriteKey("language", "KS_LANG", v == 0 ? "" : m.langDirNames[v - 1], &err);
  if (SettingKept(written, err)) m.langSel = v;
  PC_BuildLanguageLabels();
}

void OpenSaveManagement(const OptionRow*) { PC_MenuEnterSaves(); }

// The detail line of the questions that leave the game: the warning that
// unsaved progress is lost, but for the title's demonstration, which holds
// nothing of the player's (every battle the player plays warns, the dojo's
// trial included).
void SetLeavingDetail() {
  const char* detail = InDemonstration() ? "" : kUnsavedDetail;
  std::snprintf(gMenuOverlay.confirmDetail, sizeof gMenuOverlay.confirmDetail, "%s", detail);
}

void AskReturnToTitle(const OptionRow*) {
  PC_MenuConfirm(CONFIRM_RETURN_TO_TITLE);
  SetLeavingDetail();
}

// ---- rows ----------------------------------------------------------------------------

const OptionRow* RowAt(int row) { return row >= 0 && row < MENU_ROW_COUNT ? &gOptionRows[row] : nullptr; }

bool Locked(const OptionRow& r) { return r.lockedWhen && r.lockedWhen(); }

// Labels are read only inside the row's range: a value outside it (the
// internal scale is -1 before a window opens) shows as a number.
const char* ChoiceLabel(const OptionRow& r, s32 v) {
  if (!r.choiceLabels || v < r.min || v > r.max) return nullptr;
  return r.choiceLabels[v];
}

void Adjust(int dir) {
  const OptionRow& r = gOptionRows[gMenuOverlay.cursorRow];
  if (Locked(r) || r.kind == OPTION_ACTION) return;
  s32 target;
  if (r.kind == OPTION_TOGGLE) {
    target = dir < 0 ? 0 : 1;
  } else {
    const s64 wanted = static_cast<s64>(*r.value) + static_cast<s64>(dir) * r.step;
    target = static_cast<s32>(wanted < r.min ? r.min : (wanted > r.max ? r.max : wanted));
  }
  if (target != *r.value) PC_MenuRowAction(gMenuOverlay.cursorRow, target);
}

void ConfirmRow() {
  const OptionRow& r = gOptionRows[gMenuOverlay.cursorRow];
  if (Locked(r)) return;
  if (r.kind == OPTION_TOGGLE) {
    PC_MenuRowAction(gMenuOverlay.cursorRow, *r.value ? 0 : 1);
  } else if (r.kind == OPTION_CHOICE) {
    const s64 next = static_cast<s64>(*r.value) + r.step;
    PC_MenuRowAction(gMenuOverlay.cursorRow, next > r.max ? r.min : static_cast<s32>(next));
  } else if (r.action) {
    r.action(&r);
  }
}

void OptionsInput(int action) {
  MenuOverlayState& m = gMenuOverlay;
  // A change starts with a clear message line; whatever its writes meet
  // (the cascades' included) stays on it.
  if (action == MENU_LEFT || action == MENU_RIGHT || action == MENU_CIRCLE) m.settingsText[0] = '\0';
  switch (action) {
    case MENU_UP: m.cursorRow = (m.cursorRow + MENU_ROW_COUNT - 1) % MENU_ROW_COUNT; break;
    case MENU_DOWN: m.cursorRow = (m.cursorRow + 1) % MENU_ROW_COUNT; break;
    case MENU_LEFT: Adjust(-1); break;
    case MENU_RIGHT: Adjust(+1); break;
    case MENU_CIRCLE: ConfirmRow(); break;
    default: break;
  }
}

}  // namespace

OptionRow gOptionRows[MENU_ROW_COUNT] = {
    {"TACTICAL MODE", OPTION_TOGGLE, &gTacticalMode, "tactical", "KS_TACTICAL", "OFF", "ON", 0, 0, 0, nullptr,
     OnTacticalModeChange, nullptr, NotAtTitle, NotAtTitle, nullptr},
    {"HD PACK", OPTION_TOGGLE, &gHdPackOption, "video", "KS_HDPACK", "OFF", "ON", 0, 0, 0, nullptr, OnHdPackChange,
     nullptr, NoValidHdPack, NoValidHdPack, nullptr},
    {"INTERNAL RES", OPTION_CHOICE, &gInternalScale, "video", "KS_INTERNAL_SCALE", nullptr, nullptr, 1, 4, 1,
     nullptr, SetInternalScale, nullptr, nullptr, nullptr, kInternalResLabels},
    {"WINDOW SCALE", OPTION_CHOICE, &gGpuScale, "video", "KS_SCALE", nullptr, nullptr, GPU_SCALE_MIN, GPU_SCALE_MAX,
     1, "X", SetWindowScale, nullptr, FullscreenOn, nullptr, nullptr},
    {"FULLSCREEN", OPTION_TOGGLE, &gGpuFullscreen, "video", "KS_FULLSCREEN", "OFF", "ON", 0, 0, 0, nullptr,
     SetFullscreen, nullptr, FullscreenOff, nullptr, nullptr},
    {"CAMERA X-AXIS", OPTION_TOGGLE, &gCamInvertX, "camera", "KS_CAM_INVERT_X", "NORMAL", "INVERTED", 0, 0, 0,
     nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},
    {"CAMERA Y-AXIS", OPTION_TOGGLE, &gCamInvertY, "camera", "KS_CAM_INVERT_Y", "NORMAL", "INVERTED", 0, 0, 0,
     nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},
    {"BUTTON LABELS", OPTION_CHOICE, &gButtonLabelStyle, "controls", "KS_BUTTON_LABELS", nullptr, nullptr, 0, 1, 1,
     nullptr, nullptr, nullptr, nullptr, nullptr, kButtonStyleLabels},
    {"DISC", OPTION_CHOICE, &gMenuOverlay.discSel, nullptr, nullptr, nullptr, nullptr, 0, 2, 1, nullptr,
     OnDiscChange, nullptr, FewerThanTwoDiscs, FewerThanTwoDiscs, gMenuOverlay.discLabels},
    {"LANGUAGE", OPTION_CHOICE, &gMenuOverlay.langSel, nullptr, nullptr, nullptr, nullptr, 0, MENU_LANG_MAX, 1,
     nullptr, OnLanguageChange, nullptr, NoLanguageChoice, NoLanguageChoice, gMenuOverlay.langLabels},
    {"SAVE MANAGEMENT", OPTION_ACTION, nullptr, nullptr, nullptr, nullptr, nullptr, 0, 0, 0, nullptr, nullptr,
     OpenSaveManagement, nullptr, nullptr, nullptr},
    {"RETURN TO TITLE", OPTION_ACTION, nullptr, nullptr, nullptr, nullptr, nullptr, 0, 0, 0, nullptr, nullptr,
     AskReturnToTitle, AtTitle, AtTitle, nullptr},
};

int PC_MenuIsOpen() { return gMenuOverlay.open; }
int (*gOverlayIsOpen)() = PC_MenuIsOpen;
void (*gOverlayToggle)() = PC_MenuToggle;
void (*gOverlayInput)(int action) = PC_MenuInput;
void (*gOverlayOnEscape)() = PC_MenuOnEscape;
void (*gOverlayDraw)(int width, int height) = PC_MenuDraw;

const char* PC_MenuSettingsText() { return gMenuOverlay.settingsText; }

void PC_MenuOpen() {
  gMenuOverlay.open = 1;
  gMenuOverlay.page = MENU_PAGE_OPTIONS;
  gMenuOverlay.cursorRow = 0;
  gMenuOverlay.settingsText[0] = '\0';
  PC_MenuReadLists();
  gOptionRows[ROW_LANGUAGE].max = gMenuOverlay.langCount;
  gOptionRows[ROW_DISC].max = gMenuOverlay.discCount - 1;
}

void PC_MenuToggle() {
  if (gMenuOverlay.open) gMenuOverlay.open = 0;
  else PC_MenuOpen();
}

void PC_MenuInput(int action) {
  MenuOverlayState& m = gMenuOverlay;
  if (!m.open) return;
  m.lastAction = action;
  m.actionCount++;
  switch (m.page) {
    case MENU_PAGE_SAVES: PC_MenuSavesInput(action); break;
    case MENU_PAGE_CONFIRM: PC_MenuConfirmInput(action); break;
    case MENU_PAGE_INSPECT: PC_MenuInspectInput(action); break;
    default: OptionsInput(action); break;
  }
}

void PC_Quit() {
  std::fflush(nullptr);
  std::exit(0);
}

void PC_MenuOnEscape() {
  if (gMenuOverlay.open) {
    gMenuOverlay.open = 0;
    return;
  }
  // The title screen and the two opening movies have nothing to lose.
  if (PC_AtTitle() || (gGamePrimaryState() == 10 && gGameMovieIndex() <= 1)) PC_Quit();
  PC_MenuOpen();
  PC_MenuConfirm(CONFIRM_QUIT);
  SetLeavingDetail();
}

void PC_MenuRowAction(int row, s32 value) {
  const OptionRow* r = RowAt(row);
  // A row going back runs its handler again, whose cascades must not change
  // (and write) other rows.
  if (!r || !r->value || gMenuOverlay.revertGuard) return;
  const s32 before = *r->value;
  auto store = [r](s32 v) {
    if (r->onChange) r->onChange(v);
    else *r->value = v;
  };
  store(value);
  if (r->iniKey) {
    // Read back after the handler: its clamping is what the file gets.
    char text[16];
    if (r->kind == OPTION_TOGGLE) std::snprintf(text, sizeof text, "%s", *r->value ? "1" : "0");
    else std::snprintf(text, sizeof text, "%d", *r->value);
    int err = 0;
    // The write first: an argument beside it would read err before the write sets it.
    const int written = PC_ConfigWriteKey(r->iniSection, r->iniKey, text, &err);
    if (!SettingKept(written, err)) {
      // The file keeps the old value, and so does the row: what the overlay
      // shows is what the next start reads.
      gMenuOverlay.revertGuard = 1;
      store(before);
      gMenuOverlay.revertGuard = 0;
      return;
    }
  }
  // A new window scale leaves fullscreen.
  if (r->value == &gGpuScale && gGpuFullscreen) PC_MenuRowAction(ROW_FULLSCREEN, 0);
  // The HD pack goes off when its pictures could no longer be shown.
  if (!gMenuOverlay.hdCascadeGuard && gHdPackOption &&
      (gInternalScale <= 1 || (!gGpuFullscreen && gGpuScale <= 1)))
    PC_MenuRowAction(ROW_HD_PACK, 0);
}

int PC_MenuTakeReturnToTitle() {
  if (!gMenuOverlay.returnToTitle) return 0;
  gMenuOverlay.returnToTitle = 0;
  return 1;
}

int (*gOverlayTakeReturnToTitle)() = PC_MenuTakeReturnToTitle;

int PC_MenuPage() { return gMenuOverlay.page; }
int PC_MenuRowCount() { return MENU_ROW_COUNT; }
int PC_MenuCursorRow() { return gMenuOverlay.cursorRow; }

int PC_MenuRowValueText(int row, const char** label, const char** value) {
  const OptionRow* r = RowAt(row);
  if (!r) {
    if (label) *label = "";
    if (value) *value = nullptr;
    return 0;
  }
  if (label) *label = r->label;
  const char* text = nullptr;
  if (row == ROW_HD_PACK) text = PC_HdPackStatusText();
  if (!text && r->kind == OPTION_TOGGLE) text = *r->value ? r->onLabel : r->offLabel;
  if (!text && r->kind == OPTION_CHOICE) {
    text = ChoiceLabel(*r, *r->value);
    if (!text) {
      std::snprintf(gMenuOverlay.valueText, sizeof gMenuOverlay.valueText, "%s%d",
                    r->valuePrefix ? r->valuePrefix : "", *r->value);
      text = gMenuOverlay.valueText;
    }
  }
  if (value) *value = text;
  return text ? 1 : 0;
}

const char* PC_MenuRowWidestValue(int row) {
  const OptionRow* r = RowAt(row);
  if (!r || r->kind == OPTION_ACTION) return nullptr;
  const char* widest = nullptr;
  auto consider = [&widest](const char* t) {
    if (t && (!widest || std::strlen(t) > std::strlen(widest))) widest = t;
  };
  if (r->kind == OPTION_TOGGLE) {
    consider(r->offLabel);
    consider(r->onLabel);
    if (row == ROW_HD_PACK)
      for (const char* t : kHdStatusTexts) consider(t);
    return widest;
  }
  if (r->choiceLabels) {
    for (s32 v = r->min; v <= r->max; v++) consider(r->choiceLabels[v]);
    return widest ? widest : "";
  }
  // The wider of the two ends: a minus sign or more digits.
  char low[16], high[16];
  std::snprintf(low, sizeof low, "%d", r->min);
  std::snprintf(high, sizeof high, "%d", r->max);
  std::snprintf(gMenuOverlay.widestText, sizeof gMenuOverlay.widestText, "%s%s", r->valuePrefix ? r->valuePrefix : "",
                std::strlen(low) > std::strlen(high) ? low : high);
  return gMenuOverlay.widestText;
}

int PC_MenuRowDimmed(int row) {
  const OptionRow* r = RowAt(row);
  return r && r->dimmedWhen ? r->dimmedWhen() : 0;
}

}  // namespace KS_EDITION_NS
