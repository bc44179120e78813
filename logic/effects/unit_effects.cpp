#include "logic/effects/unit_effects.h"

#include "logic/battle/stage_grids.h"
#include "logic/core/game_state.h"
#include "logic/core/object_views.h"
#include "logic/effects/effect_handshake.h"

namespace KS_EDITION_NS {

namespace {

// The sprite of the unit standing on the object's own tile, or null.
GameObject* UnitOnTile(const GameObject* o) {
  return UnitAtTile(static_cast<u8>(static_cast<u16>(o->z) >> 8), static_cast<u8>(static_cast<u16>(o->x) >> 8));
}

}  // namespace

void RunHandshakeEffect(GameObject* o) {
  effectDone = 1;
  o->kind = 0;
}

void RunTransformation(GameObject* o) {
  if (o->step == 0) {
    if (GameObject* sprite = UnitOnTile(o)) Drawn(sprite)->hidden = 1;
    o->step = 1;
    return;
  }
  if (gState.transformDone == 0) return;
  // The unit on the tile now: the new unit once the old one has turned.
  if (GameObject* sprite = UnitOnTile(o)) Drawn(sprite)->hidden = 0;
  o->kind = 0;
}

}  // namespace KS_EDITION_NS
