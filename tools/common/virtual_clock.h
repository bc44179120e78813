// Time that moves only when something waits on it, for the tools that run
// the game's frames: a frame's pacing sleep moves the clock on at once, so
// frames run unpaced and every run sees the same times.
#pragma once

#include <cstdint>

#include "host/platform/clock.h"

namespace kstools {

namespace virtual_clock_detail {
inline std::uint64_t gNs = 1000000000u;
inline std::uint64_t Ns() { return gNs; }
inline std::uint32_t Ticks() { return static_cast<std::uint32_t>(gNs / 1000000u); }
inline void Delay(std::uint32_t ms) { gNs += std::uint64_t{ms} * 1000000u; }
inline constexpr platform::ClockSource kSource = {Ns, Ticks, Delay};
}  // namespace virtual_clock_detail

inline void UseVirtualClock() { platform::SetClockSource(&virtual_clock_detail::kSource); }

}  // namespace kstools
