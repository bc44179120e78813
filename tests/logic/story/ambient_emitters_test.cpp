// The ambient emitters on fixture maps: the puff cadence and how a puff
// fades, the rain showers and where drops splash, the swirl's turn, and the
// looping sprite that outlives its anchor object.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "host/gte/gte.h"
#include "logic/stage/stage_grids.h"
#include "logic/core/display_buffers.h"
#include "logic/core/game_object.h"
#include "logic/core/object_views.h"
#include "logic/render/map_view.h"
#include "logic/story/ambient_emitters.h"
#include "tests/logic/render/ot_capture.h"
#include "tools/battlefixture/battle_fixture.h"

namespace KS_EDITION_NS {
namespace {

// Reads an object's fields through the AmbientPiece layout, which the tests use to inspect
// emitter, puff, splash, swirl and loop-sprite state.
const AmbientPiece* PieceOf(const GameObject* o) { return ObjectView<AmbientPiece>(o); }

// Frames (from 1) in which objects of `kind` appeared, one entry per object.
std::vector<int> AppearanceFrames(BattleFixture& f, u16 kind, int frames) {
  std::vector<int> out;
  for (int frame = 1; frame <= frames; ++frame) {
    // Marking before each single-frame run limits Spawns to what that frame created, so a frame
    // that spawns two objects of the kind contributes its number twice.
    f.Mark();
    f.RunFrames(1);
    for (const FixtureSpawn& s : f.Spawns())
      if (s.kind == kind) out.push_back(frame);
  }
  return out;
}

// Object 302 stands at x 384, the middle of column 1, whose cell is ^2; the emitter's expected y
// of 2 * 128 + 64 = 320 ties its height to that cell.
TEST(KS_EDITION_NAME(AmbientEmitters), PuffsComeEvery28FramesAboveTheMeshLevel) {
  BattleFixture f;
  ASSERT_TRUE(f.Load("0 0^2\nmesh\nobject 302 384 128\n")) << f.Error();
  // 84 frames cover exactly three periods: puffs come in frames 28, 56 and 84, and none comes in
  // the first frame.
  const std::vector<int> frames = AppearanceFrames(f, KIND_RISING_PUFF, 84);
  EXPECT_EQ(frames, (std::vector<int>{28, 56, 84}));
  const GameObject* emitter = FindKind(KIND_PUFF_SOURCE);
  EXPECT_EQ(emitter->y, 2 * 128 + 64);
  const GameObject* puff = FindKind(KIND_RISING_PUFF);
  EXPECT_EQ(puff->x, 384);
  // The puff takes the emitter's x of 384.
  EXPECT_EQ(PieceOf(puff)->riseSpeed, 6);
}

TEST(KS_EDITION_NAME(AmbientEmitters), PuffsAndSplashesFadeOverThirtyTwoFrames) {
  // Both kinds fade the same way: frame n + 1 draws r0 = 128 - 4n, so the 32nd frame draws 4, and
  // the square's half-size grows from 32 to 2 * 31 + 32 = 94.
  struct Case {
    u16 kind;
    s16 sprite;
    int startY, rise;  // y after the first call, per-frame rise
  } cases[] = {{KIND_RISING_PUFF, 131, 0, 0}, {KIND_RAIN_SPLASH, 134, 256 + 4, 0}};
  for (const Case& c : cases) {
    BattleFixture f;
    ASSERT_TRUE(f.Load("4^2\nobject " + std::to_string(c.kind) + " 128 128\n")) << f.Error();
    // The geometry set-up gives the piece a projection, so its quad lands in the ordering table
    // that CaptureOt walks.
    InitGeom();
    SetGeomOffset(160, 120);
    SetGeomScreen(512);
    CameraAtDepth(300);
    GameObject* o = FindKind(c.kind);
    for (int n = 0; n < PIECE_FRAMES; ++n) {
      // Starting a capture before each frame means the ordering table holds only that frame's
      // primitives, so exactly one quad is expected.
      StartCaptureFrame();
      f.RunFrames(1);
      const auto quads = CaptureOt(gPrimBuffer->ot);
      ASSERT_EQ(quads.size(), 1u) << c.kind << " frame " << n + 1;
      EXPECT_EQ(quads[0].quad->r0, 128 - 4 * n) << c.kind << " frame " << n + 1;
      EXPECT_EQ(quads[0].quad->g0, quads[0].quad->r0);
      const AmbientPiece* p = PieceOf(o);
      EXPECT_EQ(p->corners[0], 128 - (2 * n + 32)) << c.kind;  // a square of half-size 2n + 32
      EXPECT_EQ(p->corners[9], 128 + (2 * n + 32)) << c.kind;
      // With no rise, y keeps its first value through all 32 frames: 0 for the puff, 256 + 4 for
      // the splash on the 4^2 cell.
      EXPECT_EQ(o->y, c.startY) << c.kind;
    }
    EXPECT_EQ(PieceOf(o)->spriteId, c.sprite);
    // After the loop's last run the piece's slot reads kind 0.
    EXPECT_EQ(o->kind, 0) << c.kind << " is gone after its 32nd frame";
  }
}

TEST(KS_EDITION_NAME(AmbientEmitters), RainFallsInShowersOfEightAtItsPace) {
  struct Case {
    u16 kind;
    int maxGap;
  } cases[] = {{KIND_RAIN, 2}, {KIND_LIGHT_RAIN, 5}};
  for (const Case& c : cases) {
    BattleFixture f;
    // The seed fixes the random stream, so the shower frames and the longest gap come out the same
    // on each run.
    ASSERT_TRUE(f.Load("0\nseed 11\nobject " + std::to_string(c.kind) + " 0 0\n")) << f.Error();
    std::vector<int> showers;  // frames with drops, each frame's count checked
    std::vector<int> gaps;
    for (int frame = 1; frame <= 40; ++frame) {
      f.Mark();
      f.RunFrames(1);
      int drops = 0;
      for (const FixtureSpawn& s : f.Spawns()) {
        if (s.kind != KIND_RAIN_DROP) continue;
        ++drops;
        // Every drop must start inside the x range 0..6143 and the z range 0..3071.
        EXPECT_GE(s.x, 0);
        EXPECT_LT(s.x, 6144);
        EXPECT_GE(s.z, 0);
        EXPECT_LT(s.z, 3072);
      }
      if (drops == 0) continue;
      EXPECT_EQ(drops, RAIN_DROPS) << c.kind << " frame " << frame;
      // Gaps are differences between shower frames that follow each other: showers in frames 1, 3
      // and 8 give gaps 2 and 5.
      if (!showers.empty()) gaps.push_back(frame - showers.back());
      showers.push_back(frame);
    }
    ASSERT_FALSE(showers.empty());
    EXPECT_EQ(showers.front(), 1) << "the first shower comes on the first call";
    int longest = 0;
    for (int g : gaps) longest = std::max(longest, g);
    EXPECT_EQ(longest, c.maxGap) << c.kind;
  }
}

TEST(KS_EDITION_NAME(AmbientEmitters), DropsSplashOnlyOnWaterInView) {
  struct Case {
    const char* what;
    int column;
    int windowOrigin;
    bool splash;
  } cases[] = {
      {"water in view", 1, 0, true},
      {"dry ground", 0, 0, false},
      {"water outside the view window", 1, 2, false},
  };
  for (const Case& c : cases) {
    BattleFixture f;
    // The drop's x is column * 256 + 128, the middle of that cell: 384 for column 1, the 4^1 cell,
    // and 128 for the dry 0^1 cell.
    ASSERT_TRUE(f.Load("0^1 4^1 4\nobject 677 " + std::to_string(c.column * 256 + 128) + " 128\n")) << f.Error();
    // Case 3 sets winOriginX to 2, which takes column 1 out of the view window, so its water gives
    // no splash.
    winOriginX = c.windowOrigin;
    GameObject* drop = FindKind(KIND_RAIN_DROP);
    // Raising the drop to y 400 makes it fall and land within the six frames run next.
    drop->y = 400;
    std::vector<int> splashes = AppearanceFrames(f, KIND_RAIN_SPLASH, 6);
    EXPECT_EQ(FindKind(KIND_RAIN_DROP)->kind, 0) << c.what << ": the drop lands";
    EXPECT_EQ(splashes.size(), c.splash ? 1u : 0u) << c.what;
    // 128 + 4 matches column 1's one level, as 256 + 4 matches the two levels in the fade test.
    if (c.splash) EXPECT_EQ(FindKind(KIND_RAIN_SPLASH)->y, 128 + 4) << c.what;
  }
}

TEST(KS_EDITION_NAME(AmbientEmitters), SwirlCirclesItsAnchorAndWraps) {
  BattleFixture f;
  ASSERT_TRUE(f.Load("0 0\n0 0^2@1\nobject 675 0 0 link=20\n")) << f.Error();
  GameObject* swirl = FindKind(KIND_SWIRL_RINGS);
  const GameObject* anchor = f.Unit(1)->spriteObject;
  f.RunFrames(1);
  EXPECT_EQ(swirl->x, anchor->x);
  EXPECT_EQ(swirl->z, anchor->z);
  EXPECT_EQ(PieceOf(swirl)->swirlBaseY, 256);
  // After the first frame the link reads null, while the swirl already sits on the anchor's x and
  // z and has a base y of 256.
  EXPECT_EQ(ObjectView<LinkedEffect>(swirl)->link, nullptr);
  std::vector<int> palettes;
  int radius = PieceOf(swirl)->swirlRadius;
  for (int step = 2; step <= 56; ++step) {
    palettes.push_back(PieceOf(swirl)->palette);
    f.RunFrames(1);
    // The radius never shrinks from one frame to the next.
    EXPECT_GE(PieceOf(swirl)->swirlRadius, radius);
    radius = PieceOf(swirl)->swirlRadius;
  }
  EXPECT_EQ(PieceOf(swirl)->swirlPhase, 1008);
  EXPECT_EQ(palettes[0], 3);
  EXPECT_EQ(palettes[1], 4);  // phase 18: (18 >> 4) & 3 = 1
  EXPECT_EQ(palettes[3], 9);  // phase 54
  f.RunFrames(1);
  // The phase climbs by 18 per frame, so 1008 + 18 = 1026 passes 1023 and wraps to 0.
  EXPECT_EQ(PieceOf(swirl)->swirlPhase, 0) << "1026 passes 1023";
  EXPECT_GT(radius, 480);  // growing toward 512
  EXPECT_LT(radius, 512);
}

TEST(KS_EDITION_NAME(AmbientEmitters), LoopSpriteStaysWhenItsObjectIsKilled) {
  BattleFixture f;
  ASSERT_TRUE(f.Load("0 0@1\nobject 692 0 0 link=20\n")) << f.Error();
  f.RunFrames(1);
  const GameObject* sprite = PieceOf(FindKind(KIND_ANCHORED_LOOP_SPRITE))->sprite;
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->kind, KIND_SPRITE_OBJECT);
  EXPECT_EQ(sprite->x, f.Unit(1)->spriteObject->x);
  // Drawn takes a non-const object, hence the casts on the sprite read through the piece.
  std::vector<int> frames = {Drawn(const_cast<GameObject*>(sprite))->spriteId};
  for (int i = 0; i < 9; ++i) {
    f.RunFrames(1);
    frames.push_back(Drawn(const_cast<GameObject*>(sprite))->spriteId);
  }
  // Each sprite id shows for two frames, from 331 to 334, then the loop starts again at 331.
  EXPECT_EQ(frames, (std::vector<int>{331, 331, 332, 332, 333, 333, 334, 334, 331, 331}));
  KillKind(KIND_ANCHORED_LOOP_SPRITE);
  f.RunFrames(2);
  EXPECT_EQ(sprite->kind, KIND_SPRITE_OBJECT);
  // The last two recorded frames showed 331, so an animated loop would show 332 after two more
  // frames; it stays on 331 and keeps its kind after the owner is killed.
  EXPECT_EQ(Drawn(const_cast<GameObject*>(sprite))->spriteId, 331) << "no longer animated";
}

}  // namespace
}  // namespace KS_EDITION_NS
