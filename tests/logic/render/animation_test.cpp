// The animation steppers call by call, the tile height lookups and the angle
// unwrapping.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/edition.h"
#include "logic/stage/stage_grids.h"
#include "logic/render/animation.h"
#include "logic/stage/map_tiles.h"
#include "logic/render/tile_height.h"

namespace KS_EDITION_NS {
namespace {

// Chooses which of the three animation steppers Step calls.
enum class Stepper { kWords, kTriple, kActor };

void Step(Stepper s, GameObject* o) {
  switch (s) {
    case Stepper::kWords: StepAnimation(o); break;
    case Stepper::kTriple: StepTripleAnimation(o); break;
    case Stepper::kActor: StepActorAnimation(o); break;
  }
}

// The sprite of each call, and the first call that left the stepper finished
// (0: none).
struct StepRun {
  std::vector<int> sprites;
  int finishedAt = 0;
};

// Calls are numbered from 1, and the sprite drawn after each call is recorded. An animState of 3
// counts as finished.
StepRun RunStepper(Stepper s, GameObject* o, int calls) {
  StepRun r;
  for (int i = 1; i <= calls; ++i) {
    Step(s, o);
    r.sprites.push_back(Drawn(o)->spriteId);
    if (!r.finishedAt && Drawn(o)->animState == 3) r.finishedAt = i;
  }
  return r;
}

// Only kind and the sequence pointer are set; every other field starts at zero. A null sequence is
// allowed and is tested.
GameObject FreshObject(const void* seq) {
  GameObject o{};
  o.kind = 1;
  Drawn(&o)->animData = seq;
  return o;
}

// The two sequences differ only in their last word. The cases show that 1 restarts the sequence at
// sprite 12, while 0 holds sprite 13 and finishes on call 7. The first word, 7, is the shape the
// first step applies.
const s16 kLooping[] = {7, 12, 3, 13, 3, 0, 1};
const s16 kStopping[] = {7, 12, 3, 13, 3, 0, 0};
// The expected runs are 256 calls of sprite 5, then 45 of sprite 6 with the finish on call 301
// (256 + 45). This matches a byte-sized animTimer, where 300 - 256 = 44.
const s16 kLongFrame[] = {2, 5, 0, 6, 300, 0, 0};  // 0 lasts 256 calls, 300 lasts 44
// The cases read this sequence as sprite, duration and shape: sprite 40 shows for two calls with
// shape 3, then sprite 41 with shape 6, held once finished on call 4.
const s16 kTriples[] = {40, 2, 3, 41, 1, 6, 0, 0};
// The leading 60, which is the character '<', is a control entry: its values set sideOffset to 4,
// heightOffset to -6 and alongFacing to 1 before sprite 10 is shown.
const u8 kActorControl[] = {60, 4, static_cast<u8>(-6), 10, 5, 11, 5, 0, 0};
const u8 kActorLoop[] = {static_cast<u8>(-3), 2, 7, 1, 0, 1};
// The 62 after sprite 10 is a control entry other than '<'. Advancing past it reaches the end on
// call 3 and sets sideOffset to 1.
const u8 kActorEndAfterControl[] = {10, 2, 62, 1, 1, 0, 0};

// Expands (sprite, count) runs into the expected sprite list, one entry per call.
std::vector<int> Repeat(std::initializer_list<std::pair<int, int>> runs) {
  std::vector<int> v;
  for (auto [sprite, n] : runs) v.insert(v.end(), n, sprite);
  return v;
}

TEST(KS_EDITION_NAME(Animation), SequencesFrameByFrame) {
  struct Case {
    const char* name;
    Stepper stepper;
    const void* seq;
    std::vector<int> sprites;
    int finishedAt;
  } cases[] = {
      {"looping words", Stepper::kWords, kLooping, Repeat({{12, 3}, {13, 3}, {12, 3}, {13, 1}}), 0},
      {"stopping words: held from the seventh call", Stepper::kWords, kStopping, Repeat({{12, 3}, {13, 5}}), 7},
      {"duration 0 is 256 calls, 300 is 44", Stepper::kWords, kLongFrame, Repeat({{5, 256}, {6, 45}}), 301},
      {"null words: the 257th call", Stepper::kWords, nullptr, Repeat({{0, 258}}), 257},
      {"triples", Stepper::kTriple, kTriples, Repeat({{40, 2}, {41, 2}}), 4},
      {"null triples", Stepper::kTriple, nullptr, Repeat({{0, 258}}), 257},
      {"bytes with a control entry: finished on the last tick", Stepper::kActor, kActorControl,
       Repeat({{10, 5}, {11, 6}}), 10},
      {"looping bytes, negative frames", Stepper::kActor, kActorLoop, Repeat({{-3, 2}, {7, 1}, {-3, 2}, {7, 1}}), 0},
      {"null bytes: the 256th call", Stepper::kActor, nullptr, Repeat({{0, 257}}), 256},
      {"end reached by advancing past a control entry", Stepper::kActor, kActorEndAfterControl,
       Repeat({{10, 4}}), 3},
  };
  for (const Case& c : cases) {
    GameObject o = FreshObject(c.seq);
    // The stepper is called once for each expected sprite, so the comparison covers every call.
    const StepRun r = RunStepper(c.stepper, &o, static_cast<int>(c.sprites.size()));
    EXPECT_EQ(r.sprites, c.sprites) << c.name;
    EXPECT_EQ(r.finishedAt, c.finishedAt) << c.name;
    // animDone is 1 exactly when some call finished the sequence.
    EXPECT_EQ(Drawn(&o)->animDone, c.finishedAt ? 1 : 0) << c.name;
  }
}

TEST(KS_EDITION_NAME(Animation), OutputsBesideTheSprite) {
  GameObject words = FreshObject(kLooping);
  StepAnimation(&words);
  EXPECT_EQ(Drawn(&words)->shape, 7);
  Drawn(&words)->shape = 1;
  RunStepper(Stepper::kWords, &words, 6);  // through a loop: the header shape is not re-applied
  EXPECT_EQ(Drawn(&words)->shape, 1);

  GameObject triple = FreshObject(kTriples);
  const u16 shapes[] = {3, 3, 6, 6};
  for (u16 expected : shapes) {
    StepTripleAnimation(&triple);
    EXPECT_EQ(Drawn(&triple)->shape, expected);
  }

  GameObject actor = FreshObject(kActorControl);
  StepActorAnimation(&actor);
  EXPECT_EQ(Drawn(&actor)->sideOffset, 4);
  EXPECT_EQ(Drawn(&actor)->heightOffset, -6);
  EXPECT_EQ(Drawn(&actor)->alongFacing, 1);
  // A control code other than '<' clears alongFacing; a plain start clears the offsets.
  GameObject other = FreshObject(kActorEndAfterControl);
  Drawn(&other)->sideOffset = 9;
  Drawn(&other)->alongFacing = 1;
  // This first step is a plain start, so it clears the offsets and alongFacing that were set by
  // hand.
  StepActorAnimation(&other);
  EXPECT_EQ(Drawn(&other)->sideOffset, 0);
  EXPECT_EQ(Drawn(&other)->alongFacing, 0);
  RunStepper(Stepper::kActor, &other, 2);
  EXPECT_EQ(Drawn(&other)->sideOffset, 1);
  EXPECT_EQ(Drawn(&other)->alongFacing, 0);
}

TEST(KS_EDITION_NAME(Animation), RestartAndHeldStates) {
  GameObject o = FreshObject(kStopping);
  RunStepper(Stepper::kWords, &o, 8);
  ASSERT_EQ(Drawn(&o)->animDone, 1);
  // Forcing animState to 1 restarts the sequence: the step re-applies the header shape 7, shows
  // the first sprite, clears animDone and moves animState to 2.
  Drawn(&o)->shape = 0;
  Drawn(&o)->animState = 1;
  StepAnimation(&o);
  EXPECT_EQ(Drawn(&o)->spriteId, 12);
  EXPECT_EQ(Drawn(&o)->shape, 7);
  EXPECT_EQ(Drawn(&o)->animDone, 0);
  EXPECT_EQ(Drawn(&o)->animState, 2);

  // A state a handler set holds the frame; the timer does not move.
  Drawn(&o)->animState = 0;
  const u8 timer = Drawn(&o)->animTimer;
  RunStepper(Stepper::kWords, &o, 5);
  EXPECT_EQ(Drawn(&o)->spriteId, 12);
  EXPECT_EQ(Drawn(&o)->animTimer, timer);

  // A looping byte sequence that starts over keeps its finished count.
  GameObject a = FreshObject(kActorLoop);
  StepActorAnimation(&a);
  // The value 5 is a marker to check that a restart of the loop leaves it untouched.
  Drawn(&a)->animDone = 5;
  RunStepper(Stepper::kActor, &a, 3);
  EXPECT_EQ(Drawn(&a)->spriteId, -3);
  EXPECT_EQ(Drawn(&a)->animDone, 5);
}

TEST(KS_EDITION_NAME(Animation), UnwrapAngleNear) {
  struct Case {
    int a, b, out;
  } cases[] = {{0, 3000, -1096}, {0, 2048, 2048}, {0, 2049, -2047}, {3000, 100, 100}, {4096 + 100, 2200, -1896}};
  for (const Case& c : cases) EXPECT_EQ(UnwrapAngleNear(c.a, c.b), c.out) << c.a << "," << c.b;
}


TEST(KS_EDITION_NAME(Animation), TileHeightsInsideMapBoundsOnly) {
  MapBounds = {1, 2, 1, 2};
  std::memset(gTileHeightMapBuffer, 0, sizeof gTileHeightMapBuffer);
  // A height byte is scaled by 128: -2 gives -256 and 3 gives 384. The cell at (0, 1) reads 0
  // despite its 5, because it lies outside the bounds.
  HeightCell(1, 1)[0] = static_cast<u8>(-2);
  HeightCell(2, 2)[0] = 3;
  HeightCell(0, 1)[0] = 5;  // outside the bounds
  meshRows = meshColumns = 3;
  MapTile tiles[9] = {};
  for (int r = 0; r < 3; ++r) MapTileRows[r] = &tiles[r * 3];
  // Read unsigned, 200 gives 200 * 128 = 25600, not a negative value.
  tiles[1 * 3 + 1].heightLevel = 200;  // an unsigned level
  struct Case {
    int row, column, height, level;
  } cases[] = {{1, 1, -256, 25600}, {2, 2, 384, 0}, {0, 1, 0, 0}, {1, 3, 0, 0}, {3, 1, 0, 0}, {1, 0, 0, 0},
               {257, 1, -256, 25600}};  // arguments are signed bytes
  for (const Case& c : cases) {
    EXPECT_EQ(TileHeightAt(c.row, c.column), c.height) << c.row << "," << c.column;
    EXPECT_EQ(TileLevelHeightAt(c.row, c.column), c.level) << c.row << "," << c.column;
  }
  GameObject o{};
  // Both x and z divide by 256 to tile 2, so SnapToTileHeight replaces y = 99 with tile (2, 2)'s
  // height of 384.
  o.x = 2 * 256 + 17;
  o.z = 2 * 256 + 200;
  o.y = 99;
  SnapToTileHeight(&o);
  EXPECT_EQ(o.y, 384);
  // Tile 5 lies outside the bounds, so the snapped height is 0.
  o.x = 5 * 256;
  SnapToTileHeight(&o);
  EXPECT_EQ(o.y, 0);
}

}  // namespace
}  // namespace KS_EDITION_NS
