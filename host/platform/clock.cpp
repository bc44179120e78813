#include "host/platform/clock.h"

#include <SDL.h>

#include <ctime>

namespace platform {

namespace {

std::uint64_t RealMonotonicNs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<std::uint64_t>(ts.tv_sec) * 1000000000u + static_cast<std::uint64_t>(ts.tv_nsec);
}

std::uint32_t RealTicksMs() { return SDL_GetTicks(); }

void RealDelayMs(std::uint32_t ms) { SDL_Delay(ms); }

std::int64_t RealWallSeconds() { return static_cast<std::int64_t>(time(nullptr)); }

const ClockSource kRealClock = {RealMonotonicNs, RealTicksMs, RealDelayMs};
std::int64_t (*gWallSeconds)() = RealWallSeconds;
const ClockSource* gClock = &kRealClock;

}  // namespace

std::uint64_t MonotonicNs() { return gClock->monotonicNs(); }
std::uint32_t TicksMs() { return gClock->ticksMs(); }
void DelayMs(std::uint32_t ms) { (gClock->delayMs ? gClock->delayMs : RealDelayMs)(ms); }
std::int64_t WallSeconds() { return gWallSeconds(); }
void SetWallClock(std::int64_t (*seconds)()) { gWallSeconds = seconds ? seconds : RealWallSeconds; }
void SetClockSource(const ClockSource* source) { gClock = source ? source : &kRealClock; }

}  // namespace platform
