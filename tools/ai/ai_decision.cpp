/*
 * Runs one enemy AI decision on a battle fixture and formats what it produced. StartAiDecision
 * clears the shared decision globals and spawns the controller object on a tile, then
 * RunAiDecision steps the fixture one frame at a time until the controller sets aiDone.
 * AiChecksNow samples cumulative budget-check counters, and AiRunLine prints how much they grew
 * since an earlier sample, so a caller takes that sample before RunAiDecision.
 */
#include "tools/ai/ai_decision.h"

#include <cstdio>
#include <string>

#include "host/start/kernel.h"
#include "logic/combat/ai_signals.h"
#include "logic/combat/enemy_ai.h"
#include "logic/units/spells.h"
#include "logic/core/game_object.h"

namespace KS_EDITION_NS {

namespace {

constexpr u16 kCheckedKinds[6] = {KIND_AI_TARGET_GRID,      KIND_AI_ENEMY_REACH,       KIND_AI_SPELL_EVALUATOR,
                                  KIND_AI_ATTACK_EVALUATOR, KIND_AI_RETREAT_EVALUATOR, KIND_AI_ESCAPE_EVALUATOR};

}  // namespace

bool StartAiDecision(int row, int column) {
  aiDone = 0;
  AiDecision = {};
  aiActionKind = 0;
  aiFacing = 0;
  GameObject* controller = SpawnObjectTop();
  if (IsDummyObject(controller)) return false;
  controller->kind = KIND_AI_CONTROLLER;
  // The tile index goes in the high byte of the position: column 3 gives x = 0x0300.
  controller->x = static_cast<s16>(column << 8);
  controller->z = static_cast<s16>(row << 8);
  return true;
}

int RunAiDecision(BattleFixture& fixture, int row, int column, int maxFrames) {
  if (!StartAiDecision(row, column)) return -1;
  // Frames count from 1, so a decision that sets aiDone during the third frame returns 3.
  for (int frames = 1; frames <= maxFrames; ++frames) {
    fixture.RunFrames(1);
    if (aiDone != 0) return frames;
  }
  return -1;
}

AiCheckCounts AiChecksNow() {
  AiCheckCounts c{};
  // The counters are cumulative; AiRunLine reports only the difference from an earlier sample.
  for (int i = 0; i < 6; ++i) c.counts[i] = gRCntCallCounts[PC_RCntCallerIndex(kCheckedKinds[i])];
  return c;
}

std::string AiDecisionLine() {
  char line[128];
  std::snprintf(line, sizeof line, "action %d dest %d %d target %d %d facing %u spell %d", aiActionKind,
                AiDecision.aiDestRow, AiDecision.aiDestColumn, AiDecision.aiTargetRow, AiDecision.aiTargetColumn,
                static_cast<unsigned>(aiFacing), currentSpell);
  return line;
}

std::string AiRunLine(int frames, int draws, const AiCheckCounts& before) {
  const AiCheckCounts now = AiChecksNow();
  std::string line = "frames " + std::to_string(frames) + " draws " + std::to_string(draws) + " checks";
  for (int i = 0; i < 6; ++i) line += " " + std::to_string(now.counts[i] - before.counts[i]);
  return line;
}

}  // namespace KS_EDITION_NS
