// Default until the event-scene entry is built: the state stays idle.
#include "logic/core/event_scene.h"

namespace KS_EDITION_NS {

void EnterEventScene() {}

}  // namespace KS_EDITION_NS
