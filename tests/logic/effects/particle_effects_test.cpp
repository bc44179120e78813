// Particle effects: debris bursts and spark puffs (one shared sprite drawn
// per piece), on the two-unit fixture the effects issues share.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/gte/gte.h"
#include "logic/core/object_views.h"
#include "logic/effects/converging_shards.h"
#include "logic/effects/debris_puffs.h"
#include "logic/effects/projectile_particles.h"
#include "logic/effects/rockfall.h"
#include "logic/effects/streak_columns.h"
#include "logic/effects/bursts.h"
#include "logic/render/map_camera.h"
#include "logic/render/tile_height.h"
#include "tests/logic/effects/effect_test_scene.h"

namespace KS_EDITION_NS {
namespace {

// Unit 1 at 3,3 and unit 2 at 3,1; the target list holds 3,3.
constexpr const char* kTwoUnits =
    "0 0 0 0 0\n"
    "0 0 0 0 0\n"
    "0 0 0 0 0\n"
    "0 0@2 0 0@1 0\n"
    "0 0 0 0 0\n"
    "targets 3,3\n";

std::string Seeded(u32 seed) { return std::string(kTwoUnits) + "seed " + std::to_string(seed) + "\n"; }

EffectRunOptions At33(u16 kind) {
  EffectRunOptions o = EffectScene::Kind(kind);
  o.row = 3, o.column = 3;
  return o;
}

TEST(KS_EDITION_NAME(ParticleEffects), DebrisAndPuffsDrawEightPiecesAFrameAndEndOnTime) {
  struct Case {
    const char* what;
    u16 kind;
    int end;                  // the frame it is freed on
    std::vector<int> quads;   // per frame, from frame 1
    int firstDraws;           // ConsoleRand draws by the end of frame 1
  };
  std::vector<int> stream;  // eight puffs of ten frames, one a frame
  for (int f = 1; f <= 17; ++f) stream.push_back(8 * (std::min(f, 8) - std::max(0, f - 10)));
  const Case cases[] = {
      {"debris burst", KIND_DEBRIS_BURST, 11, std::vector<int>(11, 8), 17},
      {"spark puff", KIND_SPARK_PUFF, 10, std::vector<int>(10, 8), 17},
      {"puff stream", KIND_SPARK_PUFF_EMITTER, 11, stream, 17},
  };
  for (const Case& c : cases) {
    for (u32 seed : {1u, 9u}) {
      EffectScene s(At33(c.kind), Seeded(seed));
      s.Run(static_cast<int>(c.quads.size()) + 2);
      const int end = s.FirstFrame([](const EffectFrame& f) {
        for (const std::string& e : f.events)
          if (e == "end") return true;
        return false;
      });
      EXPECT_EQ(end, c.end) << c.what;
      for (std::size_t i = 0; i < c.quads.size(); ++i)
        EXPECT_EQ(s.Frames()[i].quads, c.quads[i]) << c.what << " frame " << i + 1;
      EXPECT_EQ(s.Frames()[c.quads.size()].quads, 0) << c.what << ": nothing after";
      EXPECT_EQ(s.Frame(1).draws, c.firstDraws) << c.what;
      EXPECT_EQ(s.Frames().back().live, 0) << c.what << ": every sprite freed";
    }
  }
}

TEST(KS_EDITION_NAME(ParticleEffects), PuffStreamSpawnsOnItsFirstEightFrames) {
  EffectScene s(At33(KIND_SPARK_PUFF_EMITTER), Seeded(1));
  s.Run(12);
  EXPECT_EQ(s.FramesWith("spawn 214"), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
}

// The sprite is stepped once a frame: every chip of a frame shows the same
// picture, 113 on, held at 122 once the sequence stops; the chips stay at or
// above the start height; sizes lie in their ranges.
TEST(KS_EDITION_NAME(ParticleEffects), PiecesShareAFrameRiseFromTheStartAndKeepTheirSizeRange) {
  struct Case {
    u16 kind;
    int frames, minSize, maxSize;
  };
  for (const Case& c : {Case{KIND_DEBRIS_BURST, 11, 4, 9}, Case{KIND_SPARK_PUFF, 10, 4, 7}}) {
    int smallest = 99, largest = 0;
    for (u32 seed = 1; seed <= 40; ++seed) {
      EffectScene s(At33(c.kind), Seeded(seed));
      DebrisPuff* e = ObjectView<DebrisPuff>(s.Runner().Root());
      const s16 y0 = e->y;
      for (int f = 1; f < c.frames; ++f) {
        s.Run();
        GameObject* sprite = e->sprite;
        EXPECT_EQ(Drawn(sprite)->spriteId, 113 + std::min(f - 1, 9)) << c.kind << " frame " << f;
        EXPECT_GE(sprite->y, y0) << c.kind << " frame " << f;
      }
      for (const DebrisPiece& p : e->pieces) {
        EXPECT_EQ(p.dx * p.dx + p.dz * p.dz >= 125 * 125, true) << "a direction about 128 long";
        EXPECT_GE(p.height, 32);
      }
      smallest = std::min<int>(smallest, e->size), largest = std::max<int>(largest, e->size);
    }
    EXPECT_EQ(smallest, c.minSize) << c.kind;
    EXPECT_EQ(largest, c.maxSize) << c.kind;
  }
}

// The chips move from 128 to 256 units out over the quarter turn, the puff's
// sparks start 160 out; the last puff frame still draws above the start.
TEST(KS_EDITION_NAME(ParticleEffects), PiecesStartAndEndAtTheirDistances) {
  for (u16 kind : {KIND_DEBRIS_BURST, KIND_SPARK_PUFF}) {
    EffectScene s(At33(kind), Seeded(3));
    DebrisPuff* e = ObjectView<DebrisPuff>(s.Runner().Root());
    const int x0 = e->x, y0 = e->y, z0 = e->z;
    s.Run();
    const DebrisPiece last = e->pieces[DEBRIS_PIECES - 1];
    const GameObject* sprite = e->sprite;
    const int expectX = kind == KIND_DEBRIS_BURST ? last.dx : last.dx + (last.dx >> 2);
    EXPECT_EQ(sprite->x - x0, expectX) << kind;
    EXPECT_EQ(sprite->y, y0) << kind << ": at the start height on the first frame";
    // The last frame (the one that frees the effect and its sprite; the
    // records keep what they held).
    s.Run(kind == KIND_DEBRIS_BURST ? 10 : 9);
    if (kind == KIND_DEBRIS_BURST) {
      // p = 1020: nearly the whole quarter turn out and up.
      EXPECT_NEAR(sprite->x - x0, 2 * last.dx, 2);
      EXPECT_NEAR(sprite->z - z0, 2 * last.dz, 2);
      EXPECT_NEAR(sprite->y - y0, last.height, 1);
    } else {
      EXPECT_GT(sprite->y, y0) << "the puff's last frame is still above the start";
      EXPECT_EQ(sprite->y - y0, last.height * rsin(1836) / 4096);
    }
  }
}


// The five bursts, the pop-up with its sound on the fifth, and the blink of
// a defeated target 32 frames after the last burst.
TEST(KS_EDITION_NAME(ParticleEffects), ShardBurstsPopUpAndDefeatTimeline) {
  struct Case {
    const char* what;
    u16 kind;
    int shift;  // the defeat kind turns into the standing one on its first frame
    int done;
    bool blink;
  };
  for (const Case& c : {Case{"standing", KIND_CONVERGING_SHARDS, 0, 67, false},
                        Case{"defeated", KIND_CONVERGING_SHARDS_DEFEAT, 1, 100, true}}) {
    EffectScene s(At33(c.kind), Seeded(1));
    EXPECT_EQ(s.RunToEnd(140), c.done) << c.what;
    std::vector<int> bursts;
    for (int f : {8, 16, 24, 32, 33})
      for (int i = 0; i < 16; ++i) bursts.push_back(f + c.shift);
    EXPECT_EQ(s.FramesWith("spawn 91"), bursts) << c.what;
    EXPECT_EQ(s.FramesWith("spawn 33"), std::vector<int>{33 + c.shift}) << c.what;
    EXPECT_EQ(s.FramesWith("sound 0x05E4"), std::vector<int>{33 + c.shift}) << c.what;
    EXPECT_EQ(s.FramesWith("spawn 62"), c.blink ? std::vector<int>{67} : std::vector<int>{}) << c.what;
    EXPECT_EQ(s.FramesWith("sound 0x05E8"), c.blink ? std::vector<int>{67} : std::vector<int>{}) << c.what;
    EXPECT_EQ(s.Frame(8 + c.shift).draws, 48) << c.what << ": three draws a shard";
    EXPECT_EQ(s.Frame(c.done - 1).done, 0u) << c.what;
  }
}

TEST(KS_EDITION_NAME(ParticleEffects), NothingOnTheTileEndsAtOnceWithDone) {
  struct Case {
    u16 kind;
    int end;
  };
  for (const Case& c : {Case{KIND_CONVERGING_SHARDS, 1}, Case{KIND_CONVERGING_SHARDS_DEFEAT, 2},
                        Case{KIND_INSTANT_CAST_END, 1}}) {
    EffectRunOptions o = EffectScene::Kind(c.kind);
    o.row = 1, o.column = 1;
    EffectScene s(o, Seeded(1));
    EXPECT_EQ(s.RunToEnd(10), c.end) << c.kind;
    EXPECT_EQ(s.Frames().back().done, 1u) << c.kind;
    EXPECT_TRUE(s.FramesWith("spawn 91").empty()) << c.kind;
  }
}

// Every shard of a burst reaches the chest in its computed flight frames,
// sticks there, and follows the unit when it moves.
TEST(KS_EDITION_NAME(ParticleEffects), ShardsFlyToTheChestAndFollowTheUnit) {
  EffectScene s(At33(KIND_CONVERGING_SHARDS), Seeded(5));
  const GameObject* unit = s.Unit(1);
  s.Run(8);
  std::vector<Shard*> shards;
  for (int i = 20; i < OBJECT_POOL_SIZE; ++i)
    if (ObjectPool[i].kind == KIND_SHARD) shards.push_back(ObjectView<Shard>(&ObjectPool[i]));
  ASSERT_EQ(shards.size(), 16u);
  for (const Shard* k : shards) {
    EXPECT_EQ(k->target[0], unit->x);
    EXPECT_EQ(k->target[1], unit->y + 128);
    EXPECT_GE(k->frames, 4) << "at least 384 away, 96 a frame";
    const int dx = k->target[0] - k->x, dy = k->target[1] - k->y, dz = k->target[2] - k->z;
    EXPECT_LE(std::abs(dx - k->velocity[0] * k->frames), k->frames);
    EXPECT_LE(std::abs(dy - k->velocity[1] * k->frames), k->frames);
    EXPECT_LE(std::abs(dz - k->velocity[2] * k->frames), k->frames);
    EXPECT_EQ(k->delay, 1) << "the first four bursts wait two frames: one spent";
    EXPECT_EQ(k->step, 1);
  }
  Shard* first = shards.front();
  while (first->step != 3) s.Run();
  s.Run(2);  // the recoil frame, then one at rest
  const s16 before = first->x;
  s.Unit(1)->x = static_cast<s16>(s.Unit(1)->x + 40);
  s.Run();
  EXPECT_EQ(first->x, before + 40);
}

TEST(KS_EDITION_NAME(ParticleEffects), AShardArrivingOnItsFirstFlightFrameShakesAndSticksItsFrames) {
  EffectScene s(At33(KIND_SHARD), Seeded(1));
  Shard* k = ObjectView<Shard>(s.Runner().Root());
  k->target[0] = static_cast<s16>(k->x + 30), k->target[1] = static_cast<s16>(k->y + 128), k->target[2] = k->z;
  k->velocity[0] = 10, k->velocity[1] = 40;
  k->frames = 5;
  EXPECT_EQ(s.RunToEnd(20), 8);
  EXPECT_EQ(s.FramesWith("spawn 24"), std::vector<int>{2});
  for (int f = 1; f <= 7; ++f) EXPECT_EQ(s.Frame(f).quads, 1) << f;
  EXPECT_EQ(s.Frame(8).quads, 0);
}

TEST(KS_EDITION_NAME(ParticleEffects), FallingSparkStopsOnTheGroundAndLives32Frames) {
  EffectRunOptions o = At33(KIND_FALLING_SPARK);
  o.fields = {{"vx", 12}, {"vy", 20}, {"vz", -6}};
  EffectScene s(o, Seeded(1));
  GameObject* spark = s.Runner().Root();
  const s16 x0 = spark->x;
  EXPECT_EQ(s.RunToEnd(40), 32);
  const s16 ground = TileHeightAt(spark->z >> 8, spark->x >> 8);
  EXPECT_EQ(spark->y, ground);
  // Up 20, 16, .. 4, 0, then down: back at 0 on its 11th frame, under the
  // ground on its 12th, where it stops.
  EXPECT_EQ(spark->x, x0 + 12 * 12);
}


// On any tile the projectile climbs 624 in 13 moves, sheds twelve rings of
// eight on the way down and lands on its 25th move; the effect ends 8
// frames later with effectDone.
TEST(KS_EDITION_NAME(ParticleEffects), ProjectileClimbsShedsTwelveRingsAndLandsOnMove25) {
  constexpr const char* kRaised =
      "0 0 0 0 0\n"
      "0 0^3 0 0 0\n"
      "0 0 0 0 0\n"
      "0 0@2 0 0@1 0\n"
      "0 0 0 0 0\n"
      "seed 1\n";
  struct Case {
    int row, column, ground;
  };
  for (const Case& c : {Case{3, 3, 0}, Case{1, 1, 384}}) {
    EffectRunOptions o = At33(KIND_BURSTING_PROJECTILE);
    o.cursorRow = c.row, o.cursorColumn = c.column;
    EffectScene s(o, kRaised);
    const ProjectilePiece* e = ObjectView<ProjectilePiece>(s.Runner().Root());
    std::vector<int> heights;  // after each move
    int landedOn = -1;
    for (int frame = 1; frame <= 80 && !s.Runner().Ended(); ++frame) {
      const s16 before = e->y;
      const u16 stepBefore = e->step;
      s.Run();
      if (stepBefore == 3 && !s.Runner().Ended()) {
        heights.push_back(e->y);
        if (e->step == 5 && landedOn < 0) landedOn = static_cast<int>(heights.size());
      }
      (void)before;
    }
    ASSERT_GE(heights.size(), 25u) << c.row;
    EXPECT_EQ(heights[11] - c.ground, 624) << "speeds 96 down to 8";
    EXPECT_EQ(heights[12], heights[11]) << "speed 0 on the 13th move, the apex";
    EXPECT_LT(heights[13], heights[12]);
    EXPECT_EQ(landedOn, 25);
    EXPECT_EQ(s.FramesWith("spawn 81").size(), 96u);
    const std::vector<int> rings = s.FramesWith("spawn 81");
    const int last = rings.back();
    EXPECT_EQ(s.FramesWith("end"), std::vector<int>{last + 10});
    EXPECT_EQ(s.Frames().back().done, 1u);
    int pieces = 0;
    for (const GameObject& slot : ObjectPool) pieces += slot.kind == KIND_BOUNCING_DEBRIS;
    EXPECT_EQ(s.Frames().back().live, pieces) << "only its pieces are left";
  }
}

TEST(KS_EDITION_NAME(ParticleEffects), DebrisPieceBouncesAtAQuarterAndGoesAtItsFifthLanding) {
  struct Case {
    long long gravity;
    int bounce;  // upward speed after the first landing
  };
  for (const Case& c : {Case{-1, 1}, Case{-2, 1}, Case{-3, 1}, Case{-4, 1}, Case{-5, 2}, Case{-8, 2}, Case{-17, 5}}) {
    EffectRunOptions o = At33(KIND_BOUNCING_DEBRIS);
    o.fields = {{"gravity", c.gravity}};
    EffectScene s(o, Seeded(1));
    ProjectilePiece* e = ObjectView<ProjectilePiece>(s.Runner().Root());
    e->y = 0;
    s.Run();
    EXPECT_EQ(e->step, 1) << c.gravity << ": landed at once";
    EXPECT_EQ(e->y, 0);
    EXPECT_EQ(e->velocity[1], c.bounce) << c.gravity;
    EXPECT_GT(s.RunToEnd(200), 0) << c.gravity;
    EXPECT_EQ(e->step, 5) << c.gravity;
  }
}

constexpr u16 KIND_EMPTY_PARTICLE_PROBE = 329;  // runs and draws nothing

// The pair follows its object while that slot keeps its kind; when the
// slot changes kind it ends on the next frame.
TEST(KS_EDITION_NAME(ParticleEffects), OrbitPairEndsWhenItsSlotChangesKind) {
  EffectRunOptions o = At33(KIND_ORBIT_SPARK_PAIR);
  o.linkUnit = 1;
  EffectScene s(o, Seeded(1));
  GameObject* unit = s.Unit(1);
  s.Run(3);
  EXPECT_EQ(s.Frame(3).quads, 2);
  unit->kind = 0;  // freed and taken again by the same kind in one frame
  unit->kind = KIND_SPRITE_OBJECT;
  s.Run(2);
  EXPECT_FALSE(s.Runner().Ended());
  unit->kind = KIND_EMPTY_PARTICLE_PROBE;  // the slot went to another kind
  s.Run();
  EXPECT_EQ(s.Frames().back().quads, 0) << "it sees the change and draws no more";
  s.Run();
  EXPECT_TRUE(s.Runner().Ended());
  EXPECT_EQ(s.Frames().back().live, 1) << "only the slot's new object; the record is gone";
  unit->kind = KIND_SPRITE_OBJECT;
}

TEST(KS_EDITION_NAME(ParticleEffects), SmallParticlesEndWithTheirAnimationOrLength) {
  struct Case {
    const char* what;
    u16 kind;
    std::vector<std::pair<std::string, long long>> fields;
    int end, quads;
  };
  const Case cases[] = {
      {"one-shot animation", KIND_ONE_SHOT_ANIMATION, {}, 8, 8},
      {"drifting spark, slow", KIND_DRIFTING_SPARK, {{"vy", 4}}, 23, 23},
      {"spreading ring: eight copies a frame", KIND_SPREADING_SPARK_RING, {}, 23, 184},
      {"shrinking streak", KIND_SHRINKING_STREAK, {}, 27, 27},
      {"easing mote of life 10 (seed 1)", KIND_EASING_MOTE, {}, 10, 10},
  };
  for (const Case& c : cases) {
    EffectRunOptions o = At33(c.kind);
    o.fields = c.fields;
    EffectScene s(o, Seeded(1));
    EXPECT_EQ(s.RunToEnd(100), c.end) << c.what;
    EXPECT_EQ(s.TotalQuads(), c.quads) << c.what;
    EXPECT_EQ(s.Frames().back().live, 0) << c.what;
  }
}

TEST(KS_EDITION_NAME(ParticleEffects), ChargeEmitterStreamsUntilDoneThenLingers32Frames) {
  EffectRunOptions o = At33(KIND_CHARGE_EMITTER);
  o.dones = {{10, 1}};
  EffectScene s(o, Seeded(1));
  EXPECT_EQ(s.RunToEnd(80), 42);
  EXPECT_EQ(s.FramesWith("sound 0x05E6"), std::vector<int>{1});
  EXPECT_EQ(s.FramesWith("sound 0x05E7"), std::vector<int>{42});
  const std::vector<int> streaks = s.FramesWith("spawn 314");
  ASSERT_EQ(streaks.size() % 3, 0u);
  EXPECT_EQ(streaks.front(), 4) << "the first three after its countdown of 4";
  EXPECT_LE(streaks.back(), 10) << "none once the done signal is seen";

  // No unit on the tile: nothing to charge, no sound.
  EffectRunOptions away = o;
  away.row = 1, away.column = 1;
  EffectScene t(away, Seeded(1));
  EXPECT_EQ(t.RunToEnd(5), 1);
  EXPECT_TRUE(t.FramesWith("sound 0x05E6").empty());
}


// Four waves of rock pairs sized by the free room (about 80 slots kept),
// eight sparks a wave, the pop-up 64 frames on, the end 32 after; a defeated
// target's blink adds 32 more.
TEST(KS_EDITION_NAME(ParticleEffects), RockfallWavesBySizeOfThePoolAndItsTimeline) {
  struct Case {
    const char* what;
    u16 kind;
    int free, pairs, done;
    bool blink;
  };
  for (const Case& c : {Case{"121 free: 120 after the flash", KIND_ROCKFALL_HIT, 121, 5, 101, false},
                        Case{"88 free: no rocks", KIND_ROCKFALL_HIT, 88, 0, 101, false},
                        Case{"defeat", KIND_ROCKFALL_DEFEAT, 121, 5, 133, true}}) {
    EffectRunOptions o = At33(c.kind);
    o.freeSlots = c.free;
    EffectScene s(o, Seeded(1));
    EXPECT_EQ(s.RunToEnd(150), c.done) << c.what;
    EXPECT_EQ(s.Frames().back().done, 1u) << c.what;
    for (int frame = 2; frame <= 5; ++frame) {
      int thrown = 0, hopping = 0, sparks = 0;
      for (const std::string& e : s.Frame(frame).events) {
        thrown += e == "spawn 339";
        hopping += e == "spawn 349";
        sparks += e == "spawn 84";
      }
      EXPECT_EQ(thrown, c.pairs) << c.what << " frame " << frame;
      EXPECT_EQ(hopping, c.pairs) << c.what << " frame " << frame;
      EXPECT_EQ(sparks, 8) << c.what << " frame " << frame;
    }
    EXPECT_EQ(s.FramesWith("spawn 33"), std::vector<int>{69}) << c.what;
    EXPECT_EQ(s.FramesWith("spawn 62"), c.blink ? std::vector<int>{101} : std::vector<int>{}) << c.what;
    EXPECT_EQ(s.FramesWith("sound 0x05E8"), c.blink ? std::vector<int>{101} : std::vector<int>{}) << c.what;
    if (c.pairs) EXPECT_EQ(s.Frame(5).draws, 224) << c.what << ": four draws a rock, two a spark";
  }
}

TEST(KS_EDITION_NAME(ParticleEffects), RockfallWithNoUnitEndsAtOnce) {
  for (u16 kind : {KIND_ROCKFALL_HIT, KIND_ROCKFALL_DEFEAT}) {
    EffectRunOptions o = At33(kind);
    o.row = 1, o.column = 1;
    EffectScene s(o, Seeded(1));
    EXPECT_EQ(s.RunToEnd(5), 1) << kind;
    EXPECT_EQ(s.Frame(1).done, 1u) << kind;
    EXPECT_TRUE(s.FramesWith("spawn 201").empty()) << kind;
  }
}

// A hopping rock bounces, halving and reversing its vertical speed; on a
// tile of terrain 4 it is swallowed at its first landing, leaving a splash.
TEST(KS_EDITION_NAME(ParticleEffects), RocksBounceHalvedAndTerrainFourSwallowsThem) {
  for (const char* terrain : {"0", "4"}) {
    const std::string map = std::string("0 0 0 0 0\n0 0 0 0 0\n0 0 0 0 0\n0 0@2 0 ") + terrain +
                             "@1 0\n0 0 0 0 0\nseed 1\n";
    EffectScene s(At33(KIND_ROCK_HOPPING), map);
    RockPiece* r = ObjectView<RockPiece>(s.Runner().Root());
    s.Run();
    r->x = s.Unit(1)->x, r->z = s.Unit(1)->z, r->y = 10;  // keep it over its tile
    r->velocity[0] = r->velocity[2] = 0;
    r->velocity[1] = -30;
    const s16 acceleration = r->acceleration;
    s.Run();
    if (terrain[0] == '4') {
      EXPECT_TRUE(s.Runner().Ended());
      EXPECT_EQ(s.FramesWith("spawn 678"), std::vector<int>{2});
      continue;
    }
    EXPECT_EQ(r->y, 0);
    EXPECT_EQ(r->velocity[1], -((-30 + acceleration) / 2)) << "halved and reversed";
    EXPECT_TRUE(s.FramesWith("spawn 678").empty());
  }
}

TEST(KS_EDITION_NAME(ParticleEffects), FireRelaysBecomeTheFireBurstInPalette3) {
  struct Case {
    u16 kind, becomes;
  };
  for (const Case& c : {Case{KIND_FIRE_HIT_RELAY, KIND_BURST_HIT_C}, Case{KIND_FIRE_DEFEAT_RELAY, KIND_BURST_DEFEAT_C}}) {
    EffectScene s(At33(c.kind), Seeded(1));
    GameObject* o = s.Runner().Root();
    s.Run();
    EXPECT_EQ(o->kind, c.becomes);
    EXPECT_EQ(o->step, 0) << "the burst starts from its first step next frame";
    EXPECT_EQ(ObjectView<BurstEffect>(o)->palette, 3);
  }
}


// The column cast: streaks from frame 3, the column at 64, four strips a
// frame through step 2, the map dark at 32 from frame 25 to 128 and back at
// 128 on 152, the end on 153; the camera turns 16 a frame throughout.
TEST(KS_EDITION_NAME(ParticleEffects), ColumnCastTimeline) {
  EffectScene s(At33(KIND_COLUMN_CAST), Seeded(1));
  const int yaw0 = MapCamera.camRot.vy;
  EXPECT_EQ(s.RunToEnd(200), 153);
  EXPECT_EQ(MapCamera.camRot.vy - yaw0, 2448);
  const std::vector<int> streaks = s.FramesWith("spawn 314");
  ASSERT_GE(streaks.size(), 12u);
  EXPECT_EQ(std::vector<int>(streaks.begin(), streaks.begin() + 12), std::vector<int>(12, 3));
  EXPECT_EQ(s.FramesWith("spawn 310"), std::vector<int>{64});
  std::vector<int> strips;
  for (int f = 65; f <= 128; ++f)
    for (int i = 0; i < 4; ++i) strips.push_back(f);
  EXPECT_EQ(s.FramesWith("spawn 315"), strips);
  EXPECT_EQ(s.Frame(24).tint[0], 36);
  for (int f : {25, 64, 128}) EXPECT_EQ(s.Frame(f).tint[0], 32) << f;
  EXPECT_EQ(s.Frame(151).tint[0], 124);
  EXPECT_EQ(s.Frame(152).tint[1], 128);
  EXPECT_EQ(s.Frame(152).done, 0u);
  EXPECT_EQ(s.Frame(153).done, 1u);
}

TEST(KS_EDITION_NAME(ParticleEffects), ColumnCastWithNoTargetEndsAtOnce) {
  EffectScene s(At33(KIND_COLUMN_CAST),
                "0 0 0 0 0\n0 0 0 0 0\n0 0 0 0 0\n0 0@2 0 0@1 0\n0 0 0 0 0\ntargets 1,1\n");
  EXPECT_EQ(s.RunToEnd(5), 1);
  EXPECT_EQ(s.Frame(1).done, 1u);
}

// A streak shrinks by an eighth (k 3, seven times in eight) or a quarter
// (k 2) of its radius a frame: 18 or 8 quads from 1280, then it goes.
TEST(KS_EDITION_NAME(ParticleEffects), ConvergingStreakDrawsByItsShrinkShift) {
  bool seen[4] = {};
  for (u32 i = 1; i <= 64 && !(seen[2] && seen[3]); ++i) {
    const u32 seed = i * 2654435761u;  // seeds spread over the range
    EffectScene s(At33(KIND_CONVERGING_STREAK), Seeded(seed));
    const StreakPiece* k = ObjectView<StreakPiece>(s.Runner().Root());
    s.Run();
    const int shift = k->tick;
    ASSERT_TRUE(shift == 2 || shift == 3) << seed;
    EXPECT_EQ(k->radius, 1280 - (1280 >> shift)) << seed;
    EXPECT_LE(k->elevation, 0) << "streaks come in from below";
    const int end = s.RunToEnd(40);
    EXPECT_EQ(s.TotalQuads(), shift == 3 ? 18 : 8) << seed;
    EXPECT_EQ(end, s.TotalQuads() + 1) << seed;
    seen[shift] = true;
  }
  EXPECT_TRUE(seen[2] && seen[3]);
  // A start radius given is kept.
  EffectRunOptions o = At33(KIND_CONVERGING_STREAK);
  o.fields = {{"radius", 600}};
  EffectScene s(o, Seeded(1));
  const StreakPiece* k = ObjectView<StreakPiece>(s.Runner().Root());
  s.Run();
  EXPECT_EQ(k->radius, 600 + ((-600) >> k->tick));
}

TEST(KS_EDITION_NAME(ParticleEffects), RisingStripDrawsTwentyTimesNeverBelowItsOrigin) {
  EffectRunOptions o = At33(KIND_RISING_STREAK);
  o.fields = {{"ox", 768}, {"oy", 100}, {"oz", 768}};
  EffectScene s(o, Seeded(4));
  const StreakPiece* k = ObjectView<StreakPiece>(s.Runner().Root());
  for (int f = 1; f <= 20; ++f) {
    s.Run();
    for (int c = 0; c < 4; ++c) EXPECT_GE(k->corners[c * 3 + 2], 100) << f;
  }
  EXPECT_EQ(s.RunToEnd(30), 21);
  EXPECT_EQ(s.TotalQuads(), 20);
}

TEST(KS_EDITION_NAME(ParticleEffects), CirclingSparkleEndsAboveAbsoluteHeight1279) {
  struct Case {
    long long oy;
    int draws;
  };
  for (const Case& c : {Case{1280, 1}, Case{2000, 1}, Case{1200, 5}, Case{1264, 1}, Case{1263, 2}}) {
    EffectRunOptions o = At33(KIND_CIRCLING_SPARKLE);
    o.fields = {{"ox", 768}, {"oy", c.oy}, {"oz", 768}};
    EffectScene s(o, Seeded(1));
    EXPECT_EQ(s.RunToEnd(200), c.draws) << c.oy;
    EXPECT_EQ(s.TotalQuads(), c.draws) << c.oy;
  }
}

TEST(KS_EDITION_NAME(ParticleEffects), SpiralEmitterSends128SparklesThenDone) {
  EffectScene s(At33(KIND_SPIRAL_EMITTER), Seeded(1));
  EXPECT_EQ(s.RunToEnd(200), 129);
  EXPECT_EQ(s.FramesWith("spawn 312").size(), 128u);
  EXPECT_EQ(s.Frame(129).done, 1u);
  EffectRunOptions away = At33(KIND_SPIRAL_EMITTER);
  away.row = 1, away.column = 1;
  EffectScene t(away, Seeded(1));
  EXPECT_EQ(t.RunToEnd(5), 1);
  EXPECT_EQ(t.Frame(1).done, 1u);
}

}  // namespace
}  // namespace KS_EDITION_NS
