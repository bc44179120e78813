// Small particles, debris and waves: the square particle and its one-shot
// starters, the puff fountain, the thrown streak, the wave emitter, the
// block and unit debris bursts with their bouncing pieces, and the sparkle
// rings round a unit.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "logic/stage/deployment.h"
#include "logic/core/object_views.h"
#include "logic/effects/debris_waves.h"
#include "logic/effects/glow_family.h"
#include "logic/effects/small_particles.h"
#include "logic/render/sprite_tables.h"
#include "logic/render/tile_height.h"
#include "tests/logic/effects/particle_fixture.h"

namespace KS_EDITION_NS {
namespace {

// Collects every pool object of one kind. Kind 0 marks a free slot, so freed objects drop out of
// the result.
std::vector<GameObject*> Live(u16 kind) {
  std::vector<GameObject*> out;
  for (GameObject& o : ObjectPool)
    if (o.kind == kind) out.push_back(&o);
  return out;
}

// Records every object of one kind the pass would run, and frees it, in
// place of that kind's handler for the life of the guard.
class KindRecorder {
 public:
  // Swaps the kind's handler for one that copies each object it is given and frees it. Objects of
  // that kind are then recorded on their first run and never run again.
  explicit KindRecorder(u16 kind) : kind_(kind), saved_(ObjectKindTable[kind]) {
    // seen_ is static, because the handler is a captureless lambda stored as an ObjectHandler. It
    // is cleared so each recorder starts empty.
    seen_.clear();
    ObjectKindTable[kind] = [](GameObject* o) {
      seen_.push_back(*o);
      o->kind = 0;
    };
  }
  // The kind's real handler is restored when the guard goes out of scope.
  ~KindRecorder() { ObjectKindTable[kind_] = saved_; }
  static const std::vector<GameObject>& Seen() { return seen_; }

 private:
  u16 kind_;
  ObjectHandler saved_;
  static inline std::vector<GameObject> seen_;
};

// A plain stopping sequence in the effect shape, for particles the test
// starts itself.
constexpr s16 kTestSequence[] = {SHAPE_EFFECT, 100, 8, 0, 0};

TEST(KS_EDITION_NAME(ParticleEffects), SquareParticleSizeWrapsAndZeroDrawsAsOne) {
  // Builds a square particle with the given size field and returns the width of its one quad. It
  // returns -1 when nothing was drawn, so any comparison that uses the result fails.
  auto widthOf = [](long long size) {
    EffectRunOptions o = ParticleKindAt(KIND_SQUARE_PARTICLE);
    o.fields = {{"life", 4}, {"size", size}};
    EffectScene s(o, kParticleUnits);
    // The test sequence is set after the scene is built, so the size, not the animation data,
    // decides the width.
    Drawn(s.Runner().Root())->animData = kTestSequence;
    s.Run();
    const std::vector<const POLY_FT4*> quads = QuadsFrom(0);
    EXPECT_EQ(quads.size(), 1u) << size;
    // step2 keeps the size's low four bits: 17 & 15 = 1.
    EXPECT_EQ(s.Runner().Root()->step2, size & 15) << size;
    return quads.empty() ? -1 : quads[0]->x1 - quads[0]->x0;
  };
  const int one = widthOf(1);
  EXPECT_GT(one, 0);
  EXPECT_EQ(widthOf(0), one) << "set 0 is set 1";
  EXPECT_EQ(widthOf(17), one) << "the size index keeps its low four bits";
  EXPECT_GT(widthOf(15), widthOf(8));
  EXPECT_GT(widthOf(8), one);
}

TEST(KS_EDITION_NAME(ParticleEffects), SquareParticleMovesHidesAfterItsAnimationAndAges) {
  EffectRunOptions o = ParticleKindAt(KIND_SQUARE_PARTICLE);
  o.fields = {{"life", 12}, {"size", 3}, {"vx", 5}, {"vy", 7}};
  EffectScene s(o, kParticleUnits);
  GameObject* p = s.Runner().Root();
  Drawn(p)->animData = kTestSequence;
  // A vertical acceleration of -1 makes the y velocity fall by one each call after it has been
  // applied.
  ObjectView<MovingPiece>(p)->acceleration[1] = -1;
  const int x0 = p->x, y0 = p->y;
  s.Run(3);
  // x moves 5 a call, so it has moved 15 after 3 calls.
  EXPECT_EQ(p->x - x0, 15);
  // The y moves are 7, 6 and 5, because each call adds the velocity before applying the
  // acceleration.
  EXPECT_EQ(p->y - y0, 7 + 6 + 5) << "velocity then acceleration";
  s.Run(6);
  EXPECT_EQ(s.Frame(8).quads, 1);
  EXPECT_EQ(s.Frame(9).quads, 0) << "hidden once its eight-call picture has run out";
  // The life of 12 frees the particle on call 12, three calls after it stopped drawing.
  EXPECT_EQ(s.RunToEnd(20), 12);
}

TEST(KS_EDITION_NAME(ParticleEffects), OneShotsStartOneParticleOfTheirStyle) {
  struct Case {
    u16 kind;
    int sizeLow, sizeHigh;
    u8 blend;
    int vy;
  };
  const Case cases[] = {
      {KIND_GLITTER_PARTICLE, 2, 5, 0, -4},  {KIND_SMALL_PUFF_PARTICLE, 6, 11, 0, 0},
      {KIND_WIDE_PUFF_PARTICLE, 6, 9, 2, 0}, {KIND_TWINKLE_PARTICLE_A, 0, 4, 2, 0},
      {KIND_TWINKLE_PARTICLE_B, 0, 4, 2, 0}, {KIND_TWINKLE_PARTICLE_C, 0, 4, 2, 0},
  };
  for (const Case& c : cases) {
    // Seeds 1 to 6 give different random sizes, each of which must stay in the kind's range.
    for (u32 seed = 1; seed <= 6; ++seed) {
      EffectScene s(ParticleKindAt(c.kind), std::string(kParticleUnits) + "seed " + std::to_string(seed) + "\n");
      s.Run();
      // Each starter spawns one square particle (kind 710) and ends, both on its first call.
      EXPECT_EQ(s.FramesWith("spawn 710"), std::vector<int>{1}) << c.kind;
      EXPECT_EQ(s.FramesWith("end"), std::vector<int>{1}) << c.kind;
      const std::vector<GameObject*> ps = Live(KIND_SQUARE_PARTICLE);
      ASSERT_EQ(ps.size(), 1u) << c.kind;
      const ParticlePiece* p = ParticleOf(ps[0]);
      EXPECT_GE(p->step2, c.sizeLow) << c.kind;
      EXPECT_LE(p->step2, c.sizeHigh) << c.kind;
      EXPECT_EQ(p->blend, c.blend) << c.kind;
      EXPECT_EQ(p->velocity[1], c.vy) << c.kind;
      // The particle starts with a tick of 32 and has been run once in the starter's call. 31 more
      // calls use up the tick and free it.
      EXPECT_EQ(static_cast<s16>(p->tick), 31) << c.kind << ": 32, one frame run";
      s.Run(31);
      EXPECT_TRUE(Live(KIND_SQUARE_PARTICLE).empty()) << c.kind;
    }
  }
}

TEST(KS_EDITION_NAME(ParticleEffects), FountainStreamsRisingPuffsUntilFreed) {
  EffectScene s(ParticleKindAt(KIND_PUFF_FOUNTAIN), kParticleUnits);
  s.Run(120);
  const std::vector<int> puffs = s.FramesWith("spawn 739");
  // The gaps between puffs are at most 8 calls, so 120 calls give at least 15 puffs.
  ASSERT_GE(puffs.size(), 120u / 8);
  EXPECT_EQ(puffs.front(), 1);
  for (std::size_t i = 1; i < puffs.size(); ++i) {
    EXPECT_GE(puffs[i] - puffs[i - 1], 1);
    EXPECT_LE(puffs[i] - puffs[i - 1], 8);
  }
  EXPECT_TRUE(s.FramesWith("end").empty()) << "it never ends on its own";
  for (GameObject* g : Live(KIND_RISING_PUFF_PIECE)) {
    const ParticlePiece* p = ParticleOf(g);
    EXPECT_EQ(p->velocity[1], 63);
    // Each horizontal axis gets 0 to 3, so the speed is at most 3 * sqrt(2), about 4.24, under
    // 4.3.
    EXPECT_LE(std::hypot(p->velocity[0], p->velocity[2]), 4.3) << "speed 0..3";
    EXPECT_GT(static_cast<s16>(p->tick), 0);
    EXPECT_LE(static_cast<s16>(p->tick), 48);
  }
}

TEST(KS_EDITION_NAME(ParticleEffects), ThrownStreakLiesAlongItsFlightAndLandsNearTheGround) {
  EffectScene s(ParticleKindAt(KIND_STREAK_LAUNCHER), kParticleUnits);
  s.Run(2);
  EXPECT_EQ(s.FramesWith("spawn 98"), std::vector<int>{2});
  std::vector<GameObject*> streaks = Live(KIND_THROWN_STREAK);
  ASSERT_EQ(streaks.size(), 1u);
  ParticlePiece* k = ParticleOf(streaks[0]);
  // The streak is launched at height 384 and has taken one step of 72 in its spawn call.
  EXPECT_EQ(k->y, 384 + 72) << "launched from 384, its first step taken";
  int frames = 0;
  // The streak is followed until it is freed. The loop stops after 60 calls in any case.
  while (Live(KIND_THROWN_STREAK).size() == 1 && frames < 60) {
    const int y = k->y, z = k->z, vy = k->velocity[1], vz = k->velocity[2];
    s.Run();
    ++frames;
    if (k->kind != KIND_THROWN_STREAK) {
      // When the streak is freed, its vertical speed is at most 12, so it ends while descending,
      // at or below ground level plus 129.
      EXPECT_LT(vy - 12, 1) << "freed only on its way down";
      EXPECT_LE(y + vy, TileHeightAt(z >> 8, 0) + 128 + 1);
      break;
    }
    EXPECT_EQ(s.Frames().back().quads, 1);
    // The strip's long side points the way it moved this frame.
    const int ly = k->corners[5] - k->corners[2], lz = k->corners[4] - k->corners[1];
    EXPECT_EQ(k->corners[3], k->corners[0]) << "it lies in the x plane";
    EXPECT_NEAR(std::sqrt(ly * ly + lz * lz), 256, 2);
    // The cross product of the long side with the velocity is near zero when the two are parallel.
    // The tolerance grows with the speed.
    EXPECT_LE(std::abs(ly * vz - lz * vy), 4 * (std::abs(vy) + std::abs(vz))) << frames;
  }
  EXPECT_GT(frames, 10);
  EXPECT_LT(frames, 60);
}

TEST(KS_EDITION_NAME(ParticleEffects), WaveEmitterPlacesThreeWavesOfThreeRoundItself) {
  // The recorder keeps the waves (kind 298) from running, so their positions and velocities stay
  // as the emitter set them.
  KindRecorder waves(KIND_WAVE_OBJECT);
  EffectRunOptions o = ParticleKindAt(KIND_WAVE_EMITTER, 2, 2);
  o.fields = {{"vy", 256}};
  EffectScene s(o, kParticleUnits);
  const int cx = s.Runner().Root()->x, cz = s.Runner().Root()->z;
  const int end = s.RunToEnd(40);
  const std::vector<int> spawns = s.FramesWith("spawn 298");
  ASSERT_EQ(spawns.size(), 9u);
  // The emitter's first call only counts the waves, so the first of the nine spawns is on call 2.
  EXPECT_EQ(spawns.front(), 2) << "its first call only counts the waves";
  EXPECT_EQ(end, spawns.back()) << "freed with its last wave";
  // Spawns 3w and 3w + 2 fall on the same call, so each wave's three pieces are placed together.
  for (int w = 0; w < 3; ++w) EXPECT_EQ(spawns[3 * w], spawns[3 * w + 2]) << "three a wave";
  ASSERT_EQ(KindRecorder::Seen().size(), 9u);
  for (const GameObject& g : KindRecorder::Seen()) {
    const double r = std::hypot(g.x - cx, g.z - cz);
    // Each piece is placed 192 units from the emitter, within 2 units of rounding, and takes the
    // emitter's vertical velocity of 256.
    EXPECT_NEAR(r, 192, 2);
    EXPECT_EQ(ObjectView<MovingPiece>(&g)->velocity[1], 256);
  }
}

// A debris piece bounces off the ground with half its speed, toward zero,
// each time; after its start delay it lives 32 frames.
TEST(KS_EDITION_NAME(ParticleEffects), DebrisBounceHalvesItsSpeed) {
  for (long long variant : {0, 1}) {
    EffectRunOptions o = ParticleKindAt(KIND_DEBRIS_PIECE, 2, 2);
    o.fields = {{"variant", variant}};
    EffectScene s(o, kParticleUnits);
    ParticlePiece* p = ParticleOf(s.Runner().Root());
    s.Run();
    // A debris piece's gravity is read from its bottom field: -8 for variant 0 and -2 for variant
    // 1.
    const int gravity = p->bottom;
    EXPECT_EQ(gravity, variant ? -2 : -8);
    EXPECT_GE(p->velocity[1], 64);
    EXPECT_LT(p->velocity[1], 96);
    const int speed = static_cast<int>(std::hypot(p->velocity[0], p->velocity[2]));
    // Variant 1 is thrown far faster, with a horizontal speed of 94..111 against 6..23 for variant
    // 0.
    EXPECT_GE(speed, variant ? 94 : 6);
    EXPECT_LE(speed, variant ? 111 : 23);
    int bounces = 0, moving = 0;
    while (p->kind == KIND_DEBRIS_PIECE && moving < 40) {
      const int vy = p->velocity[1], y = p->y, step = p->step;
      s.Run();
      // Only calls that began in step 2, the moving step, are checked. Calls spent in the start
      // delay are skipped.
      if (step != 2) continue;
      ++moving;
      const int fall = vy + gravity;
      // A fall below the ground puts the piece at height 0 and turns the velocity up at half its
      // speed, rounded toward zero. A fall of -37 gives -18 / 2... the velocity becomes 18.
      if (y + fall < 0) {
        EXPECT_EQ(p->y, 0);
        EXPECT_EQ(p->velocity[1], -(fall / 2)) << "speed " << fall;
        ++bounces;
      } else if (p->kind == KIND_DEBRIS_PIECE) {
        EXPECT_EQ(p->y, y + fall);
      }
    }
    // The piece is freed after exactly 32 moving calls, whichever variant it is.
    EXPECT_EQ(moving, 32) << variant;
    if (variant == 0) EXPECT_GE(bounces, 2);
  }
}

TEST(KS_EDITION_NAME(ParticleEffects), BlockDebrisBurstThrowsPairsAtOnce) {
  EffectScene s(ParticleKindAt(KIND_BLOCK_DEBRIS_BURST, 2, 2), kParticleUnits);
  s.Run();
  // On its one call the burst spawns 32 pieces of kind 759 and 32 of kind 349, then ends on that
  // call.
  EXPECT_EQ(s.FramesWith("spawn 759").size(), 32u);
  EXPECT_EQ(s.FramesWith("spawn 349").size(), 32u);
  EXPECT_EQ(s.FramesWith("end"), std::vector<int>{1});
}

// Four rounds of 32 fast pieces in its last four frames after 16 slow ones;
// the pieces take the unit's own colours for the two sprite sets that keep
// them.
TEST(KS_EDITION_NAME(ParticleEffects), UnitDebrisBurstRoundsAndColours) {
  struct Case {
    s16 set;
    bool own;
  };
  for (const Case& c : {Case{64, true}, Case{113, true}, Case{65, false}}) {
    EffectScene s(ParticleKindAt(KIND_UNIT_DEBRIS_BURST), kParticleUnits);
    GameObject* unit = s.Unit(1);
    // Slot 6 reads lineup entry 4 (slot - 2). Both globals are saved here and restored at the end
    // of each case.
    const s16 slot = 6, saved = gLineupSprites[slot - 2], savedClut = SlotPaletteCluts[slot];
    Drawn(unit)->colourSet = slot;
    gLineupSprites[slot - 2] = c.set;
    // 0x7ABC is a CLUT value that nothing else uses, so any quad or piece that carries it took the
    // slot's colours.
    SlotPaletteCluts[slot] = 0x7ABC;
    s.Run();
    EXPECT_EQ(s.FramesWith("sound 0x05E0"), std::vector<int>{1});
    EXPECT_EQ(s.FramesWith("spawn 759").size(), 16u);
    for (GameObject* g : Live(KIND_DEBRIS_PIECE)) {
      EXPECT_EQ(ParticleOf(g)->variant, 0);
      // The 16 slow pieces of call 1 are variant 0 and start 256 above the unit. Their CLUT is the
      // slot's only for sets 64 and 113; otherwise it is 0.
      EXPECT_EQ(g->y, unit->y + 256);
      EXPECT_EQ(ParticleOf(g)->clut, c.own ? 0x7ABC : 0) << c.set;
    }
    int owned = 0;
    // Calls 2 to 14 draw the slow pieces. A quad with the marker CLUT shows that the own colours
    // reach the screen.
    for (int f = 2; f <= 14; ++f) {
      s.Run();
      for (const POLY_FT4* q : QuadsFrom(0)) owned += q->clut == 0x7ABC;
    }
    EXPECT_EQ(owned > 0, c.own) << c.set;
    EXPECT_EQ(s.RunToEnd(60), 33);
    // The four fast rounds come on calls 30 to 33, each with its own sound and 32 more pieces. The
    // burst ends on call 33.
    EXPECT_EQ(s.FramesWith("sound 0x05E1"), (std::vector<int>{30, 31, 32, 33}));
    EXPECT_EQ(s.FramesWith("spawn 759").size(), 16u + 4 * 32);
    gLineupSprites[slot - 2] = saved;
    SlotPaletteCluts[slot] = savedClut;
  }
}

TEST(KS_EDITION_NAME(ParticleEffects), SparkleRingsCircleTheUnitForThirtyTwoFrames) {
  EffectScene s(ParticleKindAt(KIND_UNIT_SPARKLE_RINGS), kParticleUnits);
  s.Run(2);
  // The first two calls spawn five sparkles (kind 278) in all. Each is linked to unit 1, uses
  // palette 3 and moves only horizontally.
  EXPECT_EQ(s.FramesWith("spawn 278").size(), 5u);
  for (GameObject* g : Live(KIND_DRIFTING_SPARKLE)) {
    const GlowFx* r = ObjectView<GlowFx>(g);
    EXPECT_EQ(r->link, s.Unit(1));
    EXPECT_EQ(r->palette, 3);
    EXPECT_EQ(r->velocity[1], 0);
    const double speed = std::hypot(r->velocity[0], r->velocity[2]);
    EXPECT_GE(speed, 3);
    // Each horizontal axis is drawn from 4..15 and rounded down, so the speed falls between 3 and
    // 17.
    EXPECT_LT(speed, 17) << "4..15, rounded down on each axis";
  }
  EXPECT_EQ(s.RunToEnd(60), 32);
  // Sparkles keep coming in groups of five until the rings end on call 32.
  EXPECT_EQ(s.FramesWith("spawn 278").size() % 5, 0u);

  // Tile (2, 2) holds no unit, so the rings end on their first call without a sparkle.
  EffectScene none(ParticleKindAt(KIND_UNIT_SPARKLE_RINGS, 2, 2), kParticleUnits);
  EXPECT_EQ(none.RunToEnd(5), 1) << "no unit to ring";
  EXPECT_TRUE(none.FramesWith("spawn 278").empty());
}

}  // namespace
}  // namespace KS_EDITION_NS
