// The battle-unit table: one BattleUnit record for every unit on a battle
// map, the small functions that allocate records and look units up, and the
// texture rectangle of a unit sprite frame.
#pragma once

#include <array>
#include <cstddef>

#include "base/edition.h"
#include "base/big_number.h"
#include "base/types.h"

namespace KS_EDITION_NS {

struct GameObject;

inline constexpr int BATTLE_UNIT_COUNT = 40;  // records 0..39; 0 is never allocated
inline constexpr int GUEST_UNIT_ID = 39;      // the record AllocLastUnit takes
inline constexpr int UNIT_FULL_HEALTH = 10000;

// The in-battle save keeps each record in 120 bytes: bytes 0..3, eight zero
// bytes, then record bytes 24..131 (everything from `experience` on). The
// pointers and the padding around them are not stored.
inline constexpr std::size_t UNIT_PACKED_SIZE = 120;
inline constexpr std::size_t UNIT_STORED_HEAD = 4;
inline constexpr std::size_t UNIT_STORED_FROM = 24;
inline constexpr std::size_t UNIT_STORED_END = 132;

struct BattleUnit {
  u8 id;     // 0 = free record; otherwise the record's own index 1..39
  u8 level;  // 1 at allocation
  u8 side;   // 1 player, 2 enemy
  u8 reserved0;
  u8 unstored4[4];
  GameObject* mapObject;     // the unit map object (kind 14)
  GameObject* spriteObject;  // the unit's SpriteObject (kind 1)
  BigNumber experience;
  u8 aiReach;          // enemy AI search reach, from the stage data
  u8 aiOpponentLimit;  // enemy AI wake limit, from the stage data
  u8 expShift;         // times the experience for defeating this unit is doubled
  u8 reserved1;
  s16 healthRatio;     // 10000 = full
  u8 pad46[2];
  s32 attackRating;
  s32 defenceRating;
  s32 rating3;
  s16 shownStats[5];   // hit points, maximum, attack, defence, fourth stat
  u16 expPercent;      // (level - 1) x 100 + percent toward the next level
  s16 mp;
  s16 maxMp;
  u16 growth[4];       // growth percentages, 100 at allocation
  u16 facing;          // 0..4095; quadrant = facing >> 10
  u8 spriteSlot;       // sprite-graphics slot (line-up slot + 2)
  u8 spells[10];       // spell ids, 0 = none
  u8 actedThisTurn;    // non-zero once the unit has acted this turn
  u16 carriedItems[2];
  u16 dropItem;        // item the party receives when the unit is defeated
  u16 equipment[3];    // two armour items, then the weapon
  s16 unitType;        // row of the unit-type table
  u8 moveRange;
  u8 attackRangeKind;
  u8 characterId;      // 1..12 party members
  u8 unitTag;
  u8 damageClass;
  u8 unitCategory;     // 3 archer, 4 flying
  u8 moveType;
  u8 magicClass;
  u8 statusResist;     // 1 immune, 2 halves the chance
  u8 commandActive;    // 1 while the unit's command menu is open (no tile marker)
  u8 poisonCounter;
  u8 bound;
  s8 levelBonus[2];    // attack side, defence side; the status window's "raised" marks
  u8 guard;            // next attack nullified; the status window's fourth "raised" mark
  u8 reserved2[2];
  u8 savedColumn;      // the unit's tile as the in-battle save records it
  u8 savedRow;
  u8 reserved3;
  u8 unstored132[4];
};
static_assert(sizeof(BattleUnit) == 136);
static_assert(offsetof(BattleUnit, mapObject) == 8 && offsetof(BattleUnit, spriteObject) == 16);
static_assert(offsetof(BattleUnit, experience) == UNIT_STORED_FROM);
static_assert(offsetof(BattleUnit, unstored132) == UNIT_STORED_END);
static_assert(UNIT_STORED_HEAD + 8 + (UNIT_STORED_END - UNIT_STORED_FROM) == UNIT_PACKED_SIZE);
static_assert(offsetof(BattleUnit, savedColumn) == 129 && offsetof(BattleUnit, savedRow) == 130,
              "packed offsets 117 and 118 hold the unit's tile");
static_assert(offsetof(BattleUnit, healthRatio) == 44 && offsetof(BattleUnit, attackRating) == 48 &&
              offsetof(BattleUnit, shownStats) == 60 && offsetof(BattleUnit, growth) == 76 &&
              offsetof(BattleUnit, spells) == 87 && offsetof(BattleUnit, carriedItems) == 98 &&
              offsetof(BattleUnit, equipment) == 104 && offsetof(BattleUnit, unitType) == 110 &&
              offsetof(BattleUnit, characterId) == 114 && offsetof(BattleUnit, levelBonus) == 124);

extern BattleUnit gBattleUnits[BATTLE_UNIT_COUNT];

void ClearUnits();  // id := 0 in all 40 records, nothing else
// The lowest free record 1..39 (with `last`, record 39 instead, even when in
// use), initialised for a new unit; null, changing nothing, when 1..39 are
// all in use.
BattleUnit* AllocUnit(int last);
BattleUnit* AllocNextUnit();
BattleUnit* AllocLastUnit();

// Sprite object of the first present unit 1..39 whose characterId (unitTag)
// equals the low byte of the key, or null.
GameObject* FindSpriteObjectById(int id);
GameObject* FindSpriteObjectByTag(int tag);

int IsPartyCharacter(const BattleUnit* unit);   // 0 or 1; depends on gState.mapNum
int IsFlaggedUnitType(const BattleUnit* unit);  // 0 or 1

}  // namespace KS_EDITION_NS
