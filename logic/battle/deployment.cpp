/*
 * Fills the stage line-up from per-map tables and places each map's enemies and party members.
 * LoadStageLineup should run first, since it sets which members are present, and DeployStageUnits
 * reads that through DeployMemberIfPresent. Past kLastEarlyMap every member named in the line-up
 * joins, whatever the roster says.
 */
#include "logic/stage/deployment.h"

#include <cstring>

#include "logic/stage/battle_maps.h"
#include "logic/units/party_roster.h"
#include "logic/units/unit_creation.h"
#include "logic/core/game_state.h"
#include "logic/core/initial_data.h"

namespace KS_EDITION_NS {

s16 gLineupTypes[LINEUP_SLOTS + 3];
s16 gLineupSprites[LINEUP_SLOTS];

EnemyPlacement EnemyPlacementTable[PLACEMENT_MAPS][ENEMY_PLACEMENT_ROWS];
PartyPlacement PartyPlacementTable[PLACEMENT_MAPS][PARTY_PLACEMENT_ROWS];
u8 PlacementLists[PLACEMENT_MAPS];

// Maps a battle map number to its row in gStageLineupTypes; for example, map 9 reads row 95, and
// maps 6 and 7 both read row 0.
const u8 LineupIndex[44] = {96, 97, 98, 99, 100, 101, 0,  0,  102, 95, 1,  4,  8,   11, 15,
                            17, 19, 21, 24, 27,  29,  32, 35, 38,  40, 43, 46, 48,  49, 53,
                            55, 60, 63, 65, 69,  103, 74, 77, 104, 82, 84, 85, 90, 92};

namespace {

bool JoinsAnyway() { return gState.mapNum > kLastEarlyMap; }

}  // namespace

void LoadStageLineup() {
  std::memset(gLineupTypes, 0, sizeof gLineupTypes);
  const u8 map = gState.mapNum;
  if (map < BATTLE_MAP_COUNT) {
    const int row = LineupIndex[map];
    std::memcpy(gLineupTypes, gStageLineupTypes[row], sizeof gStageLineupTypes[row]);
    std::memcpy(gLineupSprites, gStageLineupParams[row], sizeof gStageLineupParams[row]);
  }
  for (int m = 1; m <= PARTY_MEMBER_COUNT; ++m) {
    // Member m counts as present only when slot m-1 holds type m; for example, member 3 needs
    // gLineupTypes[2] == 3. A matching member keeps its roster flag unless the map is past
    // kLastEarlyMap.
    if (gLineupTypes[m - 1] != m) PartyRoster[m].present = 0;
    else if (JoinsAnyway()) PartyRoster[m].present = 1;
  }
  if (map != kDemoMap) ApplyClassTierSprites();
}

void DeployStageUnits() {
  const u8 map = gState.mapNum;
  // Both list flags must be set for the map, or no unit at all is placed.
  if (map >= PLACEMENT_MAPS || (PlacementLists[map] & (HAS_ENEMY_LIST | HAS_PARTY_LIST)) !=
                                   (HAS_ENEMY_LIST | HAS_PARTY_LIST))
    return;
  for (const EnemyPlacement& e : EnemyPlacementTable[map]) {
    // A slot of 0 ends the map's enemy list, just as PARTY_PLACEMENT_END ends the party list
    // below.
    if (e.slot == 0) break;
    CreateUnitFromType(e.slot, e.row, e.column, e.level, 2, e.facing, e.aiMode, e.expShift, e.aiWakeCount);
  }
  for (const PartyPlacement& p : PartyPlacementTable[map]) {
    if (p.member == PARTY_PLACEMENT_END) break;
    DeployMemberIfPresent(p.member, p.row, p.column, p.facing);
  }
}

void DeployMemberIfPresent(int member, int row, int column, int facing) {
  const PartyMember* m = RosterMember(member);
  if (m && (JoinsAnyway() || m->present)) DeployPartyUnit(member, row, column, facing);
}

}  // namespace KS_EDITION_NS
