// The hit and defeat effects on a small fixture: how long each lives, what
// it leaves hidden and when it ends the handshake, the ends when nothing is
// on the tile, the flash brightness, the sparks beside the unit and the
// burst pieces thrown by the flash burst.
#include "logic/effects/hit_effects.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "logic/stage/stage_grids.h"
#include "logic/core/game_state.h"
#include "logic/core/effect_handshake.h"
#include "logic/effects/sprite_burst.h"
#include "logic/effects/unit_glows.h"
#include "logic/render/map_view.h"
#include "tests/logic/render/ot_capture.h"
#include "tools/battlefixture/battle_fixture.h"

#define HitDefeat KS_EDITION_NAME(HitDefeat)

namespace KS_EDITION_NS {
namespace {

// Unit 1 on (0, 1), unit 2 on (1, 0).
const char* const kHitField = "0 0@1 0\n0@2 0 0\n";

class HitDefeat : public ::testing::Test {
 protected:
  void SetUp() override { Load(kHitField); }
  void Load(const std::string& text) {
    ASSERT_TRUE(f.Load(text)) << f.Error();
    winOriginX = winOriginZ = 0;
    viewColumns = static_cast<s16>(f.Columns());
    viewRows = static_cast<s16>(f.Rows());
    SetUpCaptureCamera(300);
    effectDone = 0;
  }
  GameObject* Spawn(u16 kind, int row, int column) {
    GameObject* o = SpawnObject();
    o->kind = kind;
    o->x = static_cast<s16>(column << 8);
    o->z = static_cast<s16>(row << 8);
    f.Mark();
    return o;
  }
  void Frame() {
    StartCaptureFrame();
    f.RunFrames(1);
  }
  // Frames until `o` stops being of its kind; the frame that first ended
  // with effectDone 1 (0: none) in *done.
  int RunToEnd(GameObject* o, int* done = nullptr, int limit = 300) {
    const u16 kind = o->kind;
    if (done) *done = 0;
    for (int frame = 1; frame <= limit; ++frame) {
      Frame();
      if (done && *done == 0 && effectDone == 1) *done = frame;
      if (o->kind != kind) return frame;
    }
    return -1;
  }
  int SpawnsOf(u16 kind) { return f.SpawnCount(kind); }
  u8 Hidden(int id) { return Drawn(f.Unit(id)->spriteObject)->hidden; }
  BattleFixture f;
};

TEST_F(HitDefeat, LifetimesHandshakesAndWhatIsLeftHidden) {
  struct Case {
    u16 kind;
    s16 speed;
    int freed;  // the frame the effect is gone
    int done;   // the frame effectDone became 1; 0 never
    u8 hidden;  // unit 1 afterwards
  } cases[] = {
      {KIND_TARGET_EFFECT, 0, 31, 31, 0},
      {KIND_DEFEAT_EFFECT, 0, 31, 31, 1},
      {KIND_UNIT_VANISH_SIGNAL, 0, 17, 17, 1},
      {KIND_UNIT_VANISH_SIGNAL, 256, 13, 13, 1},
      {KIND_UNIT_VANISH_SIGNAL, 3072, 2, 2, 1},
      {KIND_UNIT_VANISH_SIGNAL, 5000, 1, 1, 1},
      {KIND_UNIT_VANISH_SIGNAL, -3, 17, 17, 1},  // a negative speed is the default
      {KIND_UNIT_FLASH_OVERLAY, 0, 15, 0, 0},
      {KIND_UNIT_FLASH_SPARKS, 0, 15, 0, 0},
      {KIND_UNIT_FLASH_BURST, 0, 23, 0, 0},
      {KIND_SPRITE_BURST, 0, 32, 0, 0},
      {KIND_GREY_SPRITE_BURST, 0, 32, 0, 0},
      {KIND_DRIFTING_SPRITE_BURST, 0, 32, 0, 0},
  };
  for (const Case& c : cases) {
    SetUp();
    GameObject* o = Spawn(c.kind, 0, 1);
    ObjectView<HitEffect>(o)->speed = c.speed;
    int done = 0;
    EXPECT_EQ(RunToEnd(o, &done), c.freed) << c.kind << " speed " << c.speed;
    EXPECT_EQ(done, c.done) << c.kind << " speed " << c.speed;
    EXPECT_EQ(Hidden(1), c.hidden) << c.kind << " speed " << c.speed;
    // Its children end too, and every drawing record it took is given
    // back: the two units' sprites are all that is left.
    for (int i = 0; i < 45; ++i) Frame();
    int left = 0;
    for (const GameObject& g : ObjectPool) left += g.kind != 0;
    EXPECT_EQ(left, 2) << c.kind << " speed " << c.speed;
  }
}

TEST_F(HitDefeat, NothingOnTheTileEndsAtOnce) {
  struct Case {
    u16 kind;
    u32 done;
  } cases[] = {
      {KIND_TARGET_EFFECT, 1},      {KIND_DEFEAT_EFFECT, 1},     {KIND_UNIT_VANISH_SIGNAL, 1},
      {KIND_UNIT_FLASH_OVERLAY, 0}, {KIND_UNIT_FLASH_SPARKS, 0}, {KIND_OBJECT_FLASH_SPARKS, 0},
      {KIND_UNIT_FLASH_BURST, 0},
  };
  for (const Case& c : cases) {
    SetUp();
    GameObject* o = Spawn(c.kind, 1, 2);  // an empty tile, no link
    Frame();
    EXPECT_EQ(o->kind, 0) << c.kind;
    EXPECT_EQ(effectDone, c.done) << c.kind;
    EXPECT_TRUE(f.Spawns().empty()) << c.kind;
    EXPECT_TRUE(f.SoundWords().empty()) << c.kind;
    EXPECT_EQ(Hidden(1) + Hidden(2), 0) << c.kind;
  }
}

TEST_F(HitDefeat, HitAndDefeatShakeAndShowThePanelOnTheirTile) {
  for (u16 kind : {KIND_TARGET_EFFECT, KIND_DEFEAT_EFFECT}) {
    SetUp();
    Spawn(kind, 0, 1);
    Frame();
    EXPECT_EQ(SpawnsOf(24), 1) << kind;
    EXPECT_EQ(SpawnsOf(33), 1) << kind;
    EXPECT_EQ(SpawnsOf(KIND_UNIT_DISSOLVE), kind == KIND_DEFEAT_EFFECT ? 1 : 0) << kind;
    for (const FixtureSpawn& s : f.Spawns())
      if (s.kind == 33 || s.kind == KIND_UNIT_DISSOLVE) {
        EXPECT_EQ(s.x >> 8, 1) << kind;
        EXPECT_EQ(s.z >> 8, 0) << kind;
      }
  }
}

TEST_F(HitDefeat, FlashBurstThrowsItsPiecesAndFlashesItsLink) {
  struct Case {
    int map;
    bool linked;
    u16 piece;
  } cases[] = {{10, false, KIND_SPRITE_BURST}, {32, false, KIND_DRIFTING_SPRITE_BURST}, {10, true, KIND_SPRITE_BURST}};
  for (const Case& c : cases) {
    SetUp();
    gState.mapNum = static_cast<u8>(c.map);
    GameObject* o = Spawn(KIND_UNIT_FLASH_BURST, 0, 1);
    if (c.linked) ObjectView<HitEffect>(o)->link = f.Unit(2)->spriteObject;
    const int flashed = c.linked ? 2 : 1, other = c.linked ? 1 : 2;
    Frame();
    EXPECT_EQ(Hidden(flashed), 1) << c.map;
    EXPECT_EQ(Hidden(other), 0) << c.map;
    EXPECT_EQ(RunToEnd(o), 22) << c.map;
    EXPECT_EQ(SpawnsOf(c.piece), 35) << c.map;
    EXPECT_EQ(SpawnsOf(c.piece == KIND_SPRITE_BURST ? KIND_DRIFTING_SPRITE_BURST : KIND_SPRITE_BURST), 0);
    EXPECT_EQ(Hidden(flashed), 0) << c.map;
    EXPECT_EQ(f.SoundWords(), std::vector<s32>{FLASH_BURST_SOUND}) << c.map;
    // Each piece sets out from the flashed object, 64..95 above it.
    const GameObject* at = f.Unit(flashed)->spriteObject;
    for (const FixtureSpawn& s : f.Spawns())
      if (s.kind == c.piece) {
        EXPECT_GE(s.y, at->y + 64) << c.map;
        EXPECT_LE(s.y, at->y + 95) << c.map;
      }
  }
}

// The flash's two copies per call: the additive ghost greyed to 128 - b,
// the plain copy greyed to b.
TEST_F(HitDefeat, FlashBrightnessRisesAfterOneDarkCall) {
  Spawn(KIND_UNIT_FLASH_SPARKS, 0, 1);
  const int expected[] = {0, 0, 32, 64, 96, 128, 128, 128};
  for (int b : expected) {
    Frame();
    ASSERT_GE(gPrimCount, 2);
    const POLY_FT4& ghost = gPrimBuffer->prims[0];
    const POLY_FT4& plain = gPrimBuffer->prims[1];
    EXPECT_EQ(ghost.r0, 128 - b);
    EXPECT_EQ(ghost.code, CODE_TEXTURED_QUAD_SEMI) << "the ghost is additive";
    EXPECT_EQ(plain.r0, b);
    EXPECT_EQ(plain.b0, b);
  }
}

TEST_F(HitDefeat, SparksStartBesideTheUnitItsFacingGives) {
  struct Case {
    u16 facing;
    int dx, dz;
  } cases[] = {{0, 0, 32}, {1024, 32, 0}, {2048, 0, -32}, {3072, -32, 0}, {512, 0, 0}};
  for (const Case& c : cases) {
    SetUp();
    GameObject* unit = f.Unit(1)->spriteObject;
    Drawn(unit)->facing = c.facing;
    Spawn(KIND_UNIT_FLASH_SPARKS, 0, 1);
    Frame();
    int sparks = 0;
    for (GameObject& g : ObjectPool) {
      if (g.kind != KIND_RISING_SPARK) continue;
      ++sparks;
      const HitEffect* s = ObjectView<HitEffect>(&g);
      EXPECT_EQ(s->x - unit->x, c.dx) << c.facing;
      EXPECT_EQ(s->z - unit->z, c.dz) << c.facing;
      EXPECT_EQ(s->y, unit->y + 224) << c.facing;
      // Off the four map facings nothing flings the spark sideways.
      if (c.dx == 0 && c.dz == 0) EXPECT_EQ(s->ax | s->az | s->ay, 0) << c.facing;
    }
    EXPECT_EQ(sparks, 8) << c.facing;
  }
}

TEST_F(HitDefeat, TheObjectFlashMarksAndShowsTheObjectItWasHanded) {
  GameObject* o = Spawn(KIND_OBJECT_FLASH_SPARKS, 1, 2);
  GameObject* target = f.Unit(2)->spriteObject;
  Drawn(target)->facing = 1024;
  ObjectView<HitEffect>(o)->link = target;
  Frame();
  EXPECT_EQ(Drawn(target)->facing, 1);
  EXPECT_EQ(Drawn(target)->hidden, 1);
  EXPECT_EQ(ObjectView<HitEffect>(o)->link, nullptr);
  EXPECT_EQ(SpawnsOf(KIND_RISING_SPARK), 8);
  EXPECT_EQ(RunToEnd(o), 14);
  EXPECT_EQ(Drawn(target)->hidden, 0);
}

TEST_F(HitDefeat, BurstPiecesTakeTheirDrawsAndColours) {
  struct Case {
    u16 kind;
    int minDraws, maxDraws;  // 686 draws its random start frame first
    bool red;
    int drift;  // x moved by frame 32
  } cases[] = {
      {KIND_SPRITE_BURST, 33, 33, true, 0},
      {KIND_GREY_SPRITE_BURST, 34, 34, false, 0},  // one more: its start frame
      {KIND_DRIFTING_SPRITE_BURST, 33, 33, true, -48 * 32},
  };
  for (const Case& c : cases) {
    SetUp();
    GameObject* o = Spawn(c.kind, 1, 1);
    o->x = 300;
    Frame();
    EXPECT_GE(f.Draws(), c.minDraws) << c.kind;
    EXPECT_LE(f.Draws(), c.maxDraws) << c.kind;
    const auto quads = CaptureOt(gPrimBuffer->ot);
    ASSERT_EQ(quads.size(), 8u) << c.kind;
    // The first frame draws all eight at the origin.
    for (const LinkedQuad& q : quads) {
      EXPECT_EQ(q.quad->x0, quads[0].quad->x0) << c.kind;
      EXPECT_EQ(q.quad->y0, quads[0].quad->y0) << c.kind;
      if (c.red) {
        EXPECT_GE(q.quad->r0, 64) << c.kind;
        EXPECT_LT(q.quad->r0, 160) << c.kind;
        EXPECT_EQ(q.quad->g0, 0) << c.kind;
      } else {
        EXPECT_EQ(q.quad->r0, 128) << c.kind;
        EXPECT_EQ(q.quad->g0, 128) << c.kind;
      }
    }
    for (int i = 2; i <= 31; ++i) Frame();
    EXPECT_EQ(o->kind, c.kind) << "alive through frame 31";
    EXPECT_EQ(o->x, 300 + c.drift * 31 / 32) << c.kind;
    Frame();
    EXPECT_EQ(o->kind, 0) << c.kind;
  }
}

}  // namespace
}  // namespace KS_EDITION_NS
