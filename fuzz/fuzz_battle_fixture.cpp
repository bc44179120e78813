// Arbitrary battle fixture texts (ks-rules reads them from any file): a load
// either builds a battle or names a bad line, never reading or writing past
// the grids, the unit records or the object pool.
#define KS_EDITION_US 1

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "logic/units/strike.h"
#include "logic/combat/hit_amounts.h"
#include "tools/battlefixture/battle_fixture.h"

using namespace us;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static BattleFixture fixture;
  if (!fixture.Load(std::string_view(reinterpret_cast<const char*>(data), size))) {
    if (fixture.Error().empty()) __builtin_trap();
    return 0;
  }
  // Any two placed units may strike each other.
  BattleUnit* first = nullptr;
  for (int id = 1; id < BATTLE_UNIT_COUNT; ++id) {
    BattleUnit* u = fixture.Unit(id);
    if (!u) continue;
    if (first) {
      ComputeDamage(first, u);
      break;
    }
    first = u;
  }
  return 0;
}
