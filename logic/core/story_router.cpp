// Defaults until the story router is built: both states stay idle.
#include "logic/core/story_router.h"

namespace KS_EDITION_NS {

void RouteStory() {}
void SetUpScene() {}

}  // namespace KS_EDITION_NS
