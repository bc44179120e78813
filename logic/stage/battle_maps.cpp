/*
 * Gives each of the battle maps 0..43 its entries in several tables, all indexed by map number.
 * DefeatValueTable is built at compile time by spreading the short runs in kDefeatRuns over each
 * map's line-up slots, so the long table of mostly zeros is never written out by hand. The two
 * unit look-ups scan the shared gBattleUnits array from slot 1 upward. They skip slot 0 and every
 * slot whose id is 0.
 */
#include "logic/stage/battle_maps.h"

#include <array>

#include "logic/stage/deployment.h"
#include "logic/core/battle_units.h"
#include "logic/core/game_state.h"

namespace KS_EDITION_NS {

s32 uiBusy;

// Both tests are needed: the dojo's trial also runs in state 27, and only the map number tells it
// apart.
bool InDemonstration() { return gState.primary == kFreshBattleState && gState.mapNum == kDemoMap; }

const u16 ConditionKindTable[44] = {434, 434, 434, 434, 434, 434, 434, 434, 438, 434, 426, 427, 428, 429, 430,
                                    431, 432, 433, 434, 435, 436, 437, 434, 439, 434, 434, 442, 443, 444, 445,
                                    434, 434, 552, 553, 434, 555, 434, 557, 558, 559, 560, 434, 562, 563};

const u8 BattleMusicFlags[44] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 1, 0, 0, 1, 1, 1, 0, 0, 0,
                                 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 1};

const BattleMusicRow BattleMusicTable[44] = {
    {7, 0x0207},  {13, 0x020D}, {9, 0x0209},  {4, 0x0204},  {3, 0x0203},  {10, 0x020A}, {7, 0x0207},
    {7, 0x0207},  {7, 0x0201},  {7, 0x0207},  {7, 0x0207},  {23, 0x0202}, {3, 0x0203},  {13, 0x020D},
    {9, 0x0209},  {5, 0x0205},  {4, 0x0204},  {7, 0x0207},  {2, 0x0202},  {3, 0x0203},  {25, 0x020B},
    {10, 0x020A}, {9, 0x0209},  {12, 0x020C}, {22, 0x0202}, {8, 0x0208},  {10, 0x020A}, {13, 0x020D},
    {8, 0x0208},  {4, 0x0204},  {10, 0x020A}, {12, 0x020C}, {6, 0x0206},  {26, 0x020D}, {2, 0x0202},
    {24, 0x0207}, {10, 0x020A}, {13, 0x020D}, {8, 0x0208},  {3, 0x0203},  {8, 0x0208},  {9, 0x0209},
    {12, 0x020C}, {2, 0x0202}};

u8 ExpBaseTable[44] = {10, 10, 10, 10, 10, 10, 10, 10, 17, 31, 5,  6,  7,  8,  8,  9,  9,  10, 11, 12, 13, 14,
                       14, 15, 15, 16, 16, 16, 17, 16, 18, 19, 20, 21, 21, 22, 23, 24, 25, 26, 27, 27, 28, 29};

const u8 SpriteRowIndex[44] = {96, 97, 98, 99, 100, 101, 0,  0,  102, 95, 1,  4,  8,  11, 15,
                               17, 19, 21, 24, 27,  29,  32, 35, 38,  40, 43, 46, 48, 49, 53,
                               55, 60, 63, 65, 69,  71,  74, 77, 78,  82, 84, 85, 90, 92};

namespace {

using DefeatValueRows = std::array<std::array<s16, LINEUP_SLOTS>, 44>;

// The non-zero defeat values: map, first and last line-up slot, value.
struct DefeatRun {
  // first and last are inclusive line-up slots, and each must stay below LINEUP_SLOTS; value may
  // be negative.
  u8 map, first, last;
  s16 value;
};
// Any map or slot named by no run keeps 0. For example, {10, 4, 5, 100} sets slots 4 and 5 of map
// 10 to 100 and leaves slot 3 to the run before it.
constexpr DefeatRun kDefeatRuns[] = {
    {0, 12, 19, 10},    {1, 12, 19, 10},    {2, 12, 19, 10},    {3, 12, 19, 10},    {4, 12, 19, 10},
    {5, 12, 19, 10},    {8, 12, 19, 300},   {10, 3, 3, 200},    {10, 4, 5, 100},    {11, 3, 4, 110},
    {12, 3, 3, 90},     {13, 6, 8, 130},    {14, 6, 6, 900},    {15, 7, 7, 340},    {15, 8, 9, 170},
    {16, 7, 7, 190},    {16, 8, 10, -120},  {17, 10, 11, 210},  {18, 10, 13, 240},  {19, 10, 14, 270},
    {20, 10, 10, 600},  {20, 11, 14, 300},  {21, 3, 3, 330},    {22, 1, 1, 370},    {23, 1, 1, 410},
    {23, 2, 2, -100},   {24, 1, 1, 900},    {24, 3, 3, 450},    {24, 5, 5, 450},    {24, 8, 8, 450},
    {24, 11, 12, 450},  {24, 13, 13, -300}, {25, 1, 1, 500},    {25, 3, 3, 500},    {25, 5, 5, 500},
    {25, 8, 8, 500},    {25, 11, 11, 500},  {26, 1, 1, 1100},   {26, 3, 3, 550},    {26, 5, 5, 550},
    {26, 8, 8, 550},    {27, 0, 0, 600},    {27, 2, 2, 600},    {28, 5, 5, 1320},   {28, 12, 17, 660},
    {29, 5, 5, 1440},   {29, 12, 14, 1440}, {29, 15, 15, 720},  {29, 17, 18, 720},  {30, 5, 5, 780},
    {30, 12, 12, 780},  {31, 5, 5, 860},    {31, 12, 13, 860},  {32, 5, 5, 1880},   {32, 12, 14, 940},
    {33, 5, 5, 100},    {33, 12, 16, 1040}, {34, 12, 17, 1140}, {35, 12, 12, 2520}, {35, 14, 18, 1260},
    {36, 12, 17, 1380}, {37, 12, 12, 3040}, {37, 13, 16, 1520}, {38, 12, 12, 3320}, {38, 13, 16, 1660},
    {38, 17, 17, 3320}, {38, 18, 19, 1660}, {39, 12, 14, 1820}, {39, 15, 15, -100}, {40, 13, 13, 4000},
    {40, 14, 16, 2000}, {40, 18, 19, 2000}, {41, 12, 14, 2200}, {42, 12, 12, 4800}, {42, 13, 17, 2400},
    {43, 12, 12, 2700}, {43, 13, 13, 5400}, {43, 14, 18, 2700},
};

// t starts all zeros; the runs are applied in order, so a slot named by two runs would keep the
// later value.
constexpr DefeatValueRows BuildDefeatValues() {
  DefeatValueRows t{};
  for (const DefeatRun& r : kDefeatRuns)
    for (int s = r.first; s <= r.last; ++s) t[r.map][s] = r.value;
  return t;
}

}  // namespace

// Read as [map][slot]. For example, DefeatValueTable[16][9] is -120 from run {16, 8, 10, -120},
// while [16][11] is 0.
const std::array<std::array<s16, LINEUP_SLOTS>, 44> DefeatValueTable = BuildDefeatValues();

// Returns the lowest-numbered match; slot 0 is never examined, so a unit there is never found.
BattleUnit* FindUnitById(int key) {
  for (int id = 1; id < BATTLE_UNIT_COUNT; ++id)
    if (gBattleUnits[id].id && gBattleUnits[id].characterId == key) return &gBattleUnits[id];
  return nullptr;
}

int CountUnitsWithTag(int key) {
  int n = 0;
  // The comparison adds 1 for each present unit whose unitTag matches and 0 otherwise; absent
  // units and slot 0 never count.
  for (int id = 1; id < BATTLE_UNIT_COUNT; ++id) n += gBattleUnits[id].id && gBattleUnits[id].unitTag == key;
  return n;
}

}  // namespace KS_EDITION_NS
