// The examine command (kind 567): a unit takes the item held by the object
// on a neighbouring tile (a chest). It asks the object for its item (19),
// puts the item into a free hand or, with both hands full, into the supply
// wagon (itemTable), turns the unit and the object toward each other (20),
// has the unit strike the object open and hands the item over (18), then
// ends with actionDone 99 once the object has cleared its cell.
//
// The spawner (the chest dialog) puts the unit's tile in the object's tile
// bytes and the examined tile in actionTargetRow/Column.
#pragma once

#include "base/edition.h"
#include "base/types.h"
#include "logic/core/game_object.h"

namespace KS_EDITION_NS {

struct BattleUnit;

inline constexpr u16 KIND_EXAMINE_ACTION = 567;
inline constexpr u16 SOUND_ITEM_FOUND = 0x1324;
inline constexpr u16 SOUND_NOTHING_FOUND = 0x1384;

struct ExamineAction {
  SVECTOR gtePos;
  u16 kind;
  u16 tick;
  u16 step;
  u16 step2;  // step 99: 1 once the camera was released
  u16 param;
  s16 x, y, z;   // the unit's tile in the high bytes of x and z
  s8 targetRow;  // the examined tile
  s8 targetColumn;
  u8 handsFull;   // both carried items were set when the command began
  u8 cameraRuns;  // 0: the camera move never ran (pool full)
  u8 pad[4];
  BattleUnit* unit;
  GameObject* sprite;
};
static_assert(IsObjectView<ExamineAction>());

void RunExamineAction(GameObject* o);

}  // namespace KS_EDITION_NS
