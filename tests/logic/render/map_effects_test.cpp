// The small map effects on a flat fixture: the flare's flight, landing,
// hold and fade, the shimmer copies, puffs and their random start, the
// emitters, particles and the delayed sound.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "base/edition.h"
#include "host/start/kernel.h"
#include "logic/core/game_state.h"
#include "logic/core/effect_handshake.h"
#include "logic/render/map_effects.h"
#include "logic/render/map_view.h"
#include "logic/render/sprite_projection.h"
#include "tests/logic/render/ot_capture.h"
#include "tools/battlefixture/battle_fixture.h"

#define MapEffects KS_EDITION_NAME(MapEffects)

namespace KS_EDITION_NS {
namespace {

// Kinds other effects own are freed unrun in the pass that spawned them;
// these tests count them through a handler of their own, and put the real
// handlers back after each test.
int gEffectKindRuns[OBJECT_KIND_COUNT];
void CountAndFree(GameObject* o) {
  ++gEffectKindRuns[o->kind];
  o->kind = 0;
}
const ObjectHandler kRealSparkHandler = ObjectKindTable[KIND_FLARE_SPARK];
const ObjectHandler kRealRingHandler = ObjectKindTable[KIND_FLARE_RING];

class MapEffects : public ::testing::Test {
 protected:
  void SetUp() override {
    for (u16 k : {KIND_FLARE_SPARK, KIND_FLARE_RING}) {
      ObjectKindTable[k] = CountAndFree;
      gEffectKindRuns[k] = 0;
    }
    ASSERT_TRUE(f.Load("0 0 0\n0 0 0\n0 0 0\n")) << f.Error();
    effectDone = 0;
    SetUpCaptureCamera(100);
  }
  void TearDown() override {
    ObjectKindTable[KIND_FLARE_SPARK] = kRealSparkHandler;
    ObjectKindTable[KIND_FLARE_RING] = kRealRingHandler;
  }
  GameObject* Spawn(u16 kind, int column = 1, int row = 1, int y = 0) {
    GameObject* o = SpawnObject();
    o->kind = kind;
    o->x = static_cast<s16>((column << 8) | 0x80);
    o->z = static_cast<s16>((row << 8) | 0x80);
    o->y = static_cast<s16>(y);
    return o;
  }
  void Frame() {
    StartCaptureFrame();
    f.RunFrames(1);
  }
  int SpawnsOf(u16 kind) { return f.SpawnCount(kind); }
  BattleFixture f;
};

TEST_F(MapEffects, FlaresRiseLandHoldAndFade) {
  struct Case {
    u16 kind;
    int landY, landFrame;
    int sparks, ringsPerBurst;
  } cases[] = {
      {KIND_FLARE, 256, 38, 1, 8},
      {KIND_FLARE_HIGH, 448, 35, 0, 8},  // 192 higher, launched 64 higher
      {KIND_FLARE_EFFECT, 448, 19, 0, 0},  // no wait, no rings
  };
  for (const Case& c : cases) {
    SetUp();
    GameObject* o = Spawn(c.kind);
    MapEffect* e = ObjectView<MapEffect>(o);
    int landed = 0, rising = 0, lastY = -1;
    for (int frame = 1; frame <= 80 && !landed; ++frame) {
      Frame();
      if (e->step == 2 && e->phase == 0) {
        if (e->y > lastY && lastY >= 0) ++rising;
        lastY = e->y;
      }
      if (e->phase == 1) landed = frame;
    }
    EXPECT_EQ(landed, c.landFrame) << c.kind;
    EXPECT_EQ(e->y, c.landY) << c.kind;
    EXPECT_EQ(e->size, 12) << c.kind;
    EXPECT_GE(rising, 9) << c.kind;  // vy 64, 58, ..., 4
    EXPECT_EQ(gEffectKindRuns[KIND_FLARE_SPARK], c.sparks) << c.kind;
    EXPECT_EQ(gEffectKindRuns[KIND_FLARE_RING] % 8, 0) << c.kind;
    if (c.ringsPerBurst == 0) EXPECT_EQ(gEffectKindRuns[KIND_FLARE_RING], 0);
    else EXPECT_GE(gEffectKindRuns[KIND_FLARE_RING], 16) << c.kind;
    EXPECT_GT(SpawnsOf(KIND_SHIMMER_BURST), 0) << c.kind;

    for (int i = 0; i < 30; ++i) Frame();  // held at full size
    EXPECT_EQ(e->size, 12);
    EXPECT_EQ(o->kind, c.kind);
    effectDone = 1;
    int frames = 0;
    while (o->kind != 0 && frames < 40) {
      Frame();
      ++frames;
    }
    EXPECT_EQ(frames, 1 + 12 + 1) << c.kind;  // sees the release, shrinks 12, freed the frame after
  }
}

// The ring sparks through their own handler: each of the first ring's
// eight flies straight out along its own direction at 12 a frame, rises
// (vertical speed 8, gravity -2) and falls, and lives its 24 frames.
TEST_F(MapEffects, FlareRingSparksFlyOutRiseFallAndLiveTheirLifetime) {
  ObjectKindTable[KIND_FLARE_RING] = kRealRingHandler;
  GameObject* flare = Spawn(KIND_FLARE);
  struct Spark {
    GameObject* o;
    std::vector<SVECTOR> path;  // x, y, z at the end of each frame seen
    u16 lastTick;
    bool gone = false;
  };
  std::vector<Spark> ring;
  for (int frame = 1; frame <= 80; ++frame) {
    Frame();
    for (Spark& sp : ring) {
      // The same spark while its lifetime counts down one a frame.
      if (sp.gone || (sp.o->kind == KIND_FLARE_RING && sp.o->tick == sp.lastTick - 1)) {
        if (!sp.gone) {
          sp.path.push_back({sp.o->x, sp.o->y, sp.o->z, 0});
          sp.lastTick = sp.o->tick;
        }
        continue;
      }
      sp.gone = true;
    }
    if (!ring.empty()) continue;
    for (GameObject& g : ObjectPool)
      if (g.kind == KIND_FLARE_RING) ring.push_back({&g, {{g.x, g.y, g.z, 0}}, g.tick});
  }
  ASSERT_EQ(ring.size(), 8u) << "the first ring's sparks live past their first frame";
  std::vector<std::pair<int, int>> ends;
  for (const Spark& sp : ring) {
    EXPECT_TRUE(sp.gone);
    EXPECT_EQ(sp.lastTick, 1) << "freed as its lifetime runs out";
    // Frames seen: 24 runs, the first on the frame it was spawned or the
    // next, the last freeing it.
    EXPECT_GE(sp.path.size(), 23u);
    EXPECT_LE(sp.path.size(), 24u);
    int outward = 0, rises = 0, falls = 0, top = sp.path[0].vy;
    for (std::size_t i = 1; i < sp.path.size(); ++i) {
      const auto reach = [&](std::size_t k) {
        const int dx = sp.path[k].vx - flare->x, dz = sp.path[k].vz - flare->z;
        return dx * dx + dz * dz;
      };
      outward += reach(i) > reach(i - 1);
      rises += sp.path[i].vy > sp.path[i - 1].vy;
      falls += sp.path[i].vy < sp.path[i - 1].vy;
      top = std::max<int>(top, sp.path[i].vy);
    }
    EXPECT_EQ(outward, static_cast<int>(sp.path.size()) - 1) << "flies straight out";
    EXPECT_GE(rises, 2);
    EXPECT_GE(falls, 10);
    EXPECT_GT(top, sp.path[0].vy);
    EXPECT_LT(sp.path.back().vy, sp.path[0].vy) << "falls below where it was thrown";
    ends.emplace_back(sp.path.back().vx, sp.path.back().vz);
  }
  std::sort(ends.begin(), ends.end());
  EXPECT_EQ(std::unique(ends.begin(), ends.end()), ends.end()) << "eight directions";
}

TEST_F(MapEffects, FlareDrawsThroughABorrowedRecordAndPutsShapeSevenBack) {
  const SpriteShape before = *SpriteShapes[7];
  GameObject* o = Spawn(KIND_FLARE_EFFECT);
  ObjectView<MapEffect>(o)->childSprite = 212;
  Frame();
  Frame();
  EXPECT_FALSE(CaptureOt(gPrimBuffer->ot).empty());
  EXPECT_EQ(std::memcmp(SpriteShapes[7], &before, sizeof before), 0);
  // The flare's drawing record is freed at once: every sprite record left
  // belongs to a shimmer burst.
  int records = 0, bursts = 0;
  for (const GameObject& g : ObjectPool) {
    records += g.kind == KIND_SPRITE_OBJECT;
    bursts += g.kind == KIND_SHIMMER_BURST;
  }
  EXPECT_EQ(records, bursts);
}

TEST_F(MapEffects, ShimmerCopiesGrowFromOneToFour) {
  GameObject* o = Spawn(KIND_SHIMMER_BURST);
  MapEffect* b = ObjectView<MapEffect>(o);
  GameObject* child = nullptr;
  std::vector<int> copies;  // drawn each frame: the count of the frame before
  for (int frame = 1; frame <= 30 && o->kind != 0; ++frame) {
    const int n = b->step == 0 ? 0 : b->phase;
    Frame();
    if (!child) child = b->child;
    if (o->kind != 0) copies.push_back(n);
  }
  ASSERT_EQ(copies.size(), 18u);  // the spawn frame and 17 drawing frames
  EXPECT_EQ(copies[0], 0);
  EXPECT_EQ(copies[1], 0);
  EXPECT_EQ(copies[2], 1);
  EXPECT_EQ(copies.back(), 4);
  EXPECT_TRUE(std::is_sorted(copies.begin(), copies.end()));
  ASSERT_NE(child, nullptr);
  EXPECT_EQ(child->kind, 0);
}

TEST_F(MapEffects, PuffStartsAtOneOfThreeFrames) {
  struct Expected {
    int sprite, timer;
  } byRemainder[3] = {{113, 2}, {113, 1}, {114, 2}};
  bool seen[3] = {};
  for (u32 seed = 1; seed < 40; ++seed) {
    SetUp();
    PC_SetRandSeed(seed);
    const int r = ConsoleRand() % 3;
    PC_SetRandSeed(seed);
    GameObject* o = Spawn(KIND_PUFF);
    Frame();
    Frame();
    const MapEffect* p = ObjectView<MapEffect>(o);
    EXPECT_EQ(p->spriteId, byRemainder[r].sprite) << seed;
    EXPECT_EQ(p->animTimer, byRemainder[r].timer) << seed;
    EXPECT_EQ(p->blend, 1);
    seen[r] = true;
  }
  EXPECT_TRUE(seen[0] && seen[1] && seen[2]);
}

TEST_F(MapEffects, PuffSlowsDownAndEndsWithItsSequence) {
  GameObject* o = Spawn(KIND_PUFF);
  MapEffect* p = ObjectView<MapEffect>(o);
  p->vx = 40;
  int frames = 0;
  while (o->kind != 0 && frames < 60) {
    Frame();
    ++frames;
  }
  EXPECT_LE(frames, 21);
  EXPECT_GE(frames, 19);
  EXPECT_LT(o->x - ((1 << 8) | 0x80), 40 * 4);  // drag: far less than 40 a frame
  EXPECT_GT(o->x, (1 << 8) | 0x80);
}

TEST_F(MapEffects, EmittersSpawnUntilTheirEnd) {
  ASSERT_TRUE(f.Load("0 0 0\n0 0^2 0\n0 0 0\n")) << f.Error();
  GameObject* puffs = Spawn(KIND_PUFF_EMITTER);
  GameObject* rising = Spawn(KIND_PARTICLE_EMITTER, 0, 0, 100);
  Frame();
  EXPECT_EQ(puffs->y, 2 * 128 + 64);
  EXPECT_EQ(ObjectView<MapEffect>(puffs)->phase, 48);
  for (int i = 0; i < 9; ++i) Frame();
  EXPECT_EQ(SpawnsOf(KIND_PUFF), 27);  // three a frame after the first
  EXPECT_EQ(ObjectView<MapEffect>(puffs)->phase, 48);
  const int particles = SpawnsOf(KIND_RISING_PARTICLE);
  EXPECT_GE(particles, 3);
  EXPECT_LE(particles, 9);
  gState.screenDone = 1;
  Frame();
  EXPECT_NE(puffs->kind, KIND_PUFF_EMITTER);
  EXPECT_EQ(rising->kind, KIND_PARTICLE_EMITTER);  // never ends by itself
}

TEST_F(MapEffects, RisingParticleDriftsAndHidesOutsideTheWindow) {
  winOriginX = winOriginZ = 0;
  viewColumns = viewRows = 2;
  GameObject* o = Spawn(KIND_RISING_PARTICLE, 2, 2);  // outside the 2 x 2 window
  MapEffect* p = ObjectView<MapEffect>(o);
  p->vx = -12;
  p->vy = 12;
  p->ax = -5;
  int frames = 0;
  while (o->kind != 0 && frames < 40) {
    Frame();
    ++frames;
    if (frames == 2) {
      EXPECT_EQ(p->hidden, 1);
      EXPECT_EQ(o->x, ((2 << 8) | 0x80) - 12);
      EXPECT_EQ(p->vx, -17);
    }
  }
  EXPECT_EQ(frames, 22);  // the spawn frame, ten sprites of two frames, and the call that finds the end
}

TEST_F(MapEffects, ParticleLivesItsLifetime) {
  struct Case {
    s16 lifetime;
    int frames;
  } cases[] = {{0, 33}, {5, 6}};
  for (const Case& c : cases) {
    SetUp();
    GameObject* o = Spawn(KIND_PARTICLE);
    MapEffect* p = ObjectView<MapEffect>(o);
    Lifetime(p) = c.lifetime;
    p->vy = 10;
    p->ay = -1;
    int frames = 0;
    while (o->kind != 0 && frames < 60) {
      Frame();
      ++frames;
    }
    EXPECT_EQ(frames, c.frames) << c.lifetime;
  }
}

TEST_F(MapEffects, DelayedSoundFiresOnItsCall) {
  struct Case {
    int delay;
    int call;
  } cases[] = {{0, 1}, {1, 1}, {3, 3}, {0x103, 3}};  // the low byte counts
  for (const Case& c : cases) {
    SetUp();
    GameObject* o = SpawnDelayedSound(0x05E9, 0);
    ASSERT_NE(o, nullptr);
    ObjectView<DelayedSoundView>(o)->delay = static_cast<u16>(c.delay);
    int call = 0;
    while (o->kind != 0 && call < 10) {
      ++call;
      f.RunFrames(1);
      EXPECT_EQ(f.SoundWords().empty(), o->kind != 0) << c.delay;
    }
    EXPECT_EQ(call, c.call) << c.delay;
    EXPECT_EQ(f.SoundWords(), (std::vector<s32>{0x05E9}));
  }
  GameObject* idle = Spawn(KIND_IDLE);
  f.RunFrames(5);
  EXPECT_EQ(idle->kind, KIND_IDLE);
}

}  // namespace
}  // namespace KS_EDITION_NS
