// The enemy AI's answer and completion flags. The turn controller clears
// aiDone, spawns the AI controller (kind 570, SpawnObjectTop) on the acting
// unit's tile and waits until aiDone is not 0; then it walks the unit to
// (AiDecision.aiDestRow, AiDecision.aiDestColumn) and acts by aiActionKind:
//   0  no action; the unit turns to aiFacing unless it is 0xFFFF,
//   1  weapon attack (kind 21) on (aiTargetRow, aiTargetColumn),
//   2  spell or item currentSpell (kind 28, spells.h) on the same tile.
// Each evaluator sets evaluatorDone when it has finished, for the controller;
// each sub-evaluator adds 1 to gAiSubDone, for its evaluator.
#pragma once

#include "base/edition.h"
#include "base/types.h"

namespace KS_EDITION_NS {

// Four consecutive bytes in this order: the tile the action aims at, then
// the tile the unit moves to (its own tile when it stays).
struct AiDecisionRecord {
  u8 aiTargetColumn;
  u8 aiTargetRow;
  u8 aiDestColumn;
  u8 aiDestRow;
};
static_assert(sizeof(AiDecisionRecord) == 4);

inline constexpr u8 AI_ACTION_MOVE = 0;
inline constexpr u8 AI_ACTION_ATTACK = 1;
inline constexpr u8 AI_ACTION_SPELL = 2;
inline constexpr u16 AI_KEEP_FACING = 0xFFFF;

extern AiDecisionRecord AiDecision;
extern u8 aiActionKind;
extern u16 aiFacing;  // 0, 0x400, 0x800, 0xC00, or AI_KEEP_FACING
extern u8 aiDone;
extern u8 evaluatorDone;
extern u8 gAiHealFallback;  // a low-health healer found nothing better than healing itself
extern u8 gAiSubDone;

inline constexpr u16 KIND_AI_CONTROLLER = 570;
// The evaluators that search in time slices.
inline bool IsAiEvaluatorKind(u16 kind) { return (kind >= 400 && kind <= 404) || kind == 589; }

}  // namespace KS_EDITION_NS
