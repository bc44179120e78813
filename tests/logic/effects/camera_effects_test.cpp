// Camera and view effects: the swing's length and short way round, the scene
// spin's phases (from any pitch), the look-at shake and the tuner.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "host/start/kernel.h"
#include "host/start/pad.h"
#include "logic/core/game_state.h"
#include "logic/effects/camera_effects.h"
#include "logic/render/map_camera.h"
#include "logic/render/map_view.h"
#include "tests/logic/effects/effect_test_scene.h"

namespace KS_EDITION_NS {
namespace {

// The swing's three draws from `seed`, as the generator gives them.
struct SwingDraws {
  int distance, pitch, frames;
};
// Reseeds the generator and replays the swing's three draws in the order it takes them. Indices 1
// to 5 go into both tables, and frames is 15 * (2..4) + 4, which is 34, 49 or 64.
SwingDraws DrawsFrom(u32 seed) {
  PC_SetRandSeed(seed);
  SwingDraws d;
  d.distance = SwingDistanceTable[ConsoleRand() % 5 + 1];
  d.pitch = SwingPitchTable[ConsoleRand() % 5 + 1];
  d.frames = 15 * (ConsoleRand() % 3 + 2) + 4;
  return d;
}

// Counts that make quadrant `best` the clear choice.
int gBestQuadrant;
// Reports no blocking tiles for a yaw in gBestQuadrant and 9 for every other quadrant, so the
// swing's chooser always picks that quadrant.
int PreferQuadrant(int, int, int yaw, int, int) { return CameraQuadrant(yaw) == gBestQuadrant ? 0 : 9; }

TEST(KS_EDITION_NAME(CameraEffects), TheSwingEasesOn34_49Or64FramesTowardItsDraws) {
  std::vector<int> lengths;
  // Seeds are tried in order until each of the three lengths has been seen once. The search stops
  // at seed 99 if they never all appear.
  for (u32 seed = 1; lengths.size() < 3 && seed < 100; ++seed) {
    const SwingDraws d = DrawsFrom(seed);
    if (std::find(lengths.begin(), lengths.end(), d.frames) != lengths.end()) continue;
    lengths.push_back(d.frames);
    EffectRunOptions o = EffectScene::Kind(KIND_CAMERA_SWING);
    o.linkUnit = 1;
    // The appended seed line makes the effect draw from the same seed that DrawsFrom used, so its
    // pitch, distance and length match d.
    EffectScene s(o, std::string(EffectScene::kOneUnit) + "seed " + std::to_string(seed) + "\n");
    // The swing eases on d.frames calls and is freed on the next one. For example, a 49-frame
    // swing ends on call 50.
    EXPECT_EQ(s.RunToEnd(100), d.frames + 1) << "seed " << seed << ": eased " << d.frames << " times, freed after";
    const EffectFrame& last = s.Frame(d.frames);
    EXPECT_LE(std::abs(last.pitch - d.pitch), 64) << seed;
    EXPECT_LE(std::abs(last.distance - d.distance), 64) << seed;
    // The first call makes all three random draws.
    EXPECT_EQ(s.Frame(1).draws, 3) << seed;
    // Starting from pitch 512, each call moves an eighth of the remaining gap. A drawn pitch of
    // 1024 therefore gives 512 + 64 = 576 on call 1.
    EXPECT_EQ(s.Frame(1).pitch, 512 + ((d.pitch - 512) >> 3)) << "the first frame eases already";
  }
  std::sort(lengths.begin(), lengths.end());
  EXPECT_EQ(lengths, (std::vector<int>{34, 49, 64}));
}

TEST(KS_EDITION_NAME(CameraEffects), TheSwingTakesTheShortWayButKeepsHalfATurn) {
  struct Case {
    int yaw;       // the camera's, before the swing
    int quadrant;  // the one the chooser wants
    int target;    // the swing's goal
  };
  // The yaw is taken modulo 4096, and the goal is the quadrant's centre (1024 * q + 512), moved by
  // a full turn when that brings it closer. 3500 toward quadrant 0 takes 4608, which is 1108 away,
  // over 512, which is 2988 away. A goal exactly 2048 away keeps its unshifted value: 3584 to
  // 1536, and 512 to 2560.
  const Case cases[] = {{3500, 0, 512 + 4096},  {600, 3, 3584 - 4096}, {5000, 1, 1536},
                        {3584, 1, 1536},        {-512, 1, 1536},       {512, 2, 2560},
                        {2560, 0, 512},         {100, 2, 2560 - 4096}};
  // The counter is a global hook, so the test restores it afterward; later tests then see the real
  // chooser.
  const BlockingTileCounter saved = gBlockingTileCounter;
  gBlockingTileCounter = PreferQuadrant;
  for (const Case& c : cases) {
    gBestQuadrant = c.quadrant;
    EffectRunOptions o = EffectScene::Kind(KIND_CAMERA_SWING);
    o.linkUnit = 1;
    EffectScene s(o);
    // The yaw is set after the scene is built and before the first call, which is the call that
    // picks the goal.
    MapCamera.camRot.vy = static_cast<s16>(c.yaw);
    s.Run();
    EXPECT_EQ(ObjectView<CameraEffect>(s.Runner().Root())->targetYaw, c.target) << c.yaw << " to " << c.quadrant;
  }
  gBlockingTileCounter = saved;
}

TEST(KS_EDITION_NAME(CameraEffects), TheSceneSpinShrinksSpinsAndScalesBackFromAnyPitch) {
  struct Case {
    int pitch;
    int shrunk;      // the frame the pitch reaches 1024
    int leastScale;  // never below 16, however long the shrink
    int end;
  };
  // The pitch climbs 4 a call until it reaches 1024. From 512 that takes 128 calls. From 130 the
  // last step overshoots to 1026, on call 224. The scale bottoms out at 16 when the shrink is long
  // (pitch 0, -1000), but reaches only 2048 from 512.
  const Case cases[] = {
      {128, 224, 512, 384}, {512, 128, 2048, 384}, {130, 224, 512, 384}, {0, 256, 16, 385}, {-1000, 506, 16, 635}};
  for (const Case& c : cases) {
    EffectRunOptions o = EffectScene::Kind(KIND_SCENE_SPIN);
    o.pitch = c.pitch;
    EffectScene s(o);
    EXPECT_EQ(s.RunToEnd(2000), c.end) << c.pitch;
    EXPECT_EQ(s.FirstFrame([](const EffectFrame& f) { return f.pitch >= 1024; }), c.shrunk) << c.pitch;
    int least = 4096;
    for (const EffectFrame& f : s.Frames()) least = std::min(least, f.scale[0]);
    EXPECT_EQ(least, c.leastScale) << c.pitch;
    // The scale is at its smallest on the very call the pitch reaches 1024.
    EXPECT_EQ(s.Frame(c.shrunk).scale[0], c.leastScale) << c.pitch;
    EXPECT_EQ(s.Frame(c.shrunk + 1).pitch, s.Frame(c.shrunk).pitch) << "the spin keeps the pitch";
    const EffectFrame& last = s.Frames().back();
    // The spin ends with the scale back at 4096 and scaling switched off. On the call before the
    // end, scaling is still on.
    EXPECT_EQ(last.scale[0], 4096);
    EXPECT_EQ(last.scale[2], 4096);
    EXPECT_EQ(last.scaleEnabled, 0);
    EXPECT_EQ(s.Frame(c.end - 1).scaleEnabled, 1);
    // The scene yaw is written from the camera yaw, so the two agree when the effect ends.
    EXPECT_EQ(gState.sceneYaw, MapCamera.camRot.vy) << "the scene camera follows the yaw";
  }
}

TEST(KS_EDITION_NAME(CameraEffects), TheShakeStaysWithinEightOfItsHeightAndNeverEnds) {
  EffectScene s(EffectScene::Kind(KIND_LOOK_AT_SHAKE));
  const s16 height = MapCamera.camPos.vy;
  int lowest = 99, highest = -99;
  // 300 calls give the shake many rounds. Over them the height offset stays in 0..7 and reaches
  // both ends.
  for (int i = 0; i < 300; ++i) {
    s.Run();
    lowest = std::min(lowest, MapCamera.camPos.vy - height);
    highest = std::max(highest, MapCamera.camPos.vy - height);
  }
  EXPECT_FALSE(s.Runner().Ended());
  EXPECT_EQ(lowest, 0);
  EXPECT_EQ(highest, 7);
}

TEST(KS_EDITION_NAME(CameraEffects), TheTunerMovesTheSceneLookAtByThePad) {
  struct Case {
    u32 held;
    int dx, dy, dz;
    u32 extHeld = 0;  // the PC keys 16-19 as bits 0-3: never the tuner's
  };
  // Two calls with a key held move the look-at by 32 along its axis: UP and DOWN move x, RIGHT and
  // LEFT move z, L1 and L2 move y. Keys held together add their moves. CROSS and the extra PC key
  // bits move nothing.
  const Case cases[] = {{PAD_UP, 16, 0, 0},    {PAD_DOWN, -16, 0, 0}, {PAD_RIGHT, 0, 0, 16},
                        {PAD_LEFT, 0, 0, -16}, {PAD_L1, 0, 16, 0},    {PAD_L2, 0, -16, 0},
                        {PAD_UP | PAD_L1, 16, 16, 0}, {PAD_CROSS, 0, 0, 0},
                        {0, 0, 0, 0, 0xF},     {PAD_RIGHT, 0, 0, 16, 0x5}};
  for (const Case& c : cases) {
    EffectScene s(EffectScene::Kind(KIND_LOOK_AT_TUNER));
    gState.sceneLookAt[0] = 100, gState.sceneLookAt[1] = 200, gState.sceneLookAt[2] = 300;
    gPadHeld = c.held;
    gPadExtHeld = c.extHeld;
    s.Run(2);
    // The pad is cleared so no key stays held into later tests.
    gPadHeld = gPadExtHeld = 0;
    EXPECT_EQ(gState.sceneLookAt[0], 100 + 2 * c.dx) << c.held;
    EXPECT_EQ(gState.sceneLookAt[1], 200 + 2 * c.dy) << c.held;
    EXPECT_EQ(gState.sceneLookAt[2], 300 + 2 * c.dz) << c.held;
  }
}

}  // namespace
}  // namespace KS_EDITION_NS
