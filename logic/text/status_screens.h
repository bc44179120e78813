// The unit status chooser (kind 595) and the party status screen (kind
// 596). The chooser shows a unit's status window (32) with its portrait
// (kind 575) and a small menu (window 60: "Skill", "Spell", "Items" as the
// unit has them) whose cursor switches the detail list (window 61) live;
// cross closes it (actionDone 99), and with paging left and right close it
// with 1 (previous member) or 2 (next member). The party screen runs the
// chooser for each party member on the map in turn and answers 100 when it
// has ended; with no member on the map it answers 100 at once.
#pragma once

#include "base/edition.h"
#include "base/types.h"
#include "logic/core/game_object.h"

namespace KS_EDITION_NS {

struct BattleUnit;

inline constexpr u16 KIND_STATUS_CHOOSER = 595;
inline constexpr u16 KIND_STATUS_MEMBERS = 596;
inline constexpr s32 STATUS_CHOOSER_PREVIOUS = 1;
inline constexpr s32 STATUS_CHOOSER_NEXT = 2;
inline constexpr s32 STATUS_CHOOSER_CLOSED = 99;
inline constexpr s32 STATUS_MEMBERS_ENDED = 100;
inline constexpr int STATUS_MEMBER_LIST_SIZE = 13;

// Kind 595. The spawner sets `unit` (a chooser without one closes at once)
// and `paging`.
struct StatusChooser {
  SVECTOR gtePos;
  u16 kind;
  u16 tick;
  u16 step;   // 0 set up the status page, 1 running
  u16 step2;  // the menu: 0 none, 1 spells, 2 items, 3 both
  u16 param;
  s16 x, y, z;
  u16 page;  // 0 status, 1 spell list, 2 carried items
  u8 paging;
  BattleUnit* unit;
  GameObject* portrait;  // kind 575
};
static_assert(IsObjectView<StatusChooser>());

// The gBattleUnits indices of the party members on the map, in roster
// order, ended by 0; and the entry shown.
extern u8 StatusMemberList[STATUS_MEMBER_LIST_SIZE];
extern u8 statusMemberIndex;

void RunStatusChooser(GameObject* o);  // kind 595
void ListStatusMembers(GameObject* o);  // kind 596

// The detail lists of a unit in window `windowId`: its spell names, or its
// carried items' names with their icons.
void ShowSpellListWindow(const BattleUnit* unit, int windowId);
void ShowCarriedItemsWindow(const BattleUnit* unit, int windowId);

}  // namespace KS_EDITION_NS
