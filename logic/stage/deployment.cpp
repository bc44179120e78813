/*
 * Builds the line-up for gState.mapNum. LoadStageLineup clears the types, copies the map's row of
 * the initial line-up tables (chosen through LineupIndex) and sets which party members take part.
 * Then, except on the demo map, ApplyClassTierSprites moves the types by each member's class
 * changes and copies them into the sprite line-up.
 */
#include "logic/stage/deployment.h"

#include <cstring>

#include "logic/stage/battle_maps.h"
#include "logic/units/party_roster.h"
#include "logic/units/unit_types.h"
#include "logic/core/service_trace.h"
#include "logic/core/game_state.h"
#include "logic/core/initial_data.h"

namespace KS_EDITION_NS {

s16 gLineupTypes[LINEUP_SLOTS + 3];
s16 gLineupSprites[LINEUP_SLOTS];

EnemyPlacement EnemyPlacementTable[PLACEMENT_MAPS][ENEMY_PLACEMENT_ROWS];
PartyPlacement PartyPlacementTable[PLACEMENT_MAPS][PARTY_PLACEMENT_ROWS];
u8 PlacementLists[PLACEMENT_MAPS];

const u8 LineupIndex[44] = {96, 97, 98, 99, 100, 101, 0,  0,  102, 95, 1,  4,  8,   11, 15,
                            17, 19, 21, 24, 27,  29,  32, 35, 38,  40, 43, 46, 48,  49, 53,
                            55, 60, 63, 65, 69,  103, 74, 77, 104, 82, 84, 85, 90, 92};

namespace {

// How far a line-up type of the member moves for the class changes taken:
// the shifts after the first and the second change, on path A and path B.
int TierShift(const PartyMember& m, int firstA, int secondA, int firstB, int secondB) {
  // Without a first change the type stays as it is, whatever path or second change is recorded.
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
  // The ranges cover 151..274 without gaps, so every type ApplyClassTierSprites passes finds a
  // member.
  for (const Range& r : kRanges)
    if (t >= r.first && t <= r.last) return r.member;
  return 0;
}

}  // namespace

bool MembersJoinAnyway() { return gState.mapNum > kLastEarlyMap; }

void LoadStageLineup() {
  // All 23 entries are cleared, so a map at or past BATTLE_MAP_COUNT keeps a line-up of zero
  // types.
  std::memset(gLineupTypes, 0, sizeof gLineupTypes);
  const u8 map = gState.mapNum;
  if (map < BATTLE_MAP_COUNT) {
    const int row = LineupIndex[map];
    std::memcpy(gLineupTypes, gStageLineupTypes[row], sizeof gStageLineupTypes[row]);
    std::memcpy(gLineupSprites, gStageLineupParams[row], sizeof gStageLineupParams[row]);
  }
  for (int m = 1; m <= PARTY_MEMBER_COUNT; ++m) {
    // Member m stays present only if slot m - 1 holds type m. When it does, maps past
    // kLastEarlyMap set present to 1 and earlier maps keep the roster's value.
    if (gLineupTypes[m - 1] != m) PartyRoster[m].present = 0;
    else if (MembersJoinAnyway()) PartyRoster[m].present = 1;
  }
  if (map != kDemoMap) ApplyClassTierSprites();
}

void ApplyClassTierSprites() {
  TraceService("ApplyClassTierSprites", {});
  for (int s = 0; s < LINEUP_SLOTS; ++s) {
    s16& t = gLineupTypes[s];
    if (t >= 151 && t <= 274) {
      // Example: type 160 lies in 157..183, so it names member 4. On path B with only the first
      // change it becomes 172.
      if (const int id = StorySpriteMember(t)) t = static_cast<s16>(t + TierShift(PartyRoster[id], 6, 18, 12, 24));
    } else if (t >= 1 && t <= PARTY_TYPE_LAST) {
      const int id = (t - 1) % PARTY_MEMBER_COUNT + 1;
      // Example: member 5 on path A after both changes turns type 5 into 41.
      t = static_cast<s16>(t + TierShift(PartyRoster[id], 12, 36, 24, 48));
    }
  }
  for (int s = 0; s < LINEUP_SLOTS; ++s) {
    const s16 t = gLineupTypes[s];
    // Other types leave the slot's sprite as it was.
    if ((t >= 151 && t <= 300) || t <= PARTY_TYPE_LAST) gLineupSprites[s] = t;
  }
}

}  // namespace KS_EDITION_NS
