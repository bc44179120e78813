// The soak run's ends: on its clock when the loop keeps up, and early when the
// frames fall behind the field clock, when the state stops changing, or when a
// minute passes without a battle.
#include <gtest/gtest.h>

#include <cstdlib>

#include "base/edition.h"
#include "host/diag/smoke_test.h"
#include "host/diag/soak_run.h"
#include "host/start/vsync.h"
#include "logic/core/game_state.h"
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
};

// Drives the smoke test's per-field check as VSync does: a field, the clock
// moved by one field's time, the title or the battle as the script says.
[[noreturn]] void RunSoak(const SoakCase& c) {
  kstest::FakeClock clock;
  setenv("KS_SMOKE", "1", 1);
  setenv("KS_SOAK", std::to_string(c.seconds).c_str(), 1);
  gSoakRun.seconds = -1;
  gVSync.count = 77;
  gState.primary = 51;
  for (int field = 0;; ++field) {
    const bool battle = c.battleFrom >= 0 && field >= c.battleFrom && field < c.battleFrom + c.battleFields;
    gState.primary = battle ? 27 : 51;
    PC_SmokeCheck();
    clock.AdvanceNs(c.fieldNs);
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
      {"a minute without a battle", 60, kField, -1, 0, 1, "no battle in the whole run"},
      {"stuck in the battle", 400, kField, 1500, 1000000, 1, "the primary state stopped changing"},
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
