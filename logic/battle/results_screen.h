// The battle results (kind 594, ShowBattleResults), spawned by the victory
// banner: every surviving unit is written back into the roster, then a grid
// of reward icons (kind 593, RunRewardIconGrid) fills with one icon per
// defeated valued enemy while the gold counter counts up by its value;
// fallen party members add marked icons, each taking the map's penalty off
// the counter (never below 0); the total is added to the party's gold and
// actionDone becomes 1. The defeats come from DefeatTally and the fallen
// members from BattleTable, which RecordDefeat fills during the battle.
//
// The grid has 8 cells a row and 4 rows; past 32 icons it is cleared and
// refilled from cell 0. Penalised icons (a defeat whose map value is
// negative, and the fallen members) begin on a new grid row.
#pragma once

#include "base/edition.h"
#include "base/types.h"
#include "logic/core/game_object.h"

namespace KS_EDITION_NS {

inline constexpr u16 KIND_REWARD_ICON = 593;
inline constexpr u16 KIND_BATTLE_RESULTS = 594;
inline constexpr int RESULTS_GRID_COLUMNS = 8;
inline constexpr int RESULTS_GRID_CELLS = 32;
inline constexpr int RESULTS_TITLE_WINDOW = 62;
inline constexpr int RESULTS_GRID_WINDOW = 60;
inline constexpr int RESULTS_GOLD_WINDOW = 63;

extern s32 resultsPending;  // still to add to the shown total (negative: a penalty)
extern s32 resultsTotal;    // the total the gold window shows
extern u8 resultsDelay;
extern u8 resultsCell;      // next grid cell 0..31
extern u8 resultsRow;       // tally row, then party member, being worked on
extern u8 resultsPenaltySeen;
// Gold taken per fallen party member, by battle map.
extern const s16 FallenPenaltyTable[44];

// StoreUnitInRoster for every present unit 1..39 in order.
void StoreUnitsToRoster();

// The icon's fields beside the drawing fields (in SpriteDrawFields' handler
// area).
struct RewardIcon {
  s16 unitType;
  s8 cell;
  u8 penalty;  // 1: drawn over the penalty mark
  s16 pictureId;
  s16 palette;
};
RewardIcon* RewardIconOf(GameObject* o);
// The first line-up slot holding `type`, or -1 when none of its 23 does.
int LineupSlotOf(int type);

void ShowBattleResults(GameObject* o);
void RunRewardIconGrid(GameObject* o);

}  // namespace KS_EDITION_NS
