// The map-event set-up per map and primary state, the turn-event step object
// on the maps whose events count turns, the stage step and marker objects,
// and the kinds that do nothing.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "logic/stage/stage_grids.h"
#include "logic/core/game_object.h"
#include "logic/core/game_state.h"
#include "logic/render/sprite_tables.h"
#include "logic/story/map_events.h"
#include "logic/stage/scene_helpers.h"
#include "tools/battlefixture/battle_fixture.h"

namespace KS_EDITION_NS {
namespace {

// Returns a reference, so tests both set and read the byte. index is not checked and must lie
// inside mapEventBytes.
u8& Byte(int index) { return gState.mapEventBytes[index]; }

// "kind" or "kind@x,y,z" for each object the set-up spawned, in order.
std::vector<std::string> SetUpObjects(BattleFixture& f) {
  std::vector<std::string> out;
  for (const FixtureSpawn& s : f.Spawns()) {
    std::string t = std::to_string(s.kind);
    // Coordinates are appended only when one of them is nonzero, so spawns at the origin read as
    // the bare kind.
    if (s.x || s.y || s.z) t += "@" + std::to_string(s.x) + "," + std::to_string(s.y) + "," + std::to_string(s.z);
    out.push_back(t);
  }
  return out;
}

// Each case runs set-up on a one-tile map. The first spawn must be kind 277, the camera-distance
// easer, and the rest must match the list. Map 15 under primary 27 spawns nothing but calls
// RaiseRamp(7) and RaiseRamp(14), while under primary 4 it does neither.
TEST(KS_EDITION_NAME(MapEventSetUp), ObjectsPerMapAndState) {
  using V = std::vector<std::string>;
  struct Case {
    int map, primary, scene;
    V objects;  // after the camera-distance easer
    V calls;
  } cases[] = {
      {11, 3, 0, {"399", "676", "362", "302@4704,0,608", "302@3424,0,2720"}, {}},
      {13, 16, 0, {"361"}, {}},
      {13, 3, 0, {"288"}, {}},
      {14, 3, 0, {"670"}, {}},
      {14, 25, 0, {}, {}},
      {15, 27, 0, {}, {"RaiseRamp(7)", "RaiseRamp(14)"}},
      {15, 4, 0, {}, {}},
      {17, 4, 0, {"366", "365"}, {}},
      {19, 3, 0, {"357"}, {}},
      {26, 3, 0, {"347", "362"}, {}},
      {27, 3, 0, {"665"}, {}},
      {29, 30, 0, {"352", "362"}, {}},
      {32, 3, 0, {"300@14848,1728,1024", "650"}, {}},
      {33, 3, 0, {"651"}, {}},
      {35, 3, 0, {"652"}, {}},
      {36, 25, 0, {}, {}},
      {38, 3, 0,
       {"657", "661@5248,384,2944", "661@4736,384,3200", "661@4480,384,3200", "661@3328,768,512",
        "661@2816,768,768", "661@768,768,3328", "661@256,768,3584"},
       {}},
      {39, 3, 0, {"656"}, {"PrepareRowShifter()"}},
      {39, 17, 0, {}, {}},
      {40, 3, 0, {"703"}, {}},
      {42, 3, 0, {"302@608,0,2464", "302@4960,0,864", "302@4512,0,3744"}, {}},
      {10, 3, 0, {}, {}},  // not listed: the easer alone
      {0, 4, 0, {}, {}},
  };
  for (const Case& c : cases) {
    BattleFixture f;
    ASSERT_TRUE(f.Load("0\nstate mapNum=" + std::to_string(c.map) + " primary=" + std::to_string(c.primary) +
                       "\nsetup\n"))
        << f.Error();
    V objects = SetUpObjects(f);
    // This guard keeps the erase below from running on an empty list.
    ASSERT_FALSE(objects.empty()) << c.map;
    EXPECT_EQ(objects.front(), "277") << "map " << c.map << ": the easer comes first";
    objects.erase(objects.begin());
    EXPECT_EQ(objects, c.objects) << "map " << c.map << " state " << c.primary;
    EXPECT_EQ(f.Calls(), c.calls) << "map " << c.map << " state " << c.primary;
    // The global must point at the spawned easer, or later code reading gCameraDistanceEaser sees
    // another kind.
    EXPECT_EQ(gCameraDistanceEaser->kind, KIND_CAMERA_DISTANCE_EASER);
  }
}

// Map 28 under state 4 with scene 50 moves the stage from 0 to 1, while scene 49 or state 16 keeps
// it. Map 36 under state 3 turns the tile information 5 into 100, but not under 25. Sprite 596
// gets height 24 on map 28 and 633 gets 40 on map 40.
TEST(KS_EDITION_NAME(MapEventSetUp), MapSideEffectsFollowTheState) {
  struct Case {
    int map, primary, scene, stageBefore, stageAfter;
    u8 infoBefore, infoAfter;  // tile information of (6, 7) and (7, 7)
    u8 heights[2];             // sprite heights of 594 (map 28) or 632 (map 40)
  } cases[] = {
      {28, 4, 50, 0, 1, 0, 0, {24, 0}},   // the scene of step 50 starts with its floor triggered
      {28, 16, 50, 3, 3, 0, 0, {24, 0}},  // other states keep the stage
      {28, 4, 49, 0, 0, 0, 0, {24, 0}},
      {40, 3, 0, 2, 2, 0, 0, {0, 40}},
      {36, 3, 0, 0, 0, 5, 100, {0, 0}},   // the two standing props
      {36, 25, 0, 0, 0, 5, 5, {0, 0}},
  };
  for (const Case& c : cases) {
    BattleFixture f;
    std::string text;
    // An 8 by 8 map keeps the tile-information offsets of rows 6 and 7 inside the grid.
    for (int r = 0; r < 8; ++r) text += "0 0 0 0 0 0 0 0\n";
    ASSERT_TRUE(f.Load(text + "state mapNum=" + std::to_string(c.map) + " primary=" + std::to_string(c.primary) +
                       " scene=" + std::to_string(c.scene) + " mapEventBytes[0]=" + std::to_string(c.stageBefore)))
        << f.Error();
    // The heights are zeroed first, so any nonzero value afterwards comes from SetUpMapEvents.
    for (int id : {594, 595, 596, 632, 633}) SpriteRect[id].h = 0;
    gTileUnitMap[6 * TILE_UNIT_ROW_BYTES + 15] = gTileUnitMap[7 * TILE_UNIT_ROW_BYTES + 15] = c.infoBefore;
    // SetUpMapEvents is called directly rather than through a setup line, so only the loaded state
    // drives it.
    SetUpMapEvents();
    EXPECT_EQ(Byte(MAP_EVENT_STAGE), c.stageAfter) << c.map << " " << c.primary << " " << c.scene;
    EXPECT_EQ(gTileUnitMap[6 * TILE_UNIT_ROW_BYTES + 15], c.infoAfter) << c.map << " " << c.primary;
    EXPECT_EQ(gTileUnitMap[7 * TILE_UNIT_ROW_BYTES + 15], c.infoAfter) << c.map << " " << c.primary;
    EXPECT_EQ(SpriteRect[596].h, c.heights[0]) << c.map;
    EXPECT_EQ(SpriteRect[633].h, c.heights[1]) << c.map;
  }
  // The event-scene states are 4, 16, 17 and 25.
  for (u32 p = 0; p < 40; ++p) EXPECT_EQ(IsEventSceneState(p), p == 4 || p == 16 || p == 17 || p == 25) << p;
}

// At stage 4, the step object on maps 13 and 33 moves the stage to 5 and sets MAP_EVENT_BUSY. It
// then holds the turn-hook byte and itself until that byte is cleared. On maps 12 and 14 it leaves
// the stage alone and lets go one frame later.
TEST(KS_EDITION_NAME(TurnEventStep), CountingMapsWaitForTheirEventOthersLetGo) {
  struct Case {
    int map;
    bool counts;
  } cases[] = {{12, false}, {13, true}, {33, true}, {14, false}};
  for (const Case& c : cases) {
    BattleFixture f;
    ASSERT_TRUE(f.Load("0\nstate mapNum=" + std::to_string(c.map) + " mapEventBytes[0]=4\n")) << f.Error();
    Byte(MAP_EVENT_TURN_HOOK_BUSY) = 1;
    GameObject* o = SpawnObject();
    o->kind = KIND_TURN_EVENT_STEP;
    f.RunFrames(1);
    EXPECT_EQ(Byte(MAP_EVENT_STAGE), c.counts ? 5 : 4) << c.map;
    EXPECT_EQ(Byte(MAP_EVENT_BUSY), c.counts ? 1 : 0) << c.map;
    EXPECT_EQ(Byte(MAP_EVENT_TURN_HOOK_BUSY), 1) << c.map;
    if (c.counts) {
      f.RunFrames(3);  // the map's event is still at work
      EXPECT_EQ(Byte(MAP_EVENT_TURN_HOOK_BUSY), 1) << c.map;
      EXPECT_EQ(o->kind, KIND_TURN_EVENT_STEP) << c.map;
      // This stands for the map's event finishing, the signal the step object waits for.
      Byte(MAP_EVENT_BUSY) = 0;
    }
    f.RunFrames(1);
    EXPECT_EQ(Byte(MAP_EVENT_TURN_HOOK_BUSY), 0) << c.map;
    EXPECT_EQ(o->kind, 0) << c.map;
    // The stage is still 5, not 6, after the wait, so each step object advances it at most once.
    EXPECT_EQ(Byte(MAP_EVENT_STAGE), c.counts ? 5 : 4) << c.map << ": one step per object";
  }
}

// Each object 753 adds one to the stage and frees itself, so two of them take it from 0 to 2. The
// other kinds stay alive and, over ten more frames, leave the rest of gState untouched.
TEST(KS_EDITION_NAME(TurnEventStep), StageStepsMarkersAndKindsWithoutEffect) {
  BattleFixture f;
  ASSERT_TRUE(f.Load("0\nobject 753 0 0\nobject 753 0 0\nobject 755 256 0 link=20\n"
                     "object 277 0 0\nobject 391 0 0\nobject 674 0 0\nobject 688 0 0\n"))
      << f.Error();
  // The snapshot is a copy, so the comparison sees every byte changed by the frames that follow.
  const GameState before = gState;
  f.RunFrames(1);
  EXPECT_EQ(Byte(MAP_EVENT_STAGE), 2);
  std::vector<u16> left;
  // The walk starts at FIRST_SPAWN_SLOT, so slots below it are left out of the list.
  for (int slot = FIRST_SPAWN_SLOT; slot < OBJECT_POOL_SIZE; ++slot)
    if (ObjectPool[slot].kind) left.push_back(ObjectPool[slot].kind);
  EXPECT_EQ(left, (std::vector<u16>{755, 277, 391, 674, 688}));
  f.RunFrames(10);
  // The stage byte alone is restored, so the comparison covers everything the two 753 objects did
  // not change.
  gState.mapEventBytes[MAP_EVENT_STAGE] = before.mapEventBytes[MAP_EVENT_STAGE];
  EXPECT_EQ(std::memcmp(&gState, &before, sizeof gState), 0) << "the markers and empty kinds change nothing";
  // Object 755 keeps its x of 256 after eleven frames, so the marker does not move.
  EXPECT_EQ(FindKind(755)->x, 256);
}

}  // namespace
}  // namespace KS_EDITION_NS
