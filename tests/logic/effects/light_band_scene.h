// What the ring-band and map-tint effect tests share: a kind run on a small
// fixture (unit 1 at 4,4, two more units, the target list on all three),
// options built in one expression, and the effects' own records.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "logic/effects/light_bands.h"
#include "tests/logic/effects/effect_test_scene.h"

namespace KS_EDITION_NS {

inline constexpr const char* kLightBandFixture =
    "seed 1\n"
    "targets 4,4 4,6 6,4\n"
    "state actionTargetRow=4 actionTargetColumn=4\n"
    "0 0 0 0 0 0 0 0 0\n"
    "0 0 0 0 0 0 0 0 0\n"
    "0 0 0 0 0 0 0 0 0\n"
    "0 0 0 0 0 0 0 0 0\n"
    "0 0 0 0 0@1 0 0@2 0 0\n"
    "0 0 0 0 0 0 0 0 0\n"
    "0 0 0 0 0@3 0 0 0 0\n"
    "0 0 0 0 0 0 0 0 0\n"
    "0 0 0 0 0 0 0 0 0\n";

inline EffectRunOptions LightKind(int kind, std::vector<std::pair<std::string, long long>> fields = {},
                                  int link = 0) {
  EffectRunOptions o = EffectScene::Kind(kind);
  o.row = o.column = 4;
  o.fields = std::move(fields);
  o.linkUnit = link;
  return o;
}

// The live objects of a kind, in slot order.
inline std::vector<GameObject*> LiveOfKind(u16 kind) {
  std::vector<GameObject*> out;
  for (GameObject& o : ObjectPool)
    if (o.kind == kind) out.push_back(&o);
  return out;
}

}  // namespace KS_EDITION_NS
