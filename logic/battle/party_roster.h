// The party roster: the twelve members as they live between battles. Saves
// store the records byte for byte, so the layout is fixed.
#pragma once

#include <cstddef>

#include "editions/edition.h"
#include "logic/core/big_number.h"
#include "logic/core/types.h"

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

// Battles defeated, as the story keeps them; saved and restored unchanged.
extern u8 DefeatTally[DEFEAT_TALLY_ROWS][6];

// Zeroes every roster record.
void ClearRoster();

// The member's record, or null for an id outside 1..12.
PartyMember* RosterMember(int member);

// Rebuilds the battle unit record of member 1..12 from its roster record.
// Default until the battle entry is built: the unit record is left as it is.
void RefreshRosterUnit(int member);

}  // namespace KS_EDITION_NS
