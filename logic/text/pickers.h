// The item and spell pickers of the command menu. The menu spawns the
// picker with the acting unit in `unit`, then waits for actionDone: 1
// cancelled (gInputLocked stays set), 2 chosen (currentSpell, and for an
// item pickedItem / pickedItemSlot, the carried slot emptied; gInputLocked
// cleared). An item that cannot be used in battle and a spell the unit's
// magic points do not cover are shown greyed and never chosen.
//
// Windows: 56 the list, 60 and 61 the description box that follows the
// highlighted line, 62 the spell picker's magic-point box; the terrain
// window 30 is closed when a picker opens.
#pragma once

#include "base/edition.h"
#include "base/types.h"
#include "logic/core/game_object.h"
#include "logic/core/text_calls.h"

namespace KS_EDITION_NS {

struct BattleUnit;

inline constexpr u16 KIND_SPELL_PICKER = 31;
inline constexpr u16 KIND_ITEM_PICKER = 573;
inline constexpr s32 PICKER_CANCELLED = 1;
inline constexpr s32 PICKER_CHOSEN = 2;
inline constexpr int SPELL_PAGE_LAST = 6;  // full-list pages 0..6 of ten spells
// The list boxes: the carried items (an icon beside each name) and the
// spells (the status screen's spell list has the same box).
inline constexpr TextBoxPlace ITEM_PICKER_BOX = {0, 136, 28};
inline constexpr TextBoxPlace SPELL_LIST_BOX = {0, 144, 12};

struct Picker {
  SVECTOR gtePos;
  u16 kind;
  u16 tick;
  u16 step;   // 0 first frame, 1 waiting
  u16 step2;  // description box: 0 open it, 1 follow the cursor
  u16 param;
  s16 x, y, z;
  s16 page;  // spell picker's full-list mode
  s8 lastDescribed;  // the entry described last; -1 none
  BattleUnit* unit;  // set by the spawner
};
static_assert(IsObjectView<Picker>());

void RunItemPicker(GameObject* o);   // kind 573
void RunSpellPicker(GameObject* o);  // kind 31

// The magic points a spell costs; -1 for an id past the spell records.
int SpellCost(int spell);
// An item's full-width name at text (x, y) of the boxes in `colour` (1
// greyed): through the language pack's one-byte names when it replaced
// them (USA/Asia), read within the record's width; nothing for an item past
// the table.
void PrintItemName(int x, int y, int colour, int item);
// The unit's spells before the first empty entry of its ten.
int CountSpells(const BattleUnit* unit);

}  // namespace KS_EDITION_NS
