/*
 * Checks three PC diagnostics that VSync drives, all on the test clock. The frame-time meter
 * averages work and idle time over 120 measured frames and prints one [frame] line. The FPS meter
 * prints calls per second once a window passes one second. The third is the jump from the title
 * screen to the debug menu. Each is switched by its environment variable, set per test through
 * ScopedEnv, and each report is read from captured standard error.
 */
#include <gtest/gtest.h>

#include <string>

#include "base/edition.h"
#include "host/start/vsync.h"
#include "logic/core/game_state.h"
#include "pc/diag/frame_meters.h"
#include "tests/support/fake_clock.h"
#include "tests/support/test_support.h"

#define FrameTimeMeterTest KS_EDITION_NAME(FrameTimeMeterTest)
#define FpsMeterTest KS_EDITION_NAME(FpsMeterTest)
#define DebugMenuJump KS_EDITION_NAME(DebugMenuJump)

namespace KS_EDITION_NS {
namespace {

using kstest::FakeClock;
using kstest::ScopedEnv;

// `ticks` frames of `workMs` work and `idleMs` sleep each, as VSync runs
// them: the tick, then the sleep, then the game's work until the next tick.
std::string RunFrames(FakeClock& clock, int ticks, int mode, u32 workMs, u32 idleMs) {
  // Capturing here means the returned text holds only what these ticks printed, so an empty string
  // proves that no report came.
  testing::internal::CaptureStderr();
  for (int i = 0; i < ticks; i++) {
    PC_FrameTimeTick(mode);
    PC_IdleSleep(idleMs);
    clock.AdvanceMs(workMs);
  }
  return testing::internal::GetCapturedStderr();
}

TEST(FrameTimeMeterTest, FirstReportComesAtTheHundredAndTwentyFirstTick) {
  ScopedEnv on("KS_FRAME_TIME", "0");  // any value switches it on
  FakeClock clock;
  EXPECT_EQ(RunFrames(clock, 120, 2, 6, 10), "");
  EXPECT_EQ(RunFrames(clock, 1, 2, 6, 10),
            "[frame] mode=2 speed=1 work=6.00 idle=10.00 ms/frame (work-only ceiling 166.7 fps)\n");
  // The next report needs another 120 measured frames; the first of them
  // was opened by the reporting tick (6 ms work, 10 ms idle).
  EXPECT_EQ(RunFrames(clock, 119, 1, 4, 12), "");
  // Averages over the 119 new frames and the one opened at 6/10: work (119×4+6)/120 = 4.02, idle
  // (119×12+10)/120 = 11.98, ceiling 1000/4.0167 = 249.0 fps.
  EXPECT_EQ(RunFrames(clock, 1, 1, 4, 12),
            "[frame] mode=1 speed=1 work=4.02 idle=11.98 ms/frame (work-only ceiling 249.0 fps)\n");
}

TEST(FrameTimeMeterTest, OverrunningFramesAreAllWorkAndSpeedIsTheBattleSpeed) {
  ScopedEnv on("KS_FRAME_TIME", "1");
  FakeClock clock;
  BattleSpeed = 2;
  // With no idle time the whole 40 ms is work, so the ceiling is 1000/40 = 25 fps.
  EXPECT_EQ(RunFrames(clock, 121, 1, 40, 0),
            "[frame] mode=1 speed=2 work=40.00 idle=0.00 ms/frame (work-only ceiling 25.0 fps)\n");
}

TEST(FrameTimeMeterTest, NoWorkGivesACeilingOfZero) {
  // An empty value still counts as set, so the meter is on.
  ScopedEnv on("KS_FRAME_TIME", "");
  FakeClock clock;
  // Zero work reports a ceiling of 0.0 instead of dividing by zero.
  EXPECT_EQ(RunFrames(clock, 121, 1, 0, 16),
            "[frame] mode=1 speed=1 work=0.00 idle=16.00 ms/frame (work-only ceiling 0.0 fps)\n");
}

TEST(FrameTimeMeterTest, UnsetSwitchMeasuresNothingButStillSleeps) {
  ScopedEnv off("KS_FRAME_TIME", nullptr);
  FakeClock clock;
  EXPECT_EQ(RunFrames(clock, 300, 1, 5, 11), "");
  // The sleep runs on every tick even while off, 300 × 11 ms, yet no frame is counted.
  EXPECT_EQ(clock.Slept(), 300u * 11u);
  EXPECT_EQ(gFrameTimeMeter.frames, 0u);
}

TEST(FpsMeterTest, ReportsCallsPerSecondOnceAWindowPassesOneSecond) {
  ScopedEnv on("KS_FPS_LOG", "1");
  FakeClock clock;
  testing::internal::CaptureStderr();
  // One call every 100 ms: the first window counts the call that opened it.
  for (int i = 0; i < 21; i++) {
    PC_FpsTick(2);
    clock.AdvanceMs(100);
  }
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "[FPS] VSync() calls/sec=11.00 (mode=2) window_ms=1000\n"
            "[FPS] VSync() calls/sec=10.00 (mode=2) window_ms=1000\n");
}

TEST(FpsMeterTest, ZeroOrUnsetLeavesItOff) {
  for (const char* value : {"0", static_cast<const char*>(nullptr)}) {
    ScopedEnv env("KS_FPS_LOG", value);
    // The meter is reset before each value, with its last field at -1, so each pass starts from
    // the same state.
    gFpsMeter = {0, 0, 0, -1};
    FakeClock clock;
    testing::internal::CaptureStderr();
    for (int i = 0; i < 50; i++) {
      PC_FpsTick(1);
      clock.AdvanceMs(100);
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << (value ? value : "unset");
  }
}

TEST(DebugMenuJump, TitleStepTwoPastNinetyJumpsToTheDebugMenu) {
  struct Case {
    const char* value;
    u32 primary, secondary, state3;
    bool jumps;
  } cases[] = {
      {"1", 51, 2, 91, true},          {"1", 51, 2, 90, false},  {"1", 51, 1, 200, false},
      {"1", 50, 2, 200, false},        {"0", 51, 2, 200, false}, {nullptr, 51, 2, 200, false},
      {"1", 51, 2, 0xFFFFFFFFu, false},  // a negative counter
  };
  // Only the first case jumps: value "1", primary 51, secondary 2 and state3 above 90. A state3 of
  // 90 itself or 0xFFFFFFFF (read as negative) does not jump, nor does any other secondary or
  // primary, "0" or unset.
  for (const Case& c : cases) {
    ScopedEnv env("KS_DEBUG_MENU", c.value);
    // Setting the cached switch back to -1 lets each case's own KS_DEBUG_MENU value take effect.
    gFrameTimeMeter.debugMenuSwitch = -1;
    gState.primary = c.primary;
    gState.secondary = c.secondary;
    gState.state3 = c.state3;
    PC_FrameTimeTick(1);
    // A jump sets primary to 98 and secondary to 0, while state3 stays as it was in every case.
    EXPECT_EQ(gState.primary, c.jumps ? 98u : c.primary) << c.primary << "/" << c.secondary << "/" << c.state3;
    if (c.jumps) {
      EXPECT_EQ(gState.secondary, 0u);
    }
    EXPECT_EQ(gState.state3, c.state3);
  }
}

}  // namespace
}  // namespace KS_EDITION_NS
