#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>

#include "base/edition.h"
#include "host/start/vsync.h"
#include "logic/core/game_state.h"
#include "pc/menu/options_overlay.h"
#include "tests/support/fake_clock.h"

#define VSyncPacing KS_EDITION_NAME(VSyncPacing)
#define BattleSpeedButtons KS_EDITION_NAME(BattleSpeedButtons)

namespace KS_EDITION_NS {
namespace {

using kstest::FakeClock;

constexpr u32 kFaster = 0x20000, kSlower = 0x10000;

TEST(VSyncPacing, FirstCallWithMinusOneStartsTheClockAndDoesNotWait) {
  FakeClock clock(5000);
  EXPECT_EQ(VSync(-1), 0);
  EXPECT_EQ(clock.Sleeps(), 0);
  EXPECT_EQ(gVSync.started, 1);
  EXPECT_DOUBLE_EQ(gVSync.deadline, 5000.0);
  // The next field is one period after that start, not after the first wait.
  EXPECT_EQ(VSync(0), 1);
  EXPECT_EQ(clock.LastSleep(), 16u);
}

TEST(VSyncPacing, ModeGivesTheNumberOfFieldsWaitedAndCounted) {
  struct Case {
    int mode;
    u32 fields;
    u32 sleepMs;  // the first wait, from a deadline that starts now
  } cases[] = {{0, 1, 16}, {1, 1, 16}, {2, 2, 33}, {3, 3, 50}};
  for (const Case& c : cases) {
    FakeClock clock(1000);
    gVSync = {};
    VSync(-1);
    const u32 before = gVSync.count;
    VSync(c.mode);
    EXPECT_EQ(gVSync.count - before, c.fields) << "mode " << c.mode;
    EXPECT_EQ(clock.LastSleep(), c.sleepMs) << "mode " << c.mode;
  }
}

TEST(VSyncPacing, LongRunRateIsExactlyFiftyNineNinetyFour) {
  // Whole-millisecond sleeps, fractional deadline: 5994 fields take 100 s.
  FakeClock clock(0);
  VSync(-1);
  for (int i = 0; i < 5994; i++) VSync(1);
  EXPECT_NEAR(clock.NowMs(), 100000.0, 1.0);
  EXPECT_EQ(static_cast<u32>(VSync(-1)), 5994u);
}

TEST(VSyncPacing, LateFrameIsCaughtUpByTheNextWaits) {
  FakeClock clock(1000);
  VSync(-1);
  VSync(1);  // deadline 1016.68, now 1016
  // A frame 5 ms longer than a period: the deadline stays and this call does
  // not sleep; the next one waits less than a period to catch up.
  clock.AdvanceNs(21683000);  // 16.683 + 5 ms
  const int sleepsBefore = clock.Sleeps();
  VSync(1);
  EXPECT_EQ(clock.Sleeps(), sleepsBefore);
  VSync(1);
  EXPECT_LT(clock.LastSleep(), 16u);
  EXPECT_NEAR(gVSync.deadline, 1000 + 3 * VSYNC_FIELD_MS, 1e-9);
}

TEST(VSyncPacing, BacklogOfMoreThanOnePeriodIsDropped) {
  FakeClock clock(1000);
  VSync(-1);
  VSync(1);
  clock.AdvanceNs(static_cast<u64>(3 * VSYNC_FIELD_MS * 1e6));  // three periods of work
  VSync(1);
  EXPECT_DOUBLE_EQ(gVSync.deadline, std::floor(clock.NowMs()));
  // The next frame waits a full period again.
  VSync(1);
  EXPECT_EQ(clock.LastSleep(), 16u);
}

TEST(VSyncPacing, DoubleSpeedHalvesThePeriodOnlyInBattle) {
  FakeClock clock(0);
  gState.primary = 23;
  BattleSpeed = 2;
  VSync(-1);
  const double start = clock.NowMs();
  for (int i = 0; i < 1199; i++) VSync(1);
  EXPECT_NEAR(clock.NowMs() - start, 1199 * VSYNC_FIELD_MS / 2, 1.0);
  EXPECT_EQ(PC_BattleSpeedFactor(), 2);

  // Leaving the battle states resets the speed at the next VSync.
  gState.primary = 51;
  EXPECT_EQ(BattleSpeed, 2);
  VSync(1);
  EXPECT_EQ(BattleSpeed, 1);
  EXPECT_GE(clock.LastSleep(), 16u);
}

TEST(VSyncPacing, BattleStatesAreExactlyTheFive) {
  for (u32 p = 0; p < 120; p++) {
    gState.primary = p;
    const bool battle = p == 3 || p == 23 || p == 27 || p == 30 || p == 31;
    EXPECT_EQ(PC_IsBattleState(), battle ? 1 : 0) << p;
  }
}

TEST(VSyncPacing, ClosingTheWindowEndsTheProcessWithStatusZero) {
  EXPECT_EXIT(
      {
        FakeClock clock;
        SDL_InitSubSystem(SDL_INIT_VIDEO);
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
        VSync(1);
        fprintf(stderr, "still running\n");
        std::abort();
      },
      testing::ExitedWithCode(0), "");
}

TEST(BattleSpeedButtons, OnlyNewPressesInABattleWithTheOverlayClosedCount) {
  struct Case {
    const char* what;
    u32 primary;
    s32 speed;
    u32 previous;  // word of the previous call
    u32 word;
    bool overlayOpen;
    s32 expected;
  } cases[] = {
      {"faster at 1", 3, 1, 0, kFaster, false, 2},
      {"faster at 2", 3, 2, 0, kFaster, false, 2},
      {"slower at 2", 3, 2, 0, kSlower, false, 1},
      {"slower at 1", 3, 1, 0, kSlower, false, 1},
      {"both at 1", 3, 1, 0, kFaster | kSlower, false, 1},
      {"both at 2", 3, 2, 0, kFaster | kSlower, false, 1},
      {"held faster", 3, 1, kFaster, kFaster, false, 1},
      {"outside a battle", 51, 1, 0, kFaster, false, 1},
      {"overlay open", 31, 1, 0, kFaster, true, 1},
      {"battle state 30", 30, 1, 0, kFaster, false, 2},
  };
  for (const Case& c : cases) {
    gState.primary = c.primary;
    BattleSpeed = c.speed;
    if (PC_MenuIsOpen() != c.overlayOpen) PC_MenuToggle();
    PC_UpdateBattleSpeed(c.previous);
    BattleSpeed = c.speed;
    PC_UpdateBattleSpeed(c.word);
    EXPECT_EQ(BattleSpeed, c.expected) << c.what;
  }
}

TEST(BattleSpeedButtons, PressWhileTheOverlayIsOpenIsConsumed) {
  gState.primary = 3;
  PC_MenuToggle();
  PC_UpdateBattleSpeed(kFaster);
  PC_MenuToggle();
  PC_UpdateBattleSpeed(kFaster);  // still the same press
  EXPECT_EQ(BattleSpeed, 1);
  PC_UpdateBattleSpeed(0);
  PC_UpdateBattleSpeed(kFaster);
  EXPECT_EQ(BattleSpeed, 2);
}

}  // namespace
}  // namespace KS_EDITION_NS
