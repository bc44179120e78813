/*
 * Tests the object pool: where each spawner looks for a free record, the zeroed dummy record it
 * hands out when none is free, the per-frame walk that runs each live record through
 * ObjectKindTable, clearing, finding and killing by kind, copying, the decoder object and typed
 * views of a record. Before each test, SetUp saves the whole kind table, zeroes the pool, the
 * dummy and the decoder object, and points two kinds at handlers that log into shared vectors.
 * TearDown restores the table, so handler entries a test replaces do not leak into later tests.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "base/edition.h"
#include "logic/core/game_object.h"
#include "logic/core/object_views.h"

namespace KS_EDITION_NS {
namespace {

// SetUp maps these two kinds to RecordRun and SpawnChildOnce. The tests mark records with them so
// that each handler call is logged.
constexpr u16 KIND_RECORDER = 600;
constexpr u16 KIND_SPAWNER = 601;

// Both handlers append to gRuns, so one vector shows the interleaved run order of spawners and
// children. SetUp clears both vectors.
std::vector<int> gRuns;  // slot of every handler call, in call order
std::vector<u16> gStepsSeen;

// This is a pointer difference, so it is only meaningful for records inside ObjectPool and not for
// the dummy.
int SlotOf(const GameObject* o) { return static_cast<int>(o - ObjectPool); }

// The step is logged before it is incremented, so a record's first call logs 0, its second logs 1,
// and so on.
void RecordRun(GameObject* o) {
  gRuns.push_back(SlotOf(o));
  gStepsSeen.push_back(o->step);
  ++o->step;
}

// Spawns one recorder child the first time it runs.
void SpawnChildOnce(GameObject* o) {
  gRuns.push_back(SlotOf(o));
  // Because of the post-increment, only the first call sees 0 and spawns a child. The child gets
  // its kind here, so it counts as live from this point on.
  if (o->step++ == 0) {
    GameObject* child = SpawnObject();
    child->kind = KIND_RECORDER;
  }
}

// The fixture is renamed per edition, which keeps the TEST_F names distinct when several editions
// link together.
#define ObjectPoolTest KS_EDITION_NAME(ObjectPoolTest)

class ObjectPoolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The whole table is copied so TearDown can undo entries that tests overwrite, such as 803 and
    // KIND_DECODER.
    saved_ = ObjectKindTable;
    std::memset(ObjectPool, 0, sizeof ObjectPool);
    std::memset(&gDummyObject, 0, sizeof gDummyObject);
    std::memset(&gDecoderObject, 0, sizeof gDecoderObject);
    ObjectKindTable[KIND_RECORDER] = RecordRun;
    ObjectKindTable[KIND_SPAWNER] = SpawnChildOnce;
    gRuns.clear();
    gStepsSeen.clear();
  }
  void TearDown() override { ObjectKindTable = saved_; }

  // Occupies every slot of [first, last] with an inert kind-1 record.
  static void Fill(int first, int last) {
    // The range is inclusive. KIND_SPRITE_OBJECT records are never run or changed by RunObjects,
    // so they stay occupied.
    for (int i = first; i <= last; ++i) ObjectPool[i].kind = KIND_SPRITE_OBJECT;
  }

  ObjectKindArray saved_;
};

TEST_F(ObjectPoolTest, FullPoolHandsOutTheDummyWhichNeverRuns) {
  Fill(FIRST_SPAWN_SLOT, OBJECT_POOL_SIZE - 1);
  gDummyObject.x = 77;
  for (GameObject* (*spawn)() : {SpawnObject, SpawnObjectTop}) {
    GameObject* o = spawn();
    ASSERT_TRUE(IsDummyObject(o));
    EXPECT_EQ(o->x, 0) << "the dummy is handed out zeroed";
    o->kind = KIND_RECORDER;
  }
  EXPECT_TRUE(IsDummyObject(SpawnObjectBelow(0)));
  EXPECT_EQ(CountFreeObjects(), 0);

  // The dummy is given a runnable kind to show that RunObjects never visits it.
  gDummyObject.kind = KIND_RECORDER;
  RunObjects();
  EXPECT_TRUE(gRuns.empty());
  for (int i = FIRST_SPAWN_SLOT; i < OBJECT_POOL_SIZE; ++i) ASSERT_EQ(ObjectPool[i].kind, KIND_SPRITE_OBJECT);

  // The fixed slots are still open to SpawnObjectAnySlot.
  EXPECT_EQ(SpawnObjectAnySlot(), &ObjectPool[0]);
}

TEST_F(ObjectPoolTest, SpawnersSearchTheirRangesInTheirDirection) {
  // FIRST_SPAWN_SLOT..24 is five records (the "- 5") and 340..last is ten (the "- 10"). The
  // records at 25 and 339 are taken here but keep kind 0, so they still count as free.
  Fill(FIRST_SPAWN_SLOT, 24);
  Fill(340, OBJECT_POOL_SIZE - 1);
  EXPECT_EQ(SpawnObject(), &ObjectPool[25]);
  EXPECT_EQ(SpawnObjectTop(), &ObjectPool[339]);
  EXPECT_EQ(SpawnObjectAnySlot(), &ObjectPool[0]);
  EXPECT_EQ(CountFreeObjects(), OBJECT_POOL_SIZE - FIRST_SPAWN_SLOT - 5 - 10);
}

TEST_F(ObjectPoolTest, SpawnObjectBelowStaysAtOrUnderItsCeiling) {
  struct Case {
    int n;
    int slot;  // -1: the dummy
  } cases[] = {{0, 349}, {20, 329}, {329, 20}, {330, -1}, {1000, -1}, {-1, -1}};
  for (const Case& c : cases) {
    GameObject* o = SpawnObjectBelow(c.n);
    if (c.slot < 0)
      EXPECT_TRUE(IsDummyObject(o)) << "n=" << c.n;
    else
      EXPECT_EQ(SlotOf(o), c.slot) << "n=" << c.n;
  }
  Fill(FIRST_SPAWN_SLOT, 329);
  // With 20..329 full, the ceiling 329 leaves no candidate even though 330..349 are free.
  EXPECT_TRUE(IsDummyObject(SpawnObjectBelow(20))) << "slots above 329 are never taken";
}

TEST_F(ObjectPoolTest, SpawnZeroesFromKindOnAndKeepsTheAnchor) {
  GameObject& slot = ObjectPool[FIRST_SPAWN_SLOT];
  // The 0xAB fill exposes any byte the spawn fails to zero. Kind 0 alone marks the record as free.
  std::memset(&slot, 0xAB, sizeof slot);
  slot.kind = 0;
  // gtePos lies before kind, so it is outside the zeroed range and survives the spawn.
  slot.gtePos = {11, -22, 33, 0};

  GameObject* o = SpawnObject();
  ASSERT_EQ(o, &slot);
  EXPECT_EQ(o->gtePos.vx, 11);
  EXPECT_EQ(o->gtePos.vy, -22);
  EXPECT_EQ(o->gtePos.vz, 33);
  const u8* bytes = reinterpret_cast<const u8*>(o);
  for (std::size_t i = offsetof(GameObject, kind); i < sizeof(GameObject); ++i) ASSERT_EQ(bytes[i], 0) << "byte " << i;

  // Taken but never given a kind, the record stays free for the next spawn.
  EXPECT_EQ(SpawnObject(), &slot);
}

TEST_F(ObjectPoolTest, ObjectsSpawnedIntoHigherSlotsRunThisFrame) {
  // Slot 10 spawns into 25 (20..24 taken): the child runs later in this frame.
  Fill(FIRST_SPAWN_SLOT, 24);
  ObjectPool[10].kind = KIND_SPAWNER;
  RunObjects();
  EXPECT_EQ(gRuns, (std::vector<int>{10, 25}));
  // Only the recorder logs steps, so the single 0 is the child's first call.
  EXPECT_EQ(gStepsSeen, (std::vector<u16>{0})) << "the child's first call sees step 0";

  // Slot 25 spawns into 21: the child first runs in the next frame.
  std::memset(ObjectPool, 0, sizeof ObjectPool);
  // The second pass fills slot 20 and slots 22..24, leaving 21 as the lowest free spawn slot,
  // below the spawner at 25.
  Fill(FIRST_SPAWN_SLOT, FIRST_SPAWN_SLOT);
  Fill(22, 24);
  ObjectPool[25].kind = KIND_SPAWNER;
  gRuns.clear();
  RunObjects();
  EXPECT_EQ(gRuns, (std::vector<int>{25}));
  EXPECT_EQ(ObjectPool[21].kind, KIND_RECORDER);
  gRuns.clear();
  RunObjects();
  // The walk is in ascending slot order, so next frame the child at 21 runs before its parent.
  EXPECT_EQ(gRuns, (std::vector<int>{21, 25}));
}

TEST_F(ObjectPoolTest, ObjectFreedBeforeTheWalkReachesItDoesNotRun) {
  ObjectKindTable[KIND_SPAWNER] = [](GameObject* o) {
    gRuns.push_back(SlotOf(o));
    ObjectPool[30].kind = 0;
  };
  ObjectPool[20].kind = KIND_SPAWNER;
  ObjectPool[30].kind = KIND_RECORDER;
  RunObjects();
  EXPECT_EQ(gRuns, (std::vector<int>{20}));
}

TEST_F(ObjectPoolTest, KindsWithoutAHandlerAreFreedUnrun) {
  // All four kinds must be freed unrun: 803 because its entry is cleared here, and the other three
  // as the table leaves them.
  ObjectKindTable[803] = nullptr;
  const u16 kinds[] = {804, 900, 0xFFFF, 803};
  for (int i = 0; i < 4; ++i) ObjectPool[40 + i].kind = kinds[i];
  ObjectPool[44].kind = KIND_RECORDER;
  RunObjects();
  for (int i = 0; i < 4; ++i) EXPECT_EQ(ObjectPool[40 + i].kind, 0) << "kind " << kinds[i];
  EXPECT_EQ(gRuns, (std::vector<int>{44})) << "the other objects still run";
}

TEST_F(ObjectPoolTest, ClearObjectsKeepsTheFixedSlots) {
  const u16 fixed[] = {1, 407, 412, 2, 369};
  // Each call takes the lowest free record, so the five kinds land in slots 0..4 in order.
  for (int i = 0; i < 5; ++i) SpawnObjectAnySlot()->kind = fixed[i];
  // Slot 9 is expected to survive ClearObjects and slot 10 to be cleared with the rest.
  ObjectPool[9].kind = 5;
  ObjectPool[10].kind = 6;
  Fill(FIRST_SPAWN_SLOT, OBJECT_POOL_SIZE - 1);

  ClearObjects();
  for (int i = 0; i < 5; ++i) EXPECT_EQ(ObjectPool[i].kind, fixed[i]);
  EXPECT_EQ(ObjectPool[9].kind, 5);
  for (int i = FIRST_CLEARED_SLOT; i < OBJECT_POOL_SIZE; ++i) ASSERT_EQ(ObjectPool[i].kind, 0) << "slot " << i;
  EXPECT_EQ(gLastObject, &ObjectPool[OBJECT_POOL_SIZE - 1]);

  ClearAllObjects();
  for (const GameObject& o : ObjectPool) ASSERT_EQ(o.kind, 0);
  EXPECT_EQ(gLastObject, &ObjectPool[OBJECT_POOL_SIZE - 1]);
}

TEST_F(ObjectPoolTest, FindKindAndKillKind) {
  ObjectPool[3].kind = 49;
  ObjectPool[200].kind = 49;
  ObjectPool[100].kind = 7;
  // FindKind returns the lowest matching slot and records it in gLastObject.
  EXPECT_EQ(FindKind(49), &ObjectPool[3]);
  EXPECT_EQ(gLastObject, &ObjectPool[3]);

  KillKind(49);
  EXPECT_EQ(ObjectPool[3].kind, 0);
  EXPECT_EQ(ObjectPool[200].kind, 0);
  EXPECT_EQ(ObjectPool[100].kind, 7);

  // Not found: the caller gets the dummy and may write through it harmlessly.
  GameObject before[OBJECT_POOL_SIZE];
  std::memcpy(before, ObjectPool, sizeof before);
  GameObject* o = FindKind(49);
  ASSERT_TRUE(IsDummyObject(o));
  EXPECT_EQ(gLastObject, o);
  EXPECT_EQ(o->kind, 0);
  o->x = 0x1234;
  o->z = 0x0567;
  EXPECT_EQ(std::memcmp(before, ObjectPool, sizeof before), 0);
}

TEST_F(ObjectPoolTest, CopyObjectCopiesTheKindToo) {
  ObjectPool[50].kind = KIND_RECORDER;
  ObjectPool[50].x = 9;
  CopyObject(&ObjectPool[50], &ObjectPool[60]);
  EXPECT_EQ(ObjectPool[60].x, 9);
  RunObjects();
  // Both records run, showing that the copy carried the kind as well as the fields.
  EXPECT_EQ(gRuns, (std::vector<int>{50, 60}));
}

TEST_F(ObjectPoolTest, DecoderObjectRunsThroughKind50WhateverItsKind) {
  ObjectKindTable[KIND_DECODER] = RecordRun;
  // RunDecoderObject dispatches through the KIND_DECODER entry rather than the object's own kind,
  // but does nothing while that kind is 0.
  RunDecoderObject();
  EXPECT_TRUE(gRuns.empty()) << "kind 0: not run";
  gDecoderObject.kind = 123;
  RunDecoderObject();
  EXPECT_EQ(gStepsSeen.size(), 1u);
  EXPECT_EQ(gDecoderObject.step, 1);

  ObjectKindTable[KIND_DECODER] = nullptr;
  RunDecoderObject();
  EXPECT_EQ(gDecoderObject.kind, 0) << "an empty entry frees it";
}

TEST_F(ObjectPoolTest, KindOneIsAnInertDrawingRecord) {
  GameObject* o = SpawnObject();
  o->kind = KIND_SPRITE_OBJECT;
  o->step = 5;
  RunObjects();
  EXPECT_EQ(o->kind, KIND_SPRITE_OBJECT);
  EXPECT_EQ(o->step, 5);
}

TEST_F(ObjectPoolTest, ViewsShareTheRecord) {
  GameObject* o = SpawnObject();
  // All views alias the one record, so a write through either pointer is seen through the other.
  SpriteObject* s = ObjectView<SpriteObject>(o);
  s->spriteId = 26;
  s->colourSet = 4;
  s->walkTargetX = 0x0380;
  EXPECT_EQ(Drawn(o)->spriteId, 26);
  EXPECT_EQ(Drawn(o)->colourSet, 4);
  o->x = 0x0512;
  EXPECT_EQ(s->x, 0x0512);
  EXPECT_EQ(AsObject(s), o);
}

}  // namespace
}  // namespace KS_EDITION_NS
