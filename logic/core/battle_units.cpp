// The battle-unit table: allocation and look-ups.
#include "logic/core/battle_units.h"

#include <algorithm>

#include "logic/core/game_state.h"

namespace KS_EDITION_NS {

// While a record is in use, its id equals its own index; id 0 marks it free, and record 0 is never
// handed out.
BattleUnit gBattleUnits[BATTLE_UNIT_COUNT];

namespace {

constexpr u8 DEMO_BATTLE_MAP = 8;  // no unit counts as the party's there
constexpr u8 LAST_EARLY_MAP = 7;   // story characters join the party from map 9 on

// Characters that IsPartyCharacter can count as the party's; character 1 is checked separately.
constexpr u8 kPartyCharacters[] = {2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 31, 30,
                                   13, 32, 15, 17, 19, 20, 21, 24, 22, 23, 27, 29};
constexpr s16 kFlaggedUnitTypes[] = {64, 77, 93, 95, 113, 122, 126, 127, 128, 129};

// Sets the fields a new unit starts with; the unit creators set the rest.
void InitUnit(BattleUnit* u, u8 id) {
  // Only these fields are reset; type, kit, spells and tile keep an earlier unit's values until
  // the creators overwrite them.
  u->id = id;
  u->level = 1;
  u->side = 0;
  u->mapObject = nullptr;
  u->spriteObject = nullptr;
  u->experience = {};
  u->healthRatio = UNIT_FULL_HEALTH;
  u->attackRating = u->defenceRating = u->rating3 = UNIT_FULL_HEALTH;
  u->expPercent = 0;
  u->mp = 0;
  std::fill(std::begin(u->growth), std::end(u->growth), u16{100});
  u->facing = 0;
  u->actedThisTurn = 0;
  u->commandActive = 0;
  u->poisonCounter = 0;
  u->bound = 0;
  u->levelBonus[0] = u->levelBonus[1] = 0;
  u->guard = 0;
}

template <class Match>
GameObject* FindSpriteObject(Match match) {
  // The search starts at record 1, and the first present match wins; its sprite object is returned
  // as it is.
  for (int i = 1; i < BATTLE_UNIT_COUNT; ++i) {
    const BattleUnit& u = gBattleUnits[i];
    if (u.id != 0 && match(u)) return u.spriteObject;
  }
  return nullptr;
}

}  // namespace

void ClearUnits() {
  // Only ids are cleared; every other field stays until InitUnit runs on allocation.
  for (BattleUnit& u : gBattleUnits) u.id = 0;
}

BattleUnit* AllocUnit(int last) {
  int id = 1;
  while (id < BATTLE_UNIT_COUNT && gBattleUnits[id].id != 0) ++id;
  // This fails only when 1..39 are all taken. With last, the scan still runs, so record 39 is
  // returned and re-initialised whenever any record is free, e.g. while 39 holds a unit and 5 is
  // free.
  if (id == BATTLE_UNIT_COUNT) return nullptr;
  if (last) id = GUEST_UNIT_ID;
  BattleUnit* u = &gBattleUnits[id];
  InitUnit(u, static_cast<u8>(id));
  return u;
}

BattleUnit* AllocNextUnit() { return AllocUnit(0); }
BattleUnit* AllocLastUnit() { return AllocUnit(1); }

GameObject* FindSpriteObjectById(int id) {
  u8 key = static_cast<u8>(id);
  return FindSpriteObject([key](const BattleUnit& u) { return u.characterId == key; });
}

GameObject* FindSpriteObjectByTag(int tag) {
  u8 key = static_cast<u8>(tag);
  return FindSpriteObject([key](const BattleUnit& u) { return u.unitTag == key; });
}

int IsPartyCharacter(const BattleUnit* unit) {
  // On the demonstration map no unit counts as the party's.
  if (gState.mapNum == DEMO_BATTLE_MAP) return 0;
  u8 c = unit->characterId;
  if (c == 1) return 1;
  if (std::find(std::begin(kPartyCharacters), std::end(kPartyCharacters), c) == std::end(kPartyCharacters)) return 0;
  // Listed characters up to 12 count on every map, the rest only after the early maps: character
  // 13 gives 0 on map 5 and 1 on map 9.
  return c <= 12 || gState.mapNum > LAST_EARLY_MAP;
}

int IsFlaggedUnitType(const BattleUnit* unit) {
  return std::find(std::begin(kFlaggedUnitTypes), std::end(kFlaggedUnitTypes), unit->unitType) !=
         std::end(kFlaggedUnitTypes);
}

}  // namespace KS_EDITION_NS
