// The command menu (kind 3, RunCommandMenu): the player's orders to one of
// his units during the player phase. The terrain window spawns it with the
// unit's tile in the high bytes of x and z. It offers Move, Action (Attack,
// Magic for a unit with spells, Item), Done, Examine and Push; a move may be
// cancelled until the unit acts, Examine and Push leave the turn open, Done
// (a facing) and every action end it. It starts the unit map object's
// commands, the attack targeting (kind 15), the pickers (31, 573), the spell
// and item targeting (27), the facing selector (16) and the push chooser
// (48), and waits for their answers in actionDone; when the unit's turn
// ends it clears uiBusy and frees itself.
//
// Windows: 30 the unit under the cursor, 31 the acting unit's panel, 52 the
// "Move" caption, 53 the main menu (five rows on the origin with a move
// left, else four), 54 and 55 the action menus, 57 moved aside while a
// picker is open, 60 messages.
#pragma once

#include "base/edition.h"
#include "base/types.h"
#include "logic/battle/spell_targeting.h"
#include "logic/core/game_object.h"
#include "logic/core/text_calls.h"

namespace KS_EDITION_NS {

struct BattleUnit;

inline constexpr u16 KIND_ATTACK_TARGETING = 15;
inline constexpr u16 KIND_ITEM_FLARE = 294;
inline constexpr int HIDDEN_ITEM_MAPS = 44;
inline constexpr u8 HIDDEN_ITEM_NONE = 99;  // row and column of an empty entry

inline constexpr int MOVE_CAPTION_WINDOW = 52;
inline constexpr int COMMAND_MAIN_WINDOW = 53;
inline constexpr int ACTION_MENU_WINDOW = 54;        // Attack, Magic, Item
inline constexpr int ACTION_MENU_SHORT_WINDOW = 55;  // Attack, Item
inline constexpr int COMMAND_MESSAGE_WINDOW = 60;

// A box the menu opens: its window, its place and size on screen, the
// words printed in it (the edition's own; the USA/Asia words before a
// language pack's) and its list's lines (0: not a list).
struct CommandBox {
  int window;
  ScreenBox box;
  const char* words;
  int lines;
};
// n = 0 the five-row menu, 1 the four-row menu, 2 the action menu, 3 the
// one without Magic, 4 the "Move" caption, 5 the message that Examine found
// nothing; past them a box of no window and no words.
CommandBox CommandMenuBox(int n);

// Steps of the menu (its object's `step`); the others do nothing.
enum CommandMenuStep : u16 {
  COMMAND_START = 0,
  COMMAND_OPEN_SHORT = 1,    // opens the four-row menu
  COMMAND_SHORT_ANSWERS = 2,
  COMMAND_MOVE = 7,
  COMMAND_DONE = 8,
  COMMAND_EXAMINE = 9,
  COMMAND_ACTIONS = 10,        // Attack, Magic, Item
  COMMAND_ACTIONS_SHORT = 11,  // Attack, Item
  COMMAND_ATTACK = 12,
  COMMAND_MAGIC = 13,
  COMMAND_PUSH = 15,
  COMMAND_FULL_ANSWERS = 16,  // substep 0 opens the five-row menu
  COMMAND_ITEM = 17,
  COMMAND_ACTION_END = 99,
  COMMAND_TURN_END = 100,
  COMMAND_FREE = 101,
};

struct CommandMenu {
  SVECTOR gtePos;
  u16 kind;
  u16 tick;
  u16 step;
  u16 step2;  // the sub-step
  u16 param;
  s16 x, y, z;  // high bytes: the origin's column (x) and row (z)
  u16 panelState;  // the cursor unit panel (window 30)
  u8 panelUnit;
  u8 currentColumn;  // the unit's tile now
  u8 currentRow;
  u8 moveLeft;           // the movement budget still usable
  u8 moveLeftAfterPath;  // what remains once the chosen path is walked
  u8 acted;              // 1 after Examine or Push
  u8 timer;
  BattleUnit* unit;
};
static_assert(IsObjectView<CommandMenu>());

// Per battle map: {row, column, item} twice; HIDDEN_ITEM_NONE for none.
struct HiddenItemRow {
  u8 row, column, item;
};
extern const HiddenItemRow HiddenItemTable[HIDDEN_ITEM_MAPS][2];
// The hidden item the last Examine found (0 none); 1 when it went to the
// stock because both hands were full.
extern u8 examineItem;
extern u8 examineItemStored;

// A child screen or action whose answer the spawner awaits in actionDone.
// A kind that nothing would run (no handler) or a spawn lost to a full pool
// answers `unanswered` at once (a cancel, or 99 for an action), so no wait
// hangs. The child gets the tile in the high bytes of x and z; `top` spawns
// from the top of the pool (after the objects it waits on).
GameObject* SpawnMenuChild(u16 kind, bool top, int row, int column, s32 unanswered);

// One item more in the party's stock: ids past the 150 counts are not
// counted, and a count stops at 0xFFFF.
void AddToItemStock(int item);

void RunCommandMenu(GameObject* o);  // kind 3

}  // namespace KS_EDITION_NS
