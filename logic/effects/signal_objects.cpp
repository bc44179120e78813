/*
 * Three one-call objects, each doing its single action on its first run and then clearing its own
 * kind to free itself; of the three, only the done signal writes effectDone here.
 */
#include "logic/effects/signal_objects.h"

#include "logic/stage/stage_grids.h"
#include "logic/core/object_views.h"
#include "logic/core/effect_handshake.h"
#include "logic/effects/effect_common.h"
#include "logic/stage/mesh_heights.h"
#include "logic/stage/scene_helpers.h"

namespace KS_EDITION_NS {

void RunDoneSignal(GameObject* o) {
  effectDone = 1;
  o->kind = 0;
}

void RunSpawnRelay197(GameObject* o) {
  // The glow ends the handshake; one that cannot run ends it at once.
  GameObject* child = SpawnHandshakeChild(o, KIND_CAST_SPARKLE_GLOW, &effectDone, u32{1});
  // A dummy child is left untouched; only a real glow gets mode 1 and the relay's link.
  if (!IsDummyObject(child)) {
    LinkedEffect* glow = ObjectView<LinkedEffect>(child);
    glow->mode = 1;
    glow->link = ObjectView<LinkedEffect>(o)->link;
  }
  o->kind = 0;
}

void RunRaiseThreeFaces(GameObject* o) {
  for (int row : {5, 6, 7}) AddFaceHeight(MapTileAt(row, 20), 1, 64);
  o->kind = 0;
}

}  // namespace KS_EDITION_NS
