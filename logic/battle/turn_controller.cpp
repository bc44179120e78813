#include "logic/battle/turn_controller.h"

#include "logic/battle/battle_objects.h"
#include "logic/battle/stage_grids.h"
#include "logic/core/game_state.h"
#include "logic/render/map_camera.h"

namespace KS_EDITION_NS {

u8 enemyPhase;
u8 battleEventBusy;
u8 gridShown;

namespace {
constexpr u32 kResumedBattle = 23;
}  // namespace

void RunTurnController(GameObject* o) {
  if (gState.outcome) {
    o->kind = 0;
    return;
  }
  if (o->step != 0) return;
  o->step = 1;
  if (gState.primary == kResumedBattle) return;  // the saved camera stays
  MapCamera.camRot.vx = 384;
  MapCamera.camRot.vy = 512;
  MapCamera.camZoom.vz = 640;
  mapCursorX = centreColumn;
  mapCursorZ = centreRow;
}

}  // namespace KS_EDITION_NS
