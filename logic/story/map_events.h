// The map events of a battle map: SetUpMapEvents spawns the current map's
// event objects; the stage loader calls it last. Default until the map
// events are built: no map has any.
#pragma once

#include "base/edition.h"

namespace KS_EDITION_NS {

void SetUpMapEvents();

}  // namespace KS_EDITION_NS
