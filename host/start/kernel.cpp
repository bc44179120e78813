/*
 * Console kernel services on the host. Events live in a table of 16 slots filled in open order;
 * only PC_DeliverCardEvent marks them fired, and TestEvent consumes the mark. Two root counters
 * turn host-clock time since their last reset into ticks at 15734 per second, and counter 1 can be
 * scaled per frame. AI budget checks instead add fixed costs to a virtual total. ConsoleRand steps
 * a linear congruential seed.
 */
#include "host/start/kernel.h"

#include <cstdio>
#include <cstdlib>

#include "host/platform/clock.h"

namespace KS_EDITION_NS {

u32 gRCntCallCounts[RCNT_CALLERS];

namespace {

constexpr s32 kEventSlots = 16;
EventSlot gEvents[kEventSlots];
s32 gEventCount = 0;

constexpr double kTicksPerSecond = 15734.0;
constexpr double kFieldSeconds = 0.016683350016683352;  // one field at 59.94 Hz
constexpr double kMinNormalizeScale = 0.05;

struct RootCounter {
  u64 resetNs = 0;  // 0 before the first reset: reads measure from the clock's origin
  double virtualTotal = 0;
};
RootCounter gCounters[2];
double gRcnt1Scale = 1.0;
int gRcnt1Normalize = -1;  // -1 not yet read

u32 gRandSeed = 0;

// Ids at or above gEventCount were never handed out.
bool ValidEvent(s32 id) { return id >= 0 && id < gEventCount; }

// The unsigned difference is read as signed, so a time before the reset comes out negative rather
// than huge.
double SecondsSince(u64 fromNs, u64 nowNs) { return static_cast<double>(static_cast<s64>(nowNs - fromNs)) / 1e9; }

// Truncates like the console's counter read; the 64-bit step keeps a read
// long after the clock's origin defined.
s32 ToTicks(double value) { return static_cast<s32>(static_cast<s64>(value)); }

}  // namespace

s32 OpenEvent(u32 eventClass, s32 spec, s32, s32 (*)()) {
  if (gEventCount >= kEventSlots) return -1;
  gEvents[gEventCount] = {1, eventClass, static_cast<u32>(spec), 0, 0};
  return gEventCount++;
}

s32 EnableEvent(s32 id) {
  if (!ValidEvent(id)) return -1;
  gEvents[id].enabled = 1;
  return 1;
}

s32 TestEvent(s32 id) {
  if (!ValidEvent(id)) return 0;
  EventSlot& e = gEvents[id];
  if (e.enabled != 1 || e.fired != 1) return 0;
  e.fired = 0;
  return 1;
}

void PC_DeliverCardEvent(s32 spec) {
  for (s32 i = 0; i < gEventCount; ++i) {
    EventSlot& e = gEvents[i];
    // Clearing bit 0x10 matches both the software (1) and hardware (17) card classes.
    if (e.inUse == 1 && e.spec == static_cast<u32>(spec) && (e.eventClass & ~0x10u) == kEventClassSwCard) {
      e.fired = 1;
    }
  }
}

int PC_Rcnt1Normalize() {
  if (gRcnt1Normalize < 0) {
    const char* v = getenv("KS_RCNT1_NORMALIZE");
    // Read once. Any non-empty value that does not start with '0' turns it on.
    gRcnt1Normalize = v && v[0] != '\0' && v[0] != '0' ? 1 : 0;
    if (gRcnt1Normalize) {
      fprintf(stderr,
              "libkernel: KS_RCNT1_NORMALIZE=1 -- RCnt1 is frame-relative (sprite-decoder budget will not starve "
              "on a slow host)\n");
    }
  }
  return gRcnt1Normalize;
}

s32 ResetRCnt(s32 spec) {
  const int c = spec & 1;
  const u64 now = platform::MonotonicNs();
  if (c == 1 && PC_Rcnt1Normalize()) {
    // A frame longer than one field counts as one field's worth of ticks.
    const double e = SecondsSince(gCounters[1].resetNs, now);
    gRcnt1Scale = 1.0;
    // The scale is one field divided by the last frame time, so a 33.4 ms frame gives about 0.5.
    // Frames within one field, and gaps of 10 s or more, keep scale 1, and the scale never drops
    // below 0.05.
    if (e > kFieldSeconds && e < 10.0) {
      gRcnt1Scale = kFieldSeconds / e;
      if (gRcnt1Scale < kMinNormalizeScale) gRcnt1Scale = kMinNormalizeScale;
    }
  }
  gCounters[c].resetNs = now;
  gCounters[c].virtualTotal = 0;
  return 0;
}

s32 GetRCnt(s32 spec) {
  const int c = spec & 1;
  double e = SecondsSince(gCounters[c].resetNs, platform::MonotonicNs());
  if (c == 1 && PC_Rcnt1Normalize()) e *= gRcnt1Scale;
  // For example, 0.01 s elapsed gives 157 ticks.
  return ToTicks(e * kTicksPerSecond);
}

int PC_RCntCallerIndex(s32 kind) {
  switch (kind) {
    case 570: return 1;
    // Kinds 400 to 404 map to entries 2 to 6. Entry 0 is left to the lag test.
    case 400: case 401: case 402: case 403: case 404: return 2 + (kind - 400);
    case 589: return 7;
    default: return -1;
  }
}

s32 PC_GetRCntCharged(s32 spec, s32 kind, s32 cost) {
  const int caller = PC_RCntCallerIndex(kind);
  if (caller >= 0) gRCntCallCounts[caller]++;
  RootCounter& counter = gCounters[spec & 1];
  counter.virtualTotal += cost;
  // The total returns to zero only in ResetRCnt, so charged checks within a frame add up; checks
  // of 285 and then 42 return 285, then 327.
  return ToTicks(counter.virtualTotal);
}

s32 PC_AiCheckCost(s32 kind, s32 step, bool opensStep) {
  switch (kind) {
    case 400:
    case 404:
    case 589:
      return 30;
    case 401:
      return 285;
    case 402:
      return step == 0 && opensStep ? 285 : 42;
    case 403:
      return step == 6 ? 30 : 42;
    default:
      return 0;
  }
}

s32 ConsoleRand() {
  // Wraps modulo 2^32, and only bits 16 to 30 of the new seed are returned.
  gRandSeed = gRandSeed * 1103515245u + 12345u;
  return static_cast<s32>((gRandSeed >> 16) & 0x7fff);
}

u32 PC_RandSeed() { return gRandSeed; }
void PC_SetRandSeed(u32 seed) { gRandSeed = seed; }

}  // namespace KS_EDITION_NS
