/*
 * Tests the map-tile lighting helpers: the fixed table of normal directions, how each tile face's
 * normal is snapped to one of those directions, which faces of a tile record count as usable, and
 * the per-direction shades built from the light angles and the map tint. The fixture resets the
 * geometry engine, sets one light colour and a black back colour, rebuilds the direction table,
 * and sets map 10 with a tint of 128 on each channel. Every test therefore starts from the same
 * lighting state. The tests are table-driven, and each expectation streams its case label so a
 * failure names the case.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "base/edition.h"
#include "logic/stage/stage_grids.h"
#include "logic/core/game_state.h"
#include "logic/stage/map_tiles.h"

// The fixture class and every TEST_F below go through the edition macro, so they all name the same
// class.
#define MapTiles KS_EDITION_NAME(MapTiles)

namespace KS_EDITION_NS {
namespace {

class MapTiles : public ::testing::Test {
 protected:
  void SetUp() override {
    InitGeom();
    MATRIX colour = {};
    // Only the first column is set, each channel to 4096 (1.0 in the geometry engine's 4.12 fixed
    // point), so the shades depend on a single light.
    colour.m[0][0] = colour.m[1][0] = colour.m[2][0] = 4096;
    SetColorMatrix(&colour);
    SetBackColor(0, 0, 0);
    // Must run before any test here, since face normals and shades are looked up in
    // NormalDirections.
    BuildNormalDirections();
    gState.mapNum = 10;
    // With a tint of 128 the lit face's shade is 128 on each channel, as the shade cases expect.
    gMapTint[0] = gMapTint[1] = gMapTint[2] = 128;
  }

  // A tile with one face over the given corners (geometry units).
  static MapTile OneFace(std::initializer_list<SVECTOR> corners, std::array<u8, 4> order) {
    MapTile t{};
    int i = 0;
    // The corners are stored in list order, so the indices in `order` name positions in the corner
    // list.
    for (const SVECTOR& v : corners) t.vertices[i++] = v;
    // Four index bytes go into face 0; a triangle repeats one index, as the FaceNormals cases do.
    std::memcpy(t.faceVertices[0], order.data(), 4);
    t.faceCount = 1;
    return t;
  }
};

// Axis entries have length 4096; the two-axis diagonals use 2896 (about 4096 / sqrt 2) and the
// three-axis diagonals use 2364 (about 4096 / sqrt 3).
TEST_F(MapTiles, DirectionTableIsNormalised) {
  struct Case {
    int k;
    s16 x, y, z;
  } cases[] = {{0, 0, 4096, 0},        {1, 0, -4096, 0},      {5, 0, 0, -4096},
               {10, 2896, 2896, 0},    {9, -2896, 0, -2896},  {15, 2364, 2364, 2364},
               {25, -2364, -2364, -2364}};
  for (const Case& c : cases) {
    const SVECTOR& d = NormalDirections[c.k];
    EXPECT_EQ(d.vx, c.x) << c.k;
    EXPECT_EQ(d.vy, c.y) << c.k;
    EXPECT_EQ(d.vz, c.z) << c.k;
  }
}

TEST_F(MapTiles, FaceNormals) {
  // The listing order decides which side the product points to; a wrong
  // origin for a triangle gives a zero edge and so direction 0.
  const SVECTOR o = {0, 0, 0, 0}, x = {32, 0, 0, 0}, z = {0, 0, 32, 0}, xz = {32, 0, 32, 0};
  // For the wall, (x - o) x (up - o) = (32,0,0) x (0,-32,0) = (0,0,-1024), which is along -z,
  // direction 5. For the slope, z x xup = (1024,1024,0), direction 10.
  const SVECTOR up = {0, -32, 0, 0}, xup = {32, -32, 0, 0};
  struct Case {
    const char* what;
    MapTile tile;
    int direction;
  } cases[] = {
      {"square listed x then z: product along -y", OneFace({o, x, z, xz}, {0, 1, 2, 3}), 1},
      {"square listed z then x: product along +y", OneFace({o, x, z, xz}, {0, 2, 1, 3}), 0},
      {"triangle (p, p, q, r): q is the origin", OneFace({x, o, z}, {0, 0, 1, 2}), 1},
      {"triangle with the pair last (c = d)", OneFace({o, x, z}, {0, 2, 1, 1}), 0},
      {"degenerate: every vertex equal", OneFace({o}, {0, 0, 0, 0}), 0},
      {"slope: product along (1, 1, 0)", OneFace({o, z, xup}, {0, 1, 2, 2}), 10},
      {"the same slope listed the other way", OneFace({o, z, xup}, {0, 2, 1, 1}), 20},
      {"wall facing -z", OneFace({o, x, up, xup}, {0, 1, 2, 3}), 5},
  };
  // Non-const because ComputeTileFaceNormals writes into the case's own tile.
  for (Case& c : cases) {
    ComputeTileFaceNormals(&c.tile);
    EXPECT_EQ(c.tile.faceNormals[0], c.direction) << c.what;
  }
}

TEST_F(MapTiles, EqualDotsPreferTheDirectionThatAgreesMore) {
  struct Case {
    SVECTOR n;
    int direction;
  } cases[] = {
      {{2896, 2896, 0, 0}, 10},
      // Equal dots with 10 and 15: 15 agrees in sign on every component.
      {{2364, 2364, 1064, 0}, 15},
      // Equal dots with 10 and 15 and equal agreement (3 each): the lower.
      {{2896, 3014, 1330, 0}, 10},
      {{0, 0, 0, 0}, 0},
  };
  // For the second case the dot products with entry 10 and entry 15 are both 13,692,288, so only
  // the tie rule can choose between them.
  for (const Case& c : cases) EXPECT_EQ(NearestNormalDirection(c.n), c.direction) << c.n.vx << "," << c.n.vy;
}

TEST_F(MapTiles, FacesBeyondTheRecordAreUnused) {
  MapTile t{};
  t.faceCount = 20;
  // Every face points at vertex 1 only, so the faces that are accepted are degenerate and get
  // normal 0.
  for (auto& f : t.faceVertices) f[0] = f[1] = f[2] = f[3] = 1;
  t.faceVertices[3][2] = 22;  // past the 22 vertices
  // The filler makes it visible that face 3's normal was written, since the test expects 0 there.
  std::memset(t.faceNormals, 0xAA, sizeof t.faceNormals);
  ComputeTileFaceNormals(&t);
  EXPECT_EQ(TileFaceLimit(&t), 18);
  EXPECT_FALSE(TileFaceUsable(&t, 3));
  EXPECT_FALSE(TileFaceUsable(&t, 18));
  EXPECT_TRUE(TileFaceUsable(&t, 17));
  // Faces 18 and 19 lie past the limit, and face 3 has the out-of-range vertex.
  EXPECT_EQ(CountUnusableFaces(&t), 3) << "two past the count of 18, one with a bad vertex";
  EXPECT_EQ(t.faceNormals[3], 0);
  EXPECT_EQ(t.heightLevel, 0) << "nothing written past the face normals";
}

TEST_F(MapTiles, ShadesFacingAndAwayFromTheLight) {
  struct Case {
    const char* what;
    SVECTOR angles;
    u8 tint[3];
    int lit, away;     // directions turned to and away from the light
    u8 litShade[3], awayShade;
  } cases[] = {
      {"no rotation: light along +x", {0, 0, 0, 0}, {128, 128, 128}, 4, 2, {128, 128, 128}, 56},
      {"quarter turn about z: light along +y", {0, 0, 1024, 0}, {128, 128, 128}, 1, 0, {128, 128, 128}, 56},
      {"tint scales each channel", {0, 0, 0, 0}, {64, 128, 255}, 4, 2, {64, 128, 255}, 56},
  };
  // The light angles and the tint are set before each call, because ComputeDirectionShades reads
  // them from globals.
  for (const Case& c : cases) {
    gLightAngles = c.angles;
    std::memcpy(gMapTint, c.tint, 3);
    ComputeDirectionShades(DEFAULT_AMBIENT);
    const CVECTOR& lit = DirectionShades[c.lit];
    EXPECT_EQ(lit.r, c.litShade[0]) << c.what;
    EXPECT_EQ(lit.g, c.litShade[1]) << c.what;
    EXPECT_EQ(lit.b, c.litShade[2]) << c.what;
    // Only green is checked for the away side; it is 128 in every case and gives 56.
    EXPECT_EQ(DirectionShades[c.away].g, c.awayShade) << c.what;
  }
}

TEST_F(MapTiles, ShadesLeaveTheCameraMatrixInPlace) {
  MATRIX cam = {};
  cam.m[0][0] = 1000;
  cam.t[2] = 777;
  // The distinctive values 1000 and 777 show whether the shade pass restores the rotation and
  // translation it borrows.
  SetRotMatrix(&cam);
  SetTransMatrix(&cam);
  gLightAngles = {0, 3584, 2560, 0};
  ComputeDirectionShades(DEFAULT_AMBIENT);
  EXPECT_EQ(gGteState.R.m[0][0], 1000);
  EXPECT_EQ(gGteState.TRZ, 777);
}

TEST_F(MapTiles, MapThirtyTwoMirrorsTheFarSide) {
  gLightAngles = {300, 3584, 2560, 0};  // lights +z and -z differently
  ComputeDirectionShades(DEFAULT_AMBIENT);
  // Without this guard, mirrored shades would pass even if both sides were lit alike.
  ASSERT_NE(DirectionShades[5].r, DirectionShades[3].r) << "the case must tell the sides apart";
  gState.mapNum = 32;
  ComputeDirectionShades(DEFAULT_AMBIENT);
  // With map 32, the second direction of each pair takes the red and blue of the first; for
  // example, 5 takes 3's.
  const int pairs[][2] = {{3, 5}, {7, 6}, {8, 9}, {11, 13}, {15, 14}, {16, 17}, {19, 21}, {23, 22}, {24, 25}};
  for (const auto& p : pairs) {
    EXPECT_EQ(DirectionShades[p[1]].r, DirectionShades[p[0]].r) << p[0] << " -> " << p[1];
    EXPECT_EQ(DirectionShades[p[1]].b, DirectionShades[p[0]].b) << p[0] << " -> " << p[1];
  }
}

}  // namespace
}  // namespace KS_EDITION_NS
