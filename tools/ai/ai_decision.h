// One enemy AI decision on a battle fixture, as the turn controller asks for
// it: aiDone and the decision cleared, the AI controller (kind 570) spawned
// from the top of the pool on the acting unit's tile, frames run until aiDone.
// Shared by ks-ai, the tests, the benchmark and the fuzzer. Compiled once per
// edition.
#pragma once

#include <string>

#include "base/edition.h"
#include "tools/battlefixture/battle_fixture.h"

namespace KS_EDITION_NS {

// A fresh decision: aiDone, AiDecision, aiActionKind and aiFacing zeroed,
// then the controller spawned with only its tile bytes set. False when the
// pool is full.
bool StartAiDecision(int row, int column);
// StartAiDecision, then frames until aiDone. The frames run, or -1 when
// aiDone is still 0 after maxFrames (or the controller could not start).
int RunAiDecision(BattleFixture& fixture, int row, int column, int maxFrames);

// The two lines ks-ai prints after a decision: the decision, then "frames N
// draws D checks A B C D E F", the budget checks made by kinds 400, 401, 402,
// 403, 404 and 589 since `before`.
struct AiCheckCounts {
  unsigned counts[6];
};
AiCheckCounts AiChecksNow();
std::string AiDecisionLine();
std::string AiRunLine(int frames, int draws, const AiCheckCounts& before);

}  // namespace KS_EDITION_NS
