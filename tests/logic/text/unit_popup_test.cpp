/*
 * Drives the unit pop-up object frame by frame and checks its counter, bar, windows, damage number
 * and placement. The fixture sets screen geometry and clears the tile unit map; PlaceUnit puts
 * unit 1 and its sprite on tile row 2, column 3, and Spawn stashes the damage, the two gauge
 * values, the maximum and the two counter values before spawning a pop-up over that same tile. Run
 * then steps frames until the object frees itself, recording per frame the counter's whole part,
 * the bar's ends and whether the bar was drawn.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/edition.h"
#include "host/gte/gte.h"
#include "logic/stage/stage_grids.h"
#include "logic/core/battle_units.h"
#include "logic/core/display_buffers.h"
#include "logic/core/game_object.h"
#include "logic/core/game_state.h"
#include "logic/core/stash_values.h"
#include "logic/render/popups.h"
#include "logic/text/text_boxes.h"
#include "logic/text/unit_popup.h"
#include "logic/text/windows.h"
#include "tests/logic/render/ot_capture.h"

#define UnitPopupTest KS_EDITION_NAME(UnitPopup)

namespace KS_EDITION_NS {
namespace {

// shown is the counter's upper 16 bits, barLeft the gauge frame's x, and barDrawn whether a
// captured quad matched the bar.
struct PopupFrame {
  int shown, barRight, barLeft;
  bool barDrawn;
};

class UnitPopupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ClearAllObjects();
    ClearUnits();
    std::memset(&gState, 0, sizeof gState);
    std::memset(gTileUnitMapBuffer, 0, sizeof gTileUnitMapBuffer);
    InitGeom();
    SetGeomOffset(160, 120);
    SetGeomScreen(512);
    CameraAtDepth(128);
  }
  // Unit 1 of `side` on tile (row 2, column 3), shown at screen (sx, sy).
  static void PlaceUnit(int side, int sx, int sy) {
    BattleUnit* u = &gBattleUnits[1];
    u->id = 1;
    u->side = static_cast<u8>(side);
    GameObject* sprite = SpawnObject();
    sprite->kind = KIND_SPRITE_OBJECT;
    sprite->gtePos = {static_cast<s16>(sx - 160), static_cast<s16>(sy - 120), 0, 0};
    u->spriteObject = sprite;
    // Row 2 times the row stride plus column 3 times two bytes: byte 0 is the unit id, byte 1 its
    // side.
    u8* cell = gTileUnitMap + 2 * TILE_UNIT_ROW_BYTES + 3 * 2;
    cell[0] = 1;
    cell[1] = static_cast<u8>(side);
  }
  static GameObject* Spawn(s16 damage, s16 before, s16 after, u16 maximum, s16 valueBefore, u16 valueAfter) {
    StashOneValue(&damage, 0);
    StashTwoValues(&before, &after, 0);
    StashThreeValues(&maximum, &valueBefore, &valueAfter, 0);
    GameObject* o = SpawnObject();
    o->kind = KIND_UNIT_POPUP;
    // Column 3, row 2 in 256-unit tiles, the tile PlaceUnit fills.
    o->x = 3 * 256;
    o->z = 2 * 256;
    return o;
  }
  // Runs the pop-up to its end: one record per frame it lived.
  static std::vector<PopupFrame> Run(GameObject* o) {
    std::vector<PopupFrame> frames;
    const UnitPopup* p = ObjectView<UnitPopup>(o);
    // At most 60 frames; freeing the object changes its kind and ends the loop.
    for (int f = 0; f < 60 && o->kind == KIND_UNIT_POPUP; ++f) {
      StartCaptureFrame();
      RunObjects();
      // The frame in which it frees itself is not recorded, so the count is the frames it was
      // drawn on.
      if (o->kind != KIND_UNIT_POPUP) break;
      const SpriteDrawFields* bar = Drawn(p->bar);
      bool drawn = false;
      // The bar counts as drawn if a quad's right x and top y match the bar sprite's.
      for (const LinkedQuad& q : CaptureOt(PrimBuffer[0].ot)) drawn |= q.quad->x1 == bar->right && q.quad->y0 == bar->y;
      frames.push_back({p->shown >> 16, bar->right, Drawn(p->gaugeFrame)->x, drawn});
    }
    return frames;
  }
};

TEST_F(UnitPopupTest, TheCounterAndBarEaseToTheNewValueOver40Frames) {
  struct Case {
    const char* what;
    s16 before, after;
    u16 maximum;
    s16 valueBefore;
    u16 valueAfter;
    int barStart, barEnd;  // the bar's right end minus its left, first and last frame
    int shownFirst;
  };
  // Each first counter value lies a quarter of the way to the target, rounded down: 40 to 50 shows
  // 42, 120 to 0 shows 90, 60 to 1 shows 45.
  const Case cases[] = {
      {"a heal from 40 to 50 percent", 40, 50, 100, 40, 50, 34, 39, 42},
      {"a hit from 100 to 0", 100, 0, 120, 120, 0, 60, 0, 90},
      {"a last point of health keeps a sliver", 60, 1, 100, 60, 1, 36, 2, 45},
      {"no change", 70, 70, 90, 63, 63, 56, 56, 63},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Called again per case to clear the pool and state the previous case left.
    SetUp();
    PlaceUnit(1, 150, 100);
    GameObject* o = Spawn(0, c.before, c.after, c.maximum, c.valueBefore, c.valueAfter);
    const std::vector<PopupFrame> frames = Run(o);
    ASSERT_EQ(frames.size(), 39u) << "drawn on 39 frames, gone on the 40th";
    EXPECT_EQ(o->kind, 0);
    EXPECT_EQ(frames[0].barRight - frames[0].barLeft, c.barStart);
    EXPECT_EQ(frames.back().barRight - frames.back().barLeft, c.barEnd);
    EXPECT_EQ(frames[0].shown, c.shownFirst);
    // While the values differ, frame 10 must still be short of the target; from frame 11 on the
    // counter must equal it.
    if (c.valueBefore != c.valueAfter) EXPECT_NE(frames[9].shown, c.valueAfter) << "still easing on frame 10";
    for (std::size_t f = 10; f < frames.size(); ++f) EXPECT_EQ(frames[f].shown, c.valueAfter) << "frame " << f + 1;
    // A bar of no width must draw no quad, as at the end of the hit to 0.
    for (const PopupFrame& f : frames) EXPECT_EQ(f.barDrawn, f.barRight > f.barLeft);
    int sprites = 0;
    for (const GameObject& g : ObjectPool) sprites += g.kind == KIND_SPRITE_OBJECT;
    EXPECT_EQ(sprites, 1) << "only the unit's sprite: the bar, the frame and the windows are gone";
    EXPECT_EQ(FindListWindow(27), nullptr);
  }
}

TEST_F(UnitPopupTest, TheNumberBoxShowsTheValueAndTheMaximum) {
  struct Case {
    u16 value;
    std::vector<int> cells;
  };
  // The value is right-aligned in three cells, digit d as code 180 + d and a blank as 1: 105 gives
  // 181, 180, 185.
  const Case cases[] = {
      {7, {1, 1, 187}},
      {100, {181, 180, 180}},
      {105, {181, 180, 185}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    SetUp();
    PlaceUnit(1, 150, 100);
    Spawn(0, 50, 50, 230, static_cast<s16>(c.value), c.value);
    StartCaptureFrame();
    RunObjects();
    const u8* row = gGlyphRows[GLYPH_ROW_VALUE_ROW];
    EXPECT_EQ((std::vector<int>{row[1], row[2], row[3]}), c.cells);
    // Cells 4 to 7 hold 0xBE, then the maximum 230 as 182, 183, 180.
    EXPECT_EQ((std::vector<int>{row[4], row[5], row[6], row[7]}), (std::vector<int>{0xBE, 182, 183, 180}));
  }
}

TEST_F(UnitPopupTest, ItStandsOverItsUnitWithItsWindowsAndDamageNumber) {
  struct Case {
    int side, sx, sy;
    s16 damage;
    int palette;  // of both windows
    int py;
  };
  // Side 1 at (150, 100) puts the pop-up at (150, 128); side 2 at (200, 180) is held at 192.
  const Case cases[] = {
      {1, 150, 100, 12, 0, 128},
      {2, 200, 180, 0, 23, 192},  // never lower than 192
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.side);
    SetUp();
    PlaceUnit(c.side, c.sx, c.sy);
    Spawn(c.damage, 50, 40, 100, 50, 40);
    StartCaptureFrame();
    RunObjects();
    // The pop-up's screen position is read back from gStashTwoB entries 0 and 1.
    EXPECT_EQ((std::vector<int>{gStashTwoB[0], gStashTwoB[1]}), (std::vector<int>{c.sx, c.py}));
    for (int id : {27, 28}) {
      const ListWindow* w = FindListWindow(id);
      ASSERT_NE(w, nullptr) << id;
    }
    // Both list windows' frame sprites must use the side's palette.
    int palettes = 0;
    for (const GameObject& o : ObjectPool)
      if (o.kind == KIND_LIST_WINDOW) palettes += Drawn(ObjectView<ListWindow>(&o)->frameSprite)->palette == c.palette;
    EXPECT_EQ(palettes, 2);
    const GameObject* number = FindKind(KIND_NUMBER_POPUP);
    // With no damage no number pop-up spawns, so FindKind returns the dummy object.
    if (c.damage == 0) {
      EXPECT_TRUE(IsDummyObject(number)) << "no number for no change";
      continue;
    }
    ASSERT_FALSE(IsDummyObject(number));
    const Popup* n = ObjectView<Popup>(number);
    // The number shows the damage 12 in colour 4 over tile column 3, row 2.
    EXPECT_EQ((std::vector<int>{n->value, n->colour, n->x >> 8, n->z >> 8}), (std::vector<int>{12, 4, 3, 2}));
  }
}

TEST_F(UnitPopupTest, APopupOverAnEmptyTileFreesItselfUnshown) {
  // Without PlaceUnit the tile holds no unit, so the pop-up frees on its first frame, opens no
  // windows and draws nothing.
  GameObject* o = Spawn(30, 50, 20, 100, 50, 20);
  StartCaptureFrame();
  RunObjects();
  EXPECT_EQ(o->kind, 0);
  EXPECT_EQ(FindListWindow(27), nullptr);
  EXPECT_TRUE(IsDummyObject(FindKind(KIND_NUMBER_POPUP)));
  EXPECT_TRUE(CaptureOt(PrimBuffer[0].ot).empty());
  // Nor off the map.
  GameObject* far = Spawn(30, 50, 20, 100, 50, 20);
  // Column -1 lies off the map.
  far->x = -256;
  StartCaptureFrame();
  RunObjects();
  EXPECT_EQ(far->kind, 0);
}

}  // namespace
}  // namespace KS_EDITION_NS
