// The spawner fields of one effect family's kinds (effect_fields.h); the
// family adds its rows here.
#include <cstddef>

#include "logic/effects/orb_mesh.h"
#include "logic/effects/orbiting_prisms.h"
#include "logic/effects/spiral_rings.h"
#include "tools/fx/effect_fields.h"

namespace KS_EDITION_NS {

namespace {

// The SPIRAL_TILE row is written out by hand: it gives a state offset and a width of 2 bytes, and
// its setter narrows the value to s16 before storing it through SpiralTileOf. A maintainer who
// changes that member's type must update the width and the cast together.
constexpr EffectField kFigureRows[] = {
    KS_EFFECT_FIELD(KIND_DEFORMED_ORB, KIND_DEFORMED_ORB, "size", DeformedOrb, size),
    KS_EFFECT_FIELD(KIND_DEFORMED_ORB, KIND_DEFORMED_ORB, "a1", DeformedOrb, a1),
    KS_EFFECT_FIELD(KIND_DEFORMED_ORB, KIND_DEFORMED_ORB, "a2", DeformedOrb, a2),
    KS_EFFECT_FIELD(KIND_DEFORMED_ORB, KIND_DEFORMED_ORB, "a3", DeformedOrb, a3),
    KS_EFFECT_FIELD(KIND_ORBITING_PRISMS, KIND_ORBITING_PRISMS, "defeat", OrbitingPrisms, defeat),
    EffectField{KIND_SPIRAL_TILE, KIND_SPIRAL_TILE, "index", SPIRAL_TILE_STATE_OFFSET, 2,
                [](GameObject* o, long long v) { SpiralTileOf(o)->index = static_cast<s16>(v); }},
    KS_EFFECT_FIELD(KIND_SPAWN_HIT_KIND, KIND_SPAWN_HIT_KIND, "n", HitKindDispatch, n),
};

}  // namespace

// The rows above are reachable from other files only through this table, because they sit in an
// unnamed namespace.
const EffectFieldTable kFigureFields = FieldTable(kFigureRows);

}  // namespace KS_EDITION_NS
