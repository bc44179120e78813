#include "logic/battle/unit_setup.h"

#include "logic/core/service_trace.h"

namespace KS_EDITION_NS {

u16 SceneSpriteRows[SCENE_SPRITE_ROWS][SCENE_SPRITE_IDS];

void SetUnitSpritePointers() { TraceService("SetUnitSpritePointers", {}); }
void SpawnBattleObjects() { TraceService("SpawnBattleObjects", {}); }

}  // namespace KS_EDITION_NS
