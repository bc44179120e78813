#include "logic/battle/battle_objects.h"

namespace KS_EDITION_NS {

void RunUnitMapObject(GameObject*) {}

}  // namespace KS_EDITION_NS
