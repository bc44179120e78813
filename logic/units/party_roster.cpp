/*
 * Defines the roster, the defeat tally, the battle table and the debug tables, and fills roster
 * records from preset rows or from the debug level table. Member ids 1..12 index PartyRoster
 * directly, and record 0 is skipped by every loop here. Class lookups read the pathB, advFirst and
 * advSecond flags that the fill functions set.
 */
#include "logic/units/party_roster.h"

#include <algorithm>
#include <cstring>

#include "host/start/kernel.h"
#include "logic/units/unit_types.h"
#include "logic/units/experience.h"
#include "logic/core/game_state.h"
#include "logic/core/service_trace.h"

namespace KS_EDITION_NS {

PartyMember PartyRoster[ROSTER_RECORDS];
DefeatTallyRow DefeatTally[DEFEAT_TALLY_ROWS];
u8 BattleTable[BATTLE_TABLE_BYTES];
u8 DebugLevelTable[ROSTER_RECORDS][BATTLE_MAP_COUNT];
u8 DebugEquipTable[DEBUG_EQUIP_CATEGORIES][3][BATTLE_MAP_COUNT];

namespace {

// The experience of level `level` (row level - 1), with the level kept to
// the table.
BigNumber ExperienceOfLevel(int level) {
  // Level 0 and level 1 both give row 0 (no experience), and any level above 113 gives row 112.
  const int row = std::clamp(level - 1, 0, EXPERIENCE_ROWS - 1);
  return ExperienceTable[row];
}

void SetGrowth(u16* growth) { std::fill(growth, growth + 4, u16{100}); }

}  // namespace

const s32 ClassChangeTable[ROSTER_RECORDS][2][3] = {
    {{0, 0, 0}, {0, 0, 0}},
    {{1, 13, 37}, {1, 13, 49}},  // path B begins with path A's first change
    {{2, 14, 38}, {2, 26, 50}},
    {{3, 15, 39}, {3, 27, 51}},
    {{4, 16, 40}, {4, 28, 52}},
    {{5, 17, 41}, {5, 29, 53}},
    {{6, 18, 42}, {6, 30, 54}},
    {{7, 19, 43}, {7, 31, 55}},
    {{8, 20, 44}, {8, 32, 56}},
    {{9, 21, 45}, {9, 33, 57}},
    {{10, 22, 46}, {10, 34, 58}},
    {{11, 23, 47}, {11, 35, 59}},
    {{12, 24, 48}, {12, 36, 60}},
};

const u8 RosterPresetTable[ROSTER_PRESET_ROWS][PARTY_MEMBER_COUNT] = {
    {5, 4, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0},  {1, 1, 1, 7, 7, 0, 0, 0, 0, 0, 0, 0},
    {1, 1, 1, 1, 1, 8, 0, 0, 0, 0, 0, 0},  {1, 1, 1, 1, 1, 1, 9, 0, 0, 0, 0, 0},
    {1, 1, 1, 1, 1, 1, 1, 10, 9, 9, 0, 0}, {1, 0, 0, 0, 0, 0, 1, 0, 0, 1, 14, 0},
    {0, 1, 0, 1, 0, 0, 0, 0, 1, 0, 0, 14}, {1, 1, 1, 0, 0, 0, 1, 1, 1, 1, 0, 0},
};

void ClearRoster() {
  for (PartyMember& m : PartyRoster) {
    // The reserved byte, equipment, carried items and growth are left as they were.
    m.present = m.pathB = m.advFirst = m.advSecond = 0;
    m.experience = {};
  }
  gState.gold = 0;
  gState.frameCounter = 0;
}

PartyMember* RosterMember(int member) {
  if (member < 1 || member > PARTY_MEMBER_COUNT) return nullptr;
  return &PartyRoster[member];
}

void LoadRosterPreset(int row) {
  TraceService("LoadRosterPreset", {row});
  // The trace comes before the range check, so rejected rows are traced too.
  if (row < 0 || row >= ROSTER_PRESET_ROWS) return;
  for (int id = 1; id <= PARTY_MEMBER_COUNT; ++id) {
    PartyMember& m = PartyRoster[id];
    const u8 b = RosterPresetTable[row][id - 1];
    m.present = b != 0;
    // Byte 0 only clears presence and byte 1 only sets it; the rest of those records is kept.
    if (b < 2) continue;
    m.pathB = m.advFirst = m.advSecond = m.reserved = 0;
    const UnitTypeRow& base = UnitTypeOf(id);
    m.equipment[SLOT_HEAD] = base.armour1;
    m.equipment[SLOT_BODY] = base.armour2;
    m.equipment[SLOT_WEAPON] = base.weapon;
    m.carriedItems[0] = base.dropItem;
    m.carriedItems[1] = 0;
    // A byte of 5 gives row 4, which is 2^11 = 2048 experience.
    m.experience = ExperienceOfLevel(b);
    SetGrowth(m.growth);
  }
}

void RandomiseRosterFlags() {
  // One random bit per call picks the whole party's paths.
  const int r = ConsoleRand() & 1;
  for (int id = 1; id <= PARTY_MEMBER_COUNT; ++id) {
    PartyMember& m = PartyRoster[id];
    // A map number past the table gives every member level 1.
    const int level = gState.mapNum < BATTLE_MAP_COUNT ? DebugLevelTable[id][gState.mapNum] : 1;
    m.experience = ExperienceOfLevel(level);
    SetGrowth(m.growth);
    m.advFirst = m.advSecond = 0;
    m.carriedItems[0] = m.carriedItems[1] = 0;
    // Member 1 is always on path A. With r = 0, odd ids take path A and even ids take path B; with
    // r = 1 it is the other way round.
    m.pathB = static_cast<u8>(id == 1 ? 0 : id % 2 ? r : 1 - r);
    // The change levels are stored as 10 and 20, which are the levels MemberClassType checks.
    if (level >= 10) m.advFirst = 10;
    if (level >= 20) m.advSecond = 20;
  }
}

int MemberSpriteTier(const PartyMember& m) {
  if (!m.advFirst) return 0;
  // For example, path B with the second change taken gives 1 + 1 + 2 = 4. advSecond alone, without
  // advFirst, still gives 0.
  return 1 + (m.pathB ? 1 : 0) + (m.advSecond ? 2 : 0);
}

int MemberClassType(int member, int level) {
  const PartyMember* m = RosterMember(member);
  if (!m) return 0;
  // Each taken change counts only at its level: with both changes taken and level 15, the
  // first-change type (tier 1) is returned.
  const int tier = m->advSecond && level >= 20 ? 2 : m->advFirst && level >= 10 ? 1 : 0;
  return ClassChangeTable[member][m->pathB ? 1 : 0][tier];
}

}  // namespace KS_EDITION_NS
