// Walking and flying along a traced path: the frames of level steps and
// hops, the tile cells during and after a walk, flying legs, their height
// and speed, the return of a cancelled move and the facing choice.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "logic/battle/battle_entry.h"
#include "logic/stage/range_grids.h"
#include "tests/logic/battle/unit_test_support.h"

#define UnitMovement KS_EDITION_NAME(UnitMovement)

namespace KS_EDITION_NS {
namespace {

// A path from its pairs, destination first: origin, 255 255, then the
// tiles from the destination back to (not including) the origin, 255 255.
void SetPath(std::vector<u8> pairs) {
  std::memset(PathBuffer, 0xEE, sizeof PathBuffer);
  if (!pairs.empty()) std::memcpy(PathBuffer, pairs.data(), pairs.size());
}

// Traces and posts a walk for unit `id` to (row, column), as the command
// menu does.
void WalkTo(UnitWorld& w, int id, int row, int column) {
  const SpriteObject* s = w.Sprite(id);
  FloodMoveRangeMenu(s->z >> 8, s->x >> 8, w.f.Unit(id)->moveRange);
  TraceMovePath(row, column);
  w.Post(s->z >> 8, s->x >> 8, REQUEST_WALK);
}

struct Arrival {
  int frame, row, column;
};

// The frames on which the unit's sprite entered each tile, until effectDone.
std::vector<Arrival> WalkFrames(UnitWorld& w, int id, int limit = 300) {
  std::vector<Arrival> out;
  int row = w.Sprite(id)->z >> 8, column = w.Sprite(id)->x >> 8;
  for (int frame = 1; frame <= limit; ++frame) {
    w.Run();
    const int r = w.Sprite(id)->z >> 8, c = w.Sprite(id)->x >> 8;
    if (r != row || c != column) out.push_back({frame, r, c});
    row = r, column = c;
    if (effectDone == 1) {
      out.push_back({frame, -1, -1});
      return out;
    }
  }
  return out;
}

TEST(UnitMovement, LevelStepsTakeFiveFramesAndHopsAddTheirAnimations) {
  struct Case {
    const char* map;
    std::vector<int> enterFrames;  // into each tile, then effectDone 1
    int endY;
  } cases[] = {
      // Turn, set-up and three moving frames a level step; the walk ends
      // on the frame after the last arrival.
      {"0@1 0 0 0", {5, 10, 15, 17}, 0},
      // Up 2: the crouch (4 frames), 7 hop frames, the landing (4 frames).
      {"0@1 0^2 0^2 0^2", {10, 21, 26, 28}, 256},
      // Down 4: 9 hop frames.
      {"0^4@1 0 0 0", {11, 23, 28, 30}, 0},
  };
  for (const Case& c : cases) {
    UnitWorld w;
    ASSERT_TRUE(w.Load(std::string("anim 4\n") + c.map + "\n")) << w.Error();
    SetPath({0, 0, 255, 255, 0, 3, 0, 2, 0, 1, 255, 255});
    w.Post(0, 0, REQUEST_WALK);
    const std::vector<Arrival> seen = WalkFrames(w, 1);
    ASSERT_EQ(seen.size(), c.enterFrames.size()) << c.map;
    for (std::size_t i = 0; i < seen.size(); ++i) EXPECT_EQ(seen[i].frame, c.enterFrames[i]) << c.map << " " << i;
    EXPECT_EQ(w.Sprite(1)->x, 3 * 256 + 128);
    EXPECT_EQ(w.Sprite(1)->y, c.endY) << c.map;
    EXPECT_EQ(w.Sprite(1)->facing, 1024);
    EXPECT_EQ(w.State(1), UNIT_IDLE);
    EXPECT_EQ(w.UnitOn(0, 3), 1);
    EXPECT_EQ(w.UnitOn(0, 0), 0);
  }
}

TEST(UnitMovement, AWalkingUnitIsOnNoTileAndClearsTheCellsItPasses) {
  UnitWorld w;
  ASSERT_TRUE(w.Load("anim 4\nunit 1 moveType=1 moveRange=5\n0@1 0 0\n0 0 0\n0 0 0\n")) << w.Error();
  WalkTo(w, 1, 2, 2);
  // The tile before the destination is on the way; find one that is not.
  const int passedRow = PathBuffer[6], passedColumn = PathBuffer[7];
  int asideRow = -1, asideColumn = -1;
  for (int r = 0; r < 3 && asideRow < 0; ++r)
    for (int c = 0; c < 3 && asideRow < 0; ++c) {
      bool onPath = r == 0 && c == 0;
      for (int i = 4; PathBuffer[i] != PATH_END; i += 2) onPath |= PathBuffer[i] == r && PathBuffer[i + 1] == c;
      if (!onPath) asideRow = r, asideColumn = c;
    }
  TileCommandAt(passedRow, passedColumn)->command = 18;
  TileCommandAt(asideRow, asideColumn)->command = 18;
  w.Run(3);
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) EXPECT_EQ(w.UnitOn(r, c), 0) << r << "," << c;
  ASSERT_GT(w.RunUntil([] { return effectDone == 1; }), 0);
  EXPECT_EQ(w.UnitOn(2, 2), 1);
  EXPECT_EQ(TileCommandAt(passedRow, passedColumn)->command, 0);
  EXPECT_EQ(TileCommandAt(asideRow, asideColumn)->command, 18);
}

TEST(UnitMovement, AWalkWithoutAStepOrWithoutAnEndMarkEndsWhereTheUnitStands) {
  struct Case {
    const char* what;
    std::vector<u8> path;
  } cases[] = {
      {"no step", {0, 1, 255, 255, 255, 255}},
      {"no end mark", {}},  // every byte 0xEE
      // The tracer found no way there: it leaves the origin unknown.
      {"untraced", {255, 255, 255, 255, 0, 5, 255, 255}},
  };
  for (const Case& c : cases) {
    UnitWorld w;
    ASSERT_TRUE(w.Load("anim 4\n0 0@1 0\n")) << w.Error();
    w.Sprite(1)->facing = 3072;
    SetPath(c.path);
    w.Post(0, 1, REQUEST_WALK);
    w.Run();
    EXPECT_EQ(effectDone, 0u) << c.what;
    w.Run();
    EXPECT_EQ(effectDone, 1u) << c.what;
    EXPECT_EQ(w.State(1), UNIT_IDLE) << c.what;
    EXPECT_EQ(w.UnitOn(0, 1), 1) << c.what;
    EXPECT_EQ(w.Sprite(1)->x, 256 + 128) << c.what;
    EXPECT_EQ(w.Sprite(1)->facing, 3072) << c.what;
  }
}

TEST(UnitMovement, FliersFlyStraightLegsAboveThePathAndDescendOnlyAtTheEnd) {
  UnitWorld w;
  // From (0,0) right to (0,2), down to (2,2), right to (2,4): three legs.
  // The highest tile on the way is (0,2) at 3; the destination lies at 1.
  ASSERT_TRUE(w.Load("anim 4\nunit 1 unitCategory=4\n"
                     "0@1 0 0^3 0 0\n0 0 0 0 0\n0 0 0 0 0^1\n")) << w.Error();
  SetPath({0, 0, 255, 255, 2, 4, 2, 3, 2, 2, 1, 2, 0, 2, 0, 1, 255, 255});
  w.Post(0, 0, REQUEST_WALK);
  struct Leg {
    int firstFrame;
    std::vector<int> steps;  // distance moved each frame
    int height;              // the height it flies at (the base of the hover)
  };
  std::vector<Leg> legs;
  int lastX = w.Sprite(1)->x, lastZ = w.Sprite(1)->z, lastFacing = -1;
  for (int frame = 1; frame <= 200 && effectDone != 1; ++frame) {
    w.Run();
    const SpriteObject* s = w.Sprite(1);
    const int moved = std::abs(s->x - lastX) + std::abs(s->z - lastZ);
    if (moved && s->facing != lastFacing) legs.push_back({frame, {}, s->destY});
    if (moved) legs.back().steps.push_back(moved);
    if (moved) lastFacing = s->facing;
    lastX = s->x, lastZ = s->z;
  }
  EXPECT_EQ(effectDone, 1u);
  ASSERT_EQ(legs.size(), 3u);
  // Seven frames of rising to the highest tile's height come first.
  EXPECT_EQ(legs[0].firstFrame, 10);
  for (const Leg& l : legs) EXPECT_EQ(l.height, 3 * 128);
  // Each axis speeds up by 4 a frame over the whole walk: the second leg,
  // the first along z, starts at 36; the third, along x again, goes on from
  // the first leg's speed.
  EXPECT_EQ(legs[0].steps[0], 36);
  EXPECT_EQ(legs[0].steps[1], 40);
  EXPECT_EQ(legs[1].steps[0], 36);
  EXPECT_EQ(legs[2].steps[0], 32 + 4 * static_cast<int>(legs[0].steps.size()) + 4);
  // Down to the destination's height only at the end.
  EXPECT_EQ(w.Sprite(1)->destY, 1 * 128);
  EXPECT_EQ(w.UnitOn(2, 4), 1);
  EXPECT_EQ(w.State(1), UNIT_IDLE);
}

TEST(UnitMovement, AFlierOnALevelPathNeitherRisesNorDescends) {
  UnitWorld w;
  ASSERT_TRUE(w.Load("anim 4\nunit 1 unitCategory=4\n0^2@1 0^2 0^2 0^2\n")) << w.Error();
  SetPath({0, 0, 255, 255, 0, 3, 0, 2, 0, 1, 255, 255});
  w.Post(0, 0, REQUEST_WALK);
  // Walk set-up, then 32 + 36 + ... until 768 units are covered.
  const int frames = w.RunUntil([] { return effectDone == 1; });
  EXPECT_EQ(w.Sprite(1)->x, 3 * 256 + 128);
  EXPECT_EQ(w.Sprite(1)->destY, 256);
  EXPECT_GT(frames, 0);
  EXPECT_LT(frames, 20);
}

TEST(UnitMovement, ACancelledMovePutsTheUnitBackWithItsOwnFacing) {
  UnitWorld w;
  ASSERT_TRUE(w.Load("anim 4\nunit 1 moveType=1 moveRange=5 facing=2048\n0@1 0 0\n")) << w.Error();
  WalkTo(w, 1, 0, 2);
  ASSERT_GT(w.RunUntil([] { return effectDone == 1; }), 0);
  ASSERT_EQ(w.Sprite(1)->facing, 1024);
  effectDone = 7;  // the return leaves it alone
  TileCommandAt(0, 2)->command = REQUEST_RETURN;
  w.Run();
  EXPECT_EQ(w.Sprite(1)->x, 128);
  EXPECT_EQ(w.UnitOn(0, 0), 1);
  EXPECT_EQ(w.UnitOn(0, 2), 0);
  EXPECT_EQ(w.State(1), UNIT_TAKE_FACING);
  w.Run();
  EXPECT_EQ(w.Sprite(1)->facing, 2048);
  EXPECT_EQ(w.State(1), UNIT_IDLE);
  EXPECT_EQ(effectDone, 7u);
}

TEST(UnitMovement, AReturnWithoutATracedOriginStaysOnTheMap) {
  UnitWorld w;
  ASSERT_TRUE(w.Load("anim 4\n0 0@1\n")) << w.Error();
  SetPath({255, 255, 255, 255, 0, 1, 255, 255});
  w.Post(0, 1, REQUEST_RETURN);
  w.Run(2);
  EXPECT_EQ(w.Sprite(1)->x, 256 + 128);
  EXPECT_EQ(w.UnitOn(0, 1), 1);
}

TEST(UnitMovement, TheFacingChoiceShowsTheSelectorsFacingAndKeepsOrRestoresIt) {
  struct Case {
    int answer, spriteFacing, unitFacing;
  } cases[] = {{1, 3072, 3072}, {2, 1024, 2048}};
  for (const Case& c : cases) {
    UnitWorld w;
    ASSERT_TRUE(w.Load("anim 4\nunit 1 facing=2048\n0@1 0\n")) << w.Error();
    w.Sprite(1)->facing = 1024;  // shown when the choice starts
    actionDone = 0;
    w.Post(0, 0, REQUEST_CHOOSE_FACING);
    w.Run();
    EXPECT_EQ(gState.unitSignal, 1024u);
    gState.unitSignal = 3072;
    w.Run(3);
    EXPECT_EQ(w.Sprite(1)->facing, 3072);
    EXPECT_EQ(w.State(1), UNIT_CHOOSE_FACING);
    TileCommandAt(0, 0)->command = REQUEST_HIT;  // lost: the choice clears its cell
    actionDone = c.answer;
    w.Run();
    EXPECT_EQ(w.State(1), UNIT_IDLE);
    EXPECT_EQ(w.Sprite(1)->facing, c.spriteFacing);
    EXPECT_EQ(w.f.Unit(1)->facing, c.unitFacing);
    EXPECT_EQ(TileCommandAt(0, 0)->command, 0);
  }
}

}  // namespace
}  // namespace KS_EDITION_NS
