// The host clocks, behind one replaceable source so that code whose results
// depend on elapsed time (the drive-time model, the root counters, frame
// pacing) can be driven by a test clock instead of real time.
#pragma once

#include <cstdint>

namespace platform {

struct ClockSource {
  std::uint64_t (*monotonicNs)();  // monotonic clock, nanoseconds from its origin
  std::uint32_t (*ticksMs)();      // millisecond tick counter (SDL_GetTicks), wraps at 2^32
  void (*delayMs)(std::uint32_t);  // sleep (SDL_Delay); a test clock advances itself instead
};

std::uint64_t MonotonicNs();
std::uint32_t TicksMs();
// Sleeps through the source; a source without a sleep sleeps for real.
void DelayMs(std::uint32_t ms);
// The calendar time in seconds since 1970 (the save backups' stamps).
std::int64_t WallSeconds();

// The monotonic clock in milliseconds.
inline double MonotonicMs() { return static_cast<double>(MonotonicNs()) / 1e6; }

// Replaces the clocks; null restores the real ones. The source must outlive its use.
void SetClockSource(const ClockSource* source);
// Replaces the calendar clock; null restores the real one.
void SetWallClock(std::int64_t (*seconds)());

// How long the calling thread has been ready to run but waiting for a CPU,
// in nanoseconds since it started (the scheduler's own count); -1 when the
// system does not say. A loaded or one-core machine shows here the time it
// took away from the thread.
std::int64_t ThreadCpuWaitNs();
// Replaces that count (tests); null restores the real one.
void SetThreadCpuWait(std::int64_t (*ns)());

}  // namespace platform
