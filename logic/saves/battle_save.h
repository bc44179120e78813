// The live battle packed into the in-battle save record: the roster, the
// units with their tiles, the story's progress, the map cursor and camera,
// and the chests, boxes and blocks on the map.
#pragma once

#include "base/edition.h"

namespace KS_EDITION_NS {

// The live battle into *gBattleBlock, before an in-battle save; at most 20
// chests, 10 boxes and 10 kind-591 objects are recorded.
void PackBattleBlock();

}  // namespace KS_EDITION_NS
