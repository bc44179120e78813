// The smoke test's two hooks: the START rhythm in the movie state and the
// exits at the title screen and on the timeout.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "base/edition.h"
#include "logic/core/game_state.h"
#include "pc/diag/smoke_test.h"

namespace KS_EDITION_NS {
namespace {

#define SmokeTest KS_EDITION_NAME(SmokeTest)

void CheckTimes(int n) {
  for (int i = 0; i < n; ++i) PC_SmokeCheck();
}

TEST(SmokeTest, StartIsPressedEightCallsInSixteenOnlyInTheMovieState) {
  setenv("KS_SMOKE", "1", 1);
  gState.primary = 51;
  for (int i = 0; i < 20; ++i) ASSERT_EQ(PC_SmokePad(), 0u) << "no presses outside state 10";
  gState.primary = 10;
  std::string rhythm;
  for (int i = 1; i <= 40; ++i) rhythm += PC_SmokePad() == 0x800 ? 'S' : '.';
  EXPECT_EQ(rhythm, ".......SSSSSSSS........SSSSSSSS........S");
}

// Off for anything else; a value that is no number is said once, though
// both hooks read the switch.
TEST(SmokeTest, OffUnlessItsValueIsANonZeroNumber) {
  struct Case {
    const char* value;
    const char* said;  // the whole of standard error
  } cases[] = {{"0", "^$"},
               {"", "^$"},
               {"yes", "^PC_Config: KS_SMOKE=yes is not a whole number .0 off, any other on. -- off is used\n$"}};
  for (const Case& c : cases) {
    const char* value = c.value;
    setenv("KS_SMOKE", value, 1);
    EXPECT_EXIT(
        {
          gState.primary = 10;
          for (int i = 0; i < 32; ++i)
            if (PC_SmokePad()) std::exit(3);
          gState.primary = 51;
          CheckTimes(8000);
          std::exit(7);
        },
        testing::ExitedWithCode(7), c.said)
        << "KS_SMOKE='" << value << "'";
  }
}

TEST(SmokeTest, TitleEndsTheRunAtOnceWithItsFrameNumber) {
  setenv("KS_SMOKE", "1", 1);
  unsetenv("KS_SMOKE_LINGER");
  EXPECT_EXIT(
      {
        gState.primary = 10;
        CheckTimes(41);
        gState.primary = 51;
        PC_SmokeCheck();
        std::exit(9);
      },
      testing::ExitedWithCode(0), "SMOKE: reached the title screen after 42 frames -- boot chain OK\n");
}

TEST(SmokeTest, LingerWaitsThatManyFurtherCallsAndCountsOtherStates) {
  setenv("KS_SMOKE", "1", 1);
  setenv("KS_SMOKE_LINGER", "120", 1);
  EXPECT_EXIT(
      {
        gState.primary = 51;
        PC_SmokeCheck();  // call 1: the title is reached
        gState.primary = 10;
        CheckTimes(150);  // calls elsewhere count, but end nothing
        gState.primary = 51;
        PC_SmokeCheck();
        std::exit(9);
      },
      testing::ExitedWithCode(0), "after 1 frames -- boot chain OK");
  EXPECT_EXIT(
      {
        gState.primary = 51;
        CheckTimes(120);
        std::exit(9);
      },
      testing::ExitedWithCode(9), "");
}

TEST(SmokeTest, LingerOfZeroOrANonNumberEndsAtTheFirstTitleCall) {
  setenv("KS_SMOKE", "1", 1);
  for (const char* value : {"0", "soon"}) {
    setenv("KS_SMOKE_LINGER", value, 1);
    EXPECT_EXIT(
        {
          CheckTimes(5);
          gState.primary = 51;
          PC_SmokeCheck();
          std::exit(9);
        },
        testing::ExitedWithCode(0), "after 6 frames")
        << value;
  }
}

TEST(SmokeTest, BootThatNeverReachesTheTitleTimesOutNamingItsState) {
  setenv("KS_SMOKE", "1", 1);
  EXPECT_EXIT(
      {
        gState.primary = 99;
        CheckTimes(7200);
        std::fprintf(stderr, "still running\n");
        PC_SmokeCheck();
        std::exit(9);
      },
      testing::ExitedWithCode(1),
      "still running\nSMOKE: TIMEOUT after 7201 frames \\(primary=99\\) -- boot never reached the title\n");
}

// A negative linger, or one longer than the limit leaves, lingers until the
// limit; the run then ends as at the title, saying so: the title was reached
// (a timeout line and status 1 said it never was).
TEST(SmokeTest, LingerPastTheLimitEndsThereAsAtTheTitle) {
  setenv("KS_SMOKE", "1", 1);
  for (const char* value : {"-1", "10000"}) {
    setenv("KS_SMOKE_LINGER", value, 1);
    EXPECT_EXIT(
        {
          gState.primary = 10;
          CheckTimes(99);
          gState.primary = 51;
          CheckTimes(7200);
          std::exit(9);
        },
        testing::ExitedWithCode(0),
        "^SMOKE: reached the title screen after 100 frames -- boot chain OK \\(lingered until the 7200-call "
        "limit\\)\n$")
        << value;
  }
}

}  // namespace
}  // namespace KS_EDITION_NS
