// The map-object placer per map and primary state, the in-battle save's
// round trip through it, and the obstacles' tile marks and drawing.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "logic/battle/battle_entry.h"
#include "logic/stage/stage_grids.h"
#include "logic/stage/highlight_layers.h"
#include "logic/core/disc_loader.h"
#include "logic/core/game_object.h"
#include "logic/core/game_state.h"
#include "logic/render/map_camera.h"
#include "logic/saves/save_areas.h"
#include "logic/units/save_file.h"
#include "logic/saves/battle_save.h"
#include "logic/story/map_objects.h"
#include "logic/story/push_objects.h"
#include "tests/logic/render/ot_capture.h"
#include "tools/battlefixture/battle_fixture.h"

namespace KS_EDITION_NS {
namespace {

// A flat map of 28 rows by 48 columns: room for every list's tiles.
std::string FlatMap(const std::string& settings) {
  std::string row;
  for (int c = 0; c < 48; ++c) row += c ? " 0" : "0";
  std::string text;
  for (int r = 0; r < 28; ++r) text += row + "\n";
  return text + settings;
}

// Runs the placer once and lists what it left, "kind(row,column)" with
// ":param" when the param is not 0, in pool order.
std::vector<std::string> Place(BattleFixture& f) {
  GameObject* placer = SpawnObject();
  placer->kind = KIND_PLACE_MAP_OBJECTS;
  const int placerSlot = static_cast<int>(placer - ObjectPool);
  f.Mark();
  PlaceMapObjects(placer);
  EXPECT_EQ(placer->kind, 0) << "the placer frees itself";
  std::vector<std::string> out;
  for (int i = placerSlot; i < OBJECT_POOL_SIZE; ++i) {
    const GameObject& o = ObjectPool[i];
    if (o.kind == 0) continue;
    std::string t = std::to_string(o.kind) + "(" + std::to_string(static_cast<u16>(o.z) >> 8) + "," +
                    std::to_string(static_cast<u16>(o.x) >> 8) + ")";
    if (o.param) t += ":" + std::to_string(o.param);
    out.push_back(t);
  }
  return out;
}

using List = std::vector<std::string>;

TEST(KS_EDITION_NAME(MapObjects), PlacementPerMapAndState) {
  struct Case {
    int map, primary, scene;
    List objects;
  } cases[] = {
      {3, 3, 0, {"564(0,0)", "46(14,12)", "46(14,1)", "46(13,6)", "40(1,6):79"}},
      {3, 4, 7, {"564(0,0)"}},  // a scene of step 7: no boxes, no chest
      {12, 16, 9, {"564(0,0)"}},
      {12, 17, 13, {"564(0,0)", "40(1,2):1", "40(16,9):5", "46(2,2)"}},
      {12, 25, 12, {"564(0,0)", "40(1,2):1", "40(16,9):5", "46(2,2)"}},
      {38, 4, 50, {"564(0,0)"}},
      {22, 25, 35, {"566(0,0)"}},
      {23, 3, 35, {"566(0,0)", "36(8,8)"}},  // the step only counts in a scene state
      {0, 16, 75, {}},
      {16, 3, 0, {"46(2,4)", "46(2,4)", "40(5,1):3", "40(5,14):1", "46(9,15)"}},
      {16, 4, 8, {"46(2,4)", "46(2,4)", "40(5,1):3", "40(5,14):1", "46(9,15)"}},
      {65, 3, 0, {"564(0,0)", "35(7,1):226", "35(1,2):226", "35(9,10):226", "35(10,16):226", "35(9,22):226",
                  "591(10,7)"}},
      {43, 3, 0, {"415(6,2)", "415(10,2)", "415(3,8)", "415(13,8)", "415(3,22)", "415(13,22)"}},
      {9, 3, 0, {}},
      {20, 3, 0, {}},
      {62, 3, 0, {}},
      {69, 3, 0, {}},
      {255, 3, 0, {}},
  };
  for (const Case& c : cases) {
    BattleFixture f;
    ASSERT_TRUE(f.Load(FlatMap("state mapNum=" + std::to_string(c.map) + " primary=" + std::to_string(c.primary) +
                               " scene=" + std::to_string(c.scene) + "\n")))
        << f.Error();
    EXPECT_EQ(Place(f), c.objects) << "map " << c.map << " state " << c.primary << " step " << c.scene;
  }
}

TEST(KS_EDITION_NAME(MapObjects), ListsKeepTheirSizes) {
  // Counts per map of obstacles, chests, boxes and blocks: a typing slip in a
  // list changes one of them.
  struct Case {
    int map, obstacles, chests, boxes, blocks;
  } cases[] = {{2, 0, 20, 0, 0},  {26, 24, 0, 1, 0},  {30, 19, 0, 0, 2}, {41, 7, 3, 0, 6},
               {17, 6, 2, 1, 2},  {29, 9, 2, 1, 0},   {40, 8, 0, 0, 2},  {33, 10, 2, 0, 0},
               {37, 0, 1, 4, 0},  {24, 0, 2, 2, 3}};
  for (const Case& c : cases) {
    int n[4] = {};
    for (const MapObjectPlacement* p = MapObjectList(c.map); p->kind; ++p) {
      if (p->kind == KIND_TREASURE_CHEST) ++n[1];
      else if (p->kind == KIND_STACKING_BOX) ++n[2];
      else if (p->kind == KIND_PUSH_BLOCK) ++n[3];
      else if ((p->kind >= 35 && p->kind <= 39) || p->kind == 415) ++n[0];
    }
    EXPECT_EQ(n[0], c.obstacles) << c.map;
    EXPECT_EQ(n[1], c.chests) << c.map;
    EXPECT_EQ(n[2], c.boxes) << c.map;
    EXPECT_EQ(n[3], c.blocks) << c.map;
  }
}

TEST(KS_EDITION_NAME(MapObjects), ResumeSpawnsTheSavedObjectsInsideTheBounds) {
  BattleFixture f;
  // Map 16 holds only chests and boxes: none of the list comes back. The
  // entries outside the 28 x 48 map (a save is outside input) are dropped.
  ASSERT_TRUE(f.Load(FlatMap("state mapNum=16 primary=23\n"
                             "saved chest 5 14 0\nsaved chest 40 3 7\nsaved chest 6 6 76\n"
                             "saved box 2 4\nsaved box 2 4\nsaved box 3 200\n"
                             "saved block 27 47\nsaved block 28 0\n")))
      << f.Error();
  EXPECT_EQ(Place(f), (List{"40(5,14)", "40(6,6):76", "46(2,4)", "46(2,4)", "591(27,47)"}));
}

TEST(KS_EDITION_NAME(MapObjects), SavedObjectsComeBackWhereTheyWere) {
  BattleFixture f;
  ASSERT_TRUE(f.Load(FlatMap("state mapNum=24 primary=3\n"))) << f.Error();
  const List placed = Place(f);
  // The chest of (16, 17) has been opened and the box moved before the save.
  bool moved = false;
  for (GameObject& o : ObjectPool) {
    if (o.kind == KIND_TREASURE_CHEST && (o.z >> 8) == 16) o.kind = 0;
    if (o.kind == KIND_STACKING_BOX && !moved) {
      o.z = static_cast<s16>(5 << 8 | 0x80);
      moved = true;
    }
  }
  gBattleBlock = gWorkBuffer + BATTLE_RECORD_AT;
  PackBattleBlock();
  UnpackBattleBlock();
  ClearObjects();
  gState.primary = 23;
  EXPECT_EQ(Place(f), (List{"564(0,0)", "40(0,1):2", "46(5,2)", "46(3,2)", "591(16,2)", "591(16,16)",
                            "591(6,5)"}));
  EXPECT_EQ(placed.size(), 8u);
}

// A 3 x 3 meshed map whose centre tile stands 4 levels up (vertex 0 at
// y -64).
std::string RaisedMesh(const std::string& objects) {
  return "0 0 0\n0 0^4 0\n0 0 0\nmesh\nstate mapNum=8 primary=3\n" + objects;
}

TEST(KS_EDITION_NAME(MapObjects), ObstaclesMarkTheirTiles) {
  struct Case {
    int kind, param, level, sprite, shape;
  } cases[] = {
      {35, 226, 8, 226, 10}, {36, 0, 7, 4, 18}, {38, 0, 9, 225, 13},
      {39, 0, 10, 221, 14},  {415, 0, 7, 5, 18}, {37, 0, 4, 219, 12},  // 37: only the attribute
  };
  for (const Case& c : cases) {
    BattleFixture f;
    ASSERT_TRUE(f.Load(RaisedMesh("object " + std::to_string(c.kind) + " 300 260 param=" + std::to_string(c.param) +
                                  "\n")))
        << f.Error();
    GameObject* o = FindKind(static_cast<u16>(c.kind));
    ASSERT_FALSE(IsDummyObject(o));
    EXPECT_EQ(MapTileAt(1, 1)->heightLevel, 4) << "levels before";
    f.RunFrames(1);
    EXPECT_EQ(HeightCell(1, 1)[1], TERRAIN_UNDER_OBSTACLE) << c.kind;
    EXPECT_EQ(MapTileAt(1, 1)->heightLevel, c.level) << c.kind;
    if (c.kind == 35 || c.kind == 36) EXPECT_EQ(o->param, 0) << "the sprite id is read once";
    EXPECT_EQ(Drawn(o)->spriteId, c.sprite) << c.kind;
    EXPECT_EQ(Drawn(o)->shape, c.shape) << c.kind;
    EXPECT_EQ(o->x, 256 + 128);
    EXPECT_EQ(o->z, 256 + 128);
    EXPECT_EQ(o->y, 512) << "stands on its tile";
    EXPECT_EQ(o->step, 1);
    EXPECT_EQ(HeightCell(0, 1)[1], 0) << "the tile beside stays";
  }
}

// The box's faces with the camera in each quadrant (yaw >> 10, low two
// bits): the top, then the sides the quadrant shows, in the order +x, -x,
// -z, +z, each hung at the depth bias of its table value - 7; the top's bias
// is -6, so a side hangs (bias + 6) entries from it.
TEST(KS_EDITION_NAME(MapObjects), TheBoxDrawsTheSidesItsQuadrantShowsWithTheirBiases) {
  enum Side { kPlusX, kMinusX, kMinusZ, kPlusZ };
  struct Shown {
    Side side;
    int bias;
  };
  struct Case {
    int yaw;
    std::vector<Shown> sides;
  } cases[] = {
      {0, {{kPlusX, -8}, {kMinusZ, -5}}},     {1024, {{kPlusX, -5}, {kPlusZ, -8}}},
      {2048, {{kMinusX, -8}, {kPlusZ, -5}}},  {3072, {{kMinusX, -5}, {kMinusZ, -8}}},
      {0x7FF, {{kPlusX, -5}, {kPlusZ, -8}}},  {-1024, {{kMinusX, -5}, {kMinusZ, -8}}},
      {4096 + 512, {{kPlusX, -8}, {kMinusZ, -5}}},
  };
  BattleFixture f;
  ASSERT_TRUE(f.Load(RaisedMesh("object 46 128 128\n"))) << f.Error();
  SetUpCaptureCamera(100);
  f.RunFrames(1);
  const StackingBox* box = ObjectView<StackingBox>(FindKind(KIND_STACKING_BOX));
  const int x = box->x, y = box->y, z = box->z;
  using Corners = std::array<WorldCorner, 4>;
  const Corners top = {{{x - 128, z - 128, y + 256}, {x + 127, z - 128, y + 256}, {x - 128, z + 127, y + 256},
                        {x + 127, z + 127, y + 256}}};
  auto sideX = [&](int sx) {
    return Corners{{{sx, z - 128, y + 256}, {sx, z - 128, y}, {sx, z + 127, y + 256}, {sx, z + 127, y}}};
  };
  auto sideZ = [&](int sz) {
    return Corners{{{x - 128, sz, y}, {x + 127, sz, y}, {x - 128, sz, y + 256}, {x + 127, sz, y + 256}}};
  };
  const Corners sides[4] = {sideX(x + 127), sideX(x - 128), sideZ(z - 128), sideZ(z + 127)};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.yaw);
    MapCamera.camRot.vy = static_cast<s16>(c.yaw);
    StartCaptureFrame();
    f.RunFrames(1);
    ASSERT_EQ(gPrimCount, static_cast<int>(1 + c.sides.size()));
    const std::vector<LinkedQuad> linked = CaptureOt(gPrimBuffer->ot);
    const POLY_FT4* quads = gPrimBuffer->prims;
    EXPECT_EQ(ScreenCorners(quads[0]), ProjectCorners(top));
    const int topEntry = EntryOf(linked, &quads[0]);
    ASSERT_GE(topEntry, 0);
    for (std::size_t i = 0; i < c.sides.size(); ++i) {
      EXPECT_EQ(ScreenCorners(quads[1 + i]), ProjectCorners(sides[c.sides[i].side])) << "side " << i;
      EXPECT_EQ(EntryOf(linked, &quads[1 + i]) - topEntry, c.sides[i].bias + 6) << "side " << i;
    }
  }
}

// The top face of a box takes its tile's highlight, p being the pulse read
// unsigned: (40, 40, p) for the move range while it is shown, and then only
// on the topmost box; otherwise (p, p, 0) for the target area, (p, 40, 40)
// for the attack range; untouched (128) elsewhere. The sides never.
TEST(KS_EDITION_NAME(MapObjects), TheBoxTopTakesItsTilesHighlight) {
  struct Rgb {
    int r, g, b;
    bool operator==(const Rgb&) const = default;
  };
  struct Case {
    const char* what;
    u8 blue, move, area, range;
    Rgb bottom, top;  // the two boxes of a stack
  } cases[] = {
      {"no layer", 1, 0, 0, 0, {128, 128, 128}, {128, 128, 128}},
      {"move range shown", 1, 1, 0, 0, {128, 128, 128}, {40, 40, 196}},
      {"move range not shown", 0, 1, 0, 0, {128, 128, 128}, {128, 128, 128}},
      {"target area", 0, 0, 1, 0, {196, 196, 0}, {196, 196, 0}},
      {"attack range", 0, 0, 0, 1, {196, 40, 40}, {196, 40, 40}},
      {"area over range", 0, 0, 1, 1, {196, 196, 0}, {196, 196, 0}},
      {"move over area, below: area", 1, 1, 1, 0, {196, 196, 0}, {40, 40, 196}},
      {"move over range, below: range", 1, 1, 0, 1, {196, 40, 40}, {40, 40, 196}},
  };
  BattleFixture f;
  ASSERT_TRUE(f.Load(RaisedMesh("object 46 128 128\nobject 46 128 128\n"))) << f.Error();
  SetUpCaptureCamera(100);
  MapCamera.camRot.vy = 0;  // each box: its top and two sides
  f.RunFrames(1);
  const GameObject* first = FindKind(KIND_STACKING_BOX);
  ASSERT_EQ(ObjectView<StackingBox>(first)->stackLevel, 1) << "the first box is the bottom one";
  const u8 savedShow = showBlue;
  gHighlightPulse = -60;  // 196 unsigned
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    showBlue = c.blue;
    gMoveLayer[0] = c.move;
    gAreaLayer[0] = c.area;
    gRangeLayer[0] = c.range;
    StartCaptureFrame();
    f.RunFrames(1);
    ASSERT_EQ(gPrimCount, 6);
    auto colour = [](const POLY_FT4& q) { return Rgb{q.r0, q.g0, q.b0}; };
    EXPECT_EQ(colour(gPrimBuffer->prims[0]), c.bottom);
    EXPECT_EQ(colour(gPrimBuffer->prims[3]), c.top);
    for (int side : {1, 2, 4, 5}) EXPECT_EQ(colour(gPrimBuffer->prims[side]), (Rgb{128, 128, 128})) << side;
  }
  showBlue = savedShow;
  gMoveLayer[0] = gAreaLayer[0] = gRangeLayer[0] = 0;
}

TEST(KS_EDITION_NAME(MapObjects), ObstaclesHideWhileTheTerrainViewIsSwitchedBoxesDoNot) {
  BattleFixture f;
  ASSERT_TRUE(f.Load(RaisedMesh("object 35 300 260 param=226\nobject 46 128 128\n"))) << f.Error();
  SetUpCaptureCamera(100);
  f.RunFrames(1);
  auto quads = [&f](int mode) {
    gTerrainDrawMode = static_cast<u8>(mode);
    StartCaptureFrame();
    f.RunFrames(1);
    return CaptureOt(gPrimBuffer->ot).size();
  };
  const std::size_t shown = quads(0);
  EXPECT_EQ(quads(1), 3u) << "the box alone: its top and two sides";
  EXPECT_EQ(quads(0), shown) << "the obstacle is back on the next frame";
  EXPECT_EQ(shown, 4u);
  gTerrainDrawMode = 0;
}

}  // namespace
}  // namespace KS_EDITION_NS
