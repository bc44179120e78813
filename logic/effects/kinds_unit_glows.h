// The kinds of one effect family: patterned unit glows, unit copies, healing
// shimmers, the spiral orbiter, cone rays and the rune circle. The family
// enters its handlers here and nowhere else; effect_kinds.h hands them to the
// kind table.
#pragma once

#include "logic/core/game_object.h"

namespace KS_EDITION_NS {

constexpr void AddUnitGlowKinds(ObjectKindArray&) {}

}  // namespace KS_EDITION_NS
