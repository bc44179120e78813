#include "logic/battle/battle_objects.h"
#include "logic/battle/command_responder.h"
#include "logic/battle/stage_grids.h"
#include "logic/core/battle_units.h"
#include "logic/core/object_views.h"

namespace KS_EDITION_NS {

// Until the unit map object is built, each one answers the requests posted
// in its unit's cell at once, so that no battle command waits for ever.
void RunUnitMapObject(GameObject* o) {
  const BattleUnit* unit = ObjectView<UnitMapObject>(o)->unit;
  if (!unit || unit->id == 0 || !unit->spriteObject) return;
  const GameObject* sprite = unit->spriteObject;
  const int row = sprite->z >> 8, column = sprite->x >> 8;
  if (UnitAtTile(static_cast<u8>(row), static_cast<u8>(column)) != sprite) return;
  AnswerUnitRequest(row, column);
}

}  // namespace KS_EDITION_NS
