// The map camera: the player's pitch and yaw stops, the window that follows
// the cursor, the easing toward it, event mode and the quadrant choice.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "base/edition.h"
#include "host/start/pad.h"
#include "logic/stage/stage_grids.h"
#include "logic/battle/turn_controller.h"
#include "logic/battle/battle_entry.h"
#include "logic/core/game_state.h"
#include "logic/render/map_camera.h"
#include "logic/render/map_view.h"

// The fixture and its tests take the name that KS_EDITION_NAME gives, inside the edition namespace
// below.
#define MapCameraTest KS_EDITION_NAME(MapCameraTest)

namespace KS_EDITION_NS {
namespace {

// Pad bits that the tests OR together into gGatedPadPressed and gGatedPadHeld. A case like kL2 |
// kR2 checks which button takes priority.
constexpr u32 kL2 = 1, kR2 = 2, kL1 = 4, kR1 = 8;
// Backing store for the 4 x 4 map in the blocking-tile test. Row r starts at index r * 4.
MapTile gCameraTiles[4 * 4];

class MapCameraTest : public ::testing::Test {
 protected:
  // Every test starts from the same state: pitch 384, yaw 512, zoom depth 640, a 30 x 30 map, and
  // a 10 x 10 window with margin 3. The origin and cursor both start at 0. The event-mode test
  // calls this again so that each of its rounds starts fresh.
  void SetUp() override {
    // Clearing gState first means flags read later, such as mapScaleEn, start at 0.
    std::memset(&gState, 0, sizeof gState);
    InitGeom();
    MapCamera = MapCameraState{};
    MapCamera.camRot = {384, 512, 0, 0};
    MapCamera.camZoom = {0, 0, 640, 0};
    // The step and follow values carry over from one frame to the next, so they are zeroed here as
    // well as per case.
    camPitchStep = camYawStep = camFollowX = camFollowZ = 0;
    battleEventBusy = enemyPhase = 0;
    gGatedPadHeld = gGatedPadPressed = 0;
    MapBounds = {0, 29, 0, 29};
    viewColumns = viewRows = 10;
    centreColumn = centreRow = 3;
    winOriginX = winOriginZ = 0;
    mapCursorX = mapCursorZ = 0;
  }

  // Frames of the camera with `pressed` in the first one and `held` in the
  // first `heldFrames`; the camera value after each.
  static std::vector<int> Frames(int n, u32 pressed, u32 held, int heldFrames, bool yaw) {
    std::vector<int> out;
    for (int i = 0; i < n; ++i) {
      // A press lasts only the first frame, while a hold lasts heldFrames frames. This lets a test
      // tell the two inputs apart.
      gGatedPadPressed = i == 0 ? pressed : 0;
      gGatedPadHeld = i < heldFrames ? held : 0;
      UpdateMapCamera();
      // Yaw cases record vy and pitch cases record vx, in both cases after the frame's update.
      out.push_back(yaw ? MapCamera.camRot.vy : MapCamera.camRot.vx);
    }
    return out;
  }
};

// One press moves the pitch 32 per frame until it reaches a stop. From 384 it goes down to 320 or
// up to 512, and 384 itself is passed on the way up from 320. At the ends, 128 and 896, the pitch
// does not move.
TEST_F(MapCameraTest, PitchMovesBetweenItsStops) {
  struct Case {
    const char* what;
    int start;
    u32 press;
    std::vector<int> pitches;
  } cases[] = {
      {"L2 from 384 stops at 320", 384, kL2, {352, 320, 320}},
      {"R2 from 384 stops at 512", 384, kR2, {416, 448, 480, 512, 512}},
      {"R2 at 896 stays clamped", 896, kR2, {896, 896, 896}},
      {"L2 at 128 stays clamped", 128, kL2, {128, 128}},
      {"R2 wins over L2", 320, kL2 | kR2, {352, 384, 416, 448, 480, 512}},
  };
  for (const Case& c : cases) {
    // The step persists between frames, so it is cleared here; otherwise one case's motion would
    // leak into the next.
    camPitchStep = 0;
    MapCamera.camRot.vx = static_cast<s16>(c.start);
    EXPECT_EQ(Frames(static_cast<int>(c.pitches.size()), c.press, 0, 0, false), c.pitches) << c.what;
  }
  // The clamped R2 keeps its step until L2 turns it round.
  EXPECT_EQ(camPitchStep, 0);
  MapCamera.camRot.vx = 896;
  Frames(2, kR2, 0, 0, false);
  EXPECT_EQ(camPitchStep, 32);
  // L2 flips the stored +32 step, so the pitch falls on the very first frame: 896, 864, 832.
  EXPECT_EQ(Frames(2, kL2, 0, 0, false), (std::vector<int>{864, 832}));
}

// Yaw moves 128 per frame, and eight frames make 1024, a quarter turn. Each stop, such as 512 or
// 1536, is the centre of a quadrant (yaw >> 10).
TEST_F(MapCameraTest, YawTurnsAQuarterInEightFramesAndStopsOnTheCentre) {
  struct Case {
    const char* what;
    u32 held;
    int heldFrames;
    std::vector<int> yaws;
  } cases[] = {
      {"R1 for one frame", kR1, 1, {512, 640, 768, 896, 1024, 1152, 1280, 1408, 1536, 1536}},
      {"R1 held on starts the next quarter", kR1, 12, {512, 640, 768, 896, 1024, 1152, 1280, 1408, 1536, 1664}},
      {"L1 wins over R1", kL1 | kR1, 1, {512, 384, 256, 128, 0, -128, -256, -384, -512, -512}},
  };
  for (const Case& c : cases) {
    camYawStep = 0;
    MapCamera.camRot.vy = 512;
    // A one-frame R1 still finishes the quarter. Holding R1 past frame 8 starts the next quarter
    // at 1664. L1 turns the other way and is not wrapped, so the yaw goes from 512 down to -512.
    EXPECT_EQ(Frames(10, 0, c.held, c.heldFrames, true), c.yaws) << c.what;
  }
}

TEST_F(MapCameraTest, WindowFollowsTheCursorWithinTheMap) {
  struct Case {
    int origin, cursor, expected;
  } cases[] = {
      {0, 5, 0},     // inside the margins: stays
      {0, 6, 0},     // at the far margin: 6 - 10 + 3 + 1
      {0, 7, 1},     // reaches the far margin
      {10, 13, 10},  // 13 <= 10 + 3: pulled back to 13 - 3
      {10, 12, 9},
      {0, 29, 20},   // never past maxColumn + 1 - viewColumns
      {5, 1, 0},     // never before minColumn
  };
  for (const Case& c : cases) {
    winOriginX = c.origin;
    mapCursorX = static_cast<s16>(c.cursor);
    winOriginZ = c.origin;
    mapCursorZ = static_cast<s16>(c.cursor);
    // A single call moves the window straight to its new origin; the origin itself is not eased.
    UpdateMapCamera();
    EXPECT_EQ(winOriginX, c.expected) << "origin " << c.origin << " cursor " << c.cursor;
    EXPECT_EQ(winOriginZ, c.expected) << "rows follow alike";
  }
}

TEST_F(MapCameraTest, CameraLooksAtTheCursorNearTheEdgesOfAWholeMapWindow) {
  viewColumns = 28;
  centreColumn = 13;
  MapBounds.maxColumn = 27;
  // Columns 0 to 27 all fit in the 28-wide window, so the origin stays 0 and only the follow
  // offset moves. Finishing on 3 after 27 checks that the follow comes back. Forty frames leave
  // time for the easing to settle within 3.
  for (int cursor : {0, 5, 13, 14, 20, 27, 3}) {
    mapCursorX = static_cast<s16>(cursor);
    for (int frame = 0; frame < 40; ++frame) {
      UpdateMapCamera();
      KeepCursorInView(1);
    }
    EXPECT_EQ(winOriginX, 0) << cursor;
    // Example: cursor 5 expects lookAt 6, so camFollowX is 0 + 14 - 6 = 8, and camPos.vx eases to
    // -192.
    const int lookAt = winOriginX + viewColumns / 2 - camFollowX;
    EXPECT_EQ(lookAt, cursor <= 13 ? cursor + 1 : cursor) << cursor;
    EXPECT_NEAR(MapCamera.camPos.vx, -32 * lookAt, 3) << "eased to the look-at column " << cursor;
  }
}

TEST_F(MapCameraTest, EasingCoversAQuarterOfTheWayEachFrame) {
  mapCursorX = 10;
  mapCursorZ = 10;
  winOriginX = winOriginZ = 5;
  // One call eases both axes from camPos 0.
  KeepCursorInView(0);
  // Target (0 - 5 - 5) x 32 = -320: a quarter of it.
  EXPECT_EQ(MapCamera.camPos.vx, -80);
  EXPECT_EQ(MapCamera.camPos.vz, -80);
  // The second call closes a quarter of what is left. The remaining gap is -320 - (-80) = -240,
  // and shifting it right by 2 gives -60, so the result is -140.
  KeepCursorInView(0);
  EXPECT_EQ(MapCamera.camPos.vx, -80 + (-240 >> 2));
}

TEST_F(MapCameraTest, EventModeHandsTheCameraToScripts) {
  for (int which = 0; which < 2; ++which) {
    SetUp();
    (which == 0 ? battleEventBusy : enemyPhase) = 1;
    MapCamera.camRot.vx = 384;
    mapCursorX = 25;
    Frames(3, kR2, kR1, 3, false);
    EXPECT_EQ(MapCamera.camRot.vx, 384) << "no pitch control";
    EXPECT_EQ(MapCamera.camRot.vy, 512) << "no yaw control";
    EXPECT_EQ(winOriginX, 0) << "no cursor follow";

    // The window follows the camera: x = (-(10 / 2) x 32 - camPosX) / 32.
    struct Case {
      int camPos, origin;
    } cases[] = {{-480, 10}, {-800, 20}, {-2000, 20}, {0, 0}};
    // Examples from the formula: -480 gives (-160 + 480) / 32 = 10. -800 gives 20. -2000 gives 57
    // but is clamped to maxColumn + 1 - 10 = 20. 0 gives -5, which is clamped to 0.
    for (const Case& c : cases) {
      MapCamera.camPos.vx = static_cast<s16>(c.camPos);
      MapCamera.camPos.vz = static_cast<s16>(c.camPos);
      KeepCursorInView(0);
      EXPECT_EQ(winOriginX, c.origin) << c.camPos;
      EXPECT_EQ(winOriginZ, c.origin) << c.camPos;
      EXPECT_EQ(MapCamera.camPos.vx, c.camPos) << "the camera is not moved";
    }
    // A forced call still eases toward the cursor (low byte tested).
    KeepCursorInView(0x100);
    EXPECT_EQ(MapCamera.camPos.vx, 0);
    // A low byte of 1 forces easing toward cursor column 25 even in event mode.
    KeepCursorInView(1);
    EXPECT_NE(MapCamera.camPos.vx, 0);
  }
}

TEST_F(MapCameraTest, MatrixIsTheRotationWithZoomAndOptionalScale) {
  battleEventBusy = 1;  // keeps the pitch at 0
  MapCamera.camRot = {0, 0, 0, 0};
  // The third zoom value, 640, becomes the translation t[2]; t[0] and t[1] are not checked.
  MapCamera.camZoom = {1, 2, 640, 0};
  struct Case {
    const char* what;
    bool write;  // false: the scale as the program starts
    s32 scale[3];
    u8 scaleEn;
    s16 diagonal[3];
  } cases[] = {
      {"the scale the program starts with is neutral", false, {}, 1, {4096, 4096, 4096}},
      {"a scale, switched off", true, {8192, 4096, 2048}, 0, {4096, 4096, 4096}},
      {"a scale, switched on", true, {8192, 4096, 2048}, 1, {8192, 4096, 2048}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.write) {
      mapScaleX = c.scale[0];
      mapScaleY = c.scale[1];
      mapScaleZ = c.scale[2];
    }
    gState.mapScaleEn = c.scaleEn;
    UpdateMapCamera();
    const MATRIX& m = MapCamera.camera;
    EXPECT_EQ(m.m[0][0], c.diagonal[0]);
    EXPECT_EQ(m.m[1][1], c.diagonal[1]);
    EXPECT_EQ(m.m[2][2], c.diagonal[2]);
    EXPECT_EQ(m.t[2], 640);
    EXPECT_EQ(gGteState.TRZ, 640) << "loaded into the engine";
    EXPECT_EQ(gGteState.R.m[0][0], m.m[0][0]);
  }
}

// ---- quadrant choice ----------------------------------------------------------

std::vector<int> gCalls;     // yaws asked, in order
int gCountsByQuadrant[4];
int gLastRelation;

// Records each yaw asked for and the last relation passed. It returns the count stored for that
// yaw's quadrant: for example, 5632 >> 10 = 5, and 5 & 3 = 1.
int InjectedCounter(int, int, int yaw, int relation, int) {
  gCalls.push_back(yaw);
  gLastRelation = relation;
  return gCountsByQuadrant[(yaw >> 10) & 3];
}

TEST_F(MapCameraTest, QuadrantChoiceKeepsTheCurrentUnlessAnotherIsStrictlyBetter) {
  // This replaces the real counter, which is put back at the end of the test.
  gBlockingTileCounter = InjectedCounter;
  actionTargetRow = 5;
  actionTargetColumn = 5;
  using Chooser = int (*)(int, int, int);
  struct Case {
    const char* what;
    Chooser choose;
    int counts[4];  // by quadrant; the camera is in quadrant 1 (yaw 1536)
    int yaw;
  } cases[] = {
      // current 3, +1024 3, -1024 2, +2048 2: the earlier 2 stays.
      {"plain", ChooseCameraQuadrant, {2, 3, 3, 2}, 512},
      {"plain, current clear", ChooseCameraQuadrant, {0, 0, 0, 0}, 1536},
      {"plain, all equal", ChooseCameraQuadrant, {4, 4, 4, 4}, 1536},
      {"opposite starts at +2048", ChooseCameraQuadrantOpposite, {1, 1, 1, 1}, 3584},
      {"opposite tries +3072 first", ChooseCameraQuadrantOpposite, {0, 5, 3, 3}, 512},
      {"before starts at -1024", ChooseCameraQuadrantBefore, {2, 1, 0, 0}, 2560},
      {"after starts at +1024", ChooseCameraQuadrantAfter, {1, 1, 1, 1}, 2560},
      {"after, -1024 better", ChooseCameraQuadrantAfter, {0, 2, 1, 1}, 512},
  };
  for (const Case& c : cases) {
    std::memcpy(gCountsByQuadrant, c.counts, sizeof c.counts);
    MapCamera.camRot.vy = 1536 + 4096;  // taken modulo a turn
    gCalls.clear();
    // Row 3 and column 4 are only passed through to the counter. The counts alone decide the
    // result.
    EXPECT_EQ(c.choose(3, 4, 0), c.yaw) << c.what;
  }
  // A count of 0 for the starting yaw ends the search at once.
  std::memset(gCountsByQuadrant, 0, sizeof gCountsByQuadrant);
  gCalls.clear();
  ChooseCameraQuadrant(3, 4, 0);
  EXPECT_EQ(gCalls.size(), 1u);

  struct Rel {
    int row, column, relation;
  } rels[] = {{4, 9, 0}, {6, 0, 2}, {5, 4, 1}, {5, 6, 3}, {5, 5, kJapanese ? 1 : 0}};
  for (const Rel& r : rels) {
    ChooseCameraQuadrant(r.row, r.column, 0);
    EXPECT_EQ(gLastRelation, r.relation) << r.row << "," << r.column;
  }
  // This restores the real counter so that later tests do not see the injected one.
  gBlockingTileCounter = CountBlockingTiles;
}

TEST_F(MapCameraTest, BlockingTilesCountOnlyInsideTheMapAndTurnWithTheYaw) {
  MapBounds = {0, 3, 0, 3};
  meshRows = meshColumns = 4;
  // MapTileRows must point into the storage before BuildTileGrids builds the grids from it.
  for (int r = 0; r < 4; ++r) MapTileRows[r] = &gCameraTiles[r * 4];
  BuildTileGrids();
  // At level 20 every tile on the map blocks, so the counts below show only which offsets land on
  // the map.
  for (MapTile& t : gCameraTiles) t.heightLevel = 20;
  actionTargetRow = 0;
  actionTargetColumn = 0;
  // The fixed list's offsets with column offset <= 3 and row offset >= -3:
  // 9 of its 33 lie on the 4 x 4 map from the corner tile.
  EXPECT_EQ(CountBlockingTiles(3, 0, 512, 0, 1), 9) << "quadrant 0 from row 3, column 0";
  EXPECT_EQ(CountBlockingTiles(0, 0, 1536, 0, 1), 9) << "quadrant 1 turns the offsets";
  EXPECT_EQ(CountBlockingTiles(0, 3, 2560, 0, 1), 9) << "quadrant 2";
  EXPECT_EQ(CountBlockingTiles(3, 3, 3584, 0, 1), 9) << "quadrant 3";
  // The same quadrant-0 offsets from the opposite corner, row 0 and column 3, all fall off the
  // map.
  EXPECT_EQ(CountBlockingTiles(0, 3, 512, 0, 1), 0) << "every offset leaves the map";

  // A tile counts when its level and twice its prop height rise above the
  // unit's height plus the margin: (1, 0, 1) from (3, 0) is tile (3, 1).
  for (MapTile& t : gCameraTiles) t.heightLevel = 0;
  EXPECT_EQ(CountBlockingTiles(3, 0, 512, 0, 1), 0);
  gCameraTiles[3 * 4 + 1].heightLevel = 2;
  EXPECT_EQ(CountBlockingTiles(3, 0, 512, 0, 1), 1);
  gCameraTiles[3 * 4 + 1].heightLevel = 1;
  EXPECT_EQ(CountBlockingTiles(3, 0, 512, 0, 1), 0) << "level 1 only reaches the margin";
  gPropHeightGrid[3 * TILE_MAP_COLUMNS + 1] = 1;
  EXPECT_EQ(CountBlockingTiles(3, 0, 512, 0, 1), 1) << "a prop adds two steps";
  // With the unit's own cell at 2, the tile's level 1 plus twice its prop height of 1 gives 3.
  // That is no longer above the unit height plus the margin, so the tile stops counting.
  HeightCell(3, 0)[0] = 2;
  EXPECT_EQ(CountBlockingTiles(3, 0, 512, 0, 1), 0) << "a higher unit sees over it";
}

}  // namespace
}  // namespace KS_EDITION_NS
