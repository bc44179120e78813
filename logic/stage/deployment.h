// Deployment: the stage line-up (the unit type of each of 20 slots, and the
// sprite sheet of each) and the placement lists that put a stage's enemies
// and party members on their tiles.
#pragma once

#include "base/edition.h"
#include "base/types.h"

namespace KS_EDITION_NS {

inline constexpr int LINEUP_SLOTS = 20;

// The current line-up: unit types (20, then 3 more the scene set-up clears)
// and the sprite set of each slot.
extern s16 gLineupTypes[LINEUP_SLOTS + 3];
extern s16 gLineupSprites[LINEUP_SLOTS];


inline constexpr int PLACEMENT_MAPS = 74;           // maps 0..73
inline constexpr int ENEMY_PLACEMENT_ROWS = 40;     // per map, the end row included
inline constexpr int PARTY_PLACEMENT_ROWS = 13;
inline constexpr u8 PARTY_PLACEMENT_END = 255;
inline constexpr u8 HAS_ENEMY_LIST = 1;             // PlacementLists bits
inline constexpr u8 HAS_PARTY_LIST = 2;

// One enemy: a line-up slot 1..19 (0 ends the list) on a tile.
struct EnemyPlacement {
  u8 slot;
  u8 row;
  u8 column;
  s8 level;
  u8 facing;       // 0..3
  u8 aiMode;
  u8 expShift;
  u8 aiWakeCount;
};
static_assert(sizeof(EnemyPlacement) == 8);

// One party member 1..12 (255 ends the list) on a tile.
struct PartyPlacement {
  u8 member;
  u8 row;
  u8 column;
  u8 facing;
};
static_assert(sizeof(PartyPlacement) == 4);

// The line-up row of each battle map 0..43.
extern const u8 LineupIndex[44];
// Initial data: each map's lists, and which of them the map has. A list
// that fills its rows without an end row ends there.
extern EnemyPlacement EnemyPlacementTable[PLACEMENT_MAPS][ENEMY_PLACEMENT_ROWS];
extern PartyPlacement PartyPlacementTable[PLACEMENT_MAPS][PARTY_PLACEMENT_ROWS];
extern u8 PlacementLists[PLACEMENT_MAPS];

// The line-up of gState.mapNum, and who of the party takes part.
void LoadStageLineup();
// Whether the party's listed members take part whatever the roster says (maps
// above 5).
bool MembersJoinAnyway();
// Shifts the line-up's party types by each member's class tier and copies
// the party and story-sprite slots into the sheet line-up.
void ApplyClassTierSprites();

}  // namespace KS_EDITION_NS
