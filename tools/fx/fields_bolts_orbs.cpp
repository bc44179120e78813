// The spawner fields of one effect family's kinds (effect_fields.h): bolts,
// orbs, charged strikes, orbiting and gathering sparks.
#include <cstddef>

#include "logic/effects/bolt_relays.h"
#include "logic/effects/charged_strikes.h"
#include "logic/effects/gathering_orbs.h"
#include "tools/fx/effect_fields.h"

namespace KS_EDITION_NS {

namespace {

#define KS_FIELD(first, last, name, View, member) \
  EffectField { first, last, name, static_cast<u16>(offsetof(View, member)), sizeof(View::member) }

constexpr EffectField kBoltOrbRows[] = {
    KS_FIELD(KIND_CHARGED_STRIKE, KIND_CHARGED_STRIKE, "defeat", ChargedStrike, defeat),
    KS_FIELD(KIND_DESCENDING_BOLT, KIND_DESCENDING_BOLT, "palette", BoltPiece, palette),
    KS_FIELD(KIND_BOLT_THEN_BURST, KIND_BOLT_THEN_BURST, "countdown", BoltRelay, countdown),
    KS_FIELD(KIND_BOLT_THEN_BURST, KIND_BOLT_THEN_BURST, "offset", BoltRelay, offset),
    KS_FIELD(KIND_BOLT_THEN_BURST, KIND_BOLT_THEN_BURST, "palette", BoltRelay, palette),
    KS_FIELD(KIND_GATHER_TARGET, KIND_GATHER_TARGET, "defeat", GatherTarget, defeat),
};

#undef KS_FIELD

}  // namespace

const EffectFieldTable kBoltOrbFields = {kBoltOrbRows, sizeof(kBoltOrbRows) / sizeof(kBoltOrbRows[0])};

}  // namespace KS_EDITION_NS
