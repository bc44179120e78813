// The kinds of one effect family: particles, sprays, debris, rockfall,
// converging shards and streak columns. The family enters its handlers here
// and nowhere else; effect_kinds.h hands them to the kind table.
#pragma once

#include "logic/core/game_object.h"

namespace KS_EDITION_NS {

constexpr void AddParticleKinds(ObjectKindArray&) {}

}  // namespace KS_EDITION_NS
