/*
 * Keeps the party roster, indexed 1..PARTY_MEMBER_COUNT, and turns its records into battle units
 * and line-up sprites. Records are set by ClearRoster, by presets or by the debug randomiser.
 * RefreshRosterUnit then copies a record into gBattleUnits at the member's own index, deriving the
 * level from experience and the class type from the path and class-change flags.
 * ApplyClassTierSprites shifts line-up types by the same flags, so the stage shows each member's
 * current class.
 */
#include "logic/units/party_roster.h"

#include <algorithm>
#include <cstring>

#include "host/balance/tactical_mode.h"
#include "host/start/kernel.h"
#include "logic/units/spell_list.h"
#include "logic/units/unit_types.h"
#include "logic/combat/experience.h"
#include "logic/combat/levels.h"
#include "logic/core/battle_units.h"
#include "logic/core/game_state.h"
#include "logic/core/service_trace.h"
#include "logic/stage/deployment.h"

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
  // Levels below 1 read row 0 and levels past the table read its last row; for example, level 10
  // reads row 9.
  const int row = std::clamp(level - 1, 0, EXPERIENCE_ROWS - 1);
  return ExperienceTable[row];
}

void SetGrowth(u16* growth) { std::fill(growth, growth + 4, u16{100}); }

// How far a line-up type of the member moves for the class changes taken:
// the shifts after the first and the second change, on path A and path B.
int TierShift(const PartyMember& m, int firstA, int secondA, int firstB, int secondB) {
  // Nothing shifts without a first change. With the party-type shifts (12, 36, 24, 48), a member
  // on path B with both changes moves by 48.
  if (!m.advFirst) return 0;
  if (m.pathB) return m.advSecond ? secondB : firstB;
  return m.advSecond ? secondA : firstA;
}

// The member whose story sprites a line-up type 151..274 names, or 0.
int StorySpriteMember(int t) {
  struct Range {
    s16 first, last;
    u8 member;
  };
  static constexpr Range kRanges[] = {{151, 153, 1},  {154, 156, 3},  {157, 183, 4},  {184, 186, 5},
                                      {187, 212, 2},  {213, 214, 6},  {215, 216, 7},  {217, 242, 8},
                                      {243, 244, 9},  {245, 246, 10}, {247, 272, 11}, {273, 274, 12}};
  // This is a linear scan; for example, 160 falls in 157..183 and so gives member 4.
  for (const Range& r : kRanges)
    if (t >= r.first && t <= r.last) return r.member;
  return 0;
}

}  // namespace

// The table is indexed by member, then by path A or B, then by the tier 0..2 that MemberClassType
// picks; for example, member 2 at tier 2 on path B is type 50.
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
  if (row < 0 || row >= ROSTER_PRESET_ROWS) return;
  for (int id = 1; id <= PARTY_MEMBER_COUNT; ++id) {
    PartyMember& m = PartyRoster[id];
    // A value of 0 marks the member absent, 1 present with the record left as it is, and 2 or more
    // present and rebuilt at that level; for example, row 0 gives member 1 level 5.
    const u8 b = RosterPresetTable[row][id - 1];
    m.present = b != 0;
    if (b < 2) continue;
    m.pathB = m.advFirst = m.advSecond = m.reserved = 0;
    const UnitTypeRow& base = UnitTypeOf(id);
    m.equipment[SLOT_HEAD] = base.armour1;
    m.equipment[SLOT_BODY] = base.armour2;
    m.equipment[SLOT_WEAPON] = base.weapon;
    m.carriedItems[0] = base.dropItem;
    m.carriedItems[1] = 0;
    m.experience = ExperienceOfLevel(b);
    SetGrowth(m.growth);
  }
}

void RandomiseRosterFlags() {
  // One random bit picks the path by parity: odd ids other than 1 get r, even ids get 1 - r, and
  // member 1 always stays on path A.
  const int r = ConsoleRand() & 1;
  for (int id = 1; id <= PARTY_MEMBER_COUNT; ++id) {
    PartyMember& m = PartyRoster[id];
    const int level = gState.mapNum < BATTLE_MAP_COUNT ? DebugLevelTable[id][gState.mapNum] : 1;
    m.experience = ExperienceOfLevel(level);
    SetGrowth(m.growth);
    m.advFirst = m.advSecond = 0;
    m.carriedItems[0] = m.carriedItems[1] = 0;
    m.pathB = static_cast<u8>(id == 1 ? 0 : id % 2 ? r : 1 - r);
    if (level >= 10) m.advFirst = 10;
    if (level >= 20) m.advSecond = 20;
  }
}

int MemberSpriteTier(const PartyMember& m) {
  if (!m.advFirst) return 0;
  // The tier is 0 with no change, 1 for a first change on A, 2 for a first change on B, 3 for both
  // changes on A and 4 for both on B.
  return 1 + (m.pathB ? 1 : 0) + (m.advSecond ? 2 : 0);
}

int MemberClassType(int member, int level) {
  const PartyMember* m = RosterMember(member);
  if (!m) return 0;
  // A change only counts once the level reaches it; for example, a member with both flags at level
  // 15 uses tier 1.
  const int tier = m->advSecond && level >= 20 ? 2 : m->advFirst && level >= 10 ? 1 : 0;
  return ClassChangeTable[member][m->pathB ? 1 : 0][tier];
}

void RefreshRosterUnit(int member) {
  const PartyMember* m = RosterMember(member);
  if (!m) return;
  BattleUnit& u = gBattleUnits[member];
  u.id = static_cast<u8>(member);
  u.side = 1;
  u.experience = m->experience;
  // The level is set before the class type, because the tier chosen in MemberClassType depends on
  // it.
  u.level = static_cast<u8>(LevelFromExperience(m->experience));
  const int type = MemberClassType(member, u.level);
  const UnitTypeRow& row = UnitTypeOf(type);
  u.unitType = static_cast<s16>(type);
  u.characterId = row.characterId;
  u.unitTag = row.unitTag;
  u.unitCategory = row.unitCategory;
  for (int i = 0; i < 3; ++i) u.equipment[i] = m->equipment[i];
  u.carriedItems[0] = m->carriedItems[0];
  u.carriedItems[1] = m->carriedItems[1];
  u.dropItem = 0;
  std::copy(std::begin(m->growth), std::end(m->growth), u.growth);
  u.mp = u.maxMp = static_cast<s16>(PartyMagicPoints(&u));
  BuildSpellList(&u);
  u.healthRatio = UNIT_FULL_HEALTH;
  ApplyLevelUp(&u);
}

void ApplyClassTierSprites() {
  TraceService("ApplyClassTierSprites", {});
  for (int s = 0; s < LINEUP_SLOTS; ++s) {
    s16& t = gLineupTypes[s];
    if (t >= 151 && t <= 274) {
      // Story types shift by 6 or 18 on path A and by 12 or 24 on path B; for example, 160 (member
      // 4) becomes 172 after a first path-B change.
      if (const int id = StorySpriteMember(t)) t = static_cast<s16>(t + TierShift(PartyRoster[id], 6, 18, 12, 24));
    } else if (t >= 1 && t <= PARTY_TYPE_LAST) {
      // Party types repeat every PARTY_MEMBER_COUNT ids, so with 12 members type 14 belongs to
      // member 2.
      const int id = (t - 1) % PARTY_MEMBER_COUNT + 1;
      t = static_cast<s16>(t + TierShift(PartyRoster[id], 12, 36, 24, 48));
    }
  }
  for (int s = 0; s < LINEUP_SLOTS; ++s) {
    const s16 t = gLineupTypes[s];
    // Types in 151..300, and any type up to PARTY_TYPE_LAST (including 0 and negatives), are
    // copied into the sprite slots; every other slot keeps the sprite loaded for the stage.
    if ((t >= 151 && t <= 300) || t <= PARTY_TYPE_LAST) gLineupSprites[s] = t;
  }
}

}  // namespace KS_EDITION_NS
