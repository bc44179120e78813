// The kinds of one effect family: lightning bolts and arcs, orbs and orb
// shots, charged strikes, orbiting sparks and gathering orbs. The family
// enters its handlers here and nowhere else; effect_kinds.h hands them to the
// kind table.
#pragma once

#include "logic/core/game_object.h"
#include "logic/effects/bolt_relays.h"
#include "logic/effects/charged_strikes.h"
#include "logic/effects/arc_volleys.h"
#include "logic/effects/gathering_orbs.h"
#include "logic/effects/halo_orbs.h"
#include "logic/effects/orb_shots.h"
#include "logic/effects/orb_lightning.h"
#include "logic/effects/orbit_sparks.h"
#include "logic/effects/storm_arcs.h"

namespace KS_EDITION_NS {

// Fills the bolt and orb slots of the kind table: each assignment stores a handler at the index
// given by the kind number, so objects of that kind run it. An assignment replaces whatever an
// earlier one put at the same index, so a kind number that another family also sets ends up with
// whichever handler is written last.
constexpr void AddBoltOrbKinds(ObjectKindArray& t) {
  // A hit kind and its defeat counterpart share one handler, which has to read o->kind to tell
  // them apart; the same holds for the two strike relays below.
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
  t[KIND_ORB_SUMMON] = RunOrbSummon;
  t[KIND_RISING_ORB] = RunRisingOrb;
  t[KIND_ORB_SHOT] = RunOrbShot;
  t[KIND_ORB_STRIKE] = RunOrbStrike;
  t[KIND_ORB_PROJECTILE] = RunOrbProjectile;
  t[KIND_ORBIT_SPARKS] = RunOrbitSparks;
  t[KIND_ORBIT_PAIR] = RunOrbitPair;
  t[KIND_ORBIT_DEFEAT_RELAY] = RunOrbitDefeatRelay;
  t[KIND_ARC_VOLLEY_SINGLE] = RunArcVolleySingle;
  t[KIND_ARC_VOLLEY_AREA] = RunArcVolleyArea;
  t[KIND_ARC_RIBBON] = RunArcRibbon;
  t[KIND_TRAIL_ARC_VOLLEY_SINGLE] = RunTrailArcVolleySingle;
  t[KIND_TRAIL_ARC_VOLLEY_AREA] = RunTrailArcVolleyArea;
  t[KIND_TRAIL_ARC_RIBBON] = RunTrailArcRibbon;
  t[KIND_HOMING_SPARK_VOLLEY] = RunHomingSparkVolley;
  t[KIND_HOMING_SPARK] = RunHomingSpark;
  t[KIND_EASING_SPARK] = RunEasingSpark;
  t[KIND_MEETING_ARCS] = RunMeetingArcs;
  t[KIND_ARC_POLE] = RunArcPole;
  t[KIND_ARC_RELEASE] = RunArcRelease;
  t[KIND_STORM_BOLTS] = RunStormBolts;
  // The plain and wide halo orbs run the same code, so any difference between them has to come
  // from the object's kind or from its spawner fields.
  t[KIND_HALO_ORB] = RunHaloOrb;
  t[KIND_WIDE_HALO_ORB] = RunHaloOrb;
  t[KIND_FALLING_ORB] = RunFallingOrb;
  t[KIND_ORB_LIGHTNING_CAST] = RunOrbLightningCast;
  t[KIND_SPIRAL_ORB] = RunSpiralOrb;
  t[KIND_BOLT_NODE] = RunBoltNode;
}

}  // namespace KS_EDITION_NS
