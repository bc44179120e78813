// The treasure chest: its tile marks, the answers to 19 and 20, the opening
// timelines with and without an item, and the lid's swing.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "host/start/pad.h"
#include "logic/stage/deployment.h"
#include "logic/stage/stage_grids.h"
#include "logic/stage/highlight_layers.h"
#include "logic/core/game_object.h"
#include "logic/core/game_state.h"
#include "logic/core/effect_handshake.h"
#include "logic/render/map_effects.h"
#include "logic/render/sprite_projection.h"
#include "logic/render/sprite_tables.h"
#include "logic/story/map_objects.h"
#include "logic/story/treasure_chest.h"
#include "tests/logic/render/ot_capture.h"
#include "tools/battlefixture/battle_fixture.h"

namespace KS_EDITION_NS {
namespace {

// A 6 x 6 map, the chest on (3, 4).
std::string ChestMap(int item, int map = 0, const std::string& more = "") {
  // Builds the fixture's map text: six rows of six tiles, a state line carrying mapNum, any extra
  // lines from `more`, then object 40 at 1024, 768 with `item` as its param. Item 0 with map 2 is
  // the empty chest the release test opens.
  return "0 0 0 0 0 0\n0 0 0 0 0 0\n0 0 0 0 0 0\n0 0 0 0 3^2 0\n0 0 0 0 0 0\n0 0 0 0 0 0\n"
         "state mapNum=" + std::to_string(map) + "\n" + more +
         "object 40 1024 768 param=" + std::to_string(item) + "\n";
}

// Looks up the first object of KIND_TREASURE_CHEST. Tests keep the pointer across frames and watch
// its kind to see the frame on which the chest frees itself.
ChestObject* Chest() { return ObjectView<ChestObject>(FindKind(KIND_TREASURE_CHEST)); }
// The request cell on the chest's tile. Tests write a request into it and read the chest's answer
// back from the same cell.
TileCommand* ChestCell() { return TileCommandAt(3, 4); }
// Each tile takes two bytes of a row of TILE_UNIT_ROW_BYTES, and this reads the second. Row 3,
// column 4 reads index 3 * TILE_UNIT_ROW_BYTES + 9.
u8 InfoByte(int row, int column) { return gTileUnitMap[row * TILE_UNIT_ROW_BYTES + column * 2 + 1]; }

// Whole-string match, so a recorded call counts only if its argument list agrees as well.
bool Has(const std::vector<std::string>& calls, const std::string& call) {
  return std::find(calls.begin(), calls.end(), call) != calls.end();
}

TEST(KS_EDITION_NAME(TreasureChest), MarksItsTileAndAnswersBeforeOpening) {
  BattleFixture f;
  ASSERT_TRUE(f.Load(ChestMap(76))) << f.Error();
  f.RunFrames(1);
  ChestObject* c = Chest();
  // The chest stands 128 past its placed position on both x and z.
  EXPECT_EQ(c->x, 1024 + 128);
  EXPECT_EQ(c->z, 768 + 128);
  EXPECT_EQ(c->y, 256);
  EXPECT_EQ(InfoByte(3, 4), TILE_INFO_CHEST);
  EXPECT_EQ(HeightCell(3, 4)[1], TERRAIN_UNDER_CHEST);
  // The height cell's earlier terrain is kept here. OpensWithAnItem sees it written back
  // (HeightCell = 3) once the chest opens.
  EXPECT_EQ(c->savedTerrain, 3);

  *ChestCell() = {REQUEST_ITEM, 0, 0};
  f.RunFrames(1);
  EXPECT_EQ(ChestCell()->command, 0);
  EXPECT_EQ(ChestCell()->argument, 76);

  // The opener's side: 1 and 0 as given; 2 beside the chest turns to 0 when
  // nothing stands in the row before it, and stays 2 when something does.
  struct Case {
    // value is the request's argument, infoBefore the info byte written to row 2 of the chest's
    // column, and side the lidSide expected.
    u8 value, infoBefore, side;
  } cases[] = {{1, 0, 1}, {0, 0, 0}, {2, 0, 0}, {2, 1, 2}};
  for (const Case& k : cases) {
    // Row 2, column 4 is the tile before the chest's row; its info byte decides whether a value of
    // 2 stays 2.
    gTileUnitMap[2 * TILE_UNIT_ROW_BYTES + 4 * 2 + 1] = k.infoBefore;
    *ChestCell() = {REQUEST_FACE_OPENER, k.value, 3};
    f.RunFrames(1);
    EXPECT_EQ(ChestCell()->command, 0);
    EXPECT_EQ(c->lidSide, k.side) << int(k.value) << " " << int(k.infoBefore);
  }
  *ChestCell() = {77, 0, 0};  // not the chest's: left alone
  f.RunFrames(1);
  EXPECT_EQ(ChestCell()->command, 77);
  EXPECT_EQ(c->step, 1);
}

TEST(KS_EDITION_NAME(TreasureChest), OpensWithAnItem) {
  struct Case {
    u8 handsFull;
    int pressAt;  // frame (the open is frame 1) on which circle is newly pressed; 0 never
    const char* box;
    // The frame on which the chest's kind changes, counted with the open as frame 1.
    int freedAt;
  } cases[] = {
      {0, 0, "ShowItemReceived(76,60,0)", 1 + 3 + 75 + 50 + 1},
      {1, 0, "ShowItemReceivedOrStored(76,60,0)", 1 + 3 + 75 + 50 + 1},
      {0, 1 + 3 + 75 + 10, "ShowItemReceived(76,60,0)", 1 + 3 + 75 + 10 + 1},
  };
  // A fresh fixture for each case, since every open ends with the chest freed.
  for (const Case& k : cases) {
    BattleFixture f;
    ASSERT_TRUE(f.Load(ChestMap(76))) << f.Error();
    f.RunFrames(1);
    GameObject* chest = AsObject(Chest());
    f.Mark();
    *ChestCell() = {REQUEST_ITEM_HANDOVER, k.handsFull, 0};
    // Preset to a value the chest never writes, so the test can see the open clear it to 0 and the
    // freeing set it to 1.
    effectDone = 7;
    f.RunFrames(1);
    EXPECT_EQ(f.SoundWords(), std::vector<s32>{804});
    EXPECT_EQ(effectDone, 0u);
    EXPECT_EQ(InfoByte(3, 4), 0) << "no longer marked";
    EXPECT_EQ(HeightCell(3, 4)[1], 3);
    GameObject* icon = FindKind(KIND_FLARE);
    ASSERT_FALSE(IsDummyObject(icon));
    // The icon's sprite is 727 plus the item, here 803, the same numbering as the pickers' item
    // icons.
    EXPECT_EQ(ObjectView<MapEffect>(icon)->childSprite, 76 + 727);
    int frame = 1;
    int shownAt = 0;
    while (chest->kind == KIND_TREASURE_CHEST && frame < 400) {
      // The press is set before the frame that becomes number pressAt. With pressAt 89 it is set
      // while frame is 88.
      gPadPressed = frame + 1 == k.pressAt ? 0x20 : 0;
      f.RunFrames(1);
      ++frame;
      // The first frame whose recorded calls include the expected item box.
      if (!shownAt && Has(f.Calls(), k.box)) shownAt = frame;
      if (chest->kind == KIND_TREASURE_CHEST) EXPECT_EQ(effectDone, 0u) << frame;
    }
    gPadPressed = 0;
    // In every case the box appears on frame 79: the open, 3 frames, then 75.
    EXPECT_EQ(shownAt, 1 + 3 + 75) << k.box;
    // With no press the box stays 50 frames and the chest is freed on frame 130. A press on frame
    // 89 frees it on frame 90.
    EXPECT_EQ(frame, k.freedAt);
    EXPECT_EQ(effectDone, 1u);
    EXPECT_EQ(ChestCell()->command, 0);
    // The item box, window 60, is closed before the chest goes.
    EXPECT_TRUE(Has(f.Calls(), "CloseWindow(60)"));
  }
}

TEST(KS_EDITION_NAME(TreasureChest), AnEmptyChestReleasesTheLineUpsType66) {
  for (bool inLineup : {true, false}) {
    BattleFixture f;
    ASSERT_TRUE(f.Load(ChestMap(0, 2))) << f.Error();
    std::fill(std::begin(gLineupTypes), std::end(gLineupTypes), s16{3});
    // Every line-up entry is 3 except, when inLineup, entry 6, which becomes 66.
    if (inLineup) gLineupTypes[6] = 66;
    f.RunFrames(1);
    GameObject* chest = AsObject(Chest());
    f.Mark();
    // Preset so the test sees the open clear it to 0 and the freeing set it to 1.
    gState.screenDone = 5;
    *ChestCell() = {REQUEST_ITEM_HANDOVER, 0, 2};
    f.RunFrames(1);
    // The empty chest plays 900 where the item chest plays 804, and spawns a puff emitter instead
    // of an item icon.
    EXPECT_EQ(f.SoundWords(), std::vector<s32>{900});
    EXPECT_EQ(gState.screenDone, 0);
    EXPECT_FALSE(IsDummyObject(FindKind(KIND_PUFF_EMITTER)));
    int frame = 1;
    int placedAt = 0;
    while (chest->kind == KIND_TREASURE_CHEST && frame < 400) {
      f.RunFrames(1);
      ++frame;
      for (const std::string& c : f.Calls())
        if (!placedAt && c.rfind("PlaceUnit(", 0) == 0) placedAt = frame;
      if (chest->kind == KIND_TREASURE_CHEST) EXPECT_EQ(gState.screenDone, 0) << frame;
    }
    // 1 + 3 + 75 + 1 + 30 = 110 frames in both cases, whether or not a unit is placed.
    EXPECT_EQ(frame, 1 + 3 + 75 + 1 + 30);
    // The unit is placed on frame 80, and only when a line-up entry holds 66.
    EXPECT_EQ(placedAt, inLineup ? 1 + 3 + 75 + 1 : 0);
    EXPECT_EQ(gState.screenDone, 1) << "set even with nothing released";
    EXPECT_EQ(effectDone, 1u);
    // No item box is opened or closed for an empty chest.
    EXPECT_FALSE(Has(f.Calls(), "CloseWindow(60)"));
  }
}

// The closed chest's ten quads in their order, each with its texture and
// corners (walls, lid, floor; the lid's section P0..P3 is the closed one),
// all in palette 3 while the attack range covers the chest's tile and in
// the textures' own colours otherwise.
TEST(KS_EDITION_NAME(TreasureChest), DrawsItsTenQuadsInPaletteThreeUnderTheAttackRange) {
  BattleFixture f;
  ASSERT_TRUE(f.Load(ChestMap(76))) << f.Error();
  // The capture camera is set before the first frame, so ProjectCorners below uses the same view.
  SetUpCaptureCamera(100);
  f.RunFrames(1);
  const ChestObject* c = Chest();
  const int x = c->x, y = c->y, z = c->z;
  ASSERT_EQ(y, 256);
  struct P {
    int z, y;
  };
  // The lid's closed profile: p0 and p1 are the ridge, 64 either side of the middle at y + 208,
  // and p2 and p3 are its eaves on the walls' top edge.
  const P p0{z - 64, y + 208}, p1{z + 64, y + 208}, p2{z - 112, y + 128}, p3{z + 112, y + 128};
  // The walls run 112 either side of the chest's x and z and stand 128 tall above y.
  const int xl = x - 112, xr = x + 112, zf = z - 112, zb = z + 112, top = y + 128;
  struct Quad {
    int texture;
    std::array<WorldCorner, 4> corners;
  };
  // The order is front and back walls (323), right and left walls (321), the two lid slopes (322),
  // the lid's ends (321), the ridge strip between p1 and p0 (320), and the floor at y (320).
  const Quad quads[10] = {
      {323, {{{xl, zf, top}, {xr, zf, top}, {xl, zf, y}, {xr, zf, y}}}},
      {323, {{{xl, zb, top}, {xr, zb, top}, {xl, zb, y}, {xr, zb, y}}}},
      {321, {{{xr, zf, top}, {xr, zb, top}, {xr, zf, y}, {xr, zb, y}}}},
      {321, {{{xl, zf, top}, {xl, zb, top}, {xl, zf, y}, {xl, zb, y}}}},
      {322, {{{xl, p0.z, p0.y}, {xr, p0.z, p0.y}, {xl, p2.z, p2.y}, {xr, p2.z, p2.y}}}},
      {322, {{{xl, p1.z, p1.y}, {xr, p1.z, p1.y}, {xl, p3.z, p3.y}, {xr, p3.z, p3.y}}}},
      {321, {{{xr, p0.z, p0.y}, {xr, p1.z, p1.y}, {xr, p2.z, p2.y}, {xr, p3.z, p3.y}}}},
      {321, {{{xl, p0.z, p0.y}, {xl, p1.z, p1.y}, {xl, p2.z, p2.y}, {xl, p3.z, p3.y}}}},
      {320, {{{xr, p1.z, p1.y}, {xl, p1.z, p1.y}, {xr, p0.z, p0.y}, {xl, p0.z, p0.y}}}},
      {320, {{{xl, zf, y}, {xr, zf, y}, {xl, zb, y}, {xr, zb, y}}}},
  };
  struct Case {
    const char* what;
    // The bytes written into the range, area and move layers at the chest's cell.
    u8 range, area, move;
    int palette;
  } cases[] = {
      {"nothing marked", 0, 0, 0, 0},
      {"in the attack range", 1, 0, 0, 3},
      {"in the target area and the move range only", 0, 1, 1, 0},
  };
  // The chest's cell in the layer arrays, row 3 of TILE_MAP_COLUMNS plus column 4.
  const int cell = 3 * TILE_MAP_COLUMNS + 4;
  // A CLUT word of its own for every palette, none a sprite's own.
  s16 savedCluts[PALETTE_CLUT_COUNT];
  // The palette table is global, so it is saved here and written back after the last case.
  std::copy(std::begin(gPaletteCluts), std::end(gPaletteCluts), savedCluts);
  for (int i = 0; i < PALETTE_CLUT_COUNT; ++i) gPaletteCluts[i] = static_cast<s16>(0x7F00 + i);
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    gRangeLayer[cell] = k.range;
    gAreaLayer[cell] = k.area;
    gMoveLayer[cell] = k.move;
    StartCaptureFrame();
    f.RunFrames(1);
    ASSERT_EQ(gPrimCount, 10);
    EXPECT_EQ(CaptureOt(gPrimBuffer->ot).size(), 10u) << "every quad is linked";
    for (int i = 0; i < 10; ++i) {
      const POLY_FT4& q = gPrimBuffer->prims[i];
      POLY_FT4 texture{};
      // The expected clut, tpage and texture corners come from the same texture lookup, using the
      // palette the case expects.
      ASSERT_TRUE(FillSpriteTexture(&texture, quads[i].texture, k.palette, 0));
      // Every rewritten palette word is 0x7F00 or above, so a lower clut proves the quad used none
      // of them.
      if (k.palette == 0) ASSERT_LT(texture.clut, 0x7F00) << "the texture's own colours";
      EXPECT_EQ(q.clut, texture.clut) << "quad " << i + 1;
      EXPECT_EQ(q.tpage, texture.tpage) << "quad " << i + 1;
      EXPECT_EQ(std::make_pair(q.u0, q.v0), std::make_pair(texture.u0, texture.v0)) << "quad " << i + 1;
      EXPECT_EQ(std::make_pair(q.u3, q.v3), std::make_pair(texture.u3, texture.v3)) << "quad " << i + 1;
      EXPECT_EQ(ScreenCorners(q), ProjectCorners(quads[i].corners)) << "quad " << i + 1;
    }
  }
  // Layers and palettes are globals shared with later tests, so both are restored.
  gRangeLayer[cell] = gAreaLayer[cell] = gMoveLayer[cell] = 0;
  std::copy(std::begin(savedCluts), std::end(savedCluts), gPaletteCluts);
}

TEST(KS_EDITION_NAME(TreasureChest), TheLidStopsAtTheOpenAngleAndBounces) {
  BattleFixture f;
  ASSERT_TRUE(f.Load(ChestMap(76))) << f.Error();
  f.RunFrames(1);
  ChestObject* c = Chest();
  *ChestCell() = {REQUEST_ITEM_HANDOVER, 0, 0};
  // Runs the open frame and three more, the frames before the box appears.
  f.RunFrames(3 + 1);
  int bounces = 0;
  for (int i = 0; i < 74; ++i) {
    const s16 before = c->lidSpeed;
    f.RunFrames(1);
    EXPECT_GE(c->lidAngle, CHEST_LID_OPEN);
    // A bounce is one frame in which the lid's speed turns from negative to positive.
    if (before < 0 && c->lidSpeed > 0) {
      ++bounces;
      EXPECT_EQ(c->lidAngle, CHEST_LID_OPEN);
      // The speed gains 16 more downward, then turns and halves. Before = -48 gives -(-64) >> 1 =
      // 32.
      EXPECT_EQ(c->lidSpeed, (-(before - 16)) >> 1) << "half the impact speed";
    }
  }
  EXPECT_GE(bounces, 2);
  // Across the 74 frames the angle never drops below CHEST_LID_OPEN, and it ends less than 64
  // above it.
  EXPECT_LT(c->lidAngle, CHEST_LID_OPEN + 64) << "settles at the open angle";
}

TEST(KS_EDITION_NAME(TreasureChest), TheLidTurnsAboutItsHinge) {
  // A bare chest outside any fixture; SwingChestLid reads z and y and rewrites lid points 2 and 3.
  ChestObject c{};
  c.z = 1000;
  c.y = 0;
  // Closed, then a quarter turn: the rim stands straight above its hinge.
  struct Case {
    // hinge and rim index lid points. Side 0 turns about point 2 at z - 112, side 1 about point 3
    // at z + 112.
    int side, angle, hinge, rim;
    s16 rimZ, rimY;
  } cases[] = {{0, 0, 2, 3, 1000 + 112, 128},
               {0, -1024, 2, 3, 1000 - 112, 128 + 224},
               {1, 0, 3, 2, 1000 - 112, 128},
               {1, -1024, 3, 2, 1000 + 112, 128 + 224}};
  for (const Case& k : cases) {
    // Both points are set back to the closed lid before each swing, because SwingChestLid
    // overwrites them.
    c.lid[2][0] = 1000 - 112;
    c.lid[3][0] = 1000 + 112;
    c.lid[2][1] = c.lid[3][1] = 128;
    SwingChestLid(&c, k.angle, k.side);
    EXPECT_EQ(c.lid[k.hinge][0], k.side == 0 ? 1000 - 112 : 1000 + 112) << "the hinge stays";
    EXPECT_EQ(c.lid[k.rim][0], k.rimZ) << k.side << " " << k.angle;
    EXPECT_EQ(c.lid[k.rim][1], k.rimY) << k.side << " " << k.angle;
  }
}

}  // namespace
}  // namespace KS_EDITION_NS
