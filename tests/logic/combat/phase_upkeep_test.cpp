// The phase upkeep on small battle fixtures: healing ground, the bind's
// growing chance, the counter status's loss and the defeats it causes, the
// reinforcements of maps 14 and 23, and an upkeep with nothing to do.
#include "logic/combat/phase_upkeep.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "logic/battle/battle_entry.h"
#include "logic/stage/deployment.h"
#include "logic/stage/stage_grids.h"
#include "logic/units/unit_types.h"
#include "logic/combat/ai_work.h"
#include "logic/core/effect_handshake.h"
#include "logic/effects/unit_glows.h"
#include "logic/stage/battle_maps.h"
#include "logic/render/battle_camera.h"
#include "logic/render/map_camera.h"
#include "tests/logic/combat/combat_fixture.h"
#include "tools/battlefixture/battle_fixture.h"

namespace KS_EDITION_NS {
namespace {

constexpr int kUpkeepLimit = 3000;

// Marks the fixture, starts an upkeep for `side` and runs it under kUpkeepLimit frames. It returns
// RunUntilDone's result, and each test that calls it expects that result to be above zero.
int Upkeep(BattleFixture& f, int side) {
  f.Mark();
  SpawnPhaseUpkeep(side);
  return f.RunUntilDone(kUpkeepLimit);
}

// Units 1 and 2 (side 1) and 4 (side 2) on healing ground, unit 3 (side 1)
// beside it.
const char* const kGroundField =
    "7@1 7@2 0@3 7@4\n"
    "0   0   0   0\n"
    "unit 1 healthRatio=9000 mp=10 maxMp=12\n"
    "unit 2 healthRatio=5000 mp=0 maxMp=20 levelBonus[0]=1\n"
    "unit 3 healthRatio=5000 levelBonus[1]=1 guard=1\n"
    "unit 4 side=2 healthRatio=5000 levelBonus[1]=1\n";

// The expected rows work out as follows. Unit 1 goes from 9000 to 10000 and its mp from 10 to 12,
// both stopping at full. Unit 2 gains 3000 health and 4 mp and loses its levelBonus[0]. Unit 3,
// off the ground, keeps its health but still loses levelBonus[1]. Unit 4, of side 2, is left as
// loaded.
TEST(KS_EDITION_NAME(PhaseUpkeep), HealingGroundHealsUpToFull) {
  BattleFixture f;
  ASSERT_TRUE(f.Load(kGroundField)) << f.Error();
  EXPECT_GT(Upkeep(f, 1), 0);
  struct Expect {
    int id;
    s16 health, mp;
    s8 bonus0, bonus1;
  } expected[] = {{1, 10000, 12, 0, 0}, {2, 8000, 4, 0, 0}, {3, 5000, 0, 0, 0}, {4, 5000, 0, 0, 1}};
  for (const Expect& e : expected) {
    EXPECT_EQ(f.Unit(e.id)->healthRatio, e.health) << e.id;
    EXPECT_EQ(f.Unit(e.id)->mp, e.mp) << e.id;
    EXPECT_EQ(f.Unit(e.id)->levelBonus[0], e.bonus0) << e.id;
    EXPECT_EQ(f.Unit(e.id)->levelBonus[1], e.bonus1) << e.id;
  }
  EXPECT_EQ(f.Unit(3)->guard, 1) << "the guard outlasts the phase";
  // The sound words are compared as an ordered list, so a change in the number or order of sounds
  // fails the test as well as a changed word.
  EXPECT_EQ(f.SoundWords(), (std::vector<s32>{0x138D, 0x038D, 0x138D, 0x038D, 0x138D, 0x1387}));
  // Only one camera move and one focus are spawned for the two healed side-1 units, not one per
  // unit.
  EXPECT_EQ(f.SpawnCount(KIND_CAMERA_MOVE), 1) << "a move to the first unit";
  EXPECT_EQ(f.SpawnCount(KIND_CAMERA_FOCUS), 1) << "a focus on the next";
  EXPECT_TRUE(f.TileWrites().empty());
}

// Only units of the upkeep's side get the magic class of their type row back. Unit 4, on side 2,
// keeps the magicClass=1 it was loaded with.
TEST(KS_EDITION_NAME(PhaseUpkeep), TacticalModeTakesTheTypesMagicClassBack) {
  BattleFixture f;
  ASSERT_TRUE(f.Load(std::string(kGroundField) + "state gTacticalMode=1\nunit 3 magicClass=1\nunit 4 magicClass=1\n"))
      << f.Error();
  // Setting the row to 4 makes the restored value differ from the loaded 1, so a unit that was
  // left untouched shows up as a failure.
  UnitTypeRows[0].magicClass = 4;
  EXPECT_GT(Upkeep(f, 1), 0);
  EXPECT_EQ(f.Unit(3)->magicClass, 4);
  EXPECT_EQ(f.Unit(4)->magicClass, 1) << "the other side keeps its own";
}

// Each row lies on one side of a cut at (bound - 1) * 6553. With bound 2 the unit breaks free only
// below 6553, with bound 3 only below 13106, and with bound 6 only below 32765. Bound 1 gives a
// cut of 0, so it can never break free. Bound 7 gives 39318, above 32767, so it always does. A
// unit that stays bound has bound raised by one.
TEST(KS_EDITION_NAME(PhaseUpkeep), BoundUnitsBreakFreeByAGrowingChance) {
  struct Case {
    int side;
    u8 bound;
    int roll;
    u8 after;
    const char* posts;
  } cases[] = {
      {1, 1, 0, 2, ""},  // bound in the last phase: no chance yet
      {1, 2, 6552, 0, "0,1:30:22"},
      {1, 2, 6553, 3, ""},
      {2, 3, 13105, 0, "0,1:30:12"},
      {2, 3, 13106, 4, ""},
      {1, 6, 32764, 0, "0,1:30:22"},
      {1, 6, 32765, 7, ""},
      {1, 7, 32767, 0, "0,1:30:22"},  // certain from the seventh
  };
  // The aura a freed unit gets draws numbers of its own: it is left unrun
  // here, so the draws counted are the upkeep's.
  const ObjectHandler aura = ObjectKindTable[737];
  // With its handler emptied, a spawned aura is counted but never runs, so its draws stay out of
  // f.Draws(). The table entry is put back after the loop.
  ObjectKindTable[737] = nullptr;
  for (const Case& c : cases) {
    BattleFixture f;
    ASSERT_TRUE(f.Load("0 0@2\nunit 2 side=" + std::to_string(c.side) + " bound=" + std::to_string(c.bound) + "\n"))
        << f.Error();
    SeedWhoseRoll([&](int roll) { return roll == c.roll; });
    EXPECT_GT(Upkeep(f, c.side), 0) << int(c.bound) << " roll " << c.roll;
    EXPECT_EQ(f.Unit(2)->bound, c.after) << int(c.bound) << " roll " << c.roll;
    EXPECT_EQ(PostedRequests(f), c.posts) << int(c.bound) << " roll " << c.roll;
    EXPECT_EQ(f.Draws(), 1) << int(c.bound) << " roll " << c.roll;
    // A posted request is how a row marks its unit as freed. Freeing also adds two sound words and
    // one aura spawn.
    const bool freed = *c.posts != 0;
    EXPECT_EQ(f.SoundWords(), freed ? (std::vector<s32>{0x138D, 0x1387, 0x0387, 0x1387})
                                    : (std::vector<s32>{0x138D, 0x1387}));
    EXPECT_EQ(f.SpawnCount(737), freed ? 1 : 0);
  }
  ObjectKindTable[737] = aura;
}

// The cases run as follows. At 5000 the unit drops to 2500 and survives. At 2000 it would go below
// zero, is held at 0 and is defeated. At exactly 2500 it reaches 0 and is still defeated. A unit
// with a character id posts a different request on map 10 than on map 8.
TEST(KS_EDITION_NAME(PhaseUpkeep), TheCounterStatusTakes2500EveryUpkeep) {
  struct Case {
    const char* lines;
    s16 health;
    const char* posts;
    bool gone;
  } cases[] = {
      {"unit 2 healthRatio=5000\n", 2500, "0,1:1", false},
      {"unit 2 healthRatio=2000\n", 0, "0,1:3", true},
      {"unit 2 healthRatio=2000 characterId=1\n", 0, "0,1:23", true},
      {"unit 2 healthRatio=2500 characterId=1\nstate mapNum=8\n", 0, "0,1:3", true},
  };
  for (const Case& c : cases) {
    BattleFixture f;
    // Each case's lines come after the base's mapNum=10. The last case, which expects a different
    // result, relies on its later mapNum=8 being the one that counts.
    ASSERT_TRUE(f.Load(std::string("0 0@2\nunit 2 poisonCounter=3\nstate mapNum=10\n") + c.lines)) << f.Error();
    EXPECT_GT(Upkeep(f, 1), 0) << c.lines;
    EXPECT_EQ(f.Unit(2)->healthRatio, c.health) << c.lines;
    EXPECT_EQ(f.Unit(2)->poisonCounter, 3) << c.lines << ": the status stays";
    EXPECT_EQ(PostedRequests(f), c.posts) << c.lines;
    EXPECT_EQ(UnitOnTile(0, 1) == nullptr, c.gone) << c.lines;
    // Every case, whether or not the unit is defeated, spawns one object of kind 32 and one camera
    // shake.
    EXPECT_EQ(f.SpawnCount(32), 1) << c.lines;
    EXPECT_EQ(f.SpawnCount(KIND_CAMERA_SHAKE), 1) << c.lines;
  }
}

// An empty 18 x 18 field on `map` with `tagged` units of the tag counted
// and units on the candidate tiles listed in `taken`.
std::string ReinforcementField(int map, int tag, int tagged, const std::vector<std::pair<int, int>>& taken) {
  std::vector<std::string> cells(18 * 18, "0");
  int id = 1;
  for (int i = 0; i < tagged; ++i) cells[5 * 18 + 2 + i] = "0@" + std::to_string(id++);
  const int firstTaker = id;
  for (const auto& [r, c] : taken) cells[r * 18 + c] = "0@" + std::to_string(id++);
  std::string text;
  for (int r = 0; r < 18; ++r) {
    for (int c = 0; c < 18; ++c) text += cells[r * 18 + c] + (c == 17 ? "\n" : " ");
  }
  for (int i = 1; i < firstTaker; ++i) text += "unit " + std::to_string(i) + " side=2 unitTag=" + std::to_string(tag) + "\n";
  text += "state mapNum=" + std::to_string(map) + "\n";
  return text;
}

// On map 23 the candidates are 0,0, 0,16, 16,0 and 16,16, in that order. The roll modulo 4, k,
// picks where the search starts. Taken tiles are skipped, and the search wraps round to the first
// candidate. With k = 1 and 0,16 taken, the unit goes to 16,0. Reinforcements come only in side
// 2's phase, and only while fewer than six tagged units stand.
TEST(KS_EDITION_NAME(PhaseUpkeep), ReinforcementsTakeTheNextFreeCandidate) {
  struct Case {
    int map, side, tagged, k;
    std::vector<std::pair<int, int>> taken;
    const char* tile;  // where the new unit comes; "" none
  } cases[] = {
      {23, 2, 5, 0, {}, "0,0"},
      {23, 2, 5, 1, {}, "0,16"},
      {23, 2, 5, 1, {{0, 16}}, "16,0"},
      {23, 2, 5, 1, {{0, 16}, {16, 0}, {16, 16}}, "0,0"},  // round to the first
      {23, 2, 5, 3, {{0, 0}, {0, 16}, {16, 0}, {16, 16}}, ""},
      {23, 2, 6, 0, {}, ""},  // enough of them stand already
      {23, 1, 5, 0, {}, ""},  // the party's phase
      {14, 2, 5, 3, {}, "17,17"},
      {10, 2, 5, 0, {}, ""},
  };
  for (const Case& c : cases) {
    // Map 14 uses tag 30 and lineup slot 7, and every other map uses tag 40 and slot 1. Pointing
    // the slot at type 9, which carries the same tag, makes a new unit count in CountUnitsWithTag.
    const int tag = c.map == 14 ? 30 : 40;
    const int slot = c.map == 14 ? 7 : 1;
    BattleFixture f;
    ASSERT_TRUE(f.Load(ReinforcementField(c.map, tag, c.tagged, c.taken))) << f.Error();
    gLineupTypes[slot] = 9;
    UnitTypeRows[9].unitTag = static_cast<u8>(tag);
    SeedWhoseRoll([&](int roll) { return roll % 4 == c.k; });
    EXPECT_GT(Upkeep(f, c.side), 0) << c.map << " " << c.tile;
    std::string placed;
    for (const FixtureTileWrite& w : f.TileWrites())
      if (w.command == REQUEST_REINFORCEMENT) placed = std::to_string(w.row) + "," + std::to_string(w.column);
    EXPECT_EQ(placed, c.tile) << c.map;
    const int made = CountUnitsWithTag(tag) - c.tagged;
    EXPECT_EQ(made, *c.tile ? 1 : 0) << c.map << " " << c.tile;
    if (!*c.tile) continue;
    const BattleUnit* u = nullptr;
    // The new unit is told apart from the loaded ones by its sprite slot, which is its lineup slot
    // plus 2.
    for (const BattleUnit& b : gBattleUnits)
      if (b.id && b.unitTag == tag && b.spriteSlot == slot + 2) u = &b;
    ASSERT_NE(u, nullptr);
    EXPECT_EQ(u->side, 2);
    // A map-14 reinforcement comes at level 1 with expShift 0. A map-23 one comes at level 10 with
    // expShift 10, and it also keeps its landing tile as its saved position.
    EXPECT_EQ(u->level, c.map == 14 ? 1 : 10);
    EXPECT_EQ(u->expShift, c.map == 14 ? 0 : 10) << "its experience weight";
    EXPECT_EQ(std::to_string(u->savedRow) + "," + std::to_string(u->savedColumn), c.tile);
  }
}

// With no object left for the new unit's map object the unit is not made:
// the placing request is taken back, nothing is shown and the upkeep ends
// after that one try rather than trying again every frame.
TEST(KS_EDITION_NAME(PhaseUpkeep), AReinforcementThatCannotBeMadeEndsThem) {
  BattleFixture f;
  ASSERT_TRUE(f.Load(ReinforcementField(23, 40, 5, {}))) << f.Error();
  gLineupTypes[1] = 9;
  UnitTypeRows[9].unitTag = 40;
  f.Mark();
  SpawnPhaseUpkeep(2);
  // Every free slot from FIRST_SPAWN_SLOT up is filled only after the upkeep itself is spawned.
  // That way the upkeep runs but nothing is left for the new unit's object.
  for (GameObject& g : ObjectPool)
    if (g.kind == 0 && &g - ObjectPool >= FIRST_SPAWN_SLOT) g.kind = KIND_SPRITE_OBJECT;
  EXPECT_GT(f.RunUntilDone(kUpkeepLimit), 0);
  int placings = 0;
  for (const FixtureTileWrite& w : f.TileWrites()) placings += w.command == REQUEST_REINFORCEMENT;
  EXPECT_EQ(placings, 1);
  EXPECT_EQ(CountUnitsWithTag(40), 5);
  for (int r : {0, 16})
    for (int c : {0, 16}) EXPECT_EQ(TileCommandAt(r, c)->command, 0) << r << "," << c;
  for (const FixtureSpawn& s : f.Spawns()) EXPECT_NE(s.kind, KIND_UNIT_DISSOLVE);
}

TEST(KS_EDITION_NAME(PhaseUpkeep), NothingToDoEndsWithoutACamera) {
  BattleFixture f;
  // Unit 1, of side 1, is on plain ground. The unit on healing ground is on side 2, and its bound
  // of 0 calls for no roll, so side 1's upkeep has nothing to heal, free or draw.
  ASSERT_TRUE(f.Load("0@1 0 7@2\nunit 2 side=2 bound=0\n")) << f.Error();
  const int frames = Upkeep(f, 1);
  EXPECT_GT(frames, 0);
  EXPECT_LE(frames, 6);
  EXPECT_EQ(f.SoundWords(), (std::vector<s32>{0x138D, 0x1387}));
  for (const FixtureSpawn& s : f.Spawns()) EXPECT_NE(s.kind, KIND_CAMERA_MOVE);
  EXPECT_EQ(f.Draws(), 0);
}

TEST(KS_EDITION_NAME(PhaseUpkeep), TheSpawnerPutsItAtTheTopWithItsSide) {
  BattleFixture f;
  ASSERT_TRUE(f.Load("0@1\n")) << f.Error();
  // The upkeep record takes the last pool slot, and its side is stored both in the view and in the
  // object's param word. A successful spawn leaves actionDone at 0.
  GameObject* o = SpawnPhaseUpkeep(2);
  EXPECT_EQ(o, &ObjectPool[OBJECT_POOL_SIZE - 1]);
  EXPECT_EQ(ObjectView<PhaseUpkeep>(o)->side, 2);
  EXPECT_EQ(o->param, 2) << "the side is the record's param word";
  EXPECT_EQ(actionDone, 0);
  // Once every free spawn slot is filled, a second spawn returns the dummy object and sets
  // actionDone to 99.
  for (GameObject& g : ObjectPool)
    if (g.kind == 0 && &g - ObjectPool >= FIRST_SPAWN_SLOT) g.kind = KIND_SPRITE_OBJECT;
  EXPECT_TRUE(IsDummyObject(SpawnPhaseUpkeep(1)));
  EXPECT_EQ(actionDone, 99);
}

}  // namespace
}  // namespace KS_EDITION_NS
