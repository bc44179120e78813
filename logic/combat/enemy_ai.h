// The enemy AI: the controller (kind 570) that picks a behaviour for the
// acting unit, the four decision evaluators it hands the work to, the two
// sub-evaluators they wait for, and the values and scores they compare
// destinations by. The answer goes out through ai_signals.h.
//
// The evaluators cut their scans into frame slices: before each piece of
// work they make a budget check, PC_GetRCntCharged(1, kind, PC_AiCheckCost
// (...)), which adds the check's fixed cost to root counter 1; above
// gAiFrameBudget they keep their place and return, and the next frame
// resumes there. The frame end resets the counter, so every host does the
// same work in the same frames. Nothing here takes heap memory.
#pragma once

#include "base/edition.h"
#include "logic/core/battle_units.h"
#include "logic/core/game_object.h"
#include "base/types.h"

namespace KS_EDITION_NS {

inline constexpr u16 KIND_AI_TARGET_GRID = 400;
inline constexpr u16 KIND_AI_ENEMY_REACH = 401;
inline constexpr u16 KIND_AI_SPELL_EVALUATOR = 402;
inline constexpr u16 KIND_AI_ATTACK_EVALUATOR = 403;
inline constexpr u16 KIND_AI_RETREAT_EVALUATOR = 404;
inline constexpr u16 KIND_AI_ESCAPE_EVALUATOR = 589;

// The count a budget check may reach before the AI stops for the frame;
// tests and tools raise it to run a decision without slicing.
extern s32 gAiFrameBudget;

void RunAiController(GameObject* o);         // 570, spawned on the acting unit's tile
void RunAiTargetGrid(GameObject* o);         // 400
void RunAiEnemyReach(GameObject* o);         // 401
void RunAiSpellEvaluator(GameObject* o);     // 402
void RunAiAttackEvaluator(GameObject* o);    // 403
void RunAiRetreatEvaluator(GameObject* o);   // 404
void RunAiEscapeEvaluator(GameObject* o);    // 589

// ---- values and scores --------------------------------------------------

// Preference for standing on a terrain code, in hundredths of a score
// point; codes past the table read 0.
inline constexpr int AI_TERRAIN_BIAS_CODES = 8;
extern const s16 AiTerrainBias[AI_TERRAIN_BIAS_CODES];
int AiTerrainBiasOf(int terrain);

// currentSpell's worth against each unit (by id) and at each aimed tile.
inline constexpr int AI_GRID_ROWS = 29;
inline constexpr int AI_GRID_COLUMNS = 64;
extern s16 gAiTargetValue[BATTLE_UNIT_COUNT];
extern s16 gAiTargetGrid[AI_GRID_ROWS * AI_GRID_COLUMNS];

// Fills gAiTargetValue for currentSpell as `unit` sees the field.
void BuildTargetValues(const BattleUnit* unit);
// Casting currentSpell at the target tile from the destination.
s32 ScoreAiTile(const BattleUnit* unit, int destRow, int destColumn, int targetRow, int targetColumn);
// A weapon attack on `target`, standing on the target tile, from the
// destination. An archer's check uses layer 0 and leaves it clear.
s32 ScoreAttackTile(const BattleUnit* attacker, const BattleUnit* target, int destRow, int destColumn, int targetRow,
                    int targetColumn);
// aiFacing toward the heaviest weight of the other sides' units around
// the decided destination; AI_KEEP_FACING when there are none.
void ChooseAiFacing(const BattleUnit* unit);
// True when the unit's side holds no more tiles than its aiOpponentLimit
// (the unit itself counted).
bool IsSideDepleted(const BattleUnit* unit);
// Destinations farther than this cost distance (layer 3) are not looked at:
// (aiReach + 1) turns of movement for an unhurt unit whose side is not
// depleted, else the whole map (255).
int MultiTurnBudget(const BattleUnit* unit);

// The move toward a destination beyond this turn's reach: from (row,
// column) back along layer 2's direction codes to the first free tile that
// layer 4 marks; no action, facing by ChooseAiFacing. Stops on a code other
// than 1-4 (the unit's own tile holds 255), at the edge of MapBounds, or
// after as many steps as MapBounds has tiles.
void AiWalkBack(const BattleUnit* unit, int row, int column);

// What an evaluator's scan has found so far; it lives across frames.
struct AiBest {
  s32 score;
  u8 destColumn;
  u8 destRow;
  u8 targetRow;     // spell and attack evaluators
  u8 targetColumn;
  s32 scanRow;      // copies of the evaluator's scan position
  s32 scanColumn;
  u8 healMode;      // spell evaluator: a hurt healer
};
extern AiBest gAiSpellBest;
extern AiBest gAiAttackBest;
extern AiBest gAiRetreatBest;
extern AiBest gAiEscapeBest;

}  // namespace KS_EDITION_NS
