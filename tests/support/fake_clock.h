// A hand-driven clock for code that measures elapsed time: installed for the
// scope, it answers only what the test sets.
#pragma once

#include <cstdint>

#include "host/platform/clock.h"

namespace kstest {

class FakeClock {
 public:
  explicit FakeClock(std::uint32_t startMs = 1000) {
    SetMs(startMs);
    platform::SetClockSource(&kSource);
  }
  ~FakeClock() { platform::SetClockSource(nullptr); }
  FakeClock(const FakeClock&) = delete;
  FakeClock& operator=(const FakeClock&) = delete;

  // Both clocks move together; the tick counter is whole milliseconds.
  void SetMs(std::uint32_t ms) { ns_ = std::uint64_t(ms) * 1000000u; }
  void AdvanceMs(std::uint32_t ms) { ns_ += std::uint64_t(ms) * 1000000u; }
  void SetNs(std::uint64_t ns) { ns_ = ns; }
  void AdvanceNs(std::uint64_t ns) { ns_ += ns; }
  std::uint32_t Ms() const { return static_cast<std::uint32_t>(ns_ / 1000000u); }

 private:
  static inline std::uint64_t ns_ = 0;
  static std::uint64_t Ns() { return ns_; }
  static std::uint32_t Ticks() { return static_cast<std::uint32_t>(ns_ / 1000000u); }
  static inline const platform::ClockSource kSource = {Ns, Ticks};
};

}  // namespace kstest
