// The turn controller (kind 13, RunTurnController): one per battle, spawned
// with the standing battle objects. It idles through the player phase; when
// enemyPhase is set ("TURN OVER", or the demonstration's entry) it shows the
// enemy-phase banner, starts the phase's events and upkeep, gives every
// enemy-controlled unit its turn in index order (the AI chooses, the unit
// map object walks, the attack and magic commands act), advances the turn
// number, shows the player-phase banner, runs that phase's events and
// upkeep, puts the camera back and clears enemyPhase. Meanwhile it follows
// the acting unit with the camera and, in the Dynamic camera mode, slowly
// orbits the map.
//
// Hooks for the player's menus (the system menu's "TURN OVER"): set
// enemyPhase to 1 while the controller is in step 0 (TURN_IDLE); the
// controller clears it again at the end of the player-phase start, when it
// is back in step 0. `battleEventBusy` stops all its camera work while a
// scripted event or a menu holds the camera. `showBlue` is its movement-range
// colour switch for the terrain highlights.
//
// Every wait polls a handshake word. A spawn that finds the pool full, or a
// kind that nothing runs, would never answer: the controller takes its
// answer at once instead (the AI's answer then is to stay: own tile, no
// action, facing kept).
#pragma once

#include "base/edition.h"
#include "base/types.h"
#include "logic/core/game_object.h"
#include "logic/stage/turn_words.h"  // enemyPhase, battleEventBusy, gridShown

namespace KS_EDITION_NS {

struct BattleUnit;

// Steps of the controller (its object's `step`).
enum TurnStep : u16 {
  TURN_IDLE = 0,
  TURN_BEGIN_UNIT = 1,
  TURN_PICK_UNIT = 2,
  TURN_RANGE = 3,
  TURN_PANEL = 4,
  TURN_ASK_AI = 5,
  TURN_WAIT_AI = 6,
  TURN_MOVE = 7,
  TURN_ACT = 8,
  TURN_STAY = 9,
  TURN_FACE = 10,
  TURN_ATTACK = 11,
  TURN_SPELL = 12,
  TURN_ENEMY_BANNER = 13,
  TURN_PLAYER_BANNER = 14,
  TURN_UNIT_END = 99,
  TURN_NEXT_UNIT = 100,
  TURN_ESCORT = 101,  // 101..105: the escort's trigger tile
};

inline constexpr int TURN_PANEL_WINDOW = 29;
inline constexpr int TURN_BANNER_WINDOW = 56;
inline constexpr int TURN_ITEM_WINDOW = 60;
inline constexpr u8 VILE_BOG_TERRAIN = 5;
inline constexpr u8 ESCORT_CHARACTER = 30;
inline constexpr u8 NO_TURN_TAG = 77;
// The mapEventBytes entries of the turn flow beside game_state.h's
// MAP_EVENT_* (the talk's, 24, is TALK_DONE_BYTE of unit_talk.h).
inline constexpr int STAGE_FLAG_BYTE = 19;  // a stage flag of maps 26 and 38

struct TurnController {
  SVECTOR gtePos;
  u16 kind;
  u16 tick;
  u16 step;
  u16 step2;  // the sub-step
  u16 param;
  s16 x, y, z;
  u8 timer;
  u8 follow;  // 1 while the camera follows the sprite
  u8 escortRow;  // the escort's tile when its trigger fired
  u8 escortColumn;
  u8 pad[4];
  BattleUnit* unit;
  GameObject* sprite;
};
static_assert(IsObjectView<TurnController>());

// Index 1..39 of the unit whose turn runs.
extern s32 turnUnitIndex;
struct SavedCameraPose {
  s16 pitch, yaw, zoom;
  s16 posX, posY, posZ;
};
extern SavedCameraPose savedCameraPose;
extern s16 savedViewRows;
extern s16 savedViewColumns;
// Zoom and pitch phases of the enemy-phase orbit; they carry over phases.
extern u16 orbitPhase[2];

// Rows {row, column, line-up slot, level}, each table ended by a row whose
// first byte is 0: the escort's reinforcements after its trigger in row 2
// (first) or in row 11 (second).
struct EscortRow {
  u8 row, column, slot, level;
};
extern const EscortRow EscortReinforcements[2][7];

// Whether the unit of record `index` takes a turn in the enemy phase.
bool TakesEnemyTurn(const BattleUnit& unit, bool demo);

void RunTurnController(GameObject* o);

}  // namespace KS_EDITION_NS
