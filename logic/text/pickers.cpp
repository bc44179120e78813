/*
 * Runs the command menu's item and spell pickers as per-frame objects over the text windows. Step
 * 0 opens the list. Step 1 reads WindowAnswer, whose high byte names the window and whose low byte
 * holds the line counted from 1, or 0xFF for a cancel. Describe keeps the description box in step
 * with the highlighted line. Finish ends the object, posts actionDone and closes that box. The
 * spell list shows either the unit's own spells or, in debug mode or for the bearer of item 84
 * outside tactical mode, every spell in pages of ten that left and right turn.
 */
#include "logic/text/pickers.h"

#include <cstring>

#include "host/balance/tactical_mode.h"
#include "host/lang/langpack.h"
#include "host/start/pad.h"
#include "logic/stage/battle_words.h"
#include "logic/text/number_text.h"
#include "logic/units/spells.h"
#include "logic/core/battle_units.h"
#include "logic/core/game_state.h"
#include "logic/text/printing.h"
#include "logic/text/text_tables.h"
#include "logic/text/unit_panels.h"
#include "logic/text/window_answer.h"
#include "logic/text/windows.h"

namespace KS_EDITION_NS {

namespace {

constexpr int kList = 56, kDescription = 60, kDescriptionRight = 61, kMagicBox = 62, kTerrainWindow = 30;
constexpr u16 kCancel = kList << 8 | 0xFF;
constexpr int kBladeItem = 84;  // the blade whose bearer may cast every spell
constexpr int kFullListLines = 10;
constexpr int kDescriptionColumns = kJapanese ? 30 : 35;
constexpr int kDescriptionRecomposeX = kJapanese ? 14 : 4;

Picker* PickerView(GameObject* o, CodeSite where = CodeSite()) { return ObjectView<Picker>(o, where); }

// A fixed-width record as a terminated text: a record filled to its width
// without an end stops there.
struct BoundedText {
  char text[32];
  BoundedText(const char* record, int width) {
    // At most 31 bytes are copied, leaving room for the zero: width 12 copies 12 bytes, width 40
    // copies 31. The copy does not stop at an earlier zero, so the record must have width readable
    // bytes.
    const int n = width < static_cast<int>(sizeof text) ? width : static_cast<int>(sizeof text) - 1;
    std::memcpy(text, record, static_cast<std::size_t>(n));
    text[n] = '\0';
  }
};

const char* SpellName(int spell, BoundedText* out) {
  if (spell < 0 || spell >= SPELL_NAME_COUNT) return "";
  *out = BoundedText(gSpellNames[spell], SPELL_NAME_SIZE);
  return out->text;
}

const char* Description(int id, const char* const* table, int count) {
  const char* text = id >= 0 && id < count ? table[id] : nullptr;
  return text ? text : "";
}

int CurrentLine(int windowId) {
  const ListWindow* w = FindListWindow(windowId);
  return w ? w->line : 0;
}

void CloseDescription() {
  CloseWindow(kDescription);
  CloseWindow(kDescriptionRight);
}

// Setting kind to 0 ends the object. Only a choice unlocks input; a cancel leaves gInputLocked as
// it was.
void Finish(GameObject* o, s32 answer) {
  o->kind = 0;
  actionDone = answer;
  if (answer == PICKER_CHOSEN) gInputLocked = 0;
  CloseDescription();
}

// The box at the bottom that shows the description of the highlighted
// entry; reprinted only when that entry changes.
void Describe(Picker* p, int entry, const char* text) {
  // The first call only opens the box and arms lastDescribed at -1, so the following call prints
  // the highlighted entry.
  if (p->step2 == 0) {
    p->lastDescribed = -1;
    OpenTextBox(kDescription, 0, 0, 288, 36, 14, 192, 0, 0);
    OpenWindowDefault(kDescription);
    OpenWindowDefault(kDescriptionRight);
    p->step2 = 1;
    return;
  }
  if (static_cast<s8>(entry) == p->lastDescribed) return;
  p->lastDescribed = static_cast<s8>(entry);
  OpenTextBox(kDescription, 0, 0, 288, 36, kDescriptionRecomposeX, 192, 0, 0);
  PrintText(12, 10, kDescriptionColumns, 2, 0, text, 0);
}

bool FullList(const BattleUnit* u) {
  return gState.debugMode != 0 || (u->equipment[2] == kBladeItem && gTacticalMode == 0);
}

void PrintSpellPage(int page) {
  for (int k = 0; k < kFullListLines; ++k) {
    BoundedText name("", 1);
    // Page p shows spells 10p+1 to 10p+10, 17 pixels apart: page 0 shows spells 1 to 10, and page
    // 6 shows 61 to 70.
    PrintWindowText(SPELL_LIST_BOX.printX, 60 + 17 * k, 20, 0, 0, SpellName(kFullListLines * page + k + 1, &name));
  }
}

int UnitSpell(const BattleUnit* u, int index) { return index >= 0 && index < 10 ? u->spells[index] : 0; }

bool Affordable(const BattleUnit* u, int spell) {
  const int cost = SpellCost(spell);
  return cost >= 0 && u->mp >= cost;
}

void OpenSpellList(Picker* p) {
  const BattleUnit* u = p->unit;
  if (FullList(u)) {
    focusWindow = kList;
    gInputLocked = 1;
    gWindowCursorTop = 9;
    OpenTextBox(kList, SPELL_LIST_BOX.textX, 50, SPELL_LIST_BOX.width, 190, 70, 8, 0, kFullListLines);
    PrintSpellPage(p->page);
    OpenWindowDefault(kList);
    return;
  }
  const int n = CountSpells(u);
  int height, firstY = 60;
  // The box grows with the spell count and the list is centred in it. With n = 4: height 90,
  // cursor top 11, first line at y 62 and a box argument of 10 + 9 * 6 = 64. With n = 8: height
  // 154, cursor top 9, first line at y 60.
  if (n == 0) {
    gWindowCursorTop = 9;
    height = 18;
  } else if (n <= 6) {
    height = 18 * (n + 1);
    gWindowCursorTop = static_cast<s16>((n >> 1) + 9);
    firstY = (n >> 1) + 60;
  } else {
    height = 18 * n + 10;
    gWindowCursorTop = static_cast<s16>(((n - 1) >> 1) + 6);
    firstY = ((n - 1) >> 1) + 57;
  }
  OpenTextBox(kList, SPELL_LIST_BOX.textX, 50, SPELL_LIST_BOX.width, height, 70, 10 + 9 * (10 - n), 0, n);
  for (int k = 0; k < n; ++k) {
    BoundedText name("", 1);
    const int spell = u->spells[k];
    // Colour 1 greys a spell that the unit's magic points do not cover.
    PrintWindowText(SPELL_LIST_BOX.printX, firstY + 17 * k, 20, 0, Affordable(u, spell) ? 0 : 1,
                    SpellName(spell, &name));
  }
  OpenWindowDefault(kList);
  focusWindow = kList;
  gInputLocked = 1;
}

void OpenMagicBox(const BattleUnit* u) {
  OpenTextBox(kMagicBox, 400, 200, 72, 36, 214, 140, 0, 0);
  char text[16] = "\x82\x6C\x82\x6F";  // full-width "MP"
  // The two positions fill text[4..7] after the four "MP" bytes, and the zero at text[8] ends the
  // text. Magic points of 100 or more show as 99.
  FormatFullWidthNumber(u->mp, text + 4, 2);
  text[8] = '\0';
  if constexpr (kJapanese) PrintWindowText(404, 210, 20, 0, 0, text);
  else PrintWindowSjisText(404, 210, 20, 0, 0, text);
  OpenWindowDefault(kMagicBox);
}

}  // namespace

int SpellCost(int spell) { return spell >= 0 && spell < SPELL_RECORDS ? SpellRecords[static_cast<std::size_t>(spell)].mpCost : -1; }

int CountSpells(const BattleUnit* unit) {
  int n = 0;
  while (n < 10 && unit->spells[n] != 0) ++n;
  return n;
}

void PrintItemName(int x, int y, int colour, int item) {
  if (item < 0 || item >= ITEM_NAME_SJIS_COUNT) return;
  if constexpr (!kJapanese) {
    if (PC_LangItemNamesReplaced()) {
      PC_LangPrintItemName(x, y, colour, gItemNamesSjis[item], 12);
      return;
    }
  }
  const BoundedText name(gItemNamesSjis[item], ITEM_NAME_SJIS_SIZE);
  if constexpr (kJapanese) PrintWindowText(x, y, 20, 0, colour, name.text);
  else PrintWindowSjisText(x, y, 20, 0, colour, name.text);
}

void RunItemPicker(GameObject* o) {
  Picker* p = PickerView(o);
  BattleUnit* u = p->unit;
  if (!u) {  // nothing to pick from
    Finish(o, PICKER_CANCELLED);
    return;
  }
  if (p->step == 0) {
    CloseWindow(kTerrainWindow);
    gWindowLinePitch = 18;
    gWindowCursorTop = 9;
    OpenTextBox(kList, ITEM_PICKER_BOX.textX, 50, ITEM_PICKER_BOX.width, 54, 70, 93, 0, 2);
    for (int i = 0; i < 2; ++i) {
      const int item = u->carriedItems[i];
      // Colour 1 greys an item that casts no spell, the same test the step below uses to refuse
      // it.
      PrintItemName(ITEM_PICKER_BOX.printX, 60 + 18 * i, ItemSpellOf(item) == 0 ? 1 : 0, item);
      SpawnItemIcon(item, 79, 103 + 18 * i, true);
    }
    OpenWindowDefault(kList);
    p->step = 1;
    focusWindow = kList;
    gInputLocked = 1;
  } else if (p->step == 1) {
    if (WindowAnswer == kCancel) {
      CloseWindow(kList);
      Finish(o, PICKER_CANCELLED);
      RemoveIconSprites();
      return;
    }
    // An answer from another window, or a line outside 1..2, is ignored and the picker keeps
    // waiting.
    const int n = WindowAnswer & 0xFF;
    if ((WindowAnswer >> 8) == kList && (n == 1 || n == 2)) {
      const int item = u->carriedItems[n - 1];
      currentSpell = static_cast<s16>(ItemSpellOf(item));
      // An item with no spell leaves currentSpell at 0 and the picker open.
      if (currentSpell != 0) {
        gState.pickedItemSlot = static_cast<u8>(n - 1);
        gState.pickedItem = static_cast<u8>(item);
        u->carriedItems[n - 1] = 0;
        CloseWindow(kList);
        Finish(o, PICKER_CHOSEN);
        RemoveIconSprites();
        // Returning here keeps Describe below from reopening the description box that Finish has
        // just closed.
        return;
      }
    }
  }
  // The window's line is used 0-based here, while the answer n is read as carriedItems[n - 1].
  const int line = CurrentLine(kList);
  const int item = line >= 0 && line < 2 ? u->carriedItems[line] : 0;
  // Runs on the first frame too, where it only opens the description box.
  Describe(p, item, Description(item, gItemDescriptions.data(), ITEM_NAME_SJIS_COUNT));
}

void RunSpellPicker(GameObject* o) {
  Picker* p = PickerView(o);
  const BattleUnit* u = p->unit;
  if (!u) {
    Finish(o, PICKER_CANCELLED);
    return;
  }
  const bool full = FullList(u);
  if (p->step == 0) {
    OpenMagicBox(u);
    CloseWindow(kTerrainWindow);
    gWindowLinePitch = 17;
    OpenSpellList(p);
    p->step = 1;
  } else if (p->step == 1) {
    if (full && (gPadPressed & (PAD_RIGHT | PAD_LEFT))) {
      const bool right = (gPadPressed & PAD_RIGHT) != 0;
      // The page stays within 0..SPELL_PAGE_LAST, and the list is reprinted even when the page did
      // not change.
      if (right && p->page < SPELL_PAGE_LAST) ++p->page;
      if (!right && p->page > 0) --p->page;
      OpenTextBox(kList, SPELL_LIST_BOX.textX, 50, SPELL_LIST_BOX.width, 190, 70, 8, 0, right ? 10 : 8);
      PrintSpellPage(p->page);
    }
    if (WindowAnswer == kCancel) {
      CloseWindow(kList);
      CloseWindow(kMagicBox);
      Finish(o, PICKER_CANCELLED);
      return;
    }
    const int n = WindowAnswer & 0xFF;
    if ((WindowAnswer >> 8) == kList && n != 0 && n != 0xFF) {
      currentSpell = static_cast<s16>(full ? kFullListLines * p->page + n : UnitSpell(u, n - 1));
      // An unaffordable spell, or an id past the records whose cost reads -1, clears currentSpell
      // and the picker keeps waiting.
      if (!Affordable(u, currentSpell)) {
        currentSpell = 0;
      } else if (currentSpell != 0) {
        CloseWindow(kList);
        CloseWindow(kMagicBox);
        Finish(o, PICKER_CHOSEN);
        return;
      }
    }
  }
  const int line = CurrentLine(kList);
  const int spell = full ? kFullListLines * p->page + line + 1 : UnitSpell(u, line);
  Describe(p, spell, Description(spell, gSpellDescriptions.data(), SPELL_NAME_COUNT));
}

}  // namespace KS_EDITION_NS
