/*
 * Sets a sprite's mirror and back-view flags from its facing plus camera yaw. For example, a sum
 * of 3000 has bit 11 set, so it is mirrored, and (3000 >> 10) & 3 is 2, so it shows its back.
 */
#include "logic/render/unit_facing.h"

#include "logic/core/object_views.h"
#include "logic/render/map_camera.h"

namespace KS_EDITION_NS {

void UnitFacingToCamera(GameObject* sprite) {
  SpriteObject* s = ObjectView<SpriteObject>(sprite);
  const s32 a = MapCamera.camRot.vy + s->facing + s->facingJitter;
  s->mirror = static_cast<u8>((a >> 11) & 1);
  const int quadrant = (a >> 10) & 3;
  s->backView = quadrant == 1 || quadrant == 2 ? 1 : 0;
}

}  // namespace KS_EDITION_NS
