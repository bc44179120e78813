// The decision evaluators: spell (402), attack (403), retreat (404) and
// escape (589). Each prepares its range layers, waits for its
// sub-evaluators, scans the candidate destinations a slice a frame, writes
// the decision and raises evaluatorDone. A step that finishes falls into the
// next one in the same frame while the budget allows; each budget check
// stands before the work it guards, so a yield loses nothing.
#include "logic/stage/stage_grids.h"
#include "logic/combat/ai_signals.h"
#include "logic/combat/ai_work.h"
#include "logic/combat/enemy_ai.h"
#include "logic/stage/range_grids.h"
#include "logic/combat/range_markers.h"
#include "logic/core/game_state.h"

namespace KS_EDITION_NS {

AiBest gAiSpellBest;
AiBest gAiAttackBest;
AiBest gAiRetreatBest;
AiBest gAiEscapeBest;

namespace {

constexpr u16 kEnd = 99;
constexpr int kDirectionLayer = 2;
constexpr int kDistanceLayer = 3;
constexpr int kTurnLayer = 4;
constexpr int kScratchLayer = 5;
constexpr int kHeatLayer = 6;

// Reads the acting unit at the start: the unit on the evaluator's tile. An
// evaluator that finds none decides to stay and ends.
BattleUnit* TakeActingUnit(GameObject* obj) {
  BattleUnit* a = UnitOnTile(TileRowOf(obj), TileColumnOf(obj));
  AiView(obj)->unit = a;
  if (!a) {
    DecideToStay(TileRowOf(obj), TileColumnOf(obj));
    gAiStayForced = true;
    evaluatorDone = 1;
    obj->kind = 0;
  }
  return a;
}

void Own(const GameObject* obj, int* row, int* column) { OwnTile(obj, AiView(obj)->unit, row, column); }

// The layers every evaluator starts from.
void BeginEvaluation() {
  aiFacing = AI_KEEP_FACING;
  ClearRangeGrid(0);
  ClearRangeGrid(1);
}

// Spawns a sub-evaluator at the top of the pool on the evaluator's tile,
// gAiSubDone cleared for it. With the pool full the spare object would never
// answer: the wait ends at once and the unit stays, and the evaluator ends.
bool SpawnSubEvaluator(GameObject* obj, u16 kind) {
  GameObject* sub = SpawnObjectTop();
  gAiSubDone = 0;
  if (IsDummyObject(sub)) {
    gAiSubDone = 1;
    int row, column;
    Own(obj, &row, &column);
    DecideToStay(row, column);
    gAiStayForced = true;
    evaluatorDone = 1;
    obj->kind = 0;
    return false;
  }
  sub->kind = kind;
  sub->x = obj->x;
  sub->z = obj->z;
  AiView(sub)->unit = AiView(obj)->unit;
  return true;
}

// The best so far: `score` on the unit's own tile.
void BestAtOwnTile(const GameObject* obj, AiBest& best, s32 score) {
  int row, column;
  Own(obj, &row, &column);
  best.score = score;
  best.destRow = static_cast<u8>(row);
  best.destColumn = static_cast<u8>(column);
}

void StartScan(GameObject* obj, AiBest& best, s32 score) {
  BestAtOwnTile(obj, best, score);
  AiObject* o = AiView(obj);
  o->scanRow = MapBounds.minRow;
  o->scanColumn = MapBounds.minColumn;
  best.scanRow = o->scanRow;
  best.scanColumn = o->scanColumn;
}

void KeepPlace(AiObject* o, AiBest& best, int row, int column) {
  o->scanRow = static_cast<s16>(row);
  o->scanColumn = static_cast<s16>(column);
  best.scanRow = row;
  best.scanColumn = column;
}

// The evaluator's own tile, or a free tile that the reach layer marks.
bool IsCandidate(int row, int column, const u8* reach, int ownRow, int ownColumn) {
  if (!InsideMapBounds(row, column)) return false;
  if (row == ownRow && column == ownColumn) return true;
  return *LayerCell(reach, row, column) != 0 && UnitMapCell(row, column)[0] == 0;
}

// Visits the candidates from the scan position: a check on entry, before
// each candidate and after each row. False at a yield (the place kept is
// the candidate or row to do next), true after the last row.
template <class Visit>
bool ScanCandidates(GameObject* obj, AiBest& best, int step, int reachLayer, Visit visit) {
  const u16 kind = obj->kind;
  AiObject* o = AiView(obj);
  if (AiOutOfTime(kind, step, true)) return false;
  int ownRow, ownColumn;
  Own(obj, &ownRow, &ownColumn);
  const u8* reach = RangeLayer(reachLayer);
  int r = o->scanRow, c = o->scanColumn;
  for (; r <= MapBounds.maxRow; ++r, c = MapBounds.minColumn) {
    for (; c <= MapBounds.maxColumn; ++c) {
      if (!IsCandidate(r, c, reach, ownRow, ownColumn)) continue;
      if (AiOutOfTime(kind, step, false)) {
        KeepPlace(o, best, r, c);
        return false;
      }
      visit(r, c);
    }
    if (AiOutOfTime(kind, step, false)) {
      KeepPlace(o, best, r + 1, MapBounds.minColumn);
      return false;
    }
  }
  KeepPlace(o, best, r, MapBounds.minColumn);
  return true;
}

// Every tile of the bounds that a layer marks.
template <class Visit>
void ForMarkedTiles(const u8* layer, Visit visit) {
  for (int r = MapBounds.minRow; r <= MapBounds.maxRow; ++r)
    for (int c = MapBounds.minColumn; c <= MapBounds.maxColumn; ++c)
      if (InsideMapBounds(r, c) && *LayerCell(layer, r, c) != 0) visit(r, c);
}

void Record(AiBest& best, s32 score, int destRow, int destColumn) {
  best.score = score;
  best.destRow = static_cast<u8>(destRow);
  best.destColumn = static_cast<u8>(destColumn);
}

void Record(AiBest& best, s32 score, int destRow, int destColumn, int targetRow, int targetColumn) {
  Record(best, score, destRow, destColumn);
  best.targetRow = static_cast<u8>(targetRow);
  best.targetColumn = static_cast<u8>(targetColumn);
}

void SetDestination(int row, int column) {
  AiDecision.aiDestRow = static_cast<u8>(row);
  AiDecision.aiDestColumn = static_cast<u8>(column);
}

void Act(u8 kind, const AiBest& best) {
  aiActionKind = kind;
  AiDecision.aiTargetRow = best.targetRow;
  AiDecision.aiTargetColumn = best.targetColumn;
}

}  // namespace

void AiWalkBack(const BattleUnit* unit, int row, int column) {
  const u8* turn = RangeLayer(kTurnLayer);
  const u8* directions = RangeLayer(kDirectionLayer);
  const int tiles = (MapBounds.maxRow - MapBounds.minRow + 1) * (MapBounds.maxColumn - MapBounds.minColumn + 1);
  for (int steps = 0; steps < tiles && InsideMapBounds(row, column); ++steps) {
    if (*LayerCell(turn, row, column) != 0 && UnitMapCell(row, column)[0] == 0) break;
    int r = row, c = column;
    if (!StepBack(*LayerCell(directions, row, column), &r, &c)) break;
    row = r;
    column = c;
  }
  aiActionKind = AI_ACTION_MOVE;
  SetDestination(row, column);
  ChooseAiFacing(unit);
}

namespace {

// Where a scanning evaluator ends up: its own tile when nothing scored
// (action 0, facing toward the other side), the best tile when it is
// reachable this turn, else the walk back toward it. False when the walk
// back is due.
bool DecideAction(const GameObject* obj, u8 action, const AiBest& best, bool scored) {
  const BattleUnit* unit = AiView(obj)->unit;
  int ownRow, ownColumn;
  Own(obj, &ownRow, &ownColumn);
  SetDestination(best.destRow, best.destColumn);
  if (best.destRow == ownRow && best.destColumn == ownColumn) {
    if (scored) {
      Act(action, best);
    } else {
      aiActionKind = AI_ACTION_MOVE;
      ChooseAiFacing(unit);
    }
    return true;
  }
  if (*LayerCell(RangeLayer(kTurnLayer), best.destRow, best.destColumn) == 0) return false;
  Act(action, best);
  return true;
}

void EndEvaluator(GameObject* obj) {
  evaluatorDone = 1;
  obj->kind = 0;
}

// The preparation steps 1-3 of the spell and attack evaluators.
void PrepareReach(const GameObject* obj, int step) {
  const BattleUnit* a = AiView(obj)->unit;
  int row, column;
  Own(obj, &row, &column);
  switch (step) {
    case 1: FloodMoveRange(row, column, 255, kDirectionLayer); break;
    case 2: FillAiReach(row, column, MultiTurnBudget(a), kDistanceLayer); break;
    default: FillAiReach(row, column, a->moveRange, kTurnLayer); break;
  }
}

enum RetreatStep : u16 {
  RETREAT_START = 0,
  RETREAT_REACH = 1,
  RETREAT_HEAT = 2,
  RETREAT_WAIT = 3,
  RETREAT_SCAN = 4,
  RETREAT_DECIDE = 5,
};

enum EscapeStep : u16 {
  ESCAPE_START = 0,
  ESCAPE_FILLS = 1,
  ESCAPE_GOAL = 2,
  ESCAPE_BEGIN = 3,
  ESCAPE_SCAN = 4,
  ESCAPE_DECIDE = 5,
};

constexpr int kEscapeGoalMap = 39;
constexpr int kExitFlag = 19;  // mapEventBytes entry that opens the western exit

// The exit an escaping unit heads for; layer 6 holds its countdown from
// the unit.
void ChooseEscapeGoal(int ownRow, int ownColumn, int* goalRow, int* goalColumn) {
  if (gState.mapNum == kEscapeGoalMap) {
    const bool northOpen = HeightCell(2, 10)[1] == 0;
    *goalRow = northOpen ? 2 : 11;
    *goalColumn = northOpen ? 10 : 16;
    if (HeightCell(7, 7)[1] == 0) {
      *goalRow = 6;
      *goalColumn = 3;
    }
    return;
  }
  const u8* heat = RangeLayer(kHeatLayer);
  int best = 0;
  *goalRow = ownRow;
  *goalColumn = ownColumn;
  const auto look = [&](int column) {
    for (int r = 0; r <= 11; ++r) {
      // An exit tile off the map is no goal.
      if (!InsideMapBounds(r, column) || *LayerCell(heat, r, column) <= best) continue;
      best = *LayerCell(heat, r, column);
      *goalRow = r;
      *goalColumn = column;
    }
  };
  look(47);
  if (gState.mapEventBytes[kExitFlag] != 0) look(0);
}

}  // namespace

namespace {

// The spell evaluator weighs casting currentSpell from a candidate at
// every tile its range marks (a hurt healer only its own tile).
void ScoreSpellFrom(GameObject* obj, AiBest& best, int dr, int dc) {
  const BattleUnit* a = AiView(obj)->unit;
  const int range = AiSpellRecord(currentSpell).range;
  u8* area = RangeLayer(kScratchLayer);
  if (!best.healMode || range == 0) {
    MarkTilesWithin(dr, dc, range, kScratchLayer);
  } else {
    ClearRangeGrid(kScratchLayer);
    ++*LayerCell(area, dr, dc);
  }
  ForMarkedTiles(area, [&](int tr, int tc) {
    const s32 s = ScoreAiTile(a, dr, dc, tr, tc);
    if (s > best.score) Record(best, s, dr, dc, tr, tc);
  });
}

// The attack evaluator weighs a strike from a candidate at every unit of
// another side in its weapon's reach: lines for an archer, else the four
// neighbours.
void ScoreAttackFrom(GameObject* obj, AiBest& best, int dr, int dc) {
  const BattleUnit* a = AiView(obj)->unit;
  if (a->unitCategory == kArcherCategory)
    MarkCrossLines(dr, dc, a->attackRangeKind, kScratchLayer);
  else
    MarkAdjacentTiles(dr, dc, kScratchLayer, 1);
  ForMarkedTiles(RangeLayer(kScratchLayer), [&](int tr, int tc) {
    const BattleUnit* t = UnitOnTile(tr, tc);
    if (!t || t->side == a->side) return;
    const s32 s = ScoreAttackTile(a, t, dr, dc, tr, tc);
    if (s > best.score) Record(best, s, dr, dc, tr, tc);
  });
}

// What sets the spell and attack evaluators apart; they share one pattern.
struct ActionSearch {
  AiBest* best;
  u8 action;
  bool spell;  // waits for the target grid (kind 400) first; a hurt healer's fallback
  void (*scoreFrom)(GameObject* obj, AiBest& best, int destRow, int destColumn);
};

// Steps 0 set-up, 1-3 the direction, distance and this-turn layers, 4 the
// first sub-evaluator; the spell evaluator then waits for the target grid
// (5) and spawns the reach sub-evaluator. After the wait for the reach:
// the scan, the decision, the walk back and the end (99), one step later
// for the spell evaluator.
void RunActionEvaluator(GameObject* obj, const ActionSearch& search) {
  AiObject* o = AiView(obj);
  const u16 kind = obj->kind;
  AiBest& best = *search.best;
  const u16 late = search.spell ? 1 : 0;
  const u16 waitReach = 5 + late, scan = 6 + late, decide = 7 + late, walkBack = 8 + late;
  for (;;) {
    const u16 step = o->step;
    if (step <= 4) {
      if (AiOutOfTime(kind, step, true)) return;
      if (step == 0) {
        evaluatorDone = 0;
        if (search.spell) gAiHealFallback = 0;
        const BattleUnit* a = TakeActingUnit(obj);
        if (!a) return;
        if (search.spell) best.healMode = a->healthRatio < kLowHealth && AiSpellCategory(currentSpell) == SPELL_HEALING;
        BuildTargetValues(a);  // the attack evaluator's with whatever currentSpell holds
        BeginEvaluation();
      } else if (step < 4) {
        PrepareReach(obj, step);
      } else if (!SpawnSubEvaluator(obj, search.spell ? KIND_AI_TARGET_GRID : KIND_AI_ENEMY_REACH)) {
        return;
      }
      o->step = step + 1;
    } else if (step < waitReach) {  // the spell evaluator's target grid
      if (gAiSubDone == 0 || !SpawnSubEvaluator(obj, KIND_AI_ENEMY_REACH)) return;
      o->step = waitReach;
    } else if (step == waitReach) {
      if (gAiSubDone == 0) return;
      StartScan(obj, best, 0);
      o->step = scan;
    } else if (step == scan) {
      if (!ScanCandidates(obj, best, scan, kDistanceLayer,
                          [&](int dr, int dc) { search.scoreFrom(obj, best, dr, dc); }))
        return;
      if (best.score < 1) BestAtOwnTile(obj, best, best.score);
      o->step = decide;
      return;  // the decision comes next frame
    } else if (step == decide) {
      if (AiOutOfTime(kind, decide, true)) return;
      o->step = DecideAction(obj, search.action, best, best.score >= 1) ? kEnd : walkBack;
    } else if (step == walkBack) {
      AiWalkBack(o->unit, best.destRow, best.destColumn);
      o->step = kEnd;
    } else {
      if (search.spell && best.healMode && aiActionKind == AI_ACTION_MOVE) {
        // Nothing better: heal where the unit ends up.
        aiActionKind = AI_ACTION_SPELL;
        AiDecision.aiTargetRow = AiDecision.aiDestRow;
        AiDecision.aiTargetColumn = AiDecision.aiDestColumn;
        gAiHealFallback = 1;
      }
      EndEvaluator(obj);
      return;
    }
  }
}

}  // namespace

void RunAiSpellEvaluator(GameObject* obj) {
  RunActionEvaluator(obj, {&gAiSpellBest, AI_ACTION_SPELL, true, ScoreSpellFrom});
}

void RunAiAttackEvaluator(GameObject* obj) {
  RunActionEvaluator(obj, {&gAiAttackBest, AI_ACTION_ATTACK, false, ScoreAttackFrom});
}

void RunAiRetreatEvaluator(GameObject* obj) {
  AiObject* o = AiView(obj);
  AiBest& best = gAiRetreatBest;
  const u16 kind = KIND_AI_RETREAT_EVALUATOR;
  for (;;) {
    switch (o->step) {
      case RETREAT_START:
        if (AiOutOfTime(kind, RETREAT_START, true)) return;
        evaluatorDone = 0;
        if (!TakeActingUnit(obj)) return;
        BeginEvaluation();
        o->step = RETREAT_REACH;
        break;
      case RETREAT_REACH: {
        if (AiOutOfTime(kind, RETREAT_REACH, true)) return;
        int row, column;
        Own(obj, &row, &column);
        FillAiReach(row, column, o->unit->moveRange, kTurnLayer);
        o->step = RETREAT_HEAT;
        break;
      }
      case RETREAT_HEAT:
        if (AiOutOfTime(kind, RETREAT_HEAT, true)) return;
        if (!SpawnSubEvaluator(obj, KIND_AI_ENEMY_REACH)) return;
        o->step = RETREAT_WAIT;
        break;
      case RETREAT_WAIT:
        if (gAiSubDone == 0) return;
        StartScan(obj, best, 10000);
        o->step = RETREAT_SCAN;
        break;
      case RETREAT_SCAN: {
        // Late for the other side, good cover, high ground: one height step
        // weighs as much as one wave of the heat layer.
        const u8* heat = RangeLayer(kHeatLayer);
        const bool done = ScanCandidates(obj, best, RETREAT_SCAN, kTurnLayer, [&](int r, int c) {
          const s32 v = 10 * *LayerCell(heat, r, c) - AiTerrainBiasOf(HeightCell(r, c)[1]) / 100 -
                        10 * static_cast<s8>(HeightCell(r, c)[0]);
          if (v < best.score) Record(best, v, r, c);
        });
        if (!done) return;
        o->step = RETREAT_DECIDE;
        return;
      }
      case RETREAT_DECIDE:
        aiActionKind = AI_ACTION_MOVE;
        SetDestination(best.destRow, best.destColumn);
        ChooseAiFacing(o->unit);
        o->step = kEnd;
        break;
      default:
        EndEvaluator(obj);
        return;
    }
  }
}

void RunAiEscapeEvaluator(GameObject* obj) {
  AiObject* o = AiView(obj);
  AiBest& best = gAiEscapeBest;
  const u16 kind = KIND_AI_ESCAPE_EVALUATOR;
  int row = 0, column = 0;
  for (;;) {
    if (o->unit) Own(obj, &row, &column);
    switch (o->step) {
      case ESCAPE_START:
        if (AiOutOfTime(kind, ESCAPE_START, true)) return;
        evaluatorDone = 0;
        if (!TakeActingUnit(obj)) return;
        BeginEvaluation();
        o->step = ESCAPE_FILLS;
        break;
      case ESCAPE_FILLS:
        if (AiOutOfTime(kind, ESCAPE_FILLS, true)) return;
        FillAiReach(row, column, o->unit->moveRange, kTurnLayer);
        FillCountdown(row, column, 254, kHeatLayer);
        o->step = ESCAPE_GOAL;
        break;
      case ESCAPE_GOAL: {
        if (AiOutOfTime(kind, ESCAPE_GOAL, true)) return;
        int goalRow, goalColumn;
        ChooseEscapeGoal(row, column, &goalRow, &goalColumn);
        // Layer 6 now counts down from the goal with the unit's movement.
        FillCountdownFrom(goalRow, goalColumn, 254, kHeatLayer, row, column);
        o->step = ESCAPE_BEGIN;
        break;
      }
      case ESCAPE_BEGIN:
        StartScan(obj, best, 0);
        o->step = ESCAPE_SCAN;
        break;
      case ESCAPE_SCAN: {
        const u8* heat = RangeLayer(kHeatLayer);
        const bool done = ScanCandidates(obj, best, ESCAPE_SCAN, kTurnLayer, [&](int r, int c) {
          if (*LayerCell(heat, r, c) > best.score) Record(best, *LayerCell(heat, r, c), r, c);
        });
        if (!done) return;
        o->step = ESCAPE_DECIDE;
        return;
      }
      case ESCAPE_DECIDE:
        SetDestination(best.destRow, best.destColumn);
        aiFacing = AI_KEEP_FACING;
        aiActionKind = AI_ACTION_MOVE;
        o->step = kEnd;
        break;
      default:
        EndEvaluator(obj);
        return;
    }
  }
}

}  // namespace KS_EDITION_NS
