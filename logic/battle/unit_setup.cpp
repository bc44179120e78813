#include "logic/battle/unit_setup.h"

#include "logic/core/game_object.h"
#include "logic/core/service_trace.h"
#include "logic/story/map_events.h"

namespace KS_EDITION_NS {

u16 SceneSpriteRows[SCENE_SPRITE_ROWS][SCENE_SPRITE_IDS];

void SpawnBattleObjects() {
  TraceService("SpawnBattleObjects", {});
  // Map cursor and its highlight, the compass, the sky, the turn
  // controller, the terrain window, the system menu and the map-object placer.
  for (u16 kind : {49, 47, 19, 405, 13, 30, 425, 43}) {
    GameObject* o = SpawnObject();
    if (!IsDummyObject(o)) o->kind = kind;
  }
  SetUpMapEvents();
}

}  // namespace KS_EDITION_NS
