// Default until the scene camera is built: it does nothing, as it does
// outside story scenes.
#include "logic/core/camera_follower.h"

namespace KS_EDITION_NS {

void RunCameraFollower(GameObject*) {}

}  // namespace KS_EDITION_NS
