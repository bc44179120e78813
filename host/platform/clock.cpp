/*
 * Every clock read goes through one swappable pointer to a table of functions, which by default
 * points at real ones built on clock_gettime, SDL's ticks and delay, and time(). The calendar
 * clock and the CPU-wait count each have their own pointer, read from /proc/thread-self/schedstat.
 * Each setter restores the real function when given null.
 */
#include "host/platform/clock.h"

#include <SDL.h>

#include <cinttypes>
#include <cstdio>
#include <ctime>

#include "host/platform/platform.h"

namespace platform {

namespace {

std::uint64_t RealMonotonicNs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  // Whole seconds scaled to nanoseconds plus the remainder, e.g. 2 s and 500 ns give 2000000500.
  return static_cast<std::uint64_t>(ts.tv_sec) * 1000000000u + static_cast<std::uint64_t>(ts.tv_nsec);
}

std::uint32_t RealTicksMs() { return SDL_GetTicks(); }

void RealDelayMs(std::uint32_t ms) { SDL_Delay(ms); }

std::int64_t RealWallSeconds() { return static_cast<std::int64_t>(time(nullptr)); }

// /proc/thread-self/schedstat: time on the CPU, time waiting for one (both
// nanoseconds), time slices.
std::int64_t RealThreadCpuWaitNs() {
  std::FILE* f = OpenInputFile("/proc/thread-self/schedstat", InputKind::RegularFile);
  if (!f) return -1;
  std::uint64_t run = 0, wait = 0;
  // Only the first two fields are parsed; run is read just to reach wait.
  const bool read = std::fscanf(f, "%" SCNu64 " %" SCNu64, &run, &wait) == 2;
  std::fclose(f);
  // -1 when the file is missing, parsing fails or wait would not fit an int64_t.
  return read && wait <= static_cast<std::uint64_t>(INT64_MAX) ? static_cast<std::int64_t>(wait) : -1;
}

const ClockSource kRealClock = {RealMonotonicNs, RealTicksMs, RealDelayMs};
std::int64_t (*gWallSeconds)() = RealWallSeconds;
std::int64_t (*gThreadCpuWaitNs)() = RealThreadCpuWaitNs;
const ClockSource* gClock = &kRealClock;

}  // namespace

std::uint64_t MonotonicNs() { return gClock->monotonicNs(); }
std::uint32_t TicksMs() { return gClock->ticksMs(); }
// A source with a null delayMs still sleeps for real.
void DelayMs(std::uint32_t ms) { (gClock->delayMs ? gClock->delayMs : RealDelayMs)(ms); }
std::int64_t WallSeconds() { return gWallSeconds(); }
void SetWallClock(std::int64_t (*seconds)()) { gWallSeconds = seconds ? seconds : RealWallSeconds; }
void SetClockSource(const ClockSource* source) { gClock = source ? source : &kRealClock; }
std::int64_t ThreadCpuWaitNs() { return gThreadCpuWaitNs(); }
void SetThreadCpuWait(std::int64_t (*ns)()) { gThreadCpuWaitNs = ns ? ns : RealThreadCpuWaitNs; }

}  // namespace platform
