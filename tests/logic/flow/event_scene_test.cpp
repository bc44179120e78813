// The event-scene entry on the screen harness: the captions of steps 0 and
// 94, what each of the four entry states loads, the quiet steps, the scene
// banks, and the scene object it ends with.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "base/edition.h"
#include "host/start/pad.h"
#include "logic/render/graphics_loads.h"
#include "logic/battle/unit_setup.h"
#include "logic/flow/event_scene.h"
#include "logic/core/game_state.h"
#include "logic/render/map_camera.h"
#include "logic/story/scene_rows.h"
#include "tests/support/screen_harness.h"

namespace KS_EDITION_NS {
namespace {

constexpr int kSceneMap = 10;  // a map with stage files on the demo discs

// Runs the entry from its first frame to the frame that spawns the scene;
// the entry's own set-up clears what an earlier entry left (the harness is
// reset once per test: a boot costs more than the entry). The scene object
// is the set-up kind that does nothing, so only the entry's own work shows.
void RunEntry(ScreenHarness& h, u32 primary, u8 scene, u32 kind = KIND_IDLE_SETUP) {
  h.Clear();
  gState.scene = scene;
  gState.mapNum = kSceneMap;
  gState.state7 = kind;
  h.Enter(primary);
  h.RunUntil([] { return gState.secondary == 7; }, 40);
}

int Count(const ScreenHarness& h, const std::string& text) {
  const std::vector<std::string> all = h.CallTexts();
  return static_cast<int>(std::count(all.begin(), all.end(), text));
}

std::string Quoted(const char* text) { return std::string("\"") + text + "\""; }

// The calls of one window: the terrain window opens its label (57) in its
// first frame of every battle map, scenes too, and closes it in the next.
std::vector<std::string> OfWindow(const std::vector<std::string>& calls, int window) {
  const std::string prefix = "(" + std::to_string(window) + ",";
  std::vector<std::string> out;
  for (const std::string& c : calls)
    if (c.find(prefix) != std::string::npos) out.push_back(c);
  return out;
}

TEST(KS_EDITION_NAME(EventScene), CaptionsOfTheFirstAndLastSteps) {
  ScreenHarness h;
  h.Reset();
  ASSERT_NE(gSceneCaptions[0][0], 0) << "the demo data carries captions";
  RunEntry(h, 4, 0);
  const std::string box0 = kJapanese ? "OpenTextBox(52,0,0,144,100,88,70,1,0)" : "OpenTextBox(52,0,0,184,100,68,70,1,0)";
  EXPECT_EQ(OfWindow(h.CallsNamed("OpenTextBox"), 52), std::vector<std::string>{box0});
  EXPECT_EQ(OfWindow(h.CallsNamed("OpenWindow"), 52), std::vector<std::string>{"OpenWindow(52,0,1,1,0,0,0)"});
  EXPECT_EQ(h.CallsNamed("PrintWindowText"),
            std::vector<std::string>{"PrintWindowText(24,24,25,3,0," + Quoted(gSceneCaptions[0]) + ")"});

  RunEntry(h, 4, 94);
  const std::string box94 = kJapanese ? "OpenTextBox(52,0,0,136,63,92,88,1,0)" : "OpenTextBox(52,0,0,200,81,60,79,1,0)";
  EXPECT_EQ(OfWindow(h.CallsNamed("OpenTextBox"), 52), std::vector<std::string>{box94});
  EXPECT_EQ(h.CallsNamed("PrintWindowText"),
            std::vector<std::string>{"PrintWindowText(20,24,25,2,0," + Quoted(gSceneCaptions[1]) + ")"});

  RunEntry(h, 4, 2);
  EXPECT_TRUE(OfWindow(h.CallsNamed("OpenTextBox"), 52).empty());
  const std::string label = kJapanese ? "OpenTextBox(57,368,0,88,36,8,188,0,0)" : "OpenTextBox(57,396,0,112,36,8,188,0,0)";
  EXPECT_EQ(h.CallsNamed("OpenTextBox"), std::vector<std::string>{label});
}

// What each entry state loads before the scene starts. All end as state 4.
TEST(KS_EDITION_NAME(EventScene), EntryStatesLoadTheirShare) {
  struct Case {
    u32 primary;
    bool uiTextures, sprites, stageFiles;
  };
  const Case cases[] = {{4, false, true, true}, {25, true, true, true}, {16, false, false, false}, {17, false, false, true}};
  ScreenHarness h;
  h.Reset();
  for (const Case& c : cases) {
    SCOPED_TRACE("state " + std::to_string(c.primary));
    gState.spriteSlots[SCENE_SPRITE_FIRST_SLOT] = 0;
    SceneSpriteRows[2][0] = 77;
    RunEntry(h, c.primary, 2);
    EXPECT_EQ(gState.primary, 4u);
    EXPECT_EQ(Count(h, "LoadDiscFile(201,1)"), c.uiTextures ? 1 : 0);
    EXPECT_EQ(Count(h, "ApplyClassTierSprites()"), c.sprites ? 1 : 0);
    EXPECT_EQ(Count(h, "LoadRosterSprites()"), c.sprites ? 1 : 0);
    EXPECT_EQ(gState.spriteSlots[SCENE_SPRITE_FIRST_SLOT], c.sprites ? 77 : 0);
    EXPECT_EQ(Count(h, "LoadDiscFile(" + std::to_string(StagePageFile(kSceneMap)) + ",1)"), c.stageFiles ? 1 : 0);
    EXPECT_EQ(Count(h, "LoadDiscFile(" + std::to_string(StageTypePageFile(kSceneMap)) + ",1)"), c.stageFiles ? 1 : 0);
    EXPECT_EQ(gState.fieldDis, 0);
    EXPECT_EQ(gState.noLoadAnim, 0);
    EXPECT_EQ(gInputLocked, 1);
    EXPECT_EQ(gSceneCameraLock, 1);
    EXPECT_EQ(MapCamera.camRot.vx, 384);
  }
}

// The loads of the entry's fourth frame animate only in states 4 and 25
// and away from the listed steps.
TEST(KS_EDITION_NAME(EventScene), QuietStepsAndStates) {
  struct Case {
    u32 primary;
    u8 scene;
    u8 quiet;
  };
  const Case cases[] = {{4, 0, 1}, {4, 2, 0}, {25, 2, 0}, {4, 7, 1}, {25, 89, 1}, {16, 2, 1}, {17, 2, 1}, {4, 94, 1}};
  ScreenHarness h;
  h.Reset();
  for (const Case& c : cases) {
    gState.scene = c.scene;
    h.Enter(c.primary);
    h.RunFrames(1);
    EXPECT_EQ(gState.secondary, 1u);
    EXPECT_EQ(gState.noLoadAnim, c.quiet) << "state " << c.primary << " step " << int(c.scene);
  }
}

TEST(KS_EDITION_NAME(EventScene), SceneBanks) {
  struct Case {
    u8 scene;
    int bank;  // -1: none
  };
  const Case cases[] = {{94, 11}, {39, 5}, {2, -1}};
  ScreenHarness h;
  h.Reset();
  for (const Case& c : cases) {
    RunEntry(h, 17, c.scene);
    const std::vector<std::string> want =
        c.bank < 0 ? std::vector<std::string>{} : std::vector<std::string>{"LoadSoundBank(" + std::to_string(c.bank) + ")"};
    EXPECT_EQ(h.CallsNamed("LoadSoundBank"), want) << "step " << int(c.scene);
  }
}

TEST(KS_EDITION_NAME(EventScene), SpawnsTheSceneObjectAndFadesIn) {
  ScreenHarness h;
  h.Reset();
  RunEntry(h, 4, 2, KIND_IDLE_SETUP);
  // The set-up object comes last but for the map's five obstacles, which the
  // placer spawns as it runs (the terrain label's window and its sprite
  // pieces aside).
  std::vector<u16> kinds;
  for (const auto& s : h.spawned())
    if (s.kind != 5 && s.kind != KIND_SPRITE_OBJECT) kinds.push_back(s.kind);
  ASSERT_GT(kinds.size(), 5u);
  EXPECT_EQ(kinds[kinds.size() - 6], KIND_IDLE_SETUP);
  EXPECT_EQ(kinds.back(), 35);
  EXPECT_EQ(h.CallsNamed("SpawnBattleObjects").size(), 1u);
  EXPECT_EQ(h.CallsNamed("FadeScreenIn").back(), "FadeScreenIn(2,6)");
  EXPECT_EQ(h.calls().front().text, "FadeScreenOut(2,255)");

  // Kind 0 stays a free slot: the screen fades in and of the battle objects
  // the turn controller, the map cursor, its marker and the compass, and
  // the map events' camera-distance easer, the map's five obstacles, the
  // system menu waiting for its button and the terrain window with its
  // label's window (two sprite pieces) stand, beside the fade object that
  // lives for the whole run.
  RunEntry(h, 4, 2, 0);
  ASSERT_NE(gState.fadeObject, nullptr);
  EXPECT_EQ(CountFreeObjects(), OBJECT_POOL_SIZE - FIRST_SPAWN_SLOT - 6 - 5 - 1 - 4);
  EXPECT_EQ(h.CallsNamed("FadeScreenIn").back(), "FadeScreenIn(2,6)");
  EXPECT_EQ(gState.primary, 4u);
}

}  // namespace
}  // namespace KS_EDITION_NS
