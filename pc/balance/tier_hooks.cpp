/*
 * Gives per-tier Tactical Mode values for the level cap, the experience base and shift, the enemy
 * value and the results value; each getter clamps the tier before it indexes its table.
 */
#include "host/balance/tier_hooks.h"

#include "host/balance/tactical_mode.h"

namespace KS_EDITION_NS {

namespace {

// Indexed by tier; entry 0 repeats tier 1 and entry 7 is never read.
constexpr int kResultsValue[8] = {110, 110, 220, 440, 700, 1200, 1800, 0};
constexpr int kEnemyValue[8] = {170, 170, 330, 660, 1040, 1820, 2700, 0};
constexpr int kExpShift[8] = {12, 12, 15, 16, 15, 12, 21, 0};
constexpr int kExpBase[8] = {9, 9, 14, 17, 21, 26, 29, 0};
constexpr int kLevelCap[8] = {10, 10, 15, 19, 24, 28, 32, 0};

// A tier of 0 or -3 reads index 1 and a tier of 9 reads index 6, so indexes 0 and 7 are never
// reached.
int Clamp(int tier) { return tier < 1 ? 1 : tier > 6 ? 6 : tier; }

}  // namespace

// Only the level cap depends on the mode: with Tactical Mode off it is 50 for every tier, while
// the other getters ignore the mode.
int PC_TacticalLevelCap(int tier) { return gTacticalMode == 0 ? 50 : kLevelCap[Clamp(tier)]; }
int PC_TacticalExpBase(int tier) { return kExpBase[Clamp(tier)]; }
int PC_TacticalExpShift(int tier) { return kExpShift[Clamp(tier)]; }
int PC_TacticalEnemyValue(int tier) { return kEnemyValue[Clamp(tier)]; }
int PC_TacticalResultsValue(int tier) { return kResultsValue[Clamp(tier)]; }

}  // namespace KS_EDITION_NS
