// Every effect family's kinds for the kind table. Each family enters its
// handlers in its own kinds_<family>.h; this file only calls them.
#pragma once

#include "logic/core/game_object.h"
#include "logic/effects/kinds_bolts_orbs.h"
#include "logic/effects/kinds_figures.h"
#include "logic/effects/kinds_groundwork.h"
#include "logic/effects/kinds_light_bands.h"
#include "logic/effects/kinds_particles.h"
#include "logic/effects/kinds_unit_glows.h"

namespace KS_EDITION_NS {

constexpr void AddEffectKinds(ObjectKindArray& t) {
  AddGroundworkKinds(t);
  AddUnitGlowKinds(t);
  AddLightBandKinds(t);
  AddBoltOrbKinds(t);
  AddParticleKinds(t);
  AddFigureKinds(t);
}

}  // namespace KS_EDITION_NS
