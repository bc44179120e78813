#include "logic/battle/party_roster.h"

#include <cstring>

#include "logic/battle/battle_table.h"

namespace KS_EDITION_NS {

PartyMember PartyRoster[ROSTER_RECORDS];
u8 DefeatTally[DEFEAT_TALLY_ROWS][6];
u8 BattleTable[BATTLE_TABLE_BYTES];

void ClearRoster() { std::memset(PartyRoster, 0, sizeof PartyRoster); }

void RefreshRosterUnit(int) {}

PartyMember* RosterMember(int member) {
  if (member < 1 || member > PARTY_MEMBER_COUNT) return nullptr;
  return &PartyRoster[member];
}

}  // namespace KS_EDITION_NS
