// The party roster: the twelve members as they live between battles. Saves
// store the records byte for byte, so the layout is fixed.
#pragma once

#include <cstddef>

#include "base/edition.h"
#include "logic/units/battle_table.h"
#include "base/big_number.h"
#include "base/types.h"

namespace KS_EDITION_NS {

inline constexpr int PARTY_MEMBER_COUNT = 12;   // member ids 1..12
inline constexpr int ROSTER_RECORDS = 13;       // record 0 is never used
inline constexpr int DEFEAT_TALLY_ROWS = 20;

// The three equipment bytes, in record order.
enum EquipSlot : int {
  SLOT_HEAD = 0,    // head armour
  SLOT_BODY = 1,    // body armour
  SLOT_WEAPON = 2,
};

struct PartyMember {
  u8 present;       // non-zero: the member belongs to the party
  u8 pathB;         // 0 path A of class changes, 1 path B
  u8 advFirst;      // level at the first class change, 0 = not taken
  u8 advSecond;     // level at the second class change, 0 = not taken
  u8 equipment[3];  // by EquipSlot; 0 = empty
  u8 carriedItems[2];
  u8 reserved;
  BigNumber experience;
  u16 growth[4];    // growth percentages, 100 = base
};
static_assert(sizeof(PartyMember) == 34);
static_assert(offsetof(PartyMember, equipment) == 4 && offsetof(PartyMember, carriedItems) == 7 &&
              offsetof(PartyMember, experience) == 10 && offsetof(PartyMember, growth) == 26);

extern PartyMember PartyRoster[ROSTER_RECORDS];
static_assert(sizeof(PartyRoster) == 442, "saves hold the roster as 442 bytes");

// The enemies of the battle under way by unit type, in line-up order: built
// by the battle entry, counted up per defeat, read by the results. A
// negative value is a defeat that costs gold. Saved and restored unchanged.
struct DefeatTallyRow {
  s16 unitType;
  s16 count;
  s16 value;
};
extern DefeatTallyRow DefeatTally[DEFEAT_TALLY_ROWS];
static_assert(sizeof(DefeatTally) == 120, "saves hold the tally as 120 bytes");

inline constexpr int ROSTER_PRESET_ROWS = 8;
inline constexpr int BATTLE_MAP_COUNT = 44;  // battle maps 0..43
inline constexpr int DEBUG_EQUIP_CATEGORIES = 9;

// Unit type of member m on path p (0 A, 1 B) at class tier 0, 1, 2.
extern const s32 ClassChangeTable[ROSTER_RECORDS][2][3];
// Per preset row, one byte per member 1..12: 0 absent, 1 present as the
// member stands, n >= 2 present and reset to the base class at level n.
extern const u8 RosterPresetTable[ROSTER_PRESET_ROWS][PARTY_MEMBER_COUNT];
// Initial data, for battles started from the debug menu: each member's level
// per battle map, and per unitCategory the weapon, armour 1 and armour 2
// items per battle map.
extern u8 DebugLevelTable[ROSTER_RECORDS][BATTLE_MAP_COUNT];
extern u8 DebugEquipTable[DEBUG_EQUIP_CATEGORIES][3][BATTLE_MAP_COUNT];

// Zeroes the party flags and experience of every record, gold and the frame
// counter; equipment, items and growth stay.
void ClearRoster();

// The member's record, or null for an id outside 1..12.
PartyMember* RosterMember(int member);

// Fills the roster from preset row 0..7 (another row changes nothing).
void LoadRosterPreset(int row);
// The roster of a debug-menu battle on gState.mapNum: levels from
// DebugLevelTable, a random pair of paths, the class changes those levels
// allow. Presence is left to the line-up.
void RandomiseRosterFlags();

// Class tier 0..4 of a member (0 before the first change; 1 + path B + 2
// after the second), as the sprite slots count it.
int MemberSpriteTier(const PartyMember& m);
// The member's unit type at `level`: the second-change type once taken and
// level 20 reached, else the first-change type once taken and level 10
// reached, else the base class.
int MemberClassType(int member, int level);

}  // namespace KS_EDITION_NS
