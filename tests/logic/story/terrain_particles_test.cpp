// The terrain particles on fixture maps: droplets and their bursts, flying
// debris, rubble, spray, billowing puffs and the dust of a rising tile, tile
// chunks landing on water and on dry ground, and burning drops.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "host/gte/gte.h"
#include "host/start/kernel.h"
#include "logic/stage/stage_grids.h"
#include "logic/core/display_buffers.h"
#include "logic/core/game_object.h"
#include "logic/core/object_views.h"
#include "logic/render/sprite_projection.h"
#include "logic/effects/projectile_particles.h"
#include "logic/story/terrain_particles.h"
#include "tests/logic/render/capture_rig.h"

namespace KS_EDITION_NS {
namespace {

// The same pool object read as its TerrainPiece or MovingPiece view; the tests set speeds and read
// shapes, ticks and steps through these.
TerrainPiece* ParticleOf(GameObject* o) { return ObjectView<TerrainPiece>(o); }
MovingPiece* ParticleMotion(GameObject* o) { return ObjectView<MovingPiece>(o); }
constexpr u16 kSparkKind = 710;  // the fire drop's trail, another family's kind

// Keeps objects of a kind alive for a test (a kind another family builds,
// spawned here by number), whatever handler the table has for it.
struct KeepParticleKind {
  u16 kind;
  ObjectHandler saved;
  // The constructor saves the table's handler for the kind and installs one that does nothing, so
  // objects of that kind made during the test stay in their slots with the values their spawner
  // gave them.
  explicit KeepParticleKind(u16 k) : kind(k), saved(ObjectKindTable[k]) {
    ObjectKindTable[k] = [](GameObject*) {};
  }
  // The saved handler is put back when the guard leaves scope, so later tests run the kind's own
  // handler.
  ~KeepParticleKind() { ObjectKindTable[kind] = saved; }
};

// A fixture whose objects draw into a capturable frame.
struct ParticleRig : CaptureRig {
  std::vector<GameObject*> Live(u16 kind) {
    std::vector<GameObject*> out;
    for (GameObject& g : ObjectPool)
      if (g.kind == kind) out.push_back(&g);
    return out;
  }
};

TEST(KS_EDITION_NAME(TerrainParticles), DropletsEndAtTheGroundOrAfterTheirLife) {
  struct Case {
    const char* what;
    int y, vy;
    int frames;  // frames drawn before it is gone
  } cases[] = {
      {"spawned below the ground", 100, 0, 1},
      {"floating above it", 1000, 0, DROPLET_LIFE},
      {"falling onto it", 400, -50, 3},  // 350, 300, then 250 is below 256
  };
  // Each case gets a fresh one-tile map raised two levels, whose ground the case comments put at y
  // 256.
  for (const Case& c : cases) {
    ParticleRig r;
    ASSERT_TRUE(r.Load("0^2\n")) << r.f.Error();
    GameObject* d = r.Spawn(KIND_DROPLET, 128, c.y, 128);
    ParticleMotion(d)->velocity[1] = static_cast<s16>(c.vy);
    int drawn = 0;
    // Frame() returns what was drawn in that frame; a droplet draws one quad, so the sum counts
    // the frames it was seen.
    for (int i = 0; i < 40 && d->kind == KIND_DROPLET; ++i) drawn += static_cast<int>(r.Frame().size());
    EXPECT_EQ(d->kind, 0) << c.what;
    EXPECT_EQ(drawn, c.frames) << c.what;
  }
}

TEST(KS_EDITION_NAME(TerrainParticles), DropletBurstsThrowEightDropletsAtStepsOfASixteenth) {
  // The step is the burst's upward speed divided by 16, rounded toward zero: 100 gives 6, -100
  // gives -6 (a shift would give -7) and 15 gives 0; droplet i of the burst gets step × i.
  struct Case {
    int vy;
    int step;
  } cases[] = {{100, 6}, {-100, -6}, {15, 0}};
  for (const Case& c : cases) {
    ParticleRig r;
    ASSERT_TRUE(r.Load("0\n")) << r.f.Error();
    // Without the guard the droplets would run their own handler; kept inert, each spawn slot
    // still holds the speed and acceleration the burst gave it.
    KeepParticleKind dropletsStill(KIND_DROPLET);  // seen as spawned
    GameObject* b = r.Spawn(KIND_DROPLET_BURST, 128, 0, 128);
    ParticleMotion(b)->velocity[1] = static_cast<s16>(c.vy);
    r.f.Mark();
    r.Frame();
    std::vector<int> speeds;
    for (const FixtureSpawn& s : r.f.Spawns()) {
      if (s.kind != KIND_DROPLET) continue;
      // Each spawn record's slot indexes ObjectPool, so the droplet is read in the slot where it
      // was made.
      const MovingPiece* d = ParticleMotion(&ObjectPool[s.slot]);
      EXPECT_EQ(d->acceleration[1], -8);
      speeds.push_back(d->velocity[1]);
    }
    std::vector<int> expected;
    for (int i = 1; i <= DROPLETS_PER_BURST; ++i) expected.push_back(c.step * i);
    EXPECT_EQ(speeds, expected) << c.vy;
    EXPECT_EQ(ParticleOf(b)->shape, 4);
    // Counting starts at 1 for the frame already run above.
    int frames = 1;
    while (b->kind == KIND_DROPLET_BURST && frames < 40) {
      r.Frame();
      ++frames;
    }
    EXPECT_EQ(frames, 17) << "eight frames of two calls, finished on the next";
  }
}

TEST(KS_EDITION_NAME(TerrainParticles), DebrisFliesOffWithinAQuarterTurnForThirtyTwoFrames) {
  ParticleRig r;
  ASSERT_TRUE(r.Load("0\n")) << r.f.Error();
  int lowest = 4096, highest = -1;
  // Four hundred seeds sample the random heading; each spawn's heading must fall in 2560..3583, a
  // quarter of the 4096-unit circle, and the extremes must come within about 40 units of both
  // ends.
  for (u32 seed = 1; seed <= 400; ++seed) {
    PC_SetRandSeed(seed * 7919);
    GameObject* d = r.Spawn(KIND_FLYING_DEBRIS, 0, 0, 0);
    r.Frame();
    const TerrainPiece* p = ParticleOf(d);
    lowest = std::min<int>(lowest, p->heading);
    highest = std::max<int>(highest, p->heading);
    const MovingPiece* m = ParticleMotion(d);
    // The x speed is 64 × cos and the z speed 56 × sin in 4096ths; for every heading in that
    // quarter the sine is negative, hence z speeds below 0.
    EXPECT_EQ(m->velocity[0], (rcos(p->heading) * 64) >> 12);
    EXPECT_EQ(m->velocity[2], (rsin(p->heading) * 56) >> 12);
    EXPECT_LT(m->velocity[2], 0) << "every heading points toward -z";
    // Clearing the kind frees the slot before the next seed's spawn.
    d->kind = 0;
  }
  EXPECT_GE(lowest, 2560);
  EXPECT_LE(highest, 3583);
  EXPECT_LT(lowest, 2600) << "the whole quarter is used";
  EXPECT_GT(highest, 3540);

  GameObject* d = r.Spawn(KIND_FLYING_DEBRIS, 0, 0, 0);
  std::vector<int> ys;
  for (int i = 0; i < 40 && d->kind == KIND_FLYING_DEBRIS; ++i) {
    r.Frame();
    ys.push_back(d->y);
  }
  ASSERT_EQ(ys.size(), static_cast<size_t>(DEBRIS_FRAMES));
  const int vy0 = ys[0];  // the first frame moves by the first speed
  EXPECT_EQ(ys[1] - ys[0], vy0 - 4) << "gravity 4 a frame";
}

TEST(KS_EDITION_NAME(TerrainParticles), RubbleThrowsFourRunningParticlesEverHigher) {
  ParticleRig r;
  ASSERT_TRUE(r.Load("0\n")) << r.f.Error();
  // The pieces would otherwise run on; kept inert they still show the speeds the burst set.
  KeepParticleKind piecesStill(KIND_DRIFTING_SPARK);  // seen as spawned
  GameObject* b = r.Spawn(KIND_RUBBLE_BURST, 300, 40, 500);
  r.f.Mark();
  r.f.RunFrames(1);
  EXPECT_EQ(b->kind, 0) << "freed on its first frame";
  std::vector<std::pair<int, int>> speeds;
  for (const FixtureSpawn& s : r.f.Spawns()) {
    ASSERT_EQ(s.kind, KIND_DRIFTING_SPARK);
    const TerrainPiece* p = ParticleOf(&ObjectPool[s.slot]);
    const MovingPiece* m = ParticleMotion(&ObjectPool[s.slot]);
    speeds.push_back({m->velocity[1], m->acceleration[1]});
    EXPECT_EQ(p->step, 1) << "already running";
    EXPECT_EQ(p->shape, 6);
    EXPECT_EQ(p->x, 300);
    EXPECT_EQ(p->z, 500);
  }
  // Piece i (0..3) gets upward speed 96 × i and acceleration -8 × i, all at the burst's x and z.
  EXPECT_EQ(speeds, (std::vector<std::pair<int, int>>{{0, 0}, {96, -8}, {192, -16}, {288, -24}}));
}

TEST(KS_EDITION_NAME(TerrainParticles), SprayDriftsUntilItsAnimationEnds) {
  ParticleRig r;
  ASSERT_TRUE(r.Load("0\n")) << r.f.Error();
  GameObject* s = r.Spawn(KIND_SPRAY_DROP, 0, 50, 0);
  TerrainPiece* p = ParticleOf(s);
  MovingPiece* m = ParticleMotion(s);
  // x moves by its speed before the speed grows by 1: moves of 4, 5 and 6 give positions 4, 9 and
  // 15.
  m->velocity[0] = 4;
  m->acceleration[0] = 1;
  m->velocity[2] = 3;
  m->acceleration[2] = -2;
  std::vector<int> zs, xs;
  int frames = 0;
  while (s->kind == KIND_SPRAY_DROP && frames < 40) {
    r.Frame();
    ++frames;
    zs.push_back(s->z);
    xs.push_back(s->x);
  }
  EXPECT_EQ(frames, 17);
  // z: +3, +1, then the speed fell below 1 and stops changing at -1.
  EXPECT_EQ(std::vector<int>(zs.begin(), zs.begin() + 5), (std::vector<int>{3, 4, 3, 2, 1}));
  EXPECT_EQ(std::vector<int>(xs.begin(), xs.begin() + 3), (std::vector<int>{4, 9, 15}));
  // With no vertical speed set, y stays at its spawn height of 50.
  EXPECT_EQ(s->y, 50);
  EXPECT_EQ(p->shape, 3);
}

TEST(KS_EDITION_NAME(TerrainParticles), PuffsBillowWithTheirAmplitude) {
  struct Case {
    int amplitude;
    bool random;
  } cases[] = {{0, true}, {24, false}};
  for (const Case& c : cases) {
    for (u32 seed : {3u, 77u, 1000u}) {
      ParticleRig r;
      ASSERT_TRUE(r.Load("0\nseed " + std::to_string(seed) + "\n")) << r.f.Error();
      // Shape 7 is copied before the frame so the check below can tell whether the puff left it
      // changed.
      const SpriteShape before = *SpriteShapes[7];
      GameObject* o = r.Spawn(KIND_COLUMN_PUFF, 128, 64, 128);
      ParticleOf(o)->amplitude = static_cast<s16>(c.amplitude);
      ParticleMotion(o)->velocity[0] = 2;
      r.f.Mark();
      r.Frame();
      const int a = ParticleOf(o)->amplitude;
      // A zero amplitude is replaced on the first frame by a random one in 0..63 and the fixture's
      // Draws count is 1; a preset amplitude is kept and the count stays 0.
      if (c.random) {
        EXPECT_GE(a, 0);
        EXPECT_LT(a, 64);
        EXPECT_EQ(r.f.Draws(), 1);
      } else {
        EXPECT_EQ(a, 24);
        EXPECT_EQ(r.f.Draws(), 0);
      }
      EXPECT_EQ(SpriteShapes[7]->corners[0].vy, before.corners[0].vy) << "the scratch shape is given back";
      int frames = 1;
      while (o->kind == KIND_COLUMN_PUFF && frames < 40) {
        r.Frame();
        ++frames;
      }
      EXPECT_EQ(frames, 17);
      // x grows by the speed 2 on each of the 17 frames, and tick by 128 a frame: 16 frames make
      // 2048, half of a 4096-unit period.
      EXPECT_EQ(o->x, 128 + 2 * 17);
      EXPECT_EQ(ParticleOf(o)->tick, 17 * 128) << "half a sine period and the finishing frame";
    }
  }
}

TEST(KS_EDITION_NAME(TerrainParticles), PuffTopsRiseAndFallOverHalfASinePeriod) {
  ParticleRig r;
  ASSERT_TRUE(r.Load("0\n")) << r.f.Error();
  GameObject* o = r.Spawn(KIND_COLUMN_PUFF, 128, 64, 128);
  ParticleOf(o)->amplitude = 64;
  std::vector<int> heights;
  // Sixteen frames cover the puff's half period; each draws exactly one quad, whose left edge
  // gives its height.
  for (int i = 0; i < 16; ++i) {
    const auto quads = r.Frame();
    ASSERT_EQ(quads.size(), 1u) << i;
    heights.push_back(quads[0].quad->y2 - quads[0].quad->y0);  // bottom-left minus top-left
  }
  EXPECT_GT(heights[8], heights[0]) << "tallest at the middle";
  EXPECT_GT(heights[8], heights[15]);
}

TEST(KS_EDITION_NAME(TerrainParticles), DustWaitsForItsTileThenPuffsEightTimes) {
  ParticleRig r;
  ASSERT_TRUE(r.Load("0 0\nmesh\n")) << r.f.Error();
  // The dust watches tile (0, 1); its x of 384 lies in that column.
  MapTile* tile = MapTileAt(0, 1);
  ASSERT_NE(tile, nullptr);
  GameObject* o = r.Spawn(KIND_TILE_DUST, 384, 128, 128);
  ObjectView<TileDust>(o)->tile = tile;
  r.f.Mark();
  r.f.RunFrames(20);
  EXPECT_EQ(o->step, 1) << "a flat tile never breaks the surface";
  EXPECT_EQ(ObjectView<TileDust>(o)->highestVertex, 0);
  tile->vertices[3].vy = -1;  // higher now, but the highest vertex was chosen
  r.f.RunFrames(1);
  EXPECT_EQ(o->step, 1) << "the highest vertex was chosen in step 0";
  tile->vertices[0].vy = -1;
  r.f.RunFrames(1);
  EXPECT_EQ(o->step, 2) << "(128 - 127) <= -16 x -1";
  std::vector<int> amplitudes;
  // Marking each frame leaves in Spawns only that frame's puffs, so each amplitude is read right
  // after its puff was made.
  for (int i = 0; i < 200 && o->kind == KIND_TILE_DUST; ++i) {
    r.f.Mark();
    r.f.RunFrames(1);
    for (const FixtureSpawn& s : r.f.Spawns())
      if (s.kind == KIND_COLUMN_PUFF) amplitudes.push_back(ParticleOf(&ObjectPool[s.slot])->amplitude);
  }
  EXPECT_EQ(o->kind, 0);
  ASSERT_EQ(amplitudes.size(), 8u);
  // The first puff drew its amplitude when it ran (spawned after the dust, it
  // runs in the same frame); the rest keep the sine's.
  EXPECT_GE(amplitudes[0], 0);
  EXPECT_LT(amplitudes[0], 64);
  // These are 64 × sin of k eighths of a half turn for k 1..7, truncated: 24.5 gives 24, 45.3
  // gives 45, 59.1 gives 59, and 64 at the top.
  EXPECT_EQ(std::vector<int>(amplitudes.begin() + 1, amplitudes.end()), (std::vector<int>{24, 45, 59, 64, 59, 45, 24}));
}

TEST(KS_EDITION_NAME(TerrainParticles), DustWithoutATileEndsAtOnce) {
  ParticleRig r;
  ASSERT_TRUE(r.Load("0\n")) << r.f.Error();
  // No tile pointer is set on this dust, and it is freed on its first frame.
  GameObject* o = r.Spawn(KIND_TILE_DUST, 128, 128, 128);
  r.f.RunFrames(1);
  EXPECT_EQ(o->kind, 0);
}

// A chunk thrown from the middle of a 10 x 10 map of `terrain`, its source
// tile (0, 0) and a start delay of 2.
struct ChunkRun {
  std::vector<int> bounceSpeeds;  // the upward speed after each bounce
  int bursts = 0;                 // droplet bursts spawned
  int burstSpeed = 0;
  int landFrame = -1, freeFrame = -1;
  int landZ = 0, lastZ = 0;
};

// The map is 10 × 10 tiles of the given terrain character; x and z of 1280 are five tiles in, the
// map's middle, and 200 frames bound the run.
ChunkRun ThrowChunk(char terrain, s16 drift) {
  ParticleRig r;
  std::string map;
  for (int row = 0; row < 10; ++row) {
    for (int c = 0; c < 10; ++c) map += std::string(c ? " " : "") + terrain;
    map += "\n";
  }
  EXPECT_TRUE(r.Load(map + "mesh\nseed 5\n")) << r.f.Error();
  GameObject* o = r.Spawn(KIND_TILE_CHUNK, 1280, 0, 1280);
  TileChunk* c = ObjectView<TileChunk>(o);
  c->source = MapTileAt(0, 0);
  c->counter = 2;
  c->waterDriftZ = drift;
  ChunkRun run;
  for (int frame = 1; frame <= 200 && o->kind == KIND_TILE_CHUNK; ++frame) {
    // The vertical speed before the frame is kept to find the frame where a fall turns into a
    // bounce.
    const int vyBefore = c->velocity[1];
    r.f.Mark();
    r.Frame();
    for (const FixtureSpawn& s : r.f.Spawns())
      if (s.kind == KIND_DROPLET_BURST) {
        ++run.bursts;
        run.burstSpeed = ParticleMotion(&ObjectPool[s.slot])->velocity[1];
        EXPECT_EQ(s.y, -128) << "at the ground";
      }
    // A bounce is a frame in step 3 where the vertical speed goes from negative to positive.
    if (c->step == 3 && vyBefore < 0 && c->velocity[1] > 0) {
      run.bounceSpeeds.push_back(c->velocity[1]);
      // Half the speed it hit with (this frame's gravity added first).
      EXPECT_EQ(c->velocity[1], -((vyBefore - 12) >> 1));
    }
    // Landing is the first frame the counter reads CHUNK_REST; the frames from there to the free
    // give the rest length.
    if (run.landFrame < 0 && c->counter == CHUNK_REST) {
      run.landFrame = frame;
      run.landZ = c->z;
    }
    run.lastZ = c->z;
    if (o->kind == 0) run.freeFrame = frame;
  }
  return run;
}

TEST(KS_EDITION_NAME(TerrainParticles), ChunksBounceThreeTimesOnDryGround) {
  const ChunkRun run = ThrowChunk('0', 0);
  ASSERT_EQ(run.bounceSpeeds.size(), 3u);
  EXPECT_EQ(run.bursts, 0);
  // Each bounce keeps half of the speed it hit with (the speed halves, give
  // or take the gravity of the frame it hit in).
  EXPECT_LT(run.bounceSpeeds[1], run.bounceSpeeds[0]);
  EXPECT_LT(run.bounceSpeeds[2], run.bounceSpeeds[1]);
  ASSERT_GT(run.landFrame, 0);
  EXPECT_EQ(run.freeFrame - run.landFrame, 32) << "rests 32 frames";
}

TEST(KS_EDITION_NAME(TerrainParticles), ChunksSplashOnceIntoWaterAndDrift) {
  const ChunkRun run = ThrowChunk('4', -3);
  EXPECT_TRUE(run.bounceSpeeds.empty());
  EXPECT_EQ(run.bursts, 1);
  EXPECT_GT(run.burstSpeed, 100) << "the burst takes the speed it fell with, upward";
  ASSERT_GT(run.landFrame, 0);
  EXPECT_EQ(run.freeFrame - run.landFrame, 32);
  EXPECT_EQ(run.lastZ - run.landZ, -3 * 32) << "32 frames of drifting";
}

TEST(KS_EDITION_NAME(TerrainParticles), ChunksLeavingTheMapAreFreed) {
  ParticleRig r;
  // One tile only, so any chunk leaving column 0 or row 0 is off the map.
  ASSERT_TRUE(r.Load("0\nmesh\nseed 9\n")) << r.f.Error();
  GameObject* o = r.Spawn(KIND_TILE_CHUNK, 128, 0, 128);
  TileChunk* c = ObjectView<TileChunk>(o);
  c->source = MapTileAt(0, 0);
  c->counter = 1;
  int frames = 0;
  bool inside = true;
  while (o->kind == KIND_TILE_CHUNK && frames < 100) {
    EXPECT_TRUE(inside) << "freed on the first frame outside";
    r.Frame();
    ++frames;
    inside = TileOf(c->x) == 0 && TileOf(c->z) == 0;
  }
  EXPECT_EQ(o->kind, 0);
  EXPECT_FALSE(inside);
  EXPECT_LT(frames, 40) << "before it could land";

  // z 600 is beyond the single tile's 256 units, so this chunk starts off the map.
  GameObject* off = r.Spawn(KIND_TILE_CHUNK, 128, 0, 600);
  ObjectView<TileChunk>(off)->source = MapTileAt(0, 0);
  r.Frame();
  EXPECT_EQ(off->kind, 0) << "started outside: freed at once";
}

TEST(KS_EDITION_NAME(TerrainParticles), FireDropsBurnRedShedSparksAndEndBelowTheGround) {
  ParticleRig r;
  ASSERT_TRUE(r.Load("0^2\n")) << r.f.Error();
  // The spark kind belongs to another family; kept inert, the spark stays readable after the frame
  // that sheds it.
  KeepParticleKind sparksStay(kSparkKind);
  GameObject* o = r.Spawn(KIND_FIRE_DROP, 128, 0, 128);
  ParticleMotion(o)->velocity[1] = 5;
  int waits = 0;
  // The drop waits in step 0 before moving; up to 7 waiting frames are allowed, each drawing
  // nothing.
  while (o->step == 0 && waits < 10) {
    EXPECT_TRUE(r.Frame().empty()) << "nothing drawn while it waits";
    ++waits;
  }
  EXPECT_LE(waits, 7);
  r.f.Mark();
  const auto quads = r.Frame();
  EXPECT_EQ(o->kind, 0) << "y 5 is below the tile's 256: freed on its first moving frame";
  ASSERT_EQ(quads.size(), 1u);
  EXPECT_EQ(quads[0].quad->r0, 240);
  EXPECT_EQ(quads[0].quad->g0, 128);
  EXPECT_EQ(quads[0].quad->b0, 128);
  int sparks = 0;
  for (const FixtureSpawn& s : r.f.Spawns()) {
    if (s.kind != kSparkKind) continue;
    ++sparks;
    const TerrainPiece* sp = ParticleOf(&ObjectPool[s.slot]);
    EXPECT_EQ(sp->tick, 16);
    EXPECT_GE(sp->step2, 10);
    EXPECT_LE(sp->step2, 17);
    EXPECT_EQ(ParticleMotion(&ObjectPool[s.slot])->velocity[1], 2) << "-((0 - 5) >> 2)";
    EXPECT_EQ(s.y, 5);
  }
  EXPECT_EQ(sparks, 1);
}

}  // namespace
}  // namespace KS_EDITION_NS
