// The kinds of one effect family: ring bands, domes, spheres, light columns
// and pillars, map tint and scale. The family enters its handlers here and
// nowhere else; effect_kinds.h hands them to the kind table.
#pragma once

#include "logic/core/game_object.h"

namespace KS_EDITION_NS {

constexpr void AddLightBandKinds(ObjectKindArray&) {}

}  // namespace KS_EDITION_NS
