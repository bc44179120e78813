// The spawner fields of one effect family's kinds (effect_fields.h); the
// family adds its rows here.
#include "tools/fx/effect_fields.h"

namespace KS_EDITION_NS {

const EffectFieldTable kBoltOrbFields = {nullptr, 0};

}  // namespace KS_EDITION_NS
