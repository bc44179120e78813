// Console kernel services: events (fired only by the memory-card calls),
// root counters on the host clock with fixed costs for the enemy AI's
// time-slice checks, and the console standard library's random numbers.
#pragma once

#include "base/edition.h"
#include "base/types.h"

namespace KS_EDITION_NS {

// Event classes and types the game uses.
inline constexpr u32 kEventClassSwCard = 1;
inline constexpr u32 kEventClassHwCard = 17;
inline constexpr s32 kEventIoEnd = 4;
inline constexpr s32 kEventError = 0x8000;
inline constexpr s32 kEventTimeout = 0x100;
inline constexpr s32 kEventNewCard = 0x2000;

// One of 16 event slots, handed out in order and never given back.
struct EventSlot {
  u32 inUse;
  u32 eventClass;
  u32 spec;
  u32 enabled;
  u32 fired;
};

// The event id (slot 0..15), or -1 when all are taken. Mode and handler are
// accepted and ignored.
s32 OpenEvent(u32 eventClass, s32 spec, s32 mode, s32 (*handler)());
s32 EnableEvent(s32 id);  // 1, or -1 for an id never handed out
// 1 once when the event is enabled and has fired (the mark is cleared), else 0.
s32 TestEvent(s32 id);
// Fires every open card-class slot of type `spec`.
void PC_DeliverCardEvent(s32 spec);

// Root counters: bit 0 of `spec` picks counter 0 or 1.
s32 ResetRCnt(s32 spec);
s32 GetRCnt(s32 spec);
// GetRCnt for an enemy-AI budget check made by an object of `kind`: counts
// the call in gRCntCallCounts, adds `cost` to the counter's virtual total
// since its reset and returns the new total; the host clock is not read, so
// the AI does the same work per frame on every host.
s32 PC_GetRCntCharged(s32 spec, s32 kind, s32 cost);
// The fixed cost of a budget check of AI evaluator `kind` in `step`;
// `opensStep` for the check at the start of the step (as opposed to one
// inside its scan loops). 0 for kinds that are not AI evaluators.
s32 PC_AiCheckCost(s32 kind, s32 step, bool opensStep);
// Entry of gRCntCallCounts for a budget check of `kind`; -1 for other kinds.
int PC_RCntCallerIndex(s32 kind);
// The budget the AI checks against: it stops for the frame above this.
inline constexpr s32 kAiFrameBudget = 450;
// 1 when KS_RCNT1_NORMALIZE makes root counter 1 frame-relative.
int PC_Rcnt1Normalize();

// 0..32767: seed = seed x 1103515245 + 12345, result (seed >> 16) & 0x7fff.
s32 ConsoleRand();

// Budget checks counted per listed caller, in this order: the lag test, the
// AI controller (kind 570), the AI evaluators of kinds 400 to 404 and 589.
// Grows by one a call and is never reset; the diagnostic logs print it. The
// frame end makes no lag test, so that entry stays 0.
inline constexpr int RCNT_CALLERS = 8;
extern u32 gRCntCallCounts[RCNT_CALLERS];
u32 PC_RandSeed();
// Sets the seed ConsoleRand steps from next (tests and tools replay a battle).
void PC_SetRandSeed(u32 seed);

}  // namespace KS_EDITION_NS
