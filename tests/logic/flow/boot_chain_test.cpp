// The whole boot chain on the synthetic demo disc with its movie streams:
// boot, restart, the two opening movies through the movie player, the title;
// and the smoke test's timeout when the chain cannot get there.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "base/edition.h"
#include "editions/editions.h"
#include "host/start/disc_image.h"
#include "host/start/initial_data.h"
#include "host/start/pad.h"
#include "host/start/initial_data_format.h"
#include "host/start/vsync.h"
#include "logic/core/disc_loader.h"
#include "logic/core/frame_trace.h"
#include "logic/core/game_object.h"
#include "logic/core/game_state.h"
#include "logic/flow/main_loop.h"
#include "logic/flow/movie_state.h"
#include "logic/saves/save_areas.h"
#include "logic/sound/sound_loaders.h"
#include "tests/support/fake_clock.h"
#include "tests/support/test_support.h"
#include "tools/discbuilder/demo.h"

namespace KS_EDITION_NS {
namespace {

constexpr ks::Edition kThisEdition = kEdition;

#define BootChainTest KS_EDITION_NAME(BootChainTest)

class BootChainTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const ksdisc::Release release = kJapanese ? ksdisc::Release::Japan : ksdisc::Release::Usa;
    std::string err;
    ASSERT_TRUE(ksdisc::WriteDemoDeploy(dir_.path(), {release}, &err, /*movies=*/true, /*movieFrames=*/4)) << err;
    std::size_t count = 0;
    const ks::InitialDataGlobal* globals = InitialDataGlobals(&count);
    const std::string data = dir_.path() + "/" + ks::InitialDataFileName(static_cast<int>(kThisEdition));
    ASSERT_GT(ks::LoadInitialDataFile(data.c_str(), kThisEdition, globals, count), 0);
    FinishInitialData();
    image_ = dir_.path() + (kJapanese ? "/game/kestrune-demo-japan.bin" : "/game/kestrune-demo-usa.bin");
    std::memset(&gState, 0, sizeof gState);
  }

  void TearDown() override { gFrameStepListener = nullptr; }

  kstest::TempDir dir_;
  kstest::FakeClock clock_;
  std::string image_;
};

// START joins the pad word right after the frame's pad read while set.
bool gHoldStart = false;
void PressStartStep(const char* step) {
  if (gHoldStart && std::strcmp(step, "UpdateMapCamera") == 0) gPadPressed |= PAD_START;
}

TEST_F(BootChainTest, BootsThroughBothOpeningMoviesToTheTitle) {
  PC_Bootstrap(image_.c_str());
  gFrameStepListener = PressStartStep;
  std::vector<std::pair<u32, u8>> states;  // (primary, movieIdx) as they change
  int passes = 0, firstMoviePasses = 0;
  while (gState.primary != 51 && passes < 2000) {
    MainLoopPass();
    ++passes;
    const std::pair<u32, u8> now{gState.primary, gState.movieIdx};
    if (states.empty() || states.back() != now) states.push_back(now);
    if (passes == 1) {
      // The boot has loaded the three sound banks and reset the game.
      EXPECT_EQ(gBankRow, 2);
      EXPECT_EQ(gSoundBankLoader.state, LOADER_IDLE);
      EXPECT_EQ(std::memcmp(gSlot0BankHeader, "pBAV", 4), 0);
      EXPECT_EQ(std::memcmp(gSlot1BankHeader, "pBAV", 4), 0);
      EXPECT_EQ(std::memcmp(gStageBankHeader, "pBAV", 4), 0);
      EXPECT_EQ(ObjectPool[4].kind, 369);
      EXPECT_EQ(gSaveBlock, gWorkBuffer + 20480);
    }
    if (gState.movieIdx == 0) firstMoviePasses = passes;
    // The first opening movie plays to its end; the second is skipped once
    // its stream has started.
    if (gState.movieIdx == 1 && gState.secondary == 11) {
      EXPECT_EQ(gDiscImage.movieStart, MovieTable[1].startSector);
      gHoldStart = true;
    }
  }
  gHoldStart = false;
  EXPECT_EQ(states, (std::vector<std::pair<u32, u8>>{{10, 0}, {10, 1}, {51, 1}}));
  // Frame number n comes every fourth fetch: a movie of L frames ends at its
  // decode 4L - 1, after the lead-in and around the boot frame.
  EXPECT_GE(firstMoviePasses, 4 * MovieTable[0].frameLimit - 1);
  EXPECT_LT(firstMoviePasses, 4 * MovieTable[0].frameLimit + 20);
  EXPECT_EQ(gReadJob.state, READ_IDLE);
}

TEST_F(BootChainTest, SmokeRunEndsAtTheTitleWithStatusZero) {
  setenv("KS_SMOKE", "1", 1);
  EXPECT_EXIT(
      {
        PC_Bootstrap(image_.c_str());
        RunMainLoop();
      },
      testing::ExitedWithCode(0), "SMOKE: reached the title screen after [0-9]+ frames -- boot chain OK");
}

TEST_F(BootChainTest, SmokeRunOfABootThatCannotReachTheTitleTimesOut) {
  // With the debug flag the reset parks the game under the debug menu, where
  // no START press helps.
  setenv("KS_SMOKE", "1", 1);
  EXPECT_EXIT(
      {
        PC_Bootstrap(image_.c_str());
        gState.debugMode = 1;
        for (;;) MainLoopPass();
      },
      testing::ExitedWithCode(1), "SMOKE: TIMEOUT after 7201 frames \\(primary=99\\) -- boot never reached the title");
}

}  // namespace
}  // namespace KS_EDITION_NS
