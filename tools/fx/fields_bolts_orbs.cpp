// The spawner fields of one effect family's kinds (effect_fields.h): bolts,
// orbs, charged strikes, orbiting and gathering sparks.
#include <cstddef>

#include "logic/effects/bolt_relays.h"
#include "logic/effects/charged_strikes.h"
#include "logic/effects/arc_volleys.h"
#include "logic/effects/gathering_orbs.h"
#include "logic/effects/orb_shots.h"
#include "logic/effects/orb_lightning.h"
#include "logic/effects/orbit_sparks.h"
#include "logic/effects/storm_arcs.h"
#include "tools/fx/effect_fields.h"

namespace KS_EDITION_NS {

namespace {

// Each row pairs two kinds with a field name, a view type and the member that name writes; the
// brace row in fields_figures.cpp shows what an EffectField holds: the two kinds, the name, a
// state offset, a width in bytes and a setter taking the object and a long long. Most rows repeat
// one kind, but KIND_RISING_ORB is paired with KIND_ORB_SHOT. The axis names follow array order,
// not their letters: "dz" writes index 1 and "dy" writes index 2, so an arc ribbon given dz 5 gets
// delta[1] = 5.
constexpr EffectField kBoltOrbRows[] = {
    KS_EFFECT_FIELD(KIND_CHARGED_STRIKE, KIND_CHARGED_STRIKE, "defeat", ChargedStrike, defeat),
    KS_EFFECT_FIELD(KIND_DESCENDING_BOLT, KIND_DESCENDING_BOLT, "palette", BoltPiece, palette),
    KS_EFFECT_FIELD(KIND_BOLT_THEN_BURST, KIND_BOLT_THEN_BURST, "countdown", BoltRelay, countdown),
    KS_EFFECT_FIELD(KIND_BOLT_THEN_BURST, KIND_BOLT_THEN_BURST, "offset", BoltRelay, offset),
    KS_EFFECT_FIELD(KIND_BOLT_THEN_BURST, KIND_BOLT_THEN_BURST, "palette", BoltRelay, palette),
    KS_EFFECT_FIELD(KIND_GATHER_TARGET, KIND_GATHER_TARGET, "defeat", GatherTarget, defeat),
    KS_EFFECT_FIELD(KIND_ARC_RIBBON, KIND_ARC_RIBBON, "dx", ArcPiece, delta[0]),
    KS_EFFECT_FIELD(KIND_ARC_RIBBON, KIND_ARC_RIBBON, "dz", ArcPiece, delta[1]),
    KS_EFFECT_FIELD(KIND_ARC_RIBBON, KIND_ARC_RIBBON, "dy", ArcPiece, delta[2]),
    KS_EFFECT_FIELD(KIND_ARC_RIBBON, KIND_ARC_RIBBON, "palette", ArcPiece, palette),
    KS_EFFECT_FIELD(KIND_TRAIL_ARC_RIBBON, KIND_TRAIL_ARC_RIBBON, "dx", ArcPiece, delta[0]),
    KS_EFFECT_FIELD(KIND_TRAIL_ARC_RIBBON, KIND_TRAIL_ARC_RIBBON, "dz", ArcPiece, delta[1]),
    KS_EFFECT_FIELD(KIND_TRAIL_ARC_RIBBON, KIND_TRAIL_ARC_RIBBON, "dy", ArcPiece, delta[2]),
    KS_EFFECT_FIELD(KIND_TRAIL_ARC_RIBBON, KIND_TRAIL_ARC_RIBBON, "palette", ArcPiece, palette),
    KS_EFFECT_FIELD(KIND_HOMING_SPARK, KIND_HOMING_SPARK, "dx", ArcPiece, delta[0]),
    KS_EFFECT_FIELD(KIND_HOMING_SPARK, KIND_HOMING_SPARK, "dz", ArcPiece, delta[1]),
    KS_EFFECT_FIELD(KIND_HOMING_SPARK, KIND_HOMING_SPARK, "dy", ArcPiece, delta[2]),
    KS_EFFECT_FIELD(KIND_HOMING_SPARK, KIND_HOMING_SPARK, "palette", ArcPiece, palette),
    KS_EFFECT_FIELD(KIND_ORB_PROJECTILE, KIND_ORB_PROJECTILE, "dx", OrbFlight, flight[0]),
    KS_EFFECT_FIELD(KIND_ORB_PROJECTILE, KIND_ORB_PROJECTILE, "dz", OrbFlight, flight[1]),
    KS_EFFECT_FIELD(KIND_ORB_PROJECTILE, KIND_ORB_PROJECTILE, "dy", OrbFlight, flight[2]),
    KS_EFFECT_FIELD(KIND_RISING_ORB, KIND_ORB_SHOT, "dx", OrbFlight, flight[0]),
    KS_EFFECT_FIELD(KIND_RISING_ORB, KIND_ORB_SHOT, "dz", OrbFlight, flight[1]),
    KS_EFFECT_FIELD(KIND_RISING_ORB, KIND_ORB_SHOT, "dy", OrbFlight, flight[2]),
    KS_EFFECT_FIELD(KIND_ORBIT_SPARKS, KIND_ORBIT_SPARKS, "defeat", OrbitSparks, defeat),
    KS_EFFECT_FIELD(KIND_ORBIT_PAIR, KIND_ORBIT_PAIR, "angle", OrbitPair, startAngle),
    KS_EFFECT_FIELD(KIND_ORBIT_PAIR, KIND_ORBIT_PAIR, "vertical", OrbitPair, vertical),
    KS_EFFECT_FIELD(KIND_ORBIT_PAIR, KIND_ORBIT_PAIR, "palette", OrbitPair, palette),
    KS_EFFECT_FIELD(KIND_EASING_SPARK, KIND_EASING_SPARK, "tx", EasingSpark, target[0]),
    KS_EFFECT_FIELD(KIND_EASING_SPARK, KIND_EASING_SPARK, "ty", EasingSpark, target[1]),
    KS_EFFECT_FIELD(KIND_EASING_SPARK, KIND_EASING_SPARK, "tz", EasingSpark, target[2]),
    KS_EFFECT_FIELD(KIND_EASING_SPARK, KIND_EASING_SPARK, "life", EasingSpark, life),
    KS_EFFECT_FIELD(KIND_ARC_POLE, KIND_ARC_POLE, "goal", ArcPole, goalX),
    KS_EFFECT_FIELD(KIND_SPIRAL_ORB, KIND_SPIRAL_ORB, "radius", SpiralOrb, radius),
    KS_EFFECT_FIELD(KIND_SPIRAL_ORB, KIND_SPIRAL_ORB, "angle", SpiralOrb, angle),
    KS_EFFECT_FIELD(KIND_BOLT_NODE, KIND_BOLT_NODE, "mode", BoltNode, mode),
    KS_EFFECT_FIELD(KIND_BOLT_NODE, KIND_BOLT_NODE, "depth", BoltNode, depth),
};

}  // namespace

// The row count is the array's size divided by one row's size, 37 here, so adding or removing a
// row above changes it without editing this line; the other family files pass their arrays to
// FieldTable instead. The rows sit in an unnamed namespace, so this table is the only way code in
// other files can reach them. Within one kind no field name repeats, while the same name, such as
// "palette", can appear under several kinds and views.
const EffectFieldTable kBoltOrbFields = {kBoltOrbRows, sizeof(kBoltOrbRows) / sizeof(kBoltOrbRows[0])};

}  // namespace KS_EDITION_NS
