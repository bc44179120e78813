/*
 * Runs a unit's status screen and the party pager that cycles through it. RunStatusChooser builds
 * the status page on its first frame (step 0). After that it follows the menu cursor each frame,
 * swapping the status window and portrait for a spell or item list in window 61 and back. Cross,
 * and with paging also left or right, closes everything and leaves an answer in actionDone.
 * ListStatusMembers fills StatusMemberList, spawns a chooser for the entry at statusMemberIndex,
 * then moves the index with wrap-around or ends, based on that answer. The two objects communicate
 * only through actionDone, which the pager clears before each spawn.
 */
#include "logic/text/status_screens.h"

#include "host/gte/gte.h"
#include "host/lang/langpack.h"
#include "host/start/pad.h"
#include "logic/stage/battle_words.h"
#include "logic/units/party_roster.h"
#include "logic/units/unit_types.h"
#include "logic/core/battle_units.h"
#include "logic/core/display_buffers.h"
#include "logic/render/map_camera.h"
#include "logic/render/sprites.h"
#include "logic/text/pickers.h"
#include "logic/text/portraits.h"
#include "logic/text/text_tables.h"
#include "logic/text/unit_panels.h"
#include "logic/text/windows.h"

namespace KS_EDITION_NS {

u8 StatusMemberList[STATUS_MEMBER_LIST_SIZE];
u8 statusMemberIndex;

namespace {

constexpr int kStatusWindow = 32, kMenu = 60, kDetail = 61;
constexpr s16 kEnemyPalette = 23;
constexpr s16 kArrowSprite = 65;
enum Menu : u16 { kNoMenu, kSpellMenu, kItemMenu, kFullMenu };
enum Page : u16 { kStatusPage, kSpellPage, kItemPage };

// The menu's words: one-byte lines, or two full-width characters a row.
struct MenuText {
  const char* text;
  int height, lines;
};
// Heights are 18 lines per entry plus one row, matching the 18-line pitch SetUpStatus sets: 2
// entries give 54 and 3 give 72.
MenuText MenuFor(Menu m) {
  if constexpr (kJapanese) {
    switch (m) {
      case kSpellMenu: return {"\x94\x5c\x97\xcd\x96\x82\x96\x40", 54, 2};
      case kItemMenu: return {"\x94\x5c\x97\xcd\x8e\x9d\x95\xa8", 54, 2};
      default: return {"\x94\x5c\x97\xcd\x96\x82\x96\x40\x8e\x9d\x95\xa8", 72, 3};
    }
  }
  switch (m) {
    case kSpellMenu: return {"Skill\nSpell", 54, 2};
    case kItemMenu: return {"Skill\nItems", 54, 2};
    default: return {"Skill\nSpell\nItems", 72, 3};
  }
}

void OpenForSide(const BattleUnit* u, int windowId) {
  // Side 1 gets the default window; any other side opens with the enemy palette.
  if (u->side == 1) OpenWindowDefault(windowId);
  else OpenWindowEx(windowId, 0, 1, 0, 0, kEnemyPalette);
}

bool HasItems(const BattleUnit* u) { return u->carriedItems[0] != 0 || u->carriedItems[1] != 0; }

void FreePortrait(StatusChooser* c) {
  FreePortraitObject(c->portrait);
  // Clearing the pointer keeps Close from freeing the same object again after LeaveStatus has
  // already freed it.
  c->portrait = nullptr;
}

// The status page: portrait, status window and the menu.
void SetUpStatus(StatusChooser* c) {
  const BattleUnit* u = c->unit;
  GameObject* face = SpawnObjectTop();
  // With no free object, no portrait is spawned for this page.
  if (!IsDummyObject(face)) {
    face->kind = KIND_FIXED_PORTRAIT;
    const int type = u->unitType;
    // A unit type outside the table gets picture 0.
    ObjectView<FixedPortrait>(face)->portraitId = type >= 0 && type < UNIT_TYPE_COUNT ? UnitPortraitTable[type] : 0;
    c->portrait = face;
  }
  BuildStatusWindowText(u);
  OpenForSide(u, kStatusWindow);
  gWindowLinePitch = 18;
  gWindowCursorTop = 10;
  // focusWindow points at the menu even when no menu is opened.
  focusWindow = kMenu;
  const bool spells = CountSpells(u) > 0, items = HasItems(u);
  // Example: a unit with spells but no items gets kSpellMenu, whose entries are Skill and Spell.
  c->step2 = spells && items ? kFullMenu : spells ? kSpellMenu : items ? kItemMenu : kNoMenu;
  if (c->step2 != kNoMenu) {
    const MenuText m = MenuFor(static_cast<Menu>(c->step2));
    if constexpr (kJapanese) {
      // The Japanese menu is 48 wide and prints two characters per line; the other editions pass
      // their lines through the language pack's literal.
      OpenTextBox(kMenu, 316, 0, 48, m.height, 242, 90, 0, m.lines);
      PrintWindowText(320, 11, 2, 2, 0, m.text);
    } else {
      OpenTextBox(kMenu, 316, 0, 64, m.height, 241, 90, 0, m.lines);
      PrintWindowText(316, 11, 20, 2, 0, PC_LangLiteral(m.text));
    }
    OpenWindowDefault(kMenu);
  }
  c->page = kStatusPage;
  // Step 1 makes later frames follow the menu instead of rebuilding the page.
  c->step = 1;
}

// Leaves the status page for a detail list.
void LeaveStatus(StatusChooser* c) {
  CloseWindow(kStatusWindow);
  RemoveIconSprites();
  // The menu window stays open while a detail list shows.
  FreePortrait(c);
}

void BackToStatus(StatusChooser* c) {
  RemoveIconSprites();
  CloseWindow(kDetail);
  // The whole status page is rebuilt, menu box included, which also recomputes step2.
  SetUpStatus(c);
}

void ShowSpells(StatusChooser* c) {
  ShowSpellListWindow(c->unit, kDetail);
  c->page = kSpellPage;
}

void ShowItems(StatusChooser* c) {
  ShowCarriedItemsWindow(c->unit, kDetail);
  c->page = kItemPage;
}

// The menu's cursor switches the page as it moves.
void FollowMenu(StatusChooser* c) {
  const int line = WindowLine(kMenu);
  switch (c->step2) {
    case kSpellMenu:
    case kItemMenu:
      if (c->page == kStatusPage && line == 2) {
        LeaveStatus(c);
        if (c->step2 == kSpellMenu) ShowSpells(c);
        else ShowItems(c);
      } else if (c->page != kStatusPage && line == 1) {
        BackToStatus(c);
      }
      return;
    case kFullMenu:
      if (c->page == kStatusPage && (line == 2 || line == 3)) {
        LeaveStatus(c);
        if (line == 2) ShowSpells(c);
        else ShowItems(c);
      } else if (c->page != kStatusPage && line == 1) {
        BackToStatus(c);
      } else if (c->page == kSpellPage && line == 3) {
        ShowItems(c);
      } else if (c->page == kItemPage && line == 2) {
        // The item list spawned icons, which must be removed before the spell list shows.
        RemoveIconSprites();
        ShowSpells(c);
      }
      return;
    default:
      return;
  }
}

void Close(GameObject* o, s32 answer) {
  StatusChooser* c = ObjectView<StatusChooser>(o);
  CloseWindow(kStatusWindow);
  FreePortrait(c);
  RemoveIconSprites();
  CloseWindow(kMenu);
  CloseWindow(kDetail);
  // Kind 0 ends the object, and actionDone carries the answer to whoever is waiting on it.
  o->kind = 0;
  actionDone = answer;
}

void DrawArrow(int x0, int y0, int x1, int y1) {
  // Nothing is drawn before a primitive buffer exists.
  if (!gPrimBuffer) return;
  GameObject* r = BorrowScratchRecord();
  SpriteDrawFields* d = Drawn(r);
  d->spriteId = kArrowSprite;
  d->x = static_cast<s16>(x0);
  d->y = static_cast<s16>(y0);
  d->right = static_cast<s16>(x1);
  d->bottom = static_cast<s16>(y1);
  DrawFlatSprite(gPrimBuffer->ot, r);
}

int ListLength() {
  int n = 0;
  while (n < STATUS_MEMBER_LIST_SIZE && StatusMemberList[n] != 0) ++n;
  return n;
}

}  // namespace

void RunStatusChooser(GameObject* o) {
  StatusChooser* c = ObjectView<StatusChooser>(o);
  if (!c->unit) {  // nothing to show
    o->kind = 0;
    actionDone = STATUS_CHOOSER_CLOSED;
    return;
  }
  if (c->step == 0) SetUpStatus(c);
  else FollowMenu(c);
  // Cross is checked before paging, so it wins when both are pressed; the page work above still
  // runs that frame.
  if (gPadPressed & PAD_CROSS) return Close(o, STATUS_CHOOSER_CLOSED);
  if (!c->paging) return;
  // rcos gives a cosine scaled by 4096, so p bobs between -3 and 3. At phase 0, p is 3 and the
  // left arrow spans (33, 123) to (7, 149).
  const int p = (rcos(gHighlightPhase) * 3) >> 12;
  DrawArrow(p + 30, 126 - p, 10 - p, p + 146);  // pointing left: mirrored
  DrawArrow(290 - p, 126 - p, p + 310, p + 146);
  if (gPadPressed & PAD_LEFT) return Close(o, STATUS_CHOOSER_PREVIOUS);
  if (gPadPressed & PAD_RIGHT) return Close(o, STATUS_CHOOSER_NEXT);
}

void ListStatusMembers(GameObject* o) {
  switch (o->step) {
    case 0: {
      int n = 0;
      // Roster members are numbered from 1. Each takes the first live battle unit (id not 0) from
      // index 1 with its character id, so index 0, the list's end marker, is never stored.
      for (int member = 1; member <= PARTY_MEMBER_COUNT; ++member) {
        if (!PartyRoster[member].present) continue;
        for (int i = 1; i < BATTLE_UNIT_COUNT; ++i) {
          const BattleUnit& u = gBattleUnits[i];
          if (u.id == 0 || u.characterId != member) continue;
          StatusMemberList[n++] = static_cast<u8>(i);
          break;
        }
      }
      StatusMemberList[n] = 0;
      statusMemberIndex = 0;
      if (n == 0) {  // no party member on the map: nothing to page through
        actionDone = STATUS_MEMBERS_ENDED;
        o->kind = 0;
        return;
      }
      o->step = 1;
      return;
    }
    case 1: {
      // Cleared before each spawn so that step 2 waits for the new chooser's answer, not the
      // previous one.
      actionDone = 0;
      GameObject* c = SpawnObject();
      if (IsDummyObject(c)) return;  // try again next frame
      c->kind = KIND_STATUS_CHOOSER;
      StatusChooser* chooser = ObjectView<StatusChooser>(c);
      chooser->unit = &gBattleUnits[StatusMemberList[statusMemberIndex]];
      // With a single member there is nothing to page to, so the chooser draws no arrows and
      // ignores left and right.
      chooser->paging = ListLength() >= 2 ? 1 : 0;
      o->step = 2;
      return;
    }
    case 2: {
      const int n = ListLength();
      // While actionDone is still 0, none of the branches match and the pager keeps waiting.
      if (actionDone == STATUS_CHOOSER_CLOSED) {
        actionDone = STATUS_MEMBERS_ENDED;
        o->kind = 0;
      } else if (actionDone == STATUS_CHOOSER_PREVIOUS) {
        // The index wraps both ways: with 3 members, previous from 0 gives 2, and next from 2
        // gives 0.
        statusMemberIndex = static_cast<u8>(statusMemberIndex == 0 ? n - 1 : statusMemberIndex - 1);
        o->step = 1;
      } else if (actionDone == STATUS_CHOOSER_NEXT) {
        statusMemberIndex = static_cast<u8>(statusMemberIndex + 1 >= n ? 0 : statusMemberIndex + 1);
        o->step = 1;
      }
      return;
    }
    default:
      return;
  }
}

void ShowSpellListWindow(const BattleUnit* unit, int windowId) {
  gWindowLinePitch = 18;
  gWindowCursorTop = 9;
  const int n = CountSpells(unit);
  // The box is 18 lines per spell plus one row, and it sits lower the fewer spells there are: 2
  // spells give height 54 at screen y 82.
  OpenTextBox(windowId, SPELL_LIST_BOX.textX, 50, SPELL_LIST_BOX.width, 18 * (n + 1), 70, 9 * (10 - n) + 10, 0, 0);
  for (int k = 0; k < n; ++k) {
    const int spell = unit->spells[k];
    char name[SPELL_NAME_SIZE + 1] = {};
    if (spell < SPELL_NAME_COUNT)
      for (int i = 0; i < SPELL_NAME_SIZE; ++i) name[i] = gSpellNames[spell][i];
    PrintWindowText(SPELL_LIST_BOX.printX, 60 + 18 * k, 20, 0, 0, name);
  }
  OpenForSide(unit, windowId);
}

void ShowCarriedItemsWindow(const BattleUnit* unit, int windowId) {
  gWindowCursorTop = 9;
  const int first = unit->carriedItems[0], second = unit->carriedItems[1];
  const int n = (first != 0) + (second != 0);
  // Placed like the spell list: one item gives top 91.
  const int top = 9 * (10 - n) + 10;
  OpenTextBox(windowId, 0, 50, 144, 18 * (n + 1), 70, top, 0, 0);
  // Only the slots that hold an item are printed: the box was just composed
  // blank, and an empty slot's name (a record of spaces) printed below the
  // last line would write its blank cells over the box's bottom frame line.
  if (first != 0) PrintItemName(28, 60, 0, first);
  // With the first slot empty, the second item takes the first line.
  if (second != 0) PrintItemName(28, first != 0 ? 78 : 60, 0, second);
  OpenForSide(unit, windowId);
  SpawnItemIcon(first, 79, top + 10, true);
  // The second icon moves up the same way, to top + 10 when the first slot is empty.
  SpawnItemIcon(second, 79, top + 10 + (first != 0 ? 18 : 0), true);
}

}  // namespace KS_EDITION_NS
