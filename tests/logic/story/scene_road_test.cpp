// The story road on the demo disc, through the real main loop: the scene
// states load and play the demo scenes of steps 0, 1 and 2 to their end,
// and the story router takes the game on from each.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "logic/stage/stage_grids.h"
#include "logic/core/game_object.h"
#include "logic/core/game_routines.h"
#include "logic/core/game_state.h"
#include "base/sjis_text.h"
#include "logic/stage/map_tiles.h"
#include "logic/story/ambient_emitters.h"
#include "logic/story/script_tiles.h"
#include "host/start/pad.h"
#include "logic/text/messages.h"
#include "logic/text/text_window.h"
#include "logic/text/windows.h"
#include "tests/support/screen_harness.h"

namespace KS_EDITION_NS {
namespace {

using Strings = std::vector<std::string>;

bool Made(const ScreenHarness& h, const std::string& call) {
  const Strings all = h.CallTexts();
  return std::find(all.begin(), all.end(), call) != all.end();
}

// The position of a call among the recorded ones (past the end: not made).
std::size_t At(const ScreenHarness& h, const std::string& call) {
  const Strings all = h.CallTexts();
  return static_cast<std::size_t>(std::find(all.begin(), all.end(), call) - all.begin());
}

// Runs frames until `done` holds, pressing circle every other frame while a
// text window is open, as a player reading on; false (and a failure) when
// `done` does not hold after `maxFrames`.
bool ReadOn(ScreenHarness& h, const std::function<bool()>& done, int maxFrames) {
  for (int i = 0; i < maxFrames; ++i) {
    const bool reading = std::any_of(std::begin(ObjectPool), std::end(ObjectPool),
                                     [](const GameObject& o) { return o.kind == KIND_TEXT_WINDOW; });
    if (reading && i % 2 == 0) h.Press(PAD_CIRCLE);
    h.RunFrames(1);
    if (done()) return true;
  }
  ADD_FAILURE() << "not reached after " << maxFrames << " frames (primary " << gState.primary << ")";
  return false;
}

int Spawned(const ScreenHarness& h, u16 kind) {
  const std::vector<u16> kinds = h.SpawnedKinds();
  return static_cast<int>(std::count(kinds.begin(), kinds.end(), kind));
}

TEST(KS_EDITION_NAME(SceneRoad), TheFirstSceneAsksThenTheRouterPlaysTheNextMovie) {
  ScreenHarness h;
  h.Reset();
  gState.scene = 0;
  h.Enter(26);  // as the end of movie 2 enters it
  ASSERT_TRUE(ReadOn(h, [] { return focusWindow == 52 && FindListWindow(52) != nullptr; }, 600));
  EXPECT_EQ(gState.mapNum, 44);
  EXPECT_EQ(Spawned(h, KIND_SCENE_ACTOR), 6);
  EXPECT_LT(At(h, "LoadMessageFile(351)"), At(h, "LoadDiscFile(376,0)"));
  EXPECT_LT(At(h, "LoadDiscFile(376,0)"), At(h, "SetMusicTrack(31)"));
  EXPECT_TRUE(Made(h, "OpenPortraitPanel(0,0)"));
  EXPECT_TRUE(Made(h, "SpawnPortrait(2,1)"));
  EXPECT_TRUE(Made(h, "OpenTextWindow(2,2,256)"));
  EXPECT_TRUE(Made(h, "OpenTextBox(52,0,170,240,54,40,93,0,2)"));
  EXPECT_EQ(gState.messageTable, gMessageTable.entry);
  // The first line, broken to the edition's speech box (a Japanese line
  // starts a full-width space in, clear of the top box's face).
  const std::string first = kJapanese ? " Aren: We made it \n to the square. \n -synthetic-"
                                      : "Aren: We made it to the \nsquare. -synthetic-";
  EXPECT_EQ(std::string(gMessageTable.entry[1]), (kJapanese ? kssjis::FullWidth(first) : first) + "\n");
  h.RunFrames(1);  // the box takes the focus; an answer before that is dropped
  h.Answer(52, 2);
  // The rim tile's -x wall sinks three levels and comes back while the scene
  // still plays: its top corner, vertex 0, is watched.
  const MapTile* rim = MapTileAt(2, 0);
  ASSERT_NE(rim, nullptr);
  const int wallTop = rim->vertices[0].vy;
  int deepest = 0, lastInScene = 0;
  ASSERT_TRUE(ReadOn(h, [&] {
    if (gState.primary != 10) {
      lastInScene = rim->vertices[0].vy - wallTop;
      deepest = std::max(deepest, lastInScene);
    }
    return gState.primary == 10;
  }, 600));
  EXPECT_EQ(deepest, 48);
  EXPECT_EQ(lastInScene, 0);
  EXPECT_EQ(Spawned(h, KIND_SCRIPT_TILE_LOWER), 2);
  // Rain while the others join; the emitter is killed before the fade, once.
  EXPECT_EQ(Spawned(h, KIND_RAIN), 1);
  EXPECT_GE(Spawned(h, KIND_RAIN_DROP), RAIN_DROPS);
  EXPECT_EQ(gState.sceneEndFlag, 1);
  EXPECT_TRUE(Made(h, "OpenTextWindow(1,6,256)"));
  EXPECT_FALSE(Made(h, "OpenTextWindow(1,5,256)"));
  EXPECT_TRUE(Made(h, "SetMusicTrack(30)"));
  EXPECT_TRUE(Made(h, "RaiseScreenTint(2,16)"));
  EXPECT_TRUE(Made(h, "FadeScreenOut(2,8)"));
  EXPECT_EQ(gState.movieIdx, 3);
}

TEST(KS_EDITION_NAME(SceneRoad), TheSecondSceneLeadsToTheBattleAndTheThirdOnward) {
  ScreenHarness h;
  h.Reset();
  gState.scene = 1;
  h.Enter(26);  // as the end of movie 3 enters it
  ASSERT_TRUE(ReadOn(h, [] { return gState.primary == 30; }, 800));
  EXPECT_EQ(Spawned(h, KIND_SCENE_ACTOR), 14);
  // Music first: the track before the scene file.
  EXPECT_LT(At(h, "LoadMessageFile(400)"), At(h, "SetMusicTrack(7)"));
  EXPECT_LT(At(h, "SetMusicTrack(7)"), At(h, "LoadDiscFile(500,0)"));
  EXPECT_TRUE(Made(h, "OpenTextBox(52,0,170,240,36,40,97,0,0)"));  // the notice
  EXPECT_TRUE(Made(h, "FadeScreenOut(1,16)"));
  EXPECT_EQ(gState.mapNum, 10);

  h.Clear();
  gState.scene = 2;
  h.Enter(12);  // as the battle's end enters it
  ASSERT_TRUE(ReadOn(h, [] { return gState.primary == 6; }, 800));  // the destination menu
  EXPECT_EQ(Spawned(h, KIND_SCENE_ACTOR), 6);
  EXPECT_LT(At(h, "LoadDiscFile(501,0)"), At(h, "SetMusicTrack(31)"));
  EXPECT_TRUE(Made(h, "OpenTextWindow(2,2,256)"));
}

}  // namespace
}  // namespace KS_EDITION_NS
