// The map cursor, its marker and the compass on a small fixture map.
#include <gtest/gtest.h>

#include <vector>

#include "base/edition.h"
#include "host/start/pad.h"
#include "logic/stage/stage_grids.h"
#include "logic/battle/turn_controller.h"
#include "logic/core/display_buffers.h"
#include "logic/core/game_state.h"
#include "logic/render/map_camera.h"
#include "logic/render/map_cursor.h"
#include "logic/render/map_view.h"
#include "logic/units/save_file.h"
#include "tests/logic/render/ot_capture.h"
#include "tools/battlefixture/battle_fixture.h"

// The fixture and its tests take the name that KS_EDITION_NAME gives, inside the edition namespace
// below.
#define MapCursor KS_EDITION_NAME(MapCursor)

namespace KS_EDITION_NS {
namespace {

class MapCursor : public ::testing::Test {
 protected:
  // Loads a flat 12 x 12 map numbered 10 through the fixture, sets an 8 x 8 view, and spawns one
  // map cursor. Tests call this again between cases to reset everything.
  void SetUp() override {
    std::string map;
    for (int r = 0; r < 12; ++r) map += "0 0 0 0 0 0 0 0 0 0 0 0\n";
    ASSERT_TRUE(f.Load(map + "state mapNum=10\n")) << f.Error();  // map 10 starts on row 8, column 8
    viewColumns = viewRows = 8;
    SetUpCaptureCamera(100);
    MapCamera.camRot = {384, 512, 0, 0};
    // The repeat counters persist across frames, so they are cleared here; otherwise one case's
    // held timing would affect the next.
    gCursorHeldWord = 0;
    gCursorRepeat = 0;
    cursor = SpawnObject();
    cursor->kind = KIND_MAP_CURSOR;
  }
  // One frame with `held` down (newly pressed when `fresh`).
  void Frame(u32 held, bool fresh) {
    gGatedPadHeld = held;
    gGatedPadPressed = fresh ? held : 0;
    // The capture is restarted before the frame runs, so the ordering table holds only this
    // frame's quads.
    StartCaptureFrame();
    f.RunFrames(1);
  }
  BattleFixture f;
  GameObject* cursor = nullptr;
};

TEST_F(MapCursor, StartsOnTheMapsStartTileOrTheSavedOne) {
  Frame(0, false);
  EXPECT_EQ(mapCursorX, 8);
  EXPECT_EQ(mapCursorZ, 8);
  // The object sits at the centre of its tile in 256-per-tile units: 8 * 256 + 128.
  EXPECT_EQ(cursor->x, 8 * 256 + 128);

  SetUp();
  // With primary set to 23, the start tile comes from gSavedMapObjects instead of the map: column
  // 11, row 3.
  gState.primary = 23;
  gSavedMapObjects.cursorRow = 3;
  gSavedMapObjects.cursorColumn = 11;
  Frame(0, false);
  EXPECT_EQ(mapCursorX, 11);
  EXPECT_EQ(mapCursorZ, 3);
}

TEST_F(MapCursor, HoldingRepeatsOnItsOwnCountAndEveryFrameWithCross) {
  struct Case {
    u32 held;
    int frames;
    std::vector<int> moves;  // frames (from the press) on which it moved
  } cases[] = {
      {PAD_LEFT, 60, {1, 32, 45, 58}},
      {PAD_LEFT | PAD_CROSS, 6, {1, 2, 3, 4, 5, 6}},
  };
  for (const Case& c : cases) {
    SetUp();
    Frame(0, false);
    std::vector<int> moves;
    int column = mapCursorX;
    for (int i = 1; i <= c.frames; ++i) {
      Frame(c.held, i == 1);
      if (mapCursorX != column) moves.push_back(i);
      column = mapCursorX;
      // The loop stops once the left edge is reached, where further holding could not move the
      // cursor.
      if (column == 0) break;
    }
    EXPECT_EQ(moves, c.moves) << c.held;
  }
}

TEST_F(MapCursor, DirectionsTurnWithTheCameraAndStayInBounds) {
  struct Case {
    int yaw;
    u32 pad;
    int dColumn, dRow;
  } cases[] = {
      {512, PAD_UP, 0, 1},     {512, PAD_RIGHT, 1, 0},  {512, PAD_UP | PAD_RIGHT, 1, 1},
      {1536, PAD_UP, -1, 0},   {1536, PAD_LEFT, 0, -1}, {2560, PAD_UP, 0, -1},
      {2560, PAD_RIGHT, -1, 0}, {3584, PAD_DOWN, -1, 0}, {3584, PAD_LEFT, 0, 1},
  };
  for (const Case& c : cases) {
    SetUp();
    Frame(0, false);
    MapCamera.camRot.vy = static_cast<s16>(c.yaw);
    Frame(c.pad, true);
    EXPECT_EQ(mapCursorX - 8, c.dColumn) << c.yaw << " " << c.pad;
    EXPECT_EQ(mapCursorZ - 8, c.dRow) << c.yaw << " " << c.pad;
  }
  SetUp();
  Frame(0, false);
  for (int i = 0; i < 6; ++i) {
    // An empty frame between presses makes each RIGHT a fresh press, so no repeat timing is
    // involved. From column 8, three presses reach 11, and the other three are held at the last
    // column.
    Frame(0, false);
    Frame(PAD_RIGHT, true);
  }
  EXPECT_EQ(mapCursorX, 11);  // the last column
  EXPECT_EQ(cursor->x >> 8, 11);
}

TEST_F(MapCursor, ExamineFreezesAndEventsLeaveTheLookHeight) {
  // The middle tile, written 0^4, is the one the cursor reaches diagonally. The look height then
  // eases toward (4 * 128) >> 3 = 64.
  ASSERT_TRUE(f.Load("0 0 0\n0 0^4 0\n0 0 0\nstate mapNum=6\n")) << f.Error();  // map 6 starts at 0, 0
  cursor = SpawnObject();
  cursor->kind = KIND_MAP_CURSOR;
  MapCamera.camPos.vy = 0;
  Frame(0, false);
  // While examinePending is set, even a fresh diagonal press leaves the cursor in place.
  gState.examinePending = 1;
  Frame(PAD_UP | PAD_RIGHT, true);
  EXPECT_EQ(mapCursorX, 0);
  gState.examinePending = 0;
  Frame(0, false);
  Frame(PAD_UP | PAD_RIGHT, true);
  EXPECT_EQ(mapCursorX, 1);
  EXPECT_EQ(mapCursorZ, 1);
  // With battleEventBusy set, the look height is not updated.
  battleEventBusy = 1;
  const s16 before = MapCamera.camPos.vy;
  Frame(0, false);
  Frame(0, false);
  EXPECT_EQ(MapCamera.camPos.vy, before);
  battleEventBusy = 0;
  for (int i = 0; i < 20; ++i) Frame(0, false);
  EXPECT_NEAR(MapCamera.camPos.vy, (4 * 128) >> 3, 3);
}

TEST_F(MapCursor, MarkerDrawsRingsOnlyFromALowCamera) {
  GameObject* marker = SpawnObject();
  marker->kind = KIND_TILE_HIGHLIGHT;
  struct Case {
    int pitch;
    size_t quads;
  } cases[] = {{768, 14}, {769, 1}, {300, 14}};
  for (const Case& c : cases) {
    MapCamera.camRot.vx = static_cast<s16>(c.pitch);
    Frame(0, false);
    EXPECT_EQ(CaptureOt(gPrimBuffer->ot).size(), c.quads) << c.pitch;
  }
  const u16 ring = gMarkerRingOffset;
  MapCamera.camRot.vx = 384;
  Frame(0, false);
  // The ring offset advances 18 per drawn frame and wraps at 256.
  EXPECT_EQ(gMarkerRingOffset, (ring + 18) % 256);
  for (u8* flag : {&battleEventBusy, &enemyPhase}) {
    *flag = 1;
    Frame(0, false);
    EXPECT_TRUE(CaptureOt(gPrimBuffer->ot).empty());
    *flag = 0;
  }
  gInputLocked = 1;
  Frame(0, false);
  EXPECT_TRUE(CaptureOt(gPrimBuffer->ot).empty());
  gInputLocked = 0;
  // Being off range changes the marker's palette to 3. Pitch 800 is above 768, so the single quad
  // is the only one drawn.
  gState.cursorOffRange = 1;
  MapCamera.camRot.vx = 800;
  Frame(0, false);
  EXPECT_EQ(Drawn(marker)->palette, 3);
  EXPECT_EQ(Drawn(marker)->corners[2], 0);  // on the flat tile
}

TEST_F(MapCursor, CompassDrawsSixQuadsWithinTheBudget) {
  GameObject* compass = SpawnObject();
  compass->kind = KIND_MAP_COMPASS;
  cursor->kind = 0;
  Frame(0, false);
  std::vector<int> entries;
  for (const LinkedQuad& q : CaptureOt(gPrimBuffer->ot)) entries.push_back(q.entry);
  // The first quad, the black shadow, goes into entry 1018, and the five on top go into 1019.
  EXPECT_EQ(entries, (std::vector<int>{1018, 1019, 1019, 1019, 1019, 1019}));
  EXPECT_EQ(MapCamera.camera.t[2], 768);
  const auto quads = CaptureOt(gPrimBuffer->ot);
  EXPECT_EQ(quads[0].quad->r0, 0);  // the shadow is black
  // The shadow's top edge lies within 200 of the last quad's.
  EXPECT_GT(quads[0].quad->y0, quads.back().quad->y0 - 200);

  gState.inEvent = 1;
  Frame(0, false);
  EXPECT_TRUE(CaptureOt(gPrimBuffer->ot).empty());
  gState.inEvent = 0;
  // Two quads left in the frame's budget: nothing is written past it.
  StartCaptureFrame();
  // With the count two short of PRIM_QUADS_PER_FRAME, only two of the six quads are written, and
  // the count stops exactly at the budget.
  gPrimCount = PRIM_QUADS_PER_FRAME - 2;
  f.RunFrames(1);
  EXPECT_EQ(gPrimCount, PRIM_QUADS_PER_FRAME);
  EXPECT_EQ(CaptureOt(gPrimBuffer->ot).size(), 2u);
}

}  // namespace
}  // namespace KS_EDITION_NS
