// The kinds of one effect family: lightning bolts and arcs, orbs and orb
// shots, charged strikes, orbiting sparks and gathering orbs. The family
// enters its handlers here and nowhere else; effect_kinds.h hands them to the
// kind table.
#pragma once

#include "logic/core/game_object.h"
#include "logic/effects/bolt_relays.h"
#include "logic/effects/charged_strikes.h"
#include "logic/effects/gathering_orbs.h"

namespace KS_EDITION_NS {

constexpr void AddBoltOrbKinds(ObjectKindArray& t) {
  t[KIND_BOLT_BURST_RELAY] = RunBoltBurstRelay;
  t[KIND_BOLT_BURST_RELAY_DEFEAT] = RunBoltBurstRelay;
  t[KIND_BOLT_THEN_BURST] = RunBoltThenBurst;
  t[KIND_SPINNING_OCTAHEDRON] = RunSpinningOctahedron;
  t[KIND_STRIKE_RELAY] = RunStrikeRelay;
  t[KIND_STRIKE_RELAY_DEFEAT] = RunStrikeRelay;
  t[KIND_CHARGED_STRIKE] = RunChargedStrike;
  t[KIND_FALLING_BOLT] = RunFallingBolt;
  t[KIND_CHARGE_DEFEAT_RELAY] = RunChargeDefeatRelay;
  t[KIND_DESCENDING_BOLT] = RunDescendingBolt;
  t[KIND_GATHER_CAST] = RunGatherCast;
  t[KIND_GATHER_ORB] = RunGatherOrb;
  t[KIND_GATHER_TARGET] = RunGatherTarget;
  t[KIND_GATHER_DEFEAT] = RunGatherDefeat;
}

}  // namespace KS_EDITION_NS
