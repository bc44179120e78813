// Computed figures: the folding box (its life, its faces folding up and back
// flat, six stacked tiles in the spiral, a box of its own for each effect,
// the scrolling texture) and the orb mesh (80 quads a frame, the mesh a
// function of the seed, a collapsed orb at size 0, the greys it may take).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "host/balance/tactical_mode.h"
#include "host/start/kernel.h"
#include "logic/core/object_views.h"
#include "logic/core/effect_handshake.h"
#include "logic/effects/folding_box.h"
#include "logic/effects/hit_effects.h"
#include "logic/effects/orb_mesh.h"
#include "logic/effects/orbiting_prisms.h"
#include "logic/render/popups.h"
#include "logic/render/sprite_projection.h"
#include "logic/render/sprite_tables.h"
#include "tests/logic/effects/effect_test_scene.h"

namespace KS_EDITION_NS {
namespace {

// Fills one BoxFace for each of the FOLDING_BOX_FACES faces from the box's current state, so tests
// can check the geometry directly instead of reading back drawn quads.
std::vector<BoxFace> FacesOf(const GameObject* o) {
  std::vector<BoxFace> f(FOLDING_BOX_FACES);
  FoldingBoxFaces(o, f.data());
  return f;
}

// Compares byte for byte over a.size() faces, so `b` must hold at least as many; both sides come
// from FacesOf, which gives them the same size.
bool SameFaces(const std::vector<BoxFace>& a, const std::vector<BoxFace>& b) {
  return std::memcmp(a.data(), b.data(), sizeof(BoxFace) * a.size()) == 0;
}

// True only when every corner of every face sits at -FOLDING_BOX_HALF on its second axis, meaning
// all faces lie in the bottom square; an empty list counts as flat.
bool AllFlat(const std::vector<BoxFace>& faces) {
  for (const BoxFace& f : faces)
    for (const auto& c : f.corner)
      if (c[1] != -FOLDING_BOX_HALF) return false;
  return true;
}

// Six quads are drawn on each frame from 1 to 185, the word popup spawns once on 186, and done
// first reads 1 on frame 218, which is also the frame the run ends.
TEST(KS_EDITION_NAME(FigureEffects), TheBoxDrawsSixQuadsOpensItsPopupAndEndsTheWaitOnCall218) {
  EffectScene s(EffectScene::Kind(KIND_FOLDING_BOX));
  EXPECT_EQ(s.RunToEnd(300), 218);
  for (int f = 1; f <= 185; ++f) ASSERT_EQ(s.Frame(f).quads, 6) << "frame " << f;
  EXPECT_EQ(s.FramesWith("spawn " + std::to_string(KIND_WORD_POPUP)), std::vector<int>{186});
  EXPECT_EQ(s.FirstFrame([](const EffectFrame& f) { return f.done == 1; }), 218);
  EXPECT_EQ(s.Frame(217).done, 0u);
}

// Unit 1 stands in the middle of the 5 x 5 fixture, so tile (0,0) is empty: the box sets done and
// ends on its first frame without drawing.
TEST(KS_EDITION_NAME(FigureEffects), NoUnitOnTheTileEndsTheWaitAtOnce) {
  EffectRunOptions o = EffectScene::Kind(KIND_FOLDING_BOX);
  o.row = 0;
  o.column = 0;
  EffectScene s(o);
  EXPECT_EQ(s.RunToEnd(5), 1);
  EXPECT_EQ(s.Frame(1).done, 1u);
  EXPECT_EQ(s.Frame(1).quads, 0);
}

TEST(KS_EDITION_NAME(FigureEffects), FacesFoldUpStandAsABoxAndLieFlatAgainAfterFoldingDown) {
  EffectScene s(EffectScene::Kind(KIND_FOLDING_BOX));
  s.Run(1);
  // The box is fetched once, after the first frame. Every later check reads this same object,
  // whose faces are computed from its own state.
  GameObject* box = s.Runner().Root();
  ASSERT_NE(box, nullptr);
  // 1 + 31 = frame 32.
  s.Run(31);  // the spiral: every face the bottom square
  EXPECT_TRUE(AllFlat(FacesOf(box)));
  // Frame 77, the first of the sway.
  s.Run(45);  // folded up
  ASSERT_EQ(ObjectView<FoldingBox>(box)->phase, BOX_SWAY);
  EXPECT_EQ(ObjectView<FoldingBox>(box)->folded, 1);
  const std::vector<BoxFace> up = FacesOf(box);
  // The lid at the top, the four sides upright on their edges.
  for (const auto& c : up[5].corner) EXPECT_EQ(c[1], FOLDING_BOX_HALF);
  // Faces 1 to 4 stand at +x, +z, -x and -z, in that order; face 5 is the lid, raised to +HALF.
  for (const auto& c : up[1].corner) EXPECT_EQ(c[0], FOLDING_BOX_HALF);
  for (const auto& c : up[2].corner) EXPECT_EQ(c[2], FOLDING_BOX_HALF);
  for (const auto& c : up[3].corner) EXPECT_EQ(c[0], -FOLDING_BOX_HALF);
  for (const auto& c : up[4].corner) EXPECT_EQ(c[2], -FOLDING_BOX_HALF);
  // 77 + 109 = frame 186, after the 64 sway frames and the 45 frames of folding down.
  s.Run(64 + 45);
  ASSERT_EQ(ObjectView<FoldingBox>(box)->phase, BOX_PAUSE);
  EXPECT_EQ(ObjectView<FoldingBox>(box)->unfolded, 1);
  EXPECT_TRUE(AllFlat(FacesOf(box)));
  EXPECT_EQ(ObjectView<FoldingBox>(box)->fade, 255);
}

TEST(KS_EDITION_NAME(FigureEffects), TheSpiralStacksSixEqualQuadsAndTheFadeReachesBlack) {
  EffectScene s(EffectScene::Kind(KIND_FOLDING_BOX));
  s.Run(1);
  std::vector<const POLY_FT4*> q = QuadsFrom(0);
  ASSERT_EQ(q.size(), 6u);
  for (const POLY_FT4* p : q) {
    // From x0 to the end of the struct every quad matches the first one, so the six have the same
    // corners and texture and lie stacked. The bytes before x0 are not compared.
    EXPECT_EQ(std::memcmp(&p->x0, &q[0]->x0, sizeof(POLY_FT4) - offsetof(POLY_FT4, x0)), 0);
    EXPECT_EQ(p->code, CODE_TEXTURED_QUAD_SEMI);
  }
  // The first call draws 1024 units off the centre; later calls come closer.
  s.Run(31);
  q = QuadsFrom(0);
  ASSERT_EQ(q.size(), 6u);
  // 1 + 31 + 110 = frame 142. The fold up ends on 77 and the 64 sway frames end on 141, so this is
  // the first frame of folding down.
  s.Run(45 + 64 + 1);  // the first call of the fold down: 255 .. 250
  q = QuadsFrom(0);
  ASSERT_EQ(q.size(), 6u);
  // On that frame quad i takes red 255 - i, so quads 0 to 5 read 255 down to 250.
  for (int i = 0; i < 6; ++i) EXPECT_EQ(q[static_cast<std::size_t>(i)]->r0, 255 - i);
  s.Run(43);  // the 44th: black from the 43rd on
  // A sum of zero means all three channels are zero.
  for (const POLY_FT4* p : QuadsFrom(0)) EXPECT_EQ(p->r0 + p->g0 + p->b0, 0);
}

// The first box's faces on frames 1..200, with a second box started on the
// same tile before frame `second` (0: none).
std::vector<std::vector<BoxFace>> FirstBoxFaces(int second) {
  EffectRunOptions o = EffectScene::Kind(KIND_FOLDING_BOX);
  // Queues a second folding box to start at frame `second` on the same tile.
  if (second) o.thens = {{second, KIND_FOLDING_BOX}};
  EffectScene s(o);
  s.Run();
  GameObject* box = s.Runner().Root();
  std::vector<std::vector<BoxFace>> out;
  if (!box) return out;
  out.push_back(FacesOf(box));
  for (int f = 2; f <= 200; ++f) {
    s.Run();
    out.push_back(FacesOf(box));
  }
  // The live count goes up by one on that frame, which shows the second box really started.
  if (second) EXPECT_EQ(s.Frame(second).live, s.Frame(second - 1).live + 1) << "the second box runs";
  return out;
}

TEST(KS_EDITION_NAME(FigureEffects), ASecondBoxLeavesTheFirstBoxsFacesAlone) {
  const std::vector<std::vector<BoxFace>> alone = FirstBoxFaces(0);
  const std::vector<std::vector<BoxFace>> two = FirstBoxFaces(60);
  ASSERT_EQ(alone.size(), 200u);
  ASSERT_EQ(two.size(), 200u);
  // Any difference on any of the 200 frames would mean the two boxes share face state.
  for (std::size_t f = 0; f < alone.size(); ++f) ASSERT_TRUE(SameFaces(alone[f], two[f])) << "frame " << f + 1;
}

TEST(KS_EDITION_NAME(FigureEffects), TheTextureScrollsOneTexelAFrameAndWrapsEvery32) {
  EffectScene s(EffectScene::Kind(KIND_FOLDING_BOX));
  // Each case holds {frame, u, v}: u = (frame - 1) mod 32 and v = 128 + u. For example, frame 40
  // gives 39 mod 32 = 7 and v = 135, and frame 33 wraps back to 0 and 128.
  const int cases[][3] = {{1, 0, 128}, {2, 1, 129}, {32, 31, 159}, {33, 0, 128}, {40, 7, 135}};
  int ran = 0;
  for (const auto& c : cases) {
    s.Run(c[0] - ran);
    ran = c[0];
    EXPECT_EQ(SpriteRect[FOLDING_BOX_SPRITE].u, c[1]) << "frame " << c[0];
    EXPECT_EQ(SpriteRect[FOLDING_BOX_SPRITE].v, c[2]) << "frame " << c[0];
    EXPECT_EQ(SpriteRect[FOLDING_BOX_SPRITE].w, 31);
  }
}

TEST(KS_EDITION_NAME(FigureEffects), TheOrbDrawsEightyQuadsEveryFrameAndNeverEndsByItself) {
  EffectRunOptions o = EffectScene::Kind(KIND_DEFORMED_ORB);
  o.fields = {{"size", 128}, {"a1", 300}};
  EffectScene s(o);
  s.Run(40);
  EXPECT_TRUE(s.FramesWith("end").empty());
  for (const EffectFrame& f : s.Frames()) EXPECT_EQ(f.quads, ORB_QUADS) << "frame " << f.frame;
  EXPECT_EQ(s.Frame(40).done, 0u);
  // Frames 1 and 2 show the same draws figure, which the test takes to mean the mesh passes draw
  // only on the first call.
  EXPECT_GT(s.Frame(1).draws, 700) << "the mesh's passes draw on the first call";
  EXPECT_EQ(s.Frame(2).draws, s.Frame(1).draws) << "and only then";
}

TEST(KS_EDITION_NAME(FigureEffects), TheSameSeedBuildsTheSameMeshAndAnotherSeedAnother) {
  std::vector<SVECTOR> first, again, other;
  auto build = [](u32 seed, std::vector<SVECTOR>* out) {
    // The mesh is built from the random generator, so reseeding first makes a build repeatable.
    PC_SetRandSeed(seed);
    BuildDeformedOrbMesh();
    out->assign(gDeformedOrbMesh, gDeformedOrbMesh + ORB_VERTICES);
  };
  build(1, &first);
  build(1, &again);
  build(2, &other);
  auto same = [](const std::vector<SVECTOR>& a, const std::vector<SVECTOR>& b) {
    return std::memcmp(a.data(), b.data(), a.size() * sizeof(SVECTOR)) == 0;
  };
  EXPECT_TRUE(same(first, again));
  EXPECT_FALSE(same(first, other));
  // On each ring, vertex 8 repeats vertex 0, so the ring closes on itself.
  for (int i = 0; i < ORB_RINGS; ++i) {
    const SVECTOR& v0 = first[static_cast<std::size_t>(i * ORB_RING_VERTICES)];
    const SVECTOR& v8 = first[static_cast<std::size_t>(i * ORB_RING_VERTICES + 8)];
    EXPECT_TRUE(v0.vx == v8.vx && v0.vy == v8.vy && v0.vz == v8.vz) << "ring " << i << " closes";
  }
  // Roughened, yet still a ball about its centre: the poles stay apart.
  EXPECT_LT(first[0].vz, -250);
  // Vertex 0 (ring 0) and the first vertex of ring 10 stay more than 250 apart on either side of
  // zero on vz.
  EXPECT_GT(first[static_cast<std::size_t>(10 * ORB_RING_VERTICES)].vz, 250);
}

TEST(KS_EDITION_NAME(FigureEffects), SizeZeroCollapsesEveryCornerOntoThePosition) {
  EffectRunOptions o = EffectScene::Kind(KIND_DEFORMED_ORB);
  // a1 and a3 are nonzero, but with size 0 every corner of all ORB_QUADS quads lands on the same
  // screen point.
  o.fields = {{"size", 0}, {"a1", 700}, {"a3", 200}};
  EffectScene s(o);
  s.Run(1);
  const std::vector<const POLY_FT4*> q = QuadsFrom(0);
  ASSERT_EQ(q.size(), static_cast<std::size_t>(ORB_QUADS));
  for (const POLY_FT4* p : q) {
    EXPECT_TRUE(p->x0 == q[0]->x0 && p->x1 == q[0]->x0 && p->x2 == q[0]->x0 && p->x3 == q[0]->x0);
    EXPECT_TRUE(p->y0 == q[0]->y0 && p->y1 == q[0]->y0 && p->y2 == q[0]->y0 && p->y3 == q[0]->y0);
    EXPECT_EQ(p->r0, 128) << "no orientation: the full grey";
  }
}

TEST(KS_EDITION_NAME(FigureEffects), GreysStepBy16From128To32AndSitHigherInTacticalMode) {
  struct Case {
    s32 tactical;
    int top, bottom;
  };
  // Each case gives {tactical, top, bottom}. With tactical mode off the greys run from 128 down to
  // 32; with it on they run from 192 down to 96.
  for (const Case& c : {Case{0, 128, 32}, Case{1, 192, 96}}) {
    std::set<int> greys;
    for (int a1 : {0, 512, 1100, 2600}) {
      EffectRunOptions o = EffectScene::Kind(KIND_DEFORMED_ORB);
      o.fields = {{"size", 128}, {"a1", a1}, {"a2", a1 / 2}, {"a3", 3 * a1 / 4}};
      EffectScene s(o);
      // Set after the scene is built, because the fixture's start-up turns tactical mode off. It
      // is put back to 0 below so later tests start with it off.
      gTacticalMode = c.tactical;  // after the fixture's start-up, which sets it off
      s.Run(1);
      for (const POLY_FT4* p : QuadsFrom(0)) {
        EXPECT_TRUE(p->r0 == p->g0 && p->g0 == p->b0);
        greys.insert(p->r0);
      }
    }
    gTacticalMode = 0;
    ASSERT_FALSE(greys.empty());
    EXPECT_LE(*greys.rbegin(), c.top) << c.tactical;
    EXPECT_GE(*greys.begin(), c.bottom) << c.tactical;
    EXPECT_GT(greys.size(), 3u) << "the orientation shades the faces";
    // Every grey must be a multiple of 16 below the top. For example, 128 - 80 = 48 and 48 % 16 =
    // 0.
    for (int g : greys) EXPECT_EQ((c.top - g) % 16, 0) << g;
  }
}

TEST(KS_EDITION_NAME(FigureEffects), ThePrismsDarkenTheMapCircleAndHandOverToTheHitOrDefeatEffect) {
  struct Case {
    u16 kind;
    int spawnAt;      // the frame the relay's 193 appears, or 0
    u16 followUp;
  };
  for (const Case& c : {Case{KIND_ORBITING_PRISMS, 0, KIND_TARGET_EFFECT},
                        Case{KIND_ORBITING_PRISMS_DEFEAT, 1, KIND_DEFEAT_EFFECT}}) {
    EffectScene s(EffectScene::Kind(c.kind));
    s.Run(200);
    if (c.spawnAt) EXPECT_EQ(s.FramesWith("spawn 193"), std::vector<int>{c.spawnAt});
    // Both variants hand over to their follow-up on frame 191. Only the defeat variant also spawns
    // the relay kind 193, on frame 1.
    EXPECT_EQ(s.FramesWith("spawn " + std::to_string(c.followUp)), std::vector<int>{191}) << c.kind;
    const struct {
      int frame, tint;
    } tints[] = {{1, 125}, {2, 122}, {32, 32}, {100, 32}, {164, 32}, {165, 35}, {196, 128}};
    for (const auto& t : tints) EXPECT_EQ(s.Frame(t.frame).tint[0], t.tint) << c.kind << " frame " << t.frame;
    // The figure's own quads (the follow-up draws beside it from 191 on).
    for (int f = 1; f <= 190; ++f) ASSERT_EQ(s.Frame(f).quads, 10) << c.kind << " frame " << f;
  }
  EffectScene s(EffectScene::Kind(KIND_ORBITING_PRISMS));
  // The plain prisms end on frame 196, the frame the tint is back at 128.
  EXPECT_EQ(s.RunToEnd(300), 196);
}

TEST(KS_EDITION_NAME(FigureEffects), FrameOneOfThePrismsDrawsAtRadiusSixAndOrbitEight) {
  EffectScene s(EffectScene::Kind(KIND_ORBITING_PRISMS));
  s.Run(1);
  const OrbitingPrisms* p = ObjectView<OrbitingPrisms>(s.Runner().Root());
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->radius, 6);
  EXPECT_EQ(p->orbit, 8);
  // Four triangles (two corners on one point) and six joins.
  const std::vector<const POLY_FT4*> q = QuadsFrom(0);
  ASSERT_EQ(q.size(), 10u);
  for (int k = 0; k < 4; ++k) {
    const POLY_FT4* t = q[static_cast<std::size_t>(k)];
    // A quad whose first two corners coincide is drawn as a triangle. The first four of the ten
    // quads are these triangles and the other six are the joins.
    EXPECT_TRUE(t->x0 == t->x1 && t->y0 == t->y1) << "triangle " << k;
  }
}

TEST(KS_EDITION_NAME(FigureEffects), PrismsWithNoUnitOrNoRoomForTheRelayEndTheWaitAtOnce) {
  {
    EffectRunOptions o = EffectScene::Kind(KIND_ORBITING_PRISMS);
    o.row = 0;
    o.column = 0;
    EffectScene s(o);
    EXPECT_EQ(s.RunToEnd(5), 1);
    EXPECT_EQ(s.Frame(1).done, 1u);
    // The run ends on frame 1, before any darkening, so the tint is still 128.
    EXPECT_EQ(s.Frame(1).tint[0], 128) << "the map keeps its colour";
  }
  {
    EffectRunOptions o = EffectScene::Kind(KIND_ORBITING_PRISMS_DEFEAT);
    // With no free object slots the relay cannot be spawned, and the defeat prisms still set done
    // on frame 1.
    o.freeSlots = 0;
    EffectScene s(o);
    s.Run(3);
    EXPECT_EQ(s.Frame(1).done, 1u) << "the relay's figure could not start";
  }
}

}  // namespace
}  // namespace KS_EDITION_NS
