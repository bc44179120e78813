#include "logic/render/sprites.h"

#include "host/gpu/libgpu.h"
#include "logic/core/display_buffers.h"

namespace KS_EDITION_NS {

// Default until the sprite tables are built: the quad covers the object's
// rectangle, its texture fields stay as the pool set them.
void DrawFlatSprite(OtToken* ot, GameObject* o) {
  const SpriteDrawFields* d = Drawn(o);
  if (d->hidden) return;
  POLY_FT4* q = TakePrimQuad();
  if (!q) return;
  q->x0 = q->x2 = d->x;
  q->x1 = q->x3 = d->right;
  q->y0 = q->y1 = d->y;
  q->y2 = q->y3 = d->bottom;
  int entry = FRAME_OT_SIZE - 1 - d->depthBias;
  if (entry < 0) entry = 0;
  if (entry >= FRAME_OT_SIZE) entry = FRAME_OT_SIZE - 1;
  AddPrim(&ot[entry], q);
}

void RunMarker(GameObject* o) {
  if (o->step == 0) o->step = 1;
}

}  // namespace KS_EDITION_NS
