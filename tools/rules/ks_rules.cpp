// ks-rules: the combat rules of the USA/Asia edition outside a battle.
//
//   ks-rules level EXP
//       the level and expPercent of a unit with EXP experience:
//       "level L percent P"
//   ks-rules tier T on|off
//       the Tactical Mode hooks of chapter byte T with the mode on or off:
//       "cap C base B weight W enemy E deduction D"
//   ks-rules award ROW WEIGHT DAMAGE HEALTH
//       the experience of a weapon hit of DAMAGE on a target of HEALTH with
//       expShift WEIGHT, at expBaseRow ROW, out of Tactical Mode
//   ks-rules strike FILE A B
//       unit A of the battle fixture FILE strikes unit B (ComputeDamage):
//       "damage N draws K experience E" (E: gState.combatWork afterwards)
//
// Numbers are decimal or 0x hexadecimal; EXP may also be 2^N. Bad arguments:
// usage on standard error, status 2. A fixture that does not load: its
// message on standard error, status 1.
#include <cstdio>
#include <cstring>
#include <string>

#include "host/balance/tactical_mode.h"
#include "host/balance/tier_hooks.h"
#include "logic/combat/awards.h"
#include "logic/units/experience.h"
#include "logic/combat/levels.h"
#include "logic/units/strike.h"
#include "logic/combat/hit_amounts.h"
#include "logic/core/battle_units.h"
#include "logic/core/game_state.h"
#include "tools/battlefixture/battle_fixture.h"
#include "tools/common/cli_args.h"

namespace ed = KS_EDITION_NS;
using u128 = unsigned __int128;

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: ks-rules level EXP\n"
               "       ks-rules tier T on|off\n"
               "       ks-rules award ROW WEIGHT DAMAGE HEALTH\n"
               "       ks-rules strike FILE A B\n");
  return 2;
}

// A number in min..max, decimal or 0x hexadecimal.
bool Int(const char* text, long long min, long long max, long long* out) {
  return kstools::ParseNumber(text, min, max, out);
}

int Level(const char* text) {
  u128 experience;
  bool negative;
  if (!ed::ParseNumber(text, &experience, &negative) || negative) return Usage();
  ed::BattleUnit unit{};
  unit.id = 1;
  unit.side = 1;
  unit.experience = ed::MakeBigNumber(experience);
  for (u16& g : unit.growth) g = 100;
  ed::ApplyLevelUp(&unit);
  std::printf("level %d percent %d\n", unit.level, unit.expPercent);
  return 0;
}

int Tier(const char* tierText, const char* mode) {
  long long tier;
  if (!Int(tierText, -2147483647, 2147483647, &tier)) return Usage();
  if (std::strcmp(mode, "on") != 0 && std::strcmp(mode, "off") != 0) return Usage();
  ed::gTacticalMode = std::strcmp(mode, "on") == 0;
  const int t = static_cast<int>(tier);
  std::printf("cap %d base %d weight %d enemy %d deduction %d\n", ed::PC_TacticalLevelCap(t),
              ed::PC_TacticalExpBase(t), ed::PC_TacticalExpShift(t), ed::PC_TacticalEnemyValue(t),
              ed::PC_TacticalResultsValue(t));
  return 0;
}

int Award(char** argv) {
  long long row, weight, damage, health;
  if (!Int(argv[0], 0, 255, &row) || !Int(argv[1], 0, 255, &weight) || !Int(argv[2], 1, 2147483647, &damage) ||
      !Int(argv[3], -32768, 32767, &health))
    return Usage();
  ed::gTacticalMode = 0;
  ed::gState.expBaseRow = static_cast<u8>(row);
  ed::gState.combatWork = BigNumber{};
  ed::BattleUnit target{};
  target.side = 2;
  target.expShift = static_cast<u8>(weight);
  target.healthRatio = static_cast<s16>(health);
  ed::AwardWeaponHit(&target, static_cast<s32>(damage));
  std::printf("%s\n", ed::DecimalText(ed::BigNumberValue(ed::gState.combatWork)).c_str());
  return 0;
}

int Strike(const char* file, const char* a, const char* b) {
  long long strikerId, targetId;
  if (!Int(a, 1, 39, &strikerId) || !Int(b, 1, 39, &targetId) || strikerId == targetId) return Usage();
  ed::BattleFixture fixture;
  if (!fixture.LoadFile(file)) {
    std::fprintf(stderr, "ks-rules: %s: %s\n", file, fixture.Error().c_str());
    return fixture.LoadFailure();
  }
  ed::BattleUnit* striker = fixture.Unit(static_cast<int>(strikerId));
  ed::BattleUnit* target = fixture.Unit(static_cast<int>(targetId));
  if (!striker || !target) {
    std::fprintf(stderr, "ks-rules: %s: unit %lld is not on the map\n", file, striker ? targetId : strikerId);
    return 1;
  }
  const s32 damage = ed::ComputeDamage(striker, target);
  std::printf("damage %d draws %d experience %s\n", damage, fixture.Draws(),
              ed::DecimalText(ed::BigNumberValue(ed::gState.combatWork)).c_str());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage();
  const std::string what = argv[1];
  if (what == "level" && argc == 3) return Level(argv[2]);
  if (what == "tier" && argc == 4) return Tier(argv[2], argv[3]);
  if (what == "award" && argc == 6) return Award(argv + 2);
  if (what == "strike" && argc == 5) return Strike(argv[2], argv[3], argv[4]);
  return Usage();
}
