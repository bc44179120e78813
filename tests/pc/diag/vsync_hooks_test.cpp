// The diagnostic hooks as VSync runs them, on the test clock: their order
// within one call and the meters' reports over many calls.
#include <gtest/gtest.h>
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "base/edition.h"
#include "host/start/vsync.h"
#include "logic/core/game_state.h"
#include "pc/diag/frame_logs.h"
#include "pc/diag/frame_meters.h"
#include "tests/support/fake_clock.h"
#include "tests/support/test_support.h"

#define VSyncHooks KS_EDITION_NAME(VSyncHooks)

namespace KS_EDITION_NS {
namespace {

using kstest::FakeClock;
using kstest::ReadFile;
using kstest::ScopedEnv;

constexpr const char* kCameraFile = "ks_camera_target_full_watch_log_pc.csv";

class VSyncHooks : public testing::Test {
 protected:
  void SetUp() override {
    GTEST_FLAG_SET(death_test_style, "fast");  // the child writes into this test's folder
    old_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_.path());
  }
  void TearDown() override { std::filesystem::current_path(old_); }
  std::string CameraLog() const { return ReadFile(dir_ / kCameraFile); }

  kstest::TempDir dir_;
  std::filesystem::path old_;
};

// The title screen at the point where the debug-menu jump takes it.
void TitlePastNinety() {
  gState.primary = 51;
  gState.secondary = 2;
  gState.state3 = 91;
}

TEST_F(VSyncHooks, OneCallRunsTheHooksInOrder) {
  ScopedEnv debugMenu("KS_DEBUG_MENU", "1");
  ScopedEnv frameTime("KS_FRAME_TIME", "");
  ScopedEnv fps("KS_FPS_LOG", "1");
  ScopedEnv cam("KS_CAM_LOG", "1");
  FakeClock clock(1000);
  TitlePastNinety();
  VSync(1);
  // The frame-time tick came before the sleep (16 ms from 1000), the FPS
  // meter after it.
  EXPECT_EQ(clock.Slept(), 16u);
  EXPECT_DOUBLE_EQ(gFrameTimeMeter.frameStartMs, 1000.0);
  EXPECT_EQ(gFpsMeter.windowStartTicks, 1016u);
  EXPECT_EQ(gFpsMeter.calls, 1);
  // The dump saw the jump of the first hook and the count of this call.
  const std::string log = CameraLog();
  const std::string row = log.substr(log.find('\n') + 1);
  EXPECT_EQ(row.rfind("1,98,", 0), 0u) << row;
}

TEST_F(VSyncHooks, WindowCloseStopsTheCallBeforeTheDump) {
  ScopedEnv cam("KS_CAM_LOG", "1");
  EXPECT_EXIT(
      {
        FakeClock clock;
        SDL_InitSubSystem(SDL_INIT_VIDEO);
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
        VSync(1);
        std::abort();
      },
      testing::ExitedWithCode(0), "");
  EXPECT_FALSE(kstest::FileExists(dir_ / kCameraFile));
}

TEST_F(VSyncHooks, SmokeExitComesAfterTheRowOfItsCall) {
  ScopedEnv smoke("KS_SMOKE", "1");
  ScopedEnv linger("KS_SMOKE_LINGER", nullptr);
  ScopedEnv cam("KS_CAM_LOG", "1");
  EXPECT_EXIT(
      {
        FakeClock clock;
        gState.primary = 10;
        VSync(2);
        gState.primary = 51;
        VSync(2);
        std::abort();
      },
      testing::ExitedWithCode(0), "SMOKE: reached the title screen after 2 frames");
  const std::string log = CameraLog();
  EXPECT_NE(log.find("\n2,10,"), std::string::npos) << log;
  EXPECT_NE(log.find("\n4,51,"), std::string::npos) << log;
}

// The number after `key` in the last line of `out` that has it; -1 when none has.
double LastValue(const std::string& out, const std::string& key) {
  const std::size_t at = out.rfind(key);
  return at == std::string::npos ? -1 : std::atof(out.c_str() + at + key.size());
}

TEST_F(VSyncHooks, ThirtyFpsModeReportsHalfTheFieldRateTimesTheBattleSpeed) {
  ScopedEnv frameTime("KS_FRAME_TIME", "1");
  ScopedEnv fps("KS_FPS_LOG", "1");
  struct Case {
    u32 primary;
    s32 speed;
    double rate;      // VSync calls a second
    const char* frameLine;
    double idleMs;    // a slot less the 4 ms of work
  } cases[] = {
      {51, 2, 29.97, "[frame] mode=2 speed=1 work=4.00 idle=", 29.37},  // no speed-up outside battles
      {3, 1, 29.97, "[frame] mode=2 speed=1 work=4.00 idle=", 29.37},
      {3, 2, 59.94, "[frame] mode=2 speed=2 work=4.00 idle=", 12.68},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "primary " << c.primary << " speed " << c.speed);
    gFrameTimeMeter = {0, 0, 0, 0, 0, 0, -1, -1};
    gFpsMeter = {0, 0, 0, -1};
    gVSync = {};
    gState.primary = c.primary;
    BattleSpeed = c.speed;
    FakeClock clock(1000);
    testing::internal::CaptureStderr();
    for (int i = 0; i < 121; ++i) {
      VSync(2);
      clock.AdvanceMs(4);  // the game's work
    }
    const std::string out = testing::internal::GetCapturedStderr();
    // The first window also counts the call that opened it; the last is steady.
    EXPECT_NEAR(LastValue(out, "[FPS] VSync() calls/sec="), c.rate, 0.05) << out;
    EXPECT_NE(out.find("(mode=2) window_ms="), std::string::npos) << out;
    EXPECT_NEAR(LastValue(out, c.frameLine), c.idleMs, 0.1) << out;
  }
}

TEST_F(VSyncHooks, LoadingStallStillCountsEveryCall) {
  ScopedEnv fps("KS_FPS_LOG", "1");
  FakeClock clock(1000);
  VSync(-1);  // the first call's start-up lines are not what this test reads
  testing::internal::CaptureStderr();
  VSync(1);  // opens the window after its 16 ms wait
  // A loading loop: each VSync(0) follows a 150 ms blocking read and does
  // not wait.
  for (int i = 0; i < 7; ++i) {
    clock.AdvanceMs(150);
    VSync(0);
  }
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "[FPS] VSync() calls/sec=7.62 (mode=0) window_ms=1050\n");
}

}  // namespace
}  // namespace KS_EDITION_NS
