// The stage condition objects: one per battle map, of the kind
// ConditionKindTable gives, spawned by the battle entry a frame after the
// stage load. When the turn controller asks (gState.turnEnded) the object
// tests the map's victory conditions, then its defeat conditions, and
// writes outcome 2 (won) or 1 (lost); a defeat found in the same test
// overwrites a victory. It also answers the Examine command
// (examinePending 1) for the map's hidden tiles: 2 when the examined tile
// is a trigger whose progress byte was still 0 (the byte becomes 1), 0
// otherwise. Map 8's object (kind 438) ends the demonstration instead:
// after the turn controller's first full round, or at START, it fades out
// and goes back to the title.
#pragma once

#include "base/edition.h"
#include "base/types.h"
#include "logic/core/game_object.h"

namespace KS_EDITION_NS {

inline constexpr u16 KIND_DEMO_CONDITIONS = 438;
inline constexpr u16 KIND_DEFAULT_CONDITIONS = 434;
inline constexpr int DEMO_FADE_FRAMES = 75;

// The condition kinds: 438 the demonstration's, 434 the default.
inline constexpr u16 CONDITION_KINDS[] = {426, 427, 428, 429, 430, 431, 432, 433, 434, 435, 436, 437, 438, 439,
                                          442, 443, 444, 445, 552, 553, 555, 557, 558, 559, 560, 562, 563};
constexpr bool IsConditionKind(u16 kind) {
  for (u16 k : CONDITION_KINDS)
    if (k == kind) return true;
  return false;
}
// The outcome the conditions of `kind` give for the battle as it stands:
// 0 none, 1 lost, 2 won.
int TestStageConditions(u16 kind);
// Answers a pending Examine for the conditions of `kind`.
void AnswerExamine(u16 kind);

void RunStageConditions(GameObject* o);  // every condition kind but 438
void RunDemoConditions(GameObject* o);   // kind 438

}  // namespace KS_EDITION_NS
