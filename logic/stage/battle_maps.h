// The battle entry's per-map tables, the battle music, two unit look-ups
// and the check of an in-battle save before state 23 uses it.
#pragma once

#include <array>

#include "base/edition.h"
#include "base/types.h"

namespace KS_EDITION_NS {

struct BattleUnit;

// Maps 0..5 follow the story's first steps (who is present, how enemies
// grow); map 8 is the demonstration.
inline constexpr u8 kLastEarlyMap = 5;
inline constexpr u8 kDemoMap = 8;
// The state of a battle started afresh: the title's demonstration, and the
// dojo's trial on one of maps 0..5.
inline constexpr u32 kFreshBattleState = 27;

inline constexpr u16 KIND_BATTLE_END = 424;
inline constexpr u16 KIND_BATTLE_INTRO = 597;

// 0 free, 1 a battle screen owns the map keys, 2 the map overview runs,
// 99 it has ended.
extern s32 uiBusy;

// Per battle map 0..43.
struct BattleMusicRow {
  s16 track;     // row of the music-track table
  u16 command;   // sound command issued once the track is loaded
};
extern const u16 ConditionKindTable[44];
extern const u8 BattleMusicFlags[44];
extern const BattleMusicRow BattleMusicTable[44];
extern u8 ExpBaseTable[44];  // writable: Tactical Mode patches an entry
extern const u8 SpriteRowIndex[44];
extern const std::array<std::array<s16, 20>, 44> DefeatValueTable;  // by line-up slot

// True while the title's demonstration plays, which holds nothing of the
// player's; the dojo's trial shares its state but not its map.
bool InDemonstration();

// The first present unit 1..39 whose characterId equals the key,
// or null; the number of present units whose unitTag does.
BattleUnit* FindUnitById(int key);
int CountUnitsWithTag(int key);

}  // namespace KS_EDITION_NS
