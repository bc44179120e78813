// The demo discs' map-13 scene (story step 12) through the real main loop:
// reached from the debug scene select, its actors call for three collapses
// and the scene's column sweep drops three columns of the strip.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "host/start/pad.h"
#include "logic/stage/stage_grids.h"
#include "logic/core/game_object.h"
#include "logic/core/game_state.h"
#include "logic/flow/start_menu.h"
#include "logic/story/collapsing_columns.h"
#include "logic/core/game_routines.h"
#include "logic/text/text_window.h"
#include "logic/text/window_answer.h"
#include "logic/text/windows.h"
#include "tests/support/screen_harness.h"

namespace KS_EDITION_NS {
namespace {

constexpr u32 kIdleState = 40;  // a state without a handler
constexpr int kMenu = 52;

void AnswerMenu(ScreenHarness& h, int line) {
  h.RunUntil([] { return WindowAnswer == (kMenu << 8); }, 10);
  h.Answer(kMenu, line);
  h.RunFrames(1);
}

bool StripColumnDown(int column) {
  for (int row = COLLAPSE_FIRST_ROW; row < COLLAPSE_FIRST_ROW + COLLAPSE_ROWS; ++row)
    if (HeightCell(row, column)[1] != 4) return false;
  return true;
}

TEST(KS_EDITION_NAME(SwitchDemo), SceneSelectPlaysStep12WhereThreeColumnsFall) {
  ScreenHarness h;
  h.Reset();
  ClearObjects();
  h.Enter(kIdleState);
  SpawnObject()->kind = KIND_SCENE_SELECT;
  h.RunFrames(1);
  AnswerMenu(h, 1);  // the event pages
  h.RunFrames(1);
  h.Press(PAD_RIGHT);
  h.RunFrames(2);
  AnswerMenu(h, 1);  // the second page's first line: step 12
  ASSERT_EQ(gState.scene, 12);
  ASSERT_EQ(gState.primary, 26u);
  bool played = false;
  int most = 0;
  bool down[22] = {};  // columns of the strip down, as the scene last showed them
  for (int i = 0; i < 1500 && !(played && gState.primary != 4); ++i) {
    const bool reading = std::any_of(std::begin(ObjectPool), std::end(ObjectPool),
                                     [](const GameObject& o) { return o.kind == KIND_TEXT_WINDOW; });
    if (reading && i % 2 == 0) h.Press(PAD_CIRCLE);
    h.RunFrames(1);
    if (gState.primary != 4) continue;
    played = true;
    most = std::max(most, static_cast<int>(gState.mapEventBytes[MAP_EVENT_STAGE]));
    for (int c = 17; c <= 21; ++c) down[c] = StripColumnDown(c);
  }
  for (int c = 17; c <= 21; ++c) EXPECT_EQ(down[c], c >= 19) << "column " << c;
  EXPECT_TRUE(played);
  EXPECT_EQ(gState.mapNum, 13);
  EXPECT_EQ(most, 3) << "three calls for a collapse (kind 753 frees itself in the frame it is made)";
  const std::vector<u16> kinds = h.SpawnedKinds();
  EXPECT_EQ(std::count(kinds.begin(), kinds.end(), KIND_SCENE_ACTOR), 7);
  EXPECT_EQ(std::count(kinds.begin(), kinds.end(), KIND_COLUMN_SWEEP), 1);
  const std::vector<std::string> loads = h.CallTexts();
  EXPECT_NE(std::find(loads.begin(), loads.end(), "LoadDiscFile(508,0)"), loads.end());
  EXPECT_NE(std::find(loads.begin(), loads.end(), "LoadMessageFile(408)"), loads.end());
}

}  // namespace
}  // namespace KS_EDITION_NS
