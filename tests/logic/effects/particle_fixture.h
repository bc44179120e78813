// The small fixture the particle family's sprays, debris and auras run on:
// unit 1 at 3,3 and unit 2 at 3,1 of a plain 5 x 5 map, seed 1; and a kind
// placed on a tile of it.
#pragma once

#include "tests/logic/effects/effect_test_scene.h"

namespace KS_EDITION_NS {

inline constexpr const char* kParticleUnits =
    "0 0 0 0 0\n"
    "0 0 0 0 0\n"
    "0 0 0 0 0\n"
    "0 0@2 0 0@1 0\n"
    "0 0 0 0 0\n"
    "seed 1\n";

inline EffectRunOptions ParticleKindAt(u16 kind, int row = 3, int column = 3) {
  EffectRunOptions o = EffectScene::Kind(kind);
  o.row = row, o.column = column;
  return o;
}

}  // namespace KS_EDITION_NS
