// The whole boot chain on the synthetic demo disc with its movie streams:
// boot, restart, the two opening movies through the movie player, the title;
// the story's movies ending with their pictures; and the smoke test's timeout
// when the chain cannot get there.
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
// Pictures in each of the demo disc's movie streams, far fewer than any
// movie's frame limit.
constexpr int kMovieFrames = 4;

#define BootChainTest KS_EDITION_NAME(BootChainTest)

class BootChainTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const ksdisc::Release release = kJapanese ? ksdisc::Release::Japan : ksdisc::Release::Usa;
    std::string err;
    ASSERT_TRUE(ksdisc::WriteDemoDeploy(dir_.path(), {release}, &err, /*movies=*/true, kMovieFrames)) << err;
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

// START (circle) joins the pad word right after the frame's pad read while set.
bool gHoldStart = false;
bool gHoldCircle = false;
void PressStartStep(const char* step) {
  if (std::strcmp(step, "UpdateMapCamera") != 0) return;
  if (gHoldStart) gPadPressed |= PAD_START;
  if (gHoldCircle) gPadPressed |= PAD_CIRCLE;
}
constexpr u32 kMovieFrameStep = 11;  // the movie state's step that decodes a frame each pass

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
  // Frame number n comes every fourth fetch; the stream's pictures end long
  // before the row's frame limit, and the movie ends with them: at the fetch
  // that moves past the last picture (decode 4 x (pictures + 1) - 1), after
  // the lead-in and around the boot frame, not at the limit.
  ASSERT_LT(kMovieFrames, MovieTable[0].frameLimit);
  EXPECT_GE(firstMoviePasses, 4 * (kMovieFrames + 1) - 1);
  EXPECT_LT(firstMoviePasses, 4 * (kMovieFrames + 1) + 20);
  EXPECT_EQ(gReadJob.state, READ_IDLE);
}

// The story's movies on the demo disc, from the title: each ends when its
// pictures end, then goes on as its row says (end mode 2 waits for circle,
// the others go straight on); START skips at once, confirm or not.
TEST_F(BootChainTest, StoryMoviesEndWithTheirPicturesAndGoOnAsTheirRowsSay) {
  PC_Bootstrap(image_.c_str());
  gFrameStepListener = PressStartStep;
  gHoldStart = true;  // skips the opening movies
  for (int passes = 0; gState.primary != 51 && passes < 2000; ++passes) MainLoopPass();
  gHoldStart = false;
  ASSERT_EQ(gState.primary, 51u);
  struct Case {
    u8 movieIdx;
    int startAt;      // pass of the movie's frames at which START is pressed; 0: never
    u32 afterMovie;   // the step the movie leaves for
    u8 scene;         // of the scene the movie leads to
  } cases[] = {
      {2, 0, 99, 0},  // end mode 0
      {3, 0, 12, 1},  // end mode 2: the confirm
      {3, 6, 99, 1},  // skipped: no confirm
  };
  for (const Case& c : cases) {
    gState.primary = 10;
    gState.secondary = gState.state3 = gState.state4 = 0;
    gState.movieIdx = c.movieIdx;
    int passes = 0;
    while (gState.secondary != kMovieFrameStep && passes < 100) {
      MainLoopPass();
      ++passes;
    }
    int frames = 0;  // passes that decoded a movie frame
    while (gState.secondary == kMovieFrameStep && frames < 4 * MovieTable[c.movieIdx].frameLimit) {
      gHoldStart = frames + 1 == c.startAt;
      MainLoopPass();
      ++frames;
    }
    gHoldStart = false;
    EXPECT_EQ(gState.secondary, c.afterMovie) << "movie " << int(c.movieIdx);
    if (c.startAt) {
      // A press joins the pad word after one frame's state has run: the next frame's state sees it.
      EXPECT_EQ(frames, c.startAt + 1) << "movie " << int(c.movieIdx);
    } else {
      // The fetch after the last picture's four ends it: decode 4 x (pictures + 1) - 1
      // counting the one in the frame of the start.
      EXPECT_EQ(frames, 4 * (kMovieFrames + 1) - 2) << "movie " << int(c.movieIdx);
    }
    if (gState.secondary == 12) {
      for (int i = 0; i < 30; ++i) MainLoopPass();
      EXPECT_EQ(gState.secondary, 12u) << "a confirm waits for its press";
      gHoldCircle = true;
      MainLoopPass();
      gHoldCircle = false;
      MainLoopPass();
      EXPECT_EQ(gState.secondary, 99u);
    }
    for (passes = 0; gState.primary == 10 && passes < 10; ++passes) MainLoopPass();
    EXPECT_EQ(gState.primary, 26u) << "movie " << int(c.movieIdx);
    EXPECT_EQ(gState.scene, c.scene) << "movie " << int(c.movieIdx);
  }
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
