// A hand-driven clock for code that measures elapsed time: installed for the
// scope, it answers only what the test sets, and a sleep on it moves it on
// at once, so pacing is checked without waiting.
#pragma once

#include <cstdint>

#include "host/platform/clock.h"

namespace kstest {

class FakeClock {
 public:
  explicit FakeClock(std::uint32_t startMs = 1000) {
    SetMs(startMs);
    slept_ = 0;
    lastSleep_ = 0;
    sleeps_ = 0;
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
  double NowMs() const { return static_cast<double>(ns_) / 1e6; }

  // Milliseconds slept so far, by the last sleep, and the number of sleeps.
  std::uint64_t Slept() const { return slept_; }
  std::uint32_t LastSleep() const { return lastSleep_; }
  int Sleeps() const { return sleeps_; }

 private:
  static inline std::uint64_t ns_ = 0;
  static inline std::uint64_t slept_ = 0;
  static inline std::uint32_t lastSleep_ = 0;
  static inline int sleeps_ = 0;
  static std::uint64_t Ns() { return ns_; }
  static std::uint32_t Ticks() { return static_cast<std::uint32_t>(ns_ / 1000000u); }
  static void Delay(std::uint32_t ms) {
    ns_ += std::uint64_t(ms) * 1000000u;
    slept_ += ms;
    lastSleep_ = ms;
    sleeps_++;
  }
  static inline const platform::ClockSource kSource = {Ns, Ticks, Delay};
};

}  // namespace kstest
