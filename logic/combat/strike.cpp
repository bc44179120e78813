/*
 * Works out how much health a strike removes and whether it lands. ComputeDamage takes a divisor
 * from the class tables, then lowers or raises it for supporting allies, equipment, height, strike
 * direction and level gap. The damage is the rating difference plus 100000 divided by that
 * divisor, so every point taken off the divisor raises it. An evasion roll, the target's guard or
 * a back-only unit type can cancel the hit, and some striker tags then raise poisonCounter or set
 * bound through RollStatusEffect. The ConsoleRand draws follow a fixed order, and a player
 * striker's experience award comes last.
 */
#include "logic/units/strike.h"

#include "host/start/kernel.h"
#include "logic/stage/stage_grids.h"
#include "logic/combat/awards.h"
#include "logic/core/battle_units.h"
#include "logic/core/game_object.h"
#include "logic/core/game_state.h"

namespace KS_EDITION_NS {

namespace {

// Striker classes 0..27 against target classes 28..48.
constexpr u8 kLowAgainstHigh[28][21] = {
    {27, 25, 25, 25, 25, 37, 35, 35, 35, 35, 45, 40, 35, 47, 45, 45, 45, 45, 55, 50, 45},
    {37, 35, 25, 25, 25, 47, 45, 35, 35, 35, 55, 50, 40, 57, 55, 45, 45, 45, 65, 60, 50},
    {42, 40, 35, 30, 30, 52, 50, 45, 40, 40, 60, 35, 45, 62, 60, 55, 50, 50, 70, 45, 55},
    {27, 25, 35, 25, 25, 37, 35, 45, 35, 35, 55, 45, 35, 47, 45, 55, 45, 45, 65, 55, 45},
    {42, 40, 30, 30, 30, 52, 50, 40, 40, 40, 60, 55, 45, 62, 60, 50, 50, 50, 70, 65, 55},
    {27, 25, 25, 25, 25, 37, 35, 35, 35, 35, 45, 40, 35, 47, 45, 45, 45, 45, 55, 50, 45},
    {27, 25, 15, 15, 15, 37, 35, 25, 25, 25, 45, 40, 30, 47, 45, 35, 35, 35, 55, 50, 40},
    {32, 30, 30, 20, 20, 42, 40, 40, 30, 30, 50, 40, 35, 52, 50, 50, 40, 40, 60, 50, 45},
    {32, 30, 20, 20, 20, 42, 40, 30, 30, 30, 50, 45, 35, 52, 50, 40, 40, 40, 60, 55, 45},
    {37, 35, 30, 25, 25, 47, 45, 40, 35, 35, 55, 30, 40, 57, 55, 50, 45, 45, 65, 40, 50},
    {42, 40, 40, 30, 30, 52, 50, 50, 40, 40, 60, 50, 45, 62, 60, 60, 50, 50, 70, 60, 55},
    {22, 20, 20, 20, 20, 32, 30, 30, 30, 30, 40, 35, 30, 42, 40, 40, 40, 40, 50, 45, 40},
    {22, 20, 30, 20, 20, 32, 30, 40, 30, 30, 50, 40, 30, 42, 40, 50, 40, 40, 60, 50, 40},
    {37, 35, 25, 25, 25, 47, 45, 35, 35, 35, 55, 50, 40, 57, 55, 45, 45, 45, 65, 60, 50},
    {22, 20, 10, 10, 10, 32, 30, 20, 20, 20, 40, 35, 25, 42, 40, 30, 30, 30, 50, 45, 35},
    {27, 25, 20, 15, 15, 37, 35, 30, 25, 25, 45, 20, 30, 47, 45, 40, 35, 35, 55, 30, 40},
    {32, 30, 30, 20, 20, 42, 40, 40, 30, 30, 50, 40, 35, 52, 50, 50, 40, 40, 60, 50, 45},
    {30, 28, 28, 18, 20, 40, 38, 38, 28, 30, 48, 38, 33, 50, 48, 48, 38, 40, 58, 48, 43},
    {12, 10, 10, 10, 10, 22, 20, 20, 20, 20, 30, 25, 20, 32, 30, 30, 30, 30, 40, 35, 30},
    {12, 10, 20, 10, 10, 22, 20, 30, 20, 20, 40, 30, 20, 32, 30, 40, 30, 30, 50, 40, 30},
    {27, 25, 15, 15, 15, 37, 35, 25, 25, 25, 45, 40, 30, 47, 45, 35, 35, 35, 55, 50, 40},
    {12, 10, 1, 1, 1, 22, 20, 10, 10, 10, 30, 25, 15, 32, 30, 20, 20, 20, 40, 35, 25},
    {17, 15, 10, 5, 5, 27, 25, 20, 15, 15, 35, 10, 20, 37, 35, 30, 25, 25, 45, 20, 30},
    {22, 20, 20, 10, 10, 32, 30, 30, 20, 20, 40, 30, 25, 42, 40, 40, 30, 30, 50, 40, 35},
    {20, 18, 18, 8, 10, 30, 28, 28, 18, 20, 38, 28, 23, 40, 38, 38, 28, 30, 48, 38, 33},
    {2, 1, 1, 1, 1, 12, 10, 10, 10, 10, 20, 15, 10, 22, 20, 20, 20, 20, 30, 25, 20},
    {2, 1, 10, 1, 1, 12, 10, 20, 10, 10, 30, 20, 10, 22, 20, 30, 20, 20, 40, 30, 20},
    {17, 15, 5, 5, 5, 27, 25, 15, 15, 15, 35, 30, 20, 37, 35, 25, 25, 25, 45, 40, 30},
};
// Striker classes 28..48 against target classes 0..27.
constexpr u8 kHighAgainstLow[21][28] = {
    {57, 22, 12, 27, 22, 1, 22, 22, 27, 17, 17, 37, 32, 22, 37, 27, 27, 27, 47, 42, 32, 47, 37, 37, 37, 57, 52, 42},
    {60, 25, 15, 30, 25, 1, 25, 25, 30, 20, 20, 40, 35, 25, 40, 30, 30, 30, 50, 45, 35, 50, 40, 40, 40, 60, 55, 45},
    {65, 30, 25, 15, 30, 1, 30, 30, 35, 30, 25, 45, 20, 30, 45, 40, 35, 35, 55, 30, 40, 55, 50, 45, 45, 65, 40, 50},
    {70, 35, 35, 35, 35, 1, 35, 35, 40, 40, 30, 50, 40, 35, 50, 50, 40, 40, 60, 50, 45, 60, 60, 50, 50, 70, 60, 55},
    {68, 33, 33, 33, 33, 1, 33, 33, 38, 38, 28, 48, 38, 33, 48, 48, 38, 40, 58, 48, 43, 58, 58, 48, 50, 68, 58, 53},
    {47, 12, 2, 17, 12, 1, 12, 12, 17, 7, 7, 27, 22, 12, 27, 17, 17, 17, 37, 32, 22, 37, 27, 27, 27, 47, 42, 32},
    {50, 15, 5, 20, 15, 1, 15, 15, 20, 10, 10, 30, 25, 15, 30, 20, 20, 20, 40, 35, 25, 40, 30, 30, 30, 50, 45, 35},
    {55, 20, 15, 5, 20, 1, 20, 20, 25, 20, 15, 35, 10, 20, 35, 30, 25, 25, 45, 20, 30, 45, 40, 35, 35, 55, 30, 40},
    {60, 25, 25, 25, 25, 1, 25, 25, 30, 30, 20, 40, 30, 25, 40, 40, 30, 30, 50, 40, 35, 50, 50, 40, 40, 60, 50, 45},
    {58, 23, 23, 23, 23, 1, 23, 23, 28, 28, 18, 38, 28, 23, 38, 38, 28, 30, 48, 38, 33, 48, 48, 38, 40, 58, 48, 43},
    {40, 5, 5, 10, 10, 1, 15, 15, 10, 10, 10, 20, 15, 10, 20, 20, 20, 20, 30, 25, 20, 30, 30, 30, 30, 40, 35, 30},
    {50, 5, 15, 15, 10, 1, 15, 15, 10, 20, 10, 30, 20, 10, 20, 30, 20, 20, 40, 30, 20, 30, 40, 30, 30, 50, 40, 30},
    {55, 20, 10, 25, 20, 1, 20, 20, 25, 15, 15, 35, 30, 20, 35, 25, 25, 25, 45, 40, 30, 45, 35, 35, 35, 55, 50, 40},
    {37, 2, 1, 7, 2, 1, 2, 2, 7, 1, 1, 17, 12, 2, 17, 7, 7, 7, 27, 22, 12, 27, 17, 17, 17, 37, 32, 22},
    {40, 5, 1, 10, 5, 1, 5, 5, 10, 1, 1, 20, 15, 5, 20, 10, 10, 10, 30, 25, 15, 30, 20, 20, 20, 40, 35, 25},
    {45, 10, 5, 1, 10, 1, 10, 10, 15, 10, 5, 25, 1, 10, 25, 20, 15, 15, 35, 10, 20, 35, 30, 25, 25, 45, 20, 30},
    {50, 15, 15, 15, 15, 1, 15, 15, 20, 20, 10, 30, 20, 15, 30, 30, 20, 20, 40, 30, 25, 40, 40, 30, 30, 50, 40, 35},
    {48, 13, 13, 13, 13, 1, 13, 13, 18, 18, 8, 28, 18, 13, 28, 28, 18, 20, 38, 28, 23, 38, 38, 28, 30, 48, 38, 33},
    {30, 1, 1, 1, 1, 1, 5, 5, 1, 1, 1, 10, 5, 1, 10, 10, 10, 10, 20, 15, 10, 20, 20, 20, 20, 30, 25, 20},
    {40, 1, 5, 5, 1, 1, 5, 5, 1, 10, 1, 20, 10, 1, 10, 20, 10, 10, 30, 20, 10, 20, 30, 20, 20, 40, 30, 20},
    {45, 10, 1, 15, 10, 1, 10, 10, 15, 5, 5, 25, 20, 10, 25, 15, 15, 15, 35, 30, 20, 35, 25, 25, 25, 45, 40, 30},
};

// Defence per terrain code, subtracted from the raw damage; the code is the second byte of the
// target's height cell, and codes outside the table count 0.
constexpr s16 kTerrainDefence[TERRAIN_CODES] = {0, 500, 1500, 0, 2000, 0, 0, 3000};
// Evade chance out of 32768 per unit category: 3276 is about one roll in ten, 0 leaves only the
// level bonus, and 32767 evades every roll except 32767 before the direction cut.
constexpr s16 kEvadeByCategory[UNIT_CATEGORIES] = {3276, 1638, 4095, 3276, 3276, 4095, 4095, 0, 32767};

constexpr std::array<u8, EQUIPMENT_BONUS_ITEMS> StartEquipmentBonus() {
  std::array<u8, EQUIPMENT_BONUS_ITEMS> t{};
  struct Run {
    int first;
    u8 values[7];
    int count;
  } runs[] = {
      {13, {1, 4, 8, 12, 13, 14}, 6},     {19, {0, 1, 4, 8, 9, 12, 13}, 7}, {26, {0, 1, 4, 8, 9, 12, 13}, 7},
      {33, {4, 8, 10, 12, 13}, 5},        {38, {4, 8, 12, 13}, 4},          {42, {4, 8, 10, 12}, 4},
      {46, {0, 1, 2, 3, 4, 5}, 6},        {52, {0, 1, 2, 3, 4, 5}, 6},      {58, {0, 1, 2, 4, 6, 7}, 6},
      {64, {0, 1, 2, 4, 6, 7}, 6},        {82, {20, 20, 20}, 3},
  };
  for (const Run& r : runs)
    for (int i = 0; i < r.count; ++i) t[r.first + i] = r.values[i];
  return t;
}

struct Tile {
  int row, column;
};

// Tile coordinates are the high bytes of the sprite's 16-bit z and x, so they fall in 0..255; a
// unit without a sprite gets (-1, -1), which OnGrid rejects.
Tile TileOf(const BattleUnit* unit) {
  const GameObject* s = unit->spriteObject;
  if (!s) return {-1, -1};
  return {static_cast<u8>(static_cast<u16>(s->z) >> 8), static_cast<u8>(static_cast<u16>(s->x) >> 8)};
}

bool OnGrid(int row, int column) {
  return row >= 0 && row <= TILE_MAP_LAST_ROW && column >= 0 && column < TILE_MAP_COLUMNS;
}

// Height and terrain of a tile; off the grid, level ground with no defence.
int HeightAt(Tile t) { return OnGrid(t.row, t.column) ? static_cast<s8>(HeightCell(t.row, t.column)[0]) : 0; }
int TerrainAt(Tile t) { return OnGrid(t.row, t.column) ? HeightCell(t.row, t.column)[1] : 0; }

// Allies of `side` on the four tiles beside the target, the striker's own
// tile excepted; tiles off the grid are empty.
int Supporters(Tile target, Tile striker, int side) {
  static constexpr int kSteps[4][2] = {{-1, 0}, {0, -1}, {1, 0}, {0, 1}};
  int count = 0;
  for (const auto& s : kSteps) {
    int r = target.row + s[0], c = target.column + s[1];
    if (r == striker.row && c == striker.column) continue;
    if (!OnGrid(r, c)) continue;
    // Each tile-unit entry takes two bytes: the first is nonzero when a unit stands there, the
    // second holds its side.
    const u8* cell = gTileUnitMap + r * TILE_UNIT_ROW_BYTES + c * 2;
    if (cell[0] != 0 && cell[1] == side) ++count;
  }
  return count;
}

}  // namespace

std::array<u8, EQUIPMENT_BONUS_ITEMS> EquipmentBonus = StartEquipmentBonus();

// Out-of-range classes, and a striker in the same group as the target, get the neutral 20. Across
// groups the table decides: striker 0 against target 28 reads kLowAgainstHigh[0][0] = 27.
int ClassDivisor(int strikerClass, int targetClass) {
  if (strikerClass < 0 || strikerClass >= DAMAGE_CLASSES || targetClass < 0 || targetClass >= DAMAGE_CLASSES) return 20;
  bool strikerLow = strikerClass < 28, targetLow = targetClass < 28;
  if (strikerLow == targetLow) return 20;
  return strikerLow ? kLowAgainstHigh[strikerClass][targetClass - 28] : kHighAgainstLow[strikerClass - 28][targetClass];
}

int EquipmentBonusOf(int item) { return item >= 0 && item < EQUIPMENT_BONUS_ITEMS ? EquipmentBonus[item] : 0; }
int TerrainDefenceOf(int terrain) { return terrain >= 0 && terrain < TERRAIN_CODES ? kTerrainDefence[terrain] : 0; }
int EvadeByCategoryOf(int category) {
  return category >= 0 && category < UNIT_CATEGORIES ? kEvadeByCategory[category] : 0;
}
// Three divisor points per level, capped at 240 from a gap of 80 up: gap 5 gives 15, gap 79 gives
// 237.
int LevelGapOf(int gap) { return gap >= 80 ? 240 : 3 * gap; }

// A strike counts as front or back only when striker and target lie on the facing's axis; any
// offset across that axis makes it a side strike.
StrikeDirection AttackDirection(int facing, int sr, int sc, int tr, int tc) {
  // Facing >> 10, taken in 16 bits, picks the case; 3 and every other value, negative ones
  // included, take the default branch.
  int q = static_cast<s16>(facing) >> 10;
  switch (q) {
    case 0:
      if (sc != tc) return STRIKE_SIDE;
      // In case 0 the strike is from behind when the target's row is greater than the striker's.
      return tr > sr ? STRIKE_BACK : STRIKE_FRONT;
    case 1:
      if (sr != tr) return STRIKE_SIDE;
      return tc > sc ? STRIKE_BACK : STRIKE_FRONT;
    case 2:
      if (sc != tc) return STRIKE_SIDE;
      return tr < sr ? STRIKE_BACK : STRIKE_FRONT;
    default:
      if (sr != tr) return STRIKE_SIDE;
      return tc < sc ? STRIKE_BACK : STRIKE_FRONT;
  }
}

s32 ComputeDamage(BattleUnit* striker, BattleUnit* target) {
  Tile s = TileOf(striker), t = TileOf(target);
  int d = ClassDivisor(striker->damageClass, target->damageClass);
  // Each ally of the striker beside the target lowers the divisor by 2: two supporters turn 20
  // into 16.
  d -= 2 * Supporters(t, s, striker->side);
  // Equipment counts only for player units: the striker's third item adds attack, and the target's
  // first two add defence.
  if (striker->side == 1) d -= EquipmentBonusOf(striker->equipment[2]);
  if (target->side == 1) d += EquipmentBonusOf(target->equipment[0]) + EquipmentBonusOf(target->equipment[1]);
  int h = HeightAt(s) - HeightAt(t);
  // Height is the striker's minus the target's; category 3 strikers change the divisor by 1 per
  // step, others by 3, and striking upward raises it the same way.
  d -= striker->unitCategory == 3 ? h : 3 * h;
  StrikeDirection dir = AttackDirection(target->facing, s.row, s.column, t.row, t.column);
  // Back strikes take 4 off the divisor, side strikes 2, front strikes nothing.
  d -= dir == STRIKE_BACK ? 4 : dir == STRIKE_SIDE ? 2 : 0;
  // The level gap uses the striker's first level bonus and the target's second and wraps to 8
  // bits; a positive gap lowers the divisor and a negative one raises it on the same scale.
  int gap = static_cast<s8>(striker->level + striker->levelBonus[0] - target->level - target->levelBonus[1]);
  d = gap > 0 ? d - LevelGapOf(gap) : d + LevelGapOf(-gap);
  // Example: 20 with two supporters (16), a back strike (12) and a gap of 5 (-3) is held at 1,
  // which gives the 100000 term its largest value.
  if (static_cast<s16>(d) <= 0) d = 1;
  d = static_cast<s16>(d);

  s32 raw = striker->attackRating - target->defenceRating - TerrainDefenceOf(TerrainAt(t)) + 100000 / d;
  if (raw <= 0) raw = 100;
  // As with spells, a strike that would leave under 100 health takes all that remains.
  s32 damage = target->healthRatio - raw < 100 ? target->healthRatio : raw;

  bool hit = true;
  // There is no evasion roll and no back-only check on map 21 against side 2 units or against a
  // bound target; those strikes connect unless the target is guarding.
  if (!((gState.mapNum == 21 && target->side == 2) || target->bound != 0)) {
    int strikerLevel = static_cast<s8>(striker->level), targetLevel = static_cast<s8>(target->level);
    // Each level the target has over the striker adds 32 to the evade chance; a target of lower
    // level gets no bonus.
    int evade = EvadeByCategoryOf(target->unitCategory) + (targetLevel > strikerLevel ? 32 * (targetLevel - strikerLevel) : 0);
    // The evade is reduced by the direction's numeric StrikeDirection value times half of itself.
    evade -= static_cast<int>(dir) * (evade / 2);
    // A 15-bit roll; the strike misses when it falls below evade.
    int roll = ConsoleRand() & 0x7FFF;
    if (roll < evade) hit = false;
    else if (target->unitType == UNIT_TYPE_BACK_ONLY && dir != STRIKE_BACK) hit = false;
  }
  // A miss also clears guard, so a guard is used up by the next strike, whether that strike lands
  // or not.
  if (!hit || target->guard != 0) {
    target->guard = 0;
    damage = 0;
  } else if (damage != 0) {
    // Status rolls follow only a landed strike with nonzero damage: tags 28, 35 and 62 roll kind
    // 0, tags 30 and 43 kind 1, each drawing ConsoleRand after the evasion draw.
    if (striker->unitTag == 28 || striker->unitTag == 35 || striker->unitTag == 62) RollStatusEffect(striker, target, 0);
    if (striker->unitTag == 30 || striker->unitTag == 43) RollStatusEffect(striker, target, 1);
  }

  if (striker->side == 1) {
    // A strike's experience is its weapon award alone: status experience
    // earned just above is dropped with the rest.
    gState.combatWork = BigNumber{};
    if (target->side != 1 && damage != 0) AwardWeaponHit(target, damage);
  }
  return damage;
}

void RollStatusEffect(const BattleUnit* striker, BattleUnit* target, int kind) {
  int gap = static_cast<s8>(striker->level) - static_cast<s8>(target->level);
  // Chance out of 32768: a base of 22932 for player strikers and 16383 for others, plus about 328
  // per level the striker has over the target. At gap 0 that is about 70% and 50%; a large
  // negative gap can bring it to 0 or below, and then the roll never succeeds.
  int chance = gap * 32767 / 100 + (striker->side == 1 ? 22932 : 16383);
  // A resist of 1 blocks the status outright.
  if (target->statusResist == 1) {
    ConsoleRand();  // drawn all the same, so the sequence stays in step
    return;
  }
  // A resist of 2 halves the chance: 22932 becomes 11466.
  if (target->statusResist == 2) chance /= 2;
  int roll = ConsoleRand() & 0x7FFF;
  if (roll >= chance) return;
  if (kind == 0) {
    // Kind 0 adds to poisonCounter on every success; the award is given only for a non-player
    // target that had no poison before.
    if (target->side != 1 && target->poisonCounter == 0) AwardStatus(target);
    ++target->poisonCounter;
  } else if (kind == 1) {
    // Kind 1 sets bound; the award comes only when the target was not already bound, whatever its
    // side.
    if (target->bound == 0) AwardStatus(target);
    target->bound = 1;
  }
}

}  // namespace KS_EDITION_NS
