// The push chooser, the stacking boxes and the pushable blocks, with real
// unit map objects answering the push gestures, and the event camera.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "host/start/pad.h"
#include "logic/battle/battle_entry.h"
#include "logic/stage/stage_grids.h"
#include "logic/battle/turn_controller.h"
#include "logic/core/battle_units.h"
#include "logic/core/game_object.h"
#include "logic/core/game_state.h"
#include "logic/core/effect_handshake.h"
#include "logic/render/battle_camera.h"
#include "logic/render/map_camera.h"
#include "logic/story/event_camera.h"
#include "logic/story/map_objects.h"
#include "logic/story/push_objects.h"
#include "tools/battlefixture/battle_fixture.h"

namespace KS_EDITION_NS {
namespace {

constexpr s16 kRight = 1024;  // column + 1 with the camera in quadrant 0

s16 Centre(int tile) { return static_cast<s16>(tile * 256 + 128); }
int Height(int row, int column) { return static_cast<s8>(HeightCell(row, column)[0]); }
u8 Stack(int row, int column) { return gPropHeightGrid[row * TILE_MAP_COLUMNS + column]; }

std::vector<GameObject*> All(u16 kind) {
  std::vector<GameObject*> out;
  for (GameObject& o : ObjectPool)
    if (o.kind == kind) out.push_back(&o);
  return out;
}

// Loads the map with its units given unit map objects and runs the first
// frame, so that every object has set itself up.
void Build(BattleFixture& f, const std::string& text) {
  ASSERT_TRUE(f.Load("anim 2\n" + text)) << f.Error();
  ASSERT_TRUE(f.SpawnUnitObjects());
  f.RunFrames(2);
}

GameObject* StartChooser(int unitId) {
  GameObject* o = SpawnObject();
  o->kind = KIND_PUSH_CHOOSER;
  ObjectView<PushChooser>(o)->unit = &gBattleUnits[unitId];
  actionDone = 0;
  effectDone = 0;
  return o;
}

// Presses `pad` for one frame.
void Press(BattleFixture& f, u32 pad) {
  gPadPressed = pad;
  f.RunFrames(1);
  gPadPressed = 0;
}

TEST(KS_EDITION_NAME(PushChooser), TurnsTheDpadWithTheCameraAndCancels) {
  struct Case {
    int yaw;
    u32 pad;
    u32 facing;
  } cases[] = {{0, PAD_UP, 0},        {0, PAD_LEFT, 3072},      {1024, PAD_UP, 3072}, {1024, PAD_RIGHT, 0},
               {2048, PAD_DOWN, 0},   {3072, PAD_UP, 1024},     {0, PAD_UP | PAD_LEFT, 3072}};
  for (const Case& c : cases) {
    BattleFixture f;
    Build(f, "0 0 0\n0 0@1 0\n0 0 0\nmesh\n");
    MapCamera.camRot.vy = static_cast<s16>(c.yaw);
    GameObject* o = StartChooser(1);
    Press(f, c.pad);
    EXPECT_EQ(gState.unitSignal, c.facing) << c.yaw << " " << c.pad;
    EXPECT_EQ(o->kind, KIND_PUSH_CHOOSER);
    Press(f, PAD_CIRCLE);  // nothing to push there: ignored
    EXPECT_EQ(o->kind, KIND_PUSH_CHOOSER);
    EXPECT_EQ(actionDone, 0);
    Press(f, PAD_CROSS);
    EXPECT_NE(o->kind, KIND_PUSH_CHOOSER);
    EXPECT_EQ(actionDone, 2);
  }
}

TEST(KS_EDITION_NAME(PushChooser), RefusesBoxesThatCannotMove) {
  // The box at (1, 2) pushed right toward (1, 3): an obstacle, the frame
  // (outside the map), a higher tile, a unit at the same height. The last
  // case moves: a free flat tile.
  struct Case {
    const char* name;
    std::string map;
    bool moves;
  } cases[] = {
      {"obstacle", "0 0 0 0\n0 0@1 0 0\n0 0 0 0\nmesh\nobject 35 896 384 param=226\n", false},
      {"border", "0 0 0\n0 0@1 0\n0 0 0\nmesh\n", false},
      {"higher", "0 0 0 0\n0 0@1 0 0^3\n0 0 0 0\nmesh\n", false},
      {"occupant", "0 0 0 0\n0 0@1 0 0@2\n0 0 0 0\nmesh\n", false},
      {"free", "0 0 0 0\n0 0@1 0 0\n0 0 0 0\nmesh\n", true},
  };
  for (const Case& c : cases) {
    BattleFixture f;
    Build(f, c.map + "object 46 640 384\n");
    GameObject* o = StartChooser(1);
    Press(f, PAD_RIGHT | PAD_CIRCLE);
    if (c.moves) {
      EXPECT_EQ(o->step, 2u) << c.name;
      EXPECT_EQ(actionDone, 1) << c.name;
    } else {
      EXPECT_EQ(o->step, 1u) << c.name << ": the press is ignored";
      EXPECT_EQ(actionDone, 0) << c.name;
    }
  }
}

TEST(KS_EDITION_NAME(StackingBox), APushMovesTheBoxOneTile) {
  BattleFixture f;
  Build(f, "0 0 0 0\n0 0@1 0 0\n0 0 0 0\nmesh\nobject 46 640 384\n");
  GameObject* box = All(KIND_STACKING_BOX).at(0);
  EXPECT_EQ(Height(1, 2), 2);
  EXPECT_EQ(Stack(1, 2), 1);
  EXPECT_EQ(box->y, 0);
  f.Mark();
  GameObject* o = StartChooser(1);
  Press(f, PAD_RIGHT | PAD_CIRCLE);
  int frames = 1;
  while (actionDone != 99 && frames < 80) {
    f.RunFrames(1);
    ++frames;
  }
  EXPECT_EQ(actionDone, 99);
  EXPECT_NE(o->kind, KIND_PUSH_CHOOSER);
  EXPECT_EQ(box->x, Centre(3));
  EXPECT_EQ(box->y, 0) << "same height: no drop";
  EXPECT_EQ(Height(1, 2), 0);
  EXPECT_EQ(Height(1, 3), 2);
  EXPECT_EQ(Stack(1, 2), 0);
  EXPECT_EQ(Stack(1, 3), 1);
  EXPECT_EQ(std::count(f.SoundWords().begin(), f.SoundWords().end(), 1513), 1) << "the push gesture";
  EXPECT_EQ(std::count(f.SoundWords().begin(), f.SoundWords().end(), 1515), 0) << "no landing";
}

TEST(KS_EDITION_NAME(StackingBox), BoxesAboveFallWhenTheBottomBoxLeaves) {
  BattleFixture f;
  Build(f, "0 0 0 0\n0 0@1 0 0\n0 0 0 0\nmesh\nobject 46 640 384\nobject 46 640 384\n");
  std::vector<GameObject*> boxes = All(KIND_STACKING_BOX);
  ASSERT_EQ(boxes.size(), 2u);
  StackingBox* top = ObjectView<StackingBox>(boxes[1]);
  EXPECT_EQ(top->stackLevel, 2);
  EXPECT_EQ(top->y, 256);
  EXPECT_EQ(Height(1, 2), 4);
  f.Mark();
  StartChooser(1);
  Press(f, PAD_RIGHT | PAD_CIRCLE);
  std::vector<int> ys;
  for (int i = 0; i < 40 && top->stackLevel == 2; ++i) {
    f.RunFrames(1);
    if (top->step == 2) ys.push_back(top->y);
  }
  EXPECT_EQ(top->stackLevel, 1);
  EXPECT_EQ(top->y, 0);
  // The frame that sees the request, the frame that starts the fall, then
  // 0, 32, 64, 96 and a clamped 128 (the last frame is back in step 1).
  EXPECT_EQ(ys, (std::vector<int>{256, 256, 256, 224, 160, 64}));
  EXPECT_NE(std::find(f.SoundWords().begin(), f.SoundWords().end(), 1515), f.SoundWords().end());
}

TEST(KS_EDITION_NAME(StackingBox), TheTopBoxDropsOffAndABoxSinksInWater) {
  // The unit stands one box high (height 2): it pushes the top box, which
  // slides off and drops 256.
  BattleFixture f;
  Build(f, "0 0 0 0\n0 0^2@1 0 4\n0 0 0 0\nmesh\nobject 46 640 384\nobject 46 640 384\n");
  std::vector<GameObject*> boxes = All(KIND_STACKING_BOX);
  GameObject* top = boxes[1];
  StartChooser(1);
  f.Mark();
  Press(f, PAD_RIGHT | PAD_CIRCLE);
  EXPECT_EQ(ObjectView<PushChooser>(FindKind(KIND_PUSH_CHOOSER))->pushLevel, 2);
  for (int i = 0; i < 60 && top->kind == KIND_STACKING_BOX; ++i) f.RunFrames(1);
  EXPECT_NE(top->kind, KIND_STACKING_BOX) << "sunk on the attribute-4 tile";
  EXPECT_EQ(All(KIND_STACKING_BOX).size(), 1u);
  EXPECT_NE(std::find(f.SoundWords().begin(), f.SoundWords().end(), 1514), f.SoundWords().end());
  EXPECT_EQ(boxes[0]->kind, KIND_STACKING_BOX) << "the bottom box stays";
  EXPECT_EQ(Stack(1, 2), 1);
  EXPECT_EQ(Stack(1, 3), 0);
}

TEST(KS_EDITION_NAME(StackingBox), PlanBoxPushTreatsATileOffTheMeshAsBlocking) {
  BattleFixture f;
  // Bounds wider than the mesh: the tile right of the box has no mesh tile.
  Build(f, "0 0\n0 0\nmesh\nbounds 0 1 0 3\nobject 46 384 128\n");
  StackingBox* b = ObjectView<StackingBox>(All(KIND_STACKING_BOX).at(0));
  TileCommandAt(0, 1)->facing = kRight;
  EXPECT_EQ(PlanBoxPush(b), 0);
  EXPECT_EQ(b->destX, b->x);
  TileCommandAt(0, 1)->facing = 2048 + 1024;  // left, onto the mesh
  EXPECT_EQ(PlanBoxPush(b), 1);
  EXPECT_EQ(b->destX, Centre(0));
  TileCommandAt(0, 1)->facing = 4096;
  EXPECT_EQ(PlanBoxPush(b), 0) << "no direction";
}

TEST(KS_EDITION_NAME(PushBlock), SlideBlockStopsWhereTheGroundRisesOrSomethingStands) {
  struct Case {
    const char* name;
    std::string row;  // row 0 of a 1 x 6 map, the block on column 0
    int moved, endColumn;
  } cases[] = {
      {"flat to the higher tile", "0 0 0 0 0^2 0", 1, 3},
      {"chest beside", "0 0 0 0 0 0\nchest 0 1 5", 0, 0},
      {"down the steps", "0^3 0^2 0^1 0 0 0", 1, 5},
      {"water", "0 0 4 0 0 0", 1, 2},
      {"off the mesh", "0 0 0 0 0 0\nbounds 0 0 0 8", 1, 5},
  };
  for (const Case& c : cases) {
    BattleFixture f;
    Build(f, c.row + "\nmesh\nobject 591 128 128\n");
    PushBlock* b = ObjectView<PushBlock>(All(KIND_PUSH_BLOCK).at(0));
    EXPECT_EQ(b->spriteId, 124);
    TileCommandAt(0, 0)->facing = kRight;
    EXPECT_EQ(SlideBlock(b), c.moved) << c.name;
    EXPECT_EQ(b->destX >> 8, c.endColumn) << c.name;
    EXPECT_EQ(b->destX & 0xFF, 128) << c.name;
  }
}

// A block push under the event camera, from the chooser to the end: the
// unit on (0, 0) pushes the block on (0, 1) right along row 0.
struct BlockPush {
  std::vector<s32> sounds;
  int frames = 0;        // until actionDone 99
  int cameraAt = 0;      // frame the event camera appeared
  int cueOneAt = 0;      // frame the camera was in place
  int brokenAt = 0;      // frame the block was hidden
  int endColumn = -1;    // where it broke
};

BlockPush RunBlockPush(BattleFixture& f, int map, const std::string& row0) {
  BlockPush run;
  Build(f, "state mapNum=" + std::to_string(map) + "\n" + row0 + "\n0 0 0 0 0 0\nmesh\nobject 591 384 128\n");
  GameObject* block = All(KIND_PUSH_BLOCK).at(0);
  MapCamera.camRot.vy = 0x0123;
  MapCamera.camRot.vx = 600;
  MapCamera.camZoom.vz = 700;
  f.Mark();
  StartChooser(1);
  Press(f, PAD_RIGHT | PAD_CIRCLE);
  EXPECT_EQ(actionDone, 1);
  run.frames = 1;
  while (actionDone != 99 && run.frames < 400) {
    f.RunFrames(1);
    ++run.frames;
    if (!run.cameraAt && !IsDummyObject(FindKind(KIND_EVENT_CAMERA))) run.cameraAt = run.frames;
    if (!run.cueOneAt && cameraCue == 1) run.cueOneAt = run.frames;
    if (!run.brokenAt && ObjectView<PushBlock>(block)->hidden) {
      run.brokenAt = run.frames;
      run.endColumn = block->x >> 8;
    }
  }
  f.RunFrames(1);
  EXPECT_NE(block->kind, KIND_PUSH_BLOCK) << "gone after the push";
  EXPECT_TRUE(All(KIND_PUSH_BLOCK).empty());
  run.sounds = f.SoundWords();
  return run;
}

int Count(const std::vector<s32>& sounds, s32 word) { return static_cast<int>(std::count(sounds.begin(), sounds.end(), word)); }

TEST(KS_EDITION_NAME(PushBlock), APushStrikesAUnitBreaksTheBlockAndReturnsTheCamera) {
  BattleFixture f;
  // A unit stands on (0, 3); (0, 5) is higher, so the block breaks on (0, 4).
  const BlockPush run = RunBlockPush(f, 12, "0@1 0 0 0@2 0 0^2");
  EXPECT_EQ(actionDone, 99);
  EXPECT_EQ(run.endColumn, 4);
  EXPECT_EQ(Count(run.sounds, 4975), 2) << "the camera's and the block's";
  EXPECT_EQ(Count(run.sounds, 879), 1) << "the break";
  EXPECT_EQ(Count(run.sounds, 1513), 1) << "the push gesture";
  EXPECT_EQ(Count(run.sounds, 1508), 1) << "the struck unit, once";
  EXPECT_EQ(gBattleUnits[2].healthRatio, 5000);
  EXPECT_EQ(run.cueOneAt - run.cameraAt, 29) << "the camera flies for 29 frames";
  EXPECT_EQ(run.frames - run.brokenAt, 69 + 20);
  EXPECT_EQ(battleEventBusy, 0);
  EXPECT_EQ(MapCamera.camRot.vy & 0x3FF, 0x200) << "the centre of a quadrant";
  EXPECT_EQ(MapCamera.camRot.vx & 0xFF, 128);
  EXPECT_EQ(MapCamera.camZoom.vz, 700);
  EXPECT_EQ(PushUnitInfo(0, 1)[1], 0);
  EXPECT_EQ(gState.mapEventBytes[MAP_EVENT_STAGE], 0);
}

TEST(KS_EDITION_NAME(PushBlock), ABlockEndingInWaterSinks) {
  BattleFixture f;
  const BlockPush run = RunBlockPush(f, 12, "0@1 0 0 4 0 0");
  EXPECT_EQ(run.endColumn, 3);
  EXPECT_EQ(Count(run.sounds, 1514), 1);
  EXPECT_EQ(Count(run.sounds, 879), 0);
}

TEST(KS_EDITION_NAME(PushBlock), TheFirstPushOnMap40StartsTheMapsEvent) {
  BattleFixture f;
  const BlockPush run = RunBlockPush(f, BLOCK_TRIGGER_MAP, "0@1 0 0 0 0 0^2");
  EXPECT_EQ(Count(run.sounds, 4976), 2);
  EXPECT_EQ(Count(run.sounds, 4975), 0);
  EXPECT_EQ(Count(run.sounds, 880), 1);
  EXPECT_EQ(Count(run.sounds, 879), 0) << "no break sound";
  EXPECT_EQ(gState.mapEventBytes[MAP_EVENT_STAGE], 1);
  EXPECT_EQ(gState.mapEventBytes[MAP_EVENT_BUSY], 1);
  EXPECT_EQ(run.frames - run.brokenAt, 119 + 20);

  // The next push on the map is an ordinary one.
  BattleFixture g;
  const BlockPush second = RunBlockPush(g, BLOCK_TRIGGER_MAP, "0@1 0 0 0 0 0^2\nstate mapEventBytes[0]=1");
  EXPECT_EQ(Count(second.sounds, 4975), 2);
  EXPECT_EQ(Count(second.sounds, 879), 1);
}

}  // namespace
}  // namespace KS_EDITION_NS
