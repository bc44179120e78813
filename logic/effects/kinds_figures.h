// The kinds of one effect family: computed figures, the orb mesh and the
// staged casts. The family enters its handlers here and nowhere else;
// effect_kinds.h hands them to the kind table.
#pragma once

#include "logic/core/game_object.h"
#include "logic/effects/folding_box.h"
#include "logic/effects/orb_mesh.h"
#include "logic/effects/orbiting_prisms.h"

namespace KS_EDITION_NS {

constexpr void AddFigureKinds(ObjectKindArray& t) {
  t[KIND_FOLDING_BOX] = RunCubeCage;
  t[KIND_DEFORMED_ORB] = RunDeformedOrb;
  t[KIND_ORBITING_PRISMS] = RunOrbitingPrisms;
  t[KIND_ORBITING_PRISMS_DEFEAT] = RunOrbitingPrismsDefeat;
}

}  // namespace KS_EDITION_NS
