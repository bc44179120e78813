// The battle intro: its camera sweep and the short way to the start
// quadrant, the two boxes and their skips, and what it hands back.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/edition.h"
#include "host/start/pad.h"
#include "logic/stage/battle_maps.h"
#include "logic/battle/turn_controller.h"
#include "logic/core/display_buffers.h"
#include "logic/core/game_state.h"
#include "logic/render/battle_intro.h"
#include "logic/render/map_camera.h"
#include "logic/text/messages.h"
#include "tests/logic/render/ot_capture.h"
#include "tools/battlefixture/battle_fixture.h"

// Checks the battle intro object on a battle loaded from the map text "0\n". Each test spawns an
// intro object, steps the fixture and reads back the camera, the busy flags, the intro's own
// speeds and target yaw, and the window calls it made. Run steps one frame at a time, holding
// circle only on the listed frames. It samples pitch while the object is on steps 1 to 6 and the
// yaw gap on step 7, and stops once the object frees itself (kind back to 0) or after 400 frames.
// Table tests call SetUp again per case so each run starts from a freshly loaded fixture.
#define BattleIntroTest KS_EDITION_NAME(BattleIntroTest)

namespace KS_EDITION_NS {
namespace {

// The stage name the intro shows; SetUp stores it in message entry 1 and points the state's
// message table there.
char gIntroStageName[] = "STAGE NAME";

// What Run reports; minPitch starts at 4096 so any sampled pitch lowers it, and the yaw gap starts
// at 0 so any sample raises it.
struct IntroEnd {
  int frames;
  int pitch, yaw, zoom;
  int minPitch;
  int maxYawGapAfterTurn;  // |yaw - target| over step 7
};

class BattleIntroTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(f.Load("0\n")) << f.Error();
    gMessageTable.entry[1] = gIntroStageName;
    gState.messageTable = &gMessageTable.entry[1];
    // Run expects input still locked on every frame before the object frees itself, and the first
    // test expects 0 afterwards.
    gInputLocked = 1;
  }

  IntroEnd Run(int map, int yaw, const std::vector<int>& presses = {}) {
    gState.mapNum = static_cast<u8>(map);
    // Pitch 384 and zoom 640 are the values the first test expects the intro to hand back at its
    // end.
    MapCamera.camRot = {384, static_cast<s16>(yaw), 0, 0};
    MapCamera.camZoom.vz = 640;
    GameObject* o = SpawnObject();
    o->kind = KIND_BATTLE_INTRO;
    IntroEnd end{0, 0, 0, 0, 4096, 0};
    for (int frame = 1; frame <= 400 && o->kind != 0; ++frame) {
      gPadPressed = std::count(presses.begin(), presses.end(), frame) ? PAD_CIRCLE : 0;
      StartCaptureFrame();
      f.RunFrames(1);
      end.frames = frame;
      // The per-frame checks are skipped on the freeing frame, because by then uiBusy and the
      // input lock have been released.
      if (o->kind == 0) break;
      EXPECT_EQ(uiBusy, 1) << frame;
      EXPECT_EQ(gInputLocked, 1) << frame;
      if (o->step >= 1 && o->step <= 6) end.minPitch = std::min<int>(end.minPitch, MapCamera.camRot.vx);
      if (o->step == 7)
        end.maxYawGapAfterTurn = std::max(end.maxYawGapAfterTurn, std::abs(introTargetYaw - MapCamera.camRot.vy));
    }
    end.pitch = MapCamera.camRot.vx;
    end.yaw = MapCamera.camRot.vy;
    end.zoom = MapCamera.camZoom.vz;
    return end;
  }

  BattleFixture f;
};

// Map 1 aims at quadrant 2, 2560 or -1536. Started from 2000 the intro ends at 2560; started from
// 1900 it ends at -1536. Map 10 ends on 3584, and maps 0 and 60 both end on 4608.
TEST_F(BattleIntroTest, EndsOnTheStartQuadrantTheShortWayRound) {
  struct Case {
    int map, yaw;
    int endYaw;
  } cases[] = {
      {1, 2000, 2560}, {1, 1900, -1536},  // quadrant 2: whichever is nearer the yaw reached
      {0, 0, 4608},  // turned to 2664 by then: 512 lies a turn further on
      {10, 512, 3584},
      {60, 0, 4608},  // a map past the table: quadrant 0
  };
  for (const Case& c : cases) {
    SetUp();
    const IntroEnd e = Run(c.map, c.yaw);
    // With no presses each case takes exactly 200 frames.
    EXPECT_EQ(e.frames, 200) << c.map << " " << c.yaw;
    EXPECT_EQ(e.yaw, c.endYaw) << c.map << " " << c.yaw;
    EXPECT_EQ(e.pitch, 384);
    EXPECT_EQ(e.zoom, 640);
    // While the camera sweeps on steps 1 to 6 the pitch never falls below 129.
    EXPECT_GE(e.minPitch, 129);
    EXPECT_LE(e.maxYawGapAfterTurn, 2048);
    EXPECT_EQ(gInputLocked, 0);
    EXPECT_EQ(uiBusy, 0);
    EXPECT_EQ(battleEventBusy, 0);
    EXPECT_EQ(introYawSpeed, 0);
    EXPECT_EQ(introPitchSpeed, 0);
  }
}

// Presses on frames 31 and 52 skip each box on its first frame, so the run ends at 92 rather than
// 200. A press on frame 10, before the name box shows, is ignored, and the later press on 131
// alone ends the run at 171.
TEST_F(BattleIntroTest, BoxesOpenGlideAndCanBeSkipped) {
  struct Case {
    std::vector<int> presses;
    int frames;
  } cases[] = {
      {{}, 200},
      {{31, 52}, 92},   // both boxes on their first frame
      {{10, 131}, 171},  // a press before the name box shows changes nothing
  };
  for (const Case& c : cases) {
    SetUp();
    EXPECT_EQ(Run(1, 0, c.presses).frames, c.frames);
  }
  // The window calls gathered over all three runs. at() gives the index of the first matching
  // call, or calls.size() when there is none, so comparing against the size checks that a call is
  // present.
  const std::vector<std::string>& calls = f.WindowCalls();
  const std::string nameBox = "OpenTextBox(66,0,0,320,72,330,80,1,0)";
  // The begin box's width and x position differ between the Japanese and other editions.
  const std::string beginBox =
      kJapanese ? "OpenTextBox(66,0,0,112,64,100,90,1,0)" : "OpenTextBox(66,0,0,144,64,84,90,1,0)";
  const auto at = [&](const std::string& s) { return std::find(calls.begin(), calls.end(), s) - calls.begin(); };
  ASSERT_LT(at(nameBox), static_cast<long>(calls.size()));
  // Expected order: the name box opens, then window 66 glides to x 1, window 67 reaches 249 before
  // 66 leaves to -350, 67 leaves to -102 and closes, and only then does the begin box open.
  EXPECT_LT(at(nameBox), at("MoveWindow(66,1,80)"));
  EXPECT_LT(at("MoveWindow(67,249,80)"), at("MoveWindow(66,-350,80)"));
  EXPECT_LT(at("MoveWindow(67,-102,80)"), at("CloseWindow(67)"));
  EXPECT_LT(at("CloseWindow(67)"), at(beginBox));
  EXPECT_LT(at(beginBox), static_cast<long>(calls.size()));
}

// After one frame the camera looks straight down (pitch 1024, zoom 800), a battle event is marked
// busy and the target yaw is map 1's quadrant 2, 2560. The next frame lowers pitch by 5 and yaw by
// 8.
TEST_F(BattleIntroTest, HoldsTheCameraFromStraightAbove) {
  gState.mapNum = 1;
  GameObject* o = SpawnObject();
  o->kind = KIND_BATTLE_INTRO;
  MapCamera.camRot = {384, 100, 0, 0};
  f.RunFrames(1);
  EXPECT_EQ(MapCamera.camRot.vx, 1024);
  EXPECT_EQ(MapCamera.camZoom.vz, 800);
  EXPECT_EQ(battleEventBusy, 1);
  EXPECT_EQ(introTargetYaw, 2 * 1024 + 512);
  f.RunFrames(1);
  EXPECT_EQ(MapCamera.camRot.vx, 1024 - 5);
  EXPECT_EQ(MapCamera.camRot.vy, 100 - 8);
}

}  // namespace
}  // namespace KS_EDITION_NS
