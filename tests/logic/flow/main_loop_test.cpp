// The dispatcher's own states, ResetGame, and the movie and picture states.
#include <gtest/gtest.h>

#include <cstring>
#include <utility>
#include <vector>

#include "base/edition.h"
#include "host/start/pad.h"
#include "logic/flow/debug_menu.h"
#include "logic/core/display_buffers.h"
#include "logic/core/game_object.h"
#include "logic/core/game_state.h"
#include "logic/core/initial_data.h"
#include "logic/core/lz_decode.h"
#include "logic/flow/main_loop.h"
#include "logic/flow/movie_state.h"
#include "logic/movie/movie_player.h"
#include "logic/render/picture.h"

namespace KS_EDITION_NS {
namespace {

// Gives the fixture a distinct name for each edition.
#define MainLoopTest KS_EDITION_NAME(MainLoopTest)

class MainLoopTest : public ::testing::Test {
 protected:
  // The zeroed state and empty pool make every spawn and state change visible in the assertions.
  void SetUp() override {
    std::memset(&gState, 0, sizeof gState);
    std::memset(ObjectPool, 0, sizeof ObjectPool);
    // A drive that reports an error ends every movie at its first step.
    gMovieConsole.cdSync = [](s32, u8*) -> s32 { return 0x10; };
  }
  // Restores the real movie console so later tests get the default drive behaviour.
  void TearDown() override { gMovieConsole = kMovieConsoleDefault; }

  // Runs the dispatcher for one frame with `pressed` as the frame's new buttons.
  static void Frame(u32 pressed = 0) {
    gPadPressed = pressed;
    DispatchState();
  }

  // Primary 10 is the movie state; clearing its sub-states starts the chosen row from its first
  // step.
  static void EnterMovie(u8 idx) {
    gState.primary = 10;
    gState.secondary = gState.state3 = gState.state4 = 0;
    gState.movieIdx = idx;
  }
};

TEST_F(MainLoopTest, ResetGameSpawnsTheFixedObjectsIntoSlotsZeroToFour) {
  // Slots pre-filled up to 39 must all come back free except the five fixed ones.
  for (int i = 0; i < 40; ++i) ObjectPool[i].kind = KIND_SPRITE_OBJECT;
  gPadHeld = gPadPressed = gGatedPadPressed = 0x800;
  gInputLocked = 1;
  gState.inEvent = 1;

  ResetGame();

  // ResetGame fills slots 0 to 4 with these kinds, in this order, every time.
  const u16 expected[5] = {1, 407, 412, 2, 369};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(ObjectPool[i].kind, expected[i]) << "slot " << i;
  for (int i = 5; i < OBJECT_POOL_SIZE; ++i) ASSERT_EQ(ObjectPool[i].kind, 0) << "slot " << i;
  EXPECT_EQ(gScratchSprite, &ObjectPool[0]);
  EXPECT_EQ(gState.fadeObject, &ObjectPool[4]);
  EXPECT_EQ(gLastObject, &ObjectPool[4]);
  EXPECT_EQ(gPrimBuffer, &PrimBuffer[0]);
  EXPECT_EQ(gMapTileData, gLoadBuffer);
  // All three pad words and the input lock must be cleared so no press from before the reset
  // carries over.
  EXPECT_EQ(gPadHeld | gPadPressed | gGatedPadPressed, 0u);
  EXPECT_EQ(gInputLocked, 0);
  EXPECT_EQ(gState.inEvent, 0);
  EXPECT_EQ(gState.fieldDis, 1);
  EXPECT_EQ(gState.frameRateMode, 2);
  EXPECT_EQ(gState.noLoadAnim, 0);
  // The opening movie is next.
  EXPECT_EQ(gState.primary, 10u);
  EXPECT_EQ(gState.movieIdx, 0);
}

TEST_F(MainLoopTest, DebugModeParksTheDispatcherUnderTheDebugMenu) {
  // Debug mode sends ResetGame to state 98 instead of the opening movie, and resets the stale
  // secondary of 7.
  gState.debugMode = 1;
  gState.secondary = 7;
  ResetGame();
  EXPECT_EQ(gState.primary, 98u);
  EXPECT_EQ(gState.secondary, 0u);

  // The first frame in 98 spawns the picture and the menu after the fixed slots, then moves to 99.
  Frame();
  EXPECT_EQ(gState.primary, 99u);
  EXPECT_EQ(ObjectPool[FIRST_SPAWN_SLOT].kind, KIND_BACKGROUND_PICTURE);
  EXPECT_EQ(ObjectPool[FIRST_SPAWN_SLOT + 1].kind, KIND_DEBUG_MENU);
  EXPECT_EQ(ObjectPool[0].kind, KIND_SPRITE_OBJECT) << "the fixed objects stay";
  EXPECT_EQ(gInputLocked, 1);
  EXPECT_EQ(gState.frameRateMode, 0);

  // Parked: the dispatcher does nothing until the menu sets a state.
  const GameState before = gState;
  Frame();
  EXPECT_EQ(std::memcmp(&before, &gState, sizeof gState), 0);
}

TEST_F(MainLoopTest, StatesWithoutHandlersLeaveTheGameIdle) {
  // The list includes values far out of range, which must be ignored rather than treated as
  // handled states.
  std::vector<u32> idle = {2, 11, 99, 255, 0x80000000u};
  for (u32 s = 32; s <= 50; ++s) idle.push_back(s);
  for (u32 s = 53; s <= 97; ++s) idle.push_back(s);
  for (u32 s : idle) {
    gState.primary = s;
    gState.secondary = 3;
    const GameState before = gState;
    DispatchState();
    EXPECT_EQ(std::memcmp(&before, &gState, sizeof gState), 0) << "primary " << s;
  }
}

// Plays movie state `idx` to its end, pressing circle whenever a movie waits
// for its confirm. Returns the rows played in order.
std::vector<s32> PlayThrough(u8 idx) {
  // The loop is capped at 1000 frames so a movie that never reaches step 100 fails the test
  // instead of hanging it. Circle is held only at step 12, the confirm wait.
  gState.primary = 10;
  gState.secondary = gState.state3 = gState.state4 = 0;
  gState.movieIdx = idx;
  std::vector<s32> rows;
  int n = 0;
  while (gState.secondary != 100 && n < 1000) {
    const u32 step = gState.secondary;
    gPadPressed = step == 12 ? PAD_CIRCLE : 0;
    DispatchState();
    // Steps 1 (at the end of the lead-in) and 10 start the row's movie.
    if ((step == 1 || step == 10) && gState.secondary != step) rows.push_back(gMovieRow);
    ++n;
  }
  gPadPressed = 0;
  // One more frame in step 100 performs the exit that sets the next primary.
  DispatchState();  // leave
  return rows;
}

TEST_F(MainLoopTest, EachMovieIndexPlaysItsRowsAndGoesOnToItsState) {
  struct Case {
    u8 idx;
    std::vector<s32> rows;
    u32 primary;
    int scene;  // -1: not checked
  };
  // Each case is movie index, rows played, next primary and scene. For example, index 4 plays rows
  // 4 and 11, then enters 26 at scene 19; index 9 plays 9 and 10, then enters 12 at scene 94.
  const Case cases[] = {
      {1, {1}, 51, -1},      {2, {2}, 26, 0},       {3, {3}, 26, 1},       {4, {4, 11}, 26, 19},
      {5, {5, 12}, 26, 35},  {6, {6, 13}, 26, 51},  {7, {7, 14}, 26, 68},  {8, {8, 15}, 7, -1},
      {9, {9, 10}, 12, 94},
  };
  for (const Case& c : cases) {
    gState.spriteSlots[5] = 77;
    EXPECT_EQ(PlayThrough(c.idx), c.rows) << "movie " << int(c.idx);
    EXPECT_EQ(gState.primary, c.primary) << "movie " << int(c.idx);
    EXPECT_EQ(gState.secondary, 0u);
    if (c.scene >= 0) EXPECT_EQ(gState.scene, c.scene) << "movie " << int(c.idx);
    // Slot 5 is set before each run, and every movie's exit clears it again.
    EXPECT_EQ(gState.spriteSlots[5], 0) << "movie " << int(c.idx);
    EXPECT_EQ(PrimBuffer[0].disp.isrgb24 | PrimBuffer[1].disp.isrgb24, 0) << "24-bit display left on";
  }
  // Checked once after all nine runs, since no case resets townIndex in between.
  EXPECT_EQ(gState.townIndex, 32);
}

TEST_F(MainLoopTest, OpeningMovieThatPlaysThroughIsFollowedByTheSecond) {
  gState.spriteSlots[3] = 9;
  PlayThrough(0);
  EXPECT_EQ(gState.primary, 10u);
  EXPECT_EQ(gState.movieIdx, 1);
  // The move from opening movie 0 to movie 1 keeps the sprite slots, whereas the skip path in the
  // next test clears them.
  EXPECT_EQ(gState.spriteSlots[3], 9) << "sprite slots are kept between the opening movies";
  PlayThrough(1);
  EXPECT_EQ(gState.primary, 51u);
  EXPECT_EQ(gState.state7, 0u);
}

TEST_F(MainLoopTest, OpeningMovieSkippedBeforeItsEndGoesStraightToTheTitle) {
  EnterMovie(0);
  // Entering straight at step 100 with gMovieEnded 0 models a START that interrupted the movie.
  gState.secondary = 100;
  gMovieEnded = 0;  // START came before the end
  gState.spriteSlots[3] = 9;
  Frame();
  EXPECT_EQ(gState.primary, 51u);
  EXPECT_EQ(gState.spriteSlots[3], 0);
}

TEST_F(MainLoopTest, MovieStartsAfterANineFrameLeadInInTwentyFourBitMode) {
  EnterMovie(2);
  Frame();
  EXPECT_EQ(gState.secondary, 1u);
  EXPECT_EQ(PrimBuffer[0].disp.isrgb24, 1);
  EXPECT_EQ(gState.fieldDis, 1);
  EXPECT_EQ(gState.frameRateMode, 0);
  // Counting the first frame, the state stays in step 1 for nine frames, and the ninth frame
  // starts row 2.
  for (int i = 0; i < 8; ++i) Frame();
  EXPECT_EQ(gState.secondary, 1u);
  Frame();
  EXPECT_NE(gState.secondary, 1u) << "the ninth frame plays the movie";
  EXPECT_EQ(gMovieRow, 2);
}

TEST_F(MainLoopTest, ConfirmWaitAtTheEndIsSkippedByStart) {
  // Row 3 waits for a confirm at its natural end, unless START ends it.
  EnterMovie(3);
  gState.secondary = 10;
  gMovieRow = 3;
  // Row 3's natural end at step 10 moves to 12, the confirm wait, where neither START nor square
  // moves it on but cross does (to 99).
  Frame();
  EXPECT_EQ(gState.secondary, 12u);
  Frame(PAD_START);  // START no longer counts once the movie is over
  Frame(PAD_SQUARE);
  EXPECT_EQ(gState.secondary, 12u);
  Frame(PAD_CROSS);
  EXPECT_EQ(gState.secondary, 99u);

  EnterMovie(3);
  gState.secondary = 11;
  gMovieRow = 3;
  // At step 11, START jumps to 99 without passing through the confirm.
  Frame(PAD_START);
  EXPECT_EQ(gState.secondary, 99u) << "START skips without the confirm";
}

TEST_F(MainLoopTest, LongMovieWaitsBeforeItsSecondPart) {
  EnterMovie(9);
  gState.secondary = 10;
  gMovieRow = 9;
  Frame();
  // Row 9 ends into step 30, a pause of 179 further frames that then starts row 10 back at step
  // 10.
  EXPECT_EQ(gState.secondary, 30u);
  int frames = 0;
  while (gState.secondary != 10 && frames < 500) {
    Frame();
    ++frames;
  }
  EXPECT_EQ(frames, 1 + 179);
  EXPECT_EQ(gMovieRow, 10);
}

TEST_F(MainLoopTest, PictureLeadsIntoItsMovieOnCircle) {
  gState.primary = 13;
  gState.pictureIdx = 2;
  // The first frame spawns the picture, makes it the last object and locks input; cross is
  // ignored, while circle starts movie 6.
  Frame();
  EXPECT_EQ(gState.secondary, 1u);
  EXPECT_EQ(ObjectPool[FIRST_SPAWN_SLOT].kind, KIND_BACKGROUND_PICTURE);
  EXPECT_EQ(gLastObject, &ObjectPool[FIRST_SPAWN_SLOT]);
  EXPECT_EQ(gInputLocked, 1);
  Frame(PAD_CROSS);
  EXPECT_EQ(gState.primary, 13u);
  Frame(PAD_CIRCLE);  // the ungated word: the input lock does not hide it
  EXPECT_EQ(gState.primary, 10u);
  EXPECT_EQ(gState.movieIdx, 6);
  EXPECT_EQ(gState.secondary, 0u);
}

TEST_F(MainLoopTest, PictureOutsideTheFiveStaysInThePictureState) {
  gState.primary = 13;
  // With index 5 neither frame sets the picture up, so circle has nothing to lead into and the
  // secondary stays 0.
  gState.pictureIdx = 5;
  Frame();
  Frame(PAD_CIRCLE);
  EXPECT_EQ(gState.primary, 13u);
  EXPECT_EQ(gState.secondary, 0u);
}

}  // namespace
}  // namespace KS_EDITION_NS
