// The story router (primary 15) and the scene set-up (primary 12, 18, 19, 26).
#pragma once

#include "editions/edition.h"

namespace KS_EDITION_NS {

void RouteStory();
void SetUpScene();

}  // namespace KS_EDITION_NS
