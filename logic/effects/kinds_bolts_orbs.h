// The kinds of one effect family: lightning bolts and arcs, orbs and orb
// shots, charged strikes, orbiting sparks and gathering orbs. The family
// enters its handlers here and nowhere else; effect_kinds.h hands them to the
// kind table.
#pragma once

#include "logic/core/game_object.h"

namespace KS_EDITION_NS {

constexpr void AddBoltOrbKinds(ObjectKindArray&) {}

}  // namespace KS_EDITION_NS
