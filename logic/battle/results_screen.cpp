/*
 * Runs the battle results as a step machine, one step per frame. ShowBattleResults writes
 * surviving units back to the roster and opens the windows, then goes through DefeatTally and
 * BattleTable one entry at a time. Each entry spawns a reward icon object into the next grid cell
 * and puts its gold into resultsPending. RunGoldWindow runs at the end of every ShowBattleResults
 * frame and folds that gold into resultsTotal, so the counter changes in the same frame as the
 * icon appears. Each icon object then places and draws itself from its own cell.
 */
#include "logic/battle/results_screen.h"

#include "host/balance/tactical_mode.h"
#include "host/balance/tier_hooks.h"
#include "host/lang/langpack.h"
#include "logic/battle/battle_entry.h"
#include "logic/stage/battle_maps.h"
#include "logic/units/battle_table.h"
#include "logic/stage/deployment.h"
#include "logic/units/party_roster.h"
#include "logic/units/unit_types.h"
#include "logic/text/number_text.h"
#include "logic/core/battle_units.h"
#include "logic/core/display_buffers.h"
#include "logic/core/game_state.h"
#include "logic/render/sprites.h"
#include "logic/units/save_file.h"
#include "logic/sound/sound_driver.h"
#include "logic/text/windows.h"

namespace KS_EDITION_NS {

// A step sets this and RunGoldWindow empties it in the same frame, so it is 0 whenever a step
// begins.
s32 resultsPending;
s32 resultsTotal;
u8 resultsDelay;
u8 resultsCell;
u8 resultsRow;
// Set to 1 by the first defeat whose map value is negative. Every later icon is then marked as a
// penalty, and the fallen members need no further row break.
u8 resultsPenaltySeen;

const s16 FallenPenaltyTable[44] = {10,  10,  10,  10,  10,  10,  100, 100, 100, 100, 70,   75,   80,   90,   100,
                                    110, 120, 140, 160, 180, 200, 220, 240, 270, 300, 330,  370,  400,  440,  480,
                                    520, 570, 620, 700, 760, 840, 920, 1020, 1100, 1200, 1300, 1400, 1600, 1800};

void StoreUnitsToRoster() {
  for (int i = 1; i < BATTLE_UNIT_COUNT; ++i)
    if (gBattleUnits[i].id) StoreUnitInRoster(&gBattleUnits[i]);
}

RewardIcon* RewardIconOf(GameObject* o) {
  static_assert(sizeof(RewardIcon) <= sizeof(SpriteDrawFields::handlerF));
  return reinterpret_cast<RewardIcon*>(ObjectView<SpriteDrawFields>(o)->handlerF);
}

// Scans LINEUP_SLOTS + 3 entries, so types in the last three slots are found here too, even though
// NextDefeat reads values only below LINEUP_SLOTS.
int LineupSlotOf(int type) {
  for (int s = 0; s < LINEUP_SLOTS + 3; ++s)
    if (gLineupTypes[s] == type) return s;
  return -1;
}

namespace {

constexpr int kTallyRows = DEFEAT_TALLY_ROWS;
constexpr int kPenaltyMark = 64;
constexpr int kIconPictures = 347;
constexpr int kIconFrames = 9;
constexpr u8 kPartyMembers = BATTLE_TABLE_BYTES;
// The gold text: six full-width places, then a full-width G.
constexpr int kGoldPlaces = 6;

char gGoldText[kGoldPlaces * 2 + 3];

void PrintGold() {
  FormatFullWidthNumber(resultsTotal, gGoldText, kGoldPlaces);
  gGoldText[kGoldPlaces * 2] = '\x82';
  gGoldText[kGoldPlaces * 2 + 1] = '\x66';
  gGoldText[kGoldPlaces * 2 + 2] = 0;
  if constexpr (kJapanese) PrintWindowText(12, 229, 10, 2, 0, gGoldText);
  else PrintWindowSjisText(12, 229, 10, 2, 0, gGoldText);
}

void RunGoldWindow(GameObject* o) {
  if (o->param == 0) {
    resultsPending = 0;
    resultsTotal = 0;
    OpenTextBox(RESULTS_GOLD_WINDOW, 0, 218, 104, 36, 188, 188, 0, 0);
    PrintGold();
    OpenWindowEx(RESULTS_GOLD_WINDOW, 0, 1, 2, 0, 0);
    o->param = 1;
    return;
  }
  if (resultsPending == 0) return;
  resultsTotal += resultsPending;
  // A penalty larger than the gold gathered so far stops at 0, so the amount finally added to the
  // party's gold is never negative.
  if (resultsTotal < 0) resultsTotal = 0;
  resultsPending = 0;
  PrintGold();
}

void OpenResultWindows() {
  StoreUnitsToRoster();
  if constexpr (kJapanese) {
    OpenTextBox(RESULTS_TITLE_WINDOW, 0, 180, 88, 36, 100, 16, 0, 0);
    OpenWindowEx(RESULTS_TITLE_WINDOW, 0, 1, 2, 0, 0);
    PrintWindowText(20, 191, 25, 2, 0, "\x90\xed\x93\xac\x8c\x8b\x89\xca");
  } else {
    OpenTextBox(RESULTS_TITLE_WINDOW, 0, 180, 144, 36, 76, 16, 0, 0);
    OpenWindowEx(RESULTS_TITLE_WINDOW, 0, 1, 2, 0, 0);
    PrintWindowText(12, 191, 25, 2, 0, PC_LangLiteral("Battle results"));
  }
  OpenTextBox(RESULTS_GRID_WINDOW, 0, 0, 296, 162, 10, 39, 1, 0);
  OpenWindowEx(RESULTS_GRID_WINDOW, 0, 1, 2, 0, 0);
  OpenWindowEx(61, 0, 1, 2, 0, 0);
}

// Rounds resultsCell up to the start of the next grid row unless it is already at one: cell 11
// becomes (11 / 8 + 1) * 8 = 16, and cell 16 stays 16. A result of 32 is wrapped by the next
// SpawnIcon.
void MoveToNextGridRow() {
  if (resultsCell % RESULTS_GRID_COLUMNS != 0)
    resultsCell = static_cast<u8>((resultsCell / RESULTS_GRID_COLUMNS + 1) * RESULTS_GRID_COLUMNS);
}

void SpawnIcon(int type, bool penalty) {
  if (resultsCell >= RESULTS_GRID_CELLS) {
    resultsCell = 0;
    KillKind(KIND_REWARD_ICON);
  }
  GameObject* o = SpawnObject();
  // With no room in the pool no icon appears, but the cell still advances, so later icons keep
  // their places.
  if (!IsDummyObject(o)) {
    o->kind = KIND_REWARD_ICON;
    RewardIcon* icon = RewardIconOf(o);
    icon->unitType = static_cast<s16>(type);
    icon->cell = static_cast<s8>(resultsCell);
    icon->penalty = penalty ? 1 : 0;
  }
  ++resultsCell;
}

// Sub-step 1: the next valued defeat, one icon at a time.
void NextDefeat(GameObject* o) {
  // Rows with no count left or no value are skipped. The row index is not advanced after an icon,
  // so a row with count 3 yields three icons over three visits.
  while (resultsRow < kTallyRows && (DefeatTally[resultsRow].count == 0 || DefeatTally[resultsRow].value == 0))
    ++resultsRow;
  if (resultsRow >= kTallyRows) {
    resultsRow = kTallyRows;
    o->step2 = 3;
    return;
  }
  DefeatTallyRow& row = DefeatTally[resultsRow];
  if (!resultsPenaltySeen) {
    const int slot = LineupSlotOf(row.unitType);
    const u8 map = gState.mapNum;
    if (slot >= 0 && slot < LINEUP_SLOTS && map < 44 && DefeatValueTable[map][slot] < 0) {
      resultsPenaltySeen = 1;
      MoveToNextGridRow();
    }
  }
  --row.count;
  SpawnIcon(row.unitType, resultsPenaltySeen);
  resultsDelay = kIconFrames;
  resultsPending = row.value;
  o->step2 = 2;
}

s32 FallenPenalty() {
  const u8 map = gState.mapNum;
  if (gTacticalMode && map <= kLastEarlyMap) return PC_TacticalResultsValue(gState.chapter);
  return map < 44 ? FallenPenaltyTable[map] : 0;
}

// Sub-step 4: the next fallen member.
void NextFallen(GameObject* o) {
  while (resultsRow < kPartyMembers && !BattleTable[resultsRow]) ++resultsRow;
  if (resultsRow >= kPartyMembers) {
    resultsRow = kPartyMembers;
    o->step2 = 6;
    return;
  }
  // Clearing the byte keeps a fallen member from being counted twice, and it leaves BattleTable
  // empty once the results end.
  BattleTable[resultsRow] = 0;
  SpawnIcon(gLineupTypes[resultsRow], true);
  // Subtracted, so resultsPending goes negative and RunGoldWindow lowers the shown total.
  resultsPending -= FallenPenalty();
  resultsDelay = kIconFrames;
  o->step2 = 5;
}

// Returns true at once on a delay already at 0; otherwise it counts one frame off. With
// resultsDelay 9, the ninth call returns true.
bool DelayOver() { return resultsDelay == 0 || --resultsDelay == 0; }

}  // namespace

void ShowBattleResults(GameObject* o) {
  switch (o->step) {
    case 0:
      OpenResultWindows();
      resultsDelay = 15;
      o->step = 1;
      o->step2 = 0;
      break;
    case 1:
      switch (o->step2) {
        case 0:
          if (!DelayOver()) break;
          resultsCell = resultsRow = resultsPenaltySeen = 0;
          o->step2 = 1;
          break;
        case 1: NextDefeat(o); break;
        case 2:
          if (DelayOver()) o->step2 = 1;
          break;
        case 3:
          // If no penalty row was opened, the fallen members still begin on a new grid row. The
          // first fallen member is looked for in this same frame.
          if (!resultsPenaltySeen) MoveToNextGridRow();
          resultsRow = 0;
          o->step2 = 4;
          NextFallen(o);
          break;
        case 4: NextFallen(o); break;
        case 5:
          if (DelayOver()) o->step2 = 4;
          break;
        default:
          gState.gold += resultsTotal;
          o->step = 2;
          actionDone = 1;
          break;
      }
      break;
    default: break;
  }
  RunGoldWindow(o);
}

void RunRewardIconGrid(GameObject* o) {
  SpriteDrawFields* d = ObjectView<SpriteDrawFields>(o);
  RewardIcon* icon = RewardIconOf(o);
  if (o->step == 0) {
    IssueSoundCommand(0x05ef);
    const int type = icon->unitType;
    icon->palette = type >= 0 && type < UNIT_TYPE_COUNT ? gUnitTypePalettes[type] : 0;
    const int slot = LineupSlotOf(type);
    icon->pictureId = static_cast<s16>(slot >= 0 ? kIconPictures + slot : 0);
    d->depthBias = 2;
    const int column = icon->cell % RESULTS_GRID_COLUMNS, row = icon->cell / RESULTS_GRID_COLUMNS;
    // Cells are 32 pixels wide and 30 high, and each sprite spans 33 pixels. Cell 10 is column 2,
    // row 1, so it covers x 92 to 125 and y 87 to 120.
    o->x = static_cast<s16>(column * 32 + 28);
    d->right = static_cast<s16>(column * 32 + 61);
    o->y = static_cast<s16>(row * 30 + 57);
    d->bottom = static_cast<s16>(row * 30 + 90);
    o->step = 1;
  }
  if (!gPrimBuffer) return;
  // The mark is drawn first so the unit picture drawn next lies over it; both draws reuse the
  // object's sprite fields.
  if (icon->penalty) {
    d->spriteId = kPenaltyMark;
    d->palette = 0;
    DrawFlatSprite(gPrimBuffer->ot, o);
  }
  if (icon->pictureId == 0) return;  // a type outside the line-up has no picture
  d->spriteId = icon->pictureId;
  d->palette = icon->palette;
  DrawFlatSprite(gPrimBuffer->ot, o);
}

}  // namespace KS_EDITION_NS
