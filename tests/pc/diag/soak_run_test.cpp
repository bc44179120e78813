// The soak run's ends: on its clock when the loop keeps up, and early when the
// frames fall behind the field clock, when the state stops changing, or when a
// battle fails to come.
#include <gtest/gtest.h>

#include <cstdlib>

#include "base/edition.h"
#include "host/platform/clock.h"
#include "host/start/vsync.h"
#include "logic/core/game_state.h"
#include "pc/diag/smoke_test.h"
#include "pc/diag/soak_run.h"
#include "tests/support/fake_clock.h"

namespace KS_EDITION_NS {
namespace {

#define SoakRunTest KS_EDITION_NAME(SoakRunTest)

struct SoakCase {
  const char* name;
  int seconds;
  u64 fieldNs;       // host time each field takes
  int battleFrom;    // field at which the demonstration starts (-1: never)
  int battleFields;  // fields it lasts before the title comes back
  int status;
  const char* line;
  s64 waitNs = 0;    // of each field's time, spent waiting for a CPU (-1: the system does not say)
  int stallAt = -1;  // field before which the clock jumps by stallNs
  u64 stallNs = 0;
  bool stallWaits = false;  // the stall was spent waiting for a CPU
  int battleEvery = 0;      // fields from one battle's start to the next (0: one battle)
};

s64 gWaitNs = 0;
s64 FakeWait() { return gWaitNs; }

// Drives the smoke test's per-field check as VSync does: a field, the clock
// moved by one field's time, the title or the battle as the script says.
[[noreturn]] void RunSoak(const SoakCase& c) {
  kstest::FakeClock clock;
  gWaitNs = c.waitNs < 0 ? -1 : 5000000;
  platform::SetThreadCpuWait(FakeWait);
  setenv("KS_SMOKE", "1", 1);
  setenv("KS_SOAK", std::to_string(c.seconds).c_str(), 1);
  gSoakRun.seconds = -1;
  gVSync.count = 77;
  gState.primary = 51;
  for (int field = 0;; ++field) {
    const int into = field - c.battleFrom;  // fields since the first battle began
    const int inCycle = c.battleEvery ? into % c.battleEvery : into;
    const bool battle = c.battleFrom >= 0 && into >= 0 && inCycle < c.battleFields;
    gState.primary = battle ? 27 : 51;
    PC_SmokeCheck();
    clock.AdvanceNs(c.fieldNs);
    if (c.waitNs > 0) gWaitNs += c.waitNs;
    if (field == c.stallAt) {
      clock.AdvanceNs(c.stallNs);
      if (c.stallWaits) gWaitNs += static_cast<s64>(c.stallNs);
    }
    ++gVSync.count;
    if (field > 1000000) std::exit(42);
  }
}

TEST(SoakRunTest, EndsOnItsClockOrAtTheFirstFault) {
  constexpr u64 kField = 16683350;
  const SoakCase cases[] = {
      {"keeps up", 90, kField, 1500, 1300, 0, "SOAK: done: 539[0-9] fields in 90.0 s .* 1 battles, 1 titles"},
      {"a short run needs no battle", 20, kField, -1, 0, 0, "SOAK: done: .* 0 battles"},
      {"a fifth slower than the field clock", 90, kField * 6 / 5, 1500, 1300, 1, "fell behind the field clock"},
      // A first minute without a battle, or two minutes without one after
      // a battle, end the run there; the attract loop itself (a minute's
      // battle, then 50 s to the next) never does.
      {"a minute without a battle", 600, kField, -1, 0, 1,
       "SOAK: FAILED, no battle in the first minute: 359[0-9] fields in 60.0 s"},
      {"two minutes without a battle after one", 300, kField, 1500, 1300, 1,
       "SOAK: FAILED, two minutes passed without a battle: 99[0-9][0-9] fields in 166.[0-9] s .* 1 battles"},
      {"the attract loop", 400, kField, 1500, 3600, 0, "SOAK: done: .* 4 battles, 3 titles", 0, -1, 0, false, 6600},
      {"stuck in the battle", 400, kField, 1500, 1000000, 1, "the primary state stopped changing"},
      // The machine's share: a fifth slower, all of it waiting for a CPU (a
      // loaded or one-core machine), is excused; the same without the wait,
      // or on a system that does not say, is not.
      {"a fifth slower, waiting for a CPU", 90, kField * 6 / 5, 1500, 1300, 0,
       "SOAK: done: .* allowed 2[0-9][0-9] \\+ 8[0-9][0-9] lost waiting for a CPU", kField / 5},
      {"a fifth slower, the system silent", 90, kField * 6 / 5, 1500, 1300, 1, "fell behind the field clock", -1},
      // A stall of ten seconds fails unless the machine took it away.
      {"a stall, the CPU free", 90, kField, 1500, 1300, 1, "fell behind the field clock", 0, 2000, 10000000000ULL},
      {"a stall waiting for a CPU", 90, kField, 1500, 1300, 0, "SOAK: done:", 0, 2000, 10000000000ULL, true},
      // Waiting in the slack of frames that kept their time excuses no
      // later stall: the thread waited 1000 fields' worth before it.
      {"waiting in the slack, then a stall", 90, kField, 1500, 1300, 1, "fell behind the field clock", kField / 2, 2000,
       10000000000ULL},
      // Half the time waiting does not excuse the other half lost.
      {"slower, half of it waiting", 90, kField * 6 / 5, 1500, 1300, 1, "fell behind the field clock", kField / 10},
  };
  for (const SoakCase& c : cases)
    EXPECT_EXIT(RunSoak(c), testing::ExitedWithCode(c.status), c.line) << c.name;
}

TEST(SoakRunTest, OffWithoutItsSwitchLeavesTheSmokeTestAlone) {
  unsetenv("KS_SOAK");
  setenv("KS_SMOKE", "1", 1);
  unsetenv("KS_SMOKE_LINGER");
  EXPECT_EXIT(
      {
        gSoakRun.seconds = -1;
        gState.primary = 51;
        PC_SmokeCheck();
        std::exit(9);
      },
      testing::ExitedWithCode(0), "SMOKE: reached the title screen");
}

}  // namespace
}  // namespace KS_EDITION_NS
