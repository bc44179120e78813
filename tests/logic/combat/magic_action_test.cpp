// The magic command on small battle fixtures: the targets it collects, the
// caster's turn, the sound words and the spell's name, each category's
// action on its targets and the effect it starts there, the waits of the
// handshake, and its ends when a spell, an effect or the pool gives out;
// every spell against units whose reactions wait for its effect.
#include "logic/combat/magic_action.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "logic/battle/battle_entry.h"
#include "logic/stage/stage_grids.h"
#include "logic/combat/ai_work.h"
#include "logic/combat/phase_upkeep.h"
#include "logic/stage/range_grids.h"
#include "logic/units/spells.h"
#include "logic/effects/effect_common.h"
#include "logic/core/effect_handshake.h"
#include "logic/effects/hit_effects.h"
#include "logic/render/battle_camera.h"
#include "logic/render/map_camera.h"
#include "tests/logic/battle/unit_test_support.h"
#include "tests/logic/combat/combat_fixture.h"
#include "tools/battlefixture/battle_fixture.h"

namespace KS_EDITION_NS {
namespace {

constexpr int kMagicLimit = 3000;

bool Called(const BattleFixture& f, const std::string& call) {
  for (const std::string& c : f.Calls())
    if (c.rfind(call, 0) == 0) return true;
  return false;
}

// The collected tiles as "row,column" pairs.
std::string Targets() {
  std::string out;
  int column = 0, row = 0;
  for (int i = 0; TargetEntry(i, &column, &row); ++i) out += (i ? " " : "") + std::to_string(row) + "," + std::to_string(column);
  return out;
}

GameObject* Cast(BattleFixture& f, int row, int column, int targetRow, int targetColumn, int spell) {
  currentSpell = static_cast<s16>(spell);
  return f.SpawnCommand(KIND_MAGIC_ACTION, row, column, targetRow, targetColumn);
}

// Caster 1 (side 1) in the middle; sides 2 and 3 and its own side round it.
const char* const kAreaField =
    "0@5 0   0   0   0\n"
    "0   0   0@2 0   0\n"
    "0   0@3 0@1 0@4 0\n"
    "0   0   0@6 0   0\n"
    "0   0   0   0   0@7\n"
    "unit 2 side=2\nunit 4 side=2\nunit 5 side=2\nunit 6 side=3\nunit 1 mp=50\n";

TEST(KS_EDITION_NAME(MagicAction), TargetsAreCollectedInScanOrder) {
  struct Case {
    u8 area, kind, range, field;
    int aimRow, aimColumn;
    const char* targets;
  } cases[] = {
      {2, 3, 9, 1, 2, 2, "1,2 2,3 3,2"},                    // other sides, the field's size
      {2, 4, 9, 1, 2, 2, "2,1 2,2"},                        // the caster's side, itself included
      {2, 5, 9, 1, 2, 2, "1,2 2,1 2,2 2,3 3,2"},            // every side
      {2, 7, 1, 9, 2, 2, "1,2 2,3 3,2"},                    // kinds 7-9: the range's size
      {2, 8, 1, 9, 2, 2, "2,1 2,2"},
      {2, 9, 1, 9, 2, 2, "1,2 2,1 2,2 2,3 3,2"},
      {1, 3, 1, 9, 2, 2, "1,2 2,3 3,2"},                    // one-tile spells measure by range
      {2, 5, 0, 255, 2, 2, "0,0 1,2 2,1 2,2 2,3 3,2 4,4"},  // the whole map
      {2, 3, 9, 0, 1, 2, "1,2"},
      {2, 4, 9, 1, 4, 4, "4,4"},  // the caster outside its own area
      {1, 0, 4, 0, 2, 3, "2,3"},  // the chosen tile alone
      {1, 6, 4, 0, 3, 2, "3,2"},
      {1, 1, 4, 0, 0, 1, ""},  // a chosen tile without a unit
  };
  for (const Case& c : cases) {
    BattleFixture f;
    ASSERT_TRUE(f.Load(kAreaField)) << f.Error();
    SpellRecords[8] = {c.area, c.kind, c.range, c.field, 2, 4};
    Cast(f, 2, 2, c.aimRow, c.aimColumn, 8);
    f.RunFrames(1);
    EXPECT_EQ(Targets(), c.targets) << int(c.kind) << " at " << c.aimRow << "," << c.aimColumn;
    for (int r = 0; r < 5; ++r)
      for (int col = 0; col < 5; ++col) EXPECT_EQ(RangeLayer(0)[r * TILE_MAP_COLUMNS + col], 0) << "the area is cleared";
    EXPECT_GT(f.RunUntilDone(kMagicLimit), 0) << int(c.kind);
  }
}

TEST(KS_EDITION_NAME(MagicAction), TheCasterTurnsAlongTheLongerDistance) {
  struct Case {
    int aimRow, aimColumn;
    u16 facing;
  } cases[] = {{2, 2, 512}, {2, 4, 1024}, {2, 0, 3072}, {4, 2, 0}, {0, 2, 2048},
               {4, 3, 0},   {3, 4, 1024}, {0, 0, 3072}, {4, 4, 1024}, {0, 1, 2048}};
  for (const Case& c : cases) {
    BattleFixture f;
    ASSERT_TRUE(f.Load(std::string(kAreaField) + "unit 1 facing=512\n")) << f.Error();
    Cast(f, 2, 2, c.aimRow, c.aimColumn, 6);
    f.RunFrames(1);
    EXPECT_EQ(f.Unit(1)->facing, c.facing) << c.aimRow << "," << c.aimColumn;
    EXPECT_EQ(Drawn(f.Unit(1)->spriteObject)->facing, c.facing) << c.aimRow << "," << c.aimColumn;
  }
}

// Caster 1 at (0, 0), enemies 2, 3 and 4 along the row.
const char* const kRowField =
    "0@1 0 0@2 0@3 0@4\n"
    "0   0 0   0   0\n"
    "unit 1 mp=50\nunit 2 side=2 defenceRating=14000\nunit 3 side=2 defenceRating=14000\n"
    "unit 4 side=2 defenceRating=14000\n";

TEST(KS_EDITION_NAME(MagicAction), SoundWordsAndTheSpellsName) {
  struct Case {
    int spell, aimColumn;
    std::vector<s32> words;
    bool named;
    bool silentHit = false;  // the spell's hit sound word set to 0
  } cases[] = {
      {2, 2, {0x1334}, true},
      {8, 4, {0x133A, 0x133B, 0x033B, 0x133B}, true},  // two targets: the second hears the hit first
      {15, 0, {0x1341, 0x1342, 0x0342, 0x1342, 0x0342, 0x1342}, true},
      // A zero hit word is issued all the same before each later target (it
      // does nothing); only its prepare word is left out.
      {8, 4, {0x133A, 0x0000}, true, true},
      {15, 0, {0x1341, 0x0000, 0x0000}, true, true},
      // Past the sound and name tables: no word but the zero hit words of
      // the later targets (three targets here).
      {72, 2, {0x0000, 0x0000}, false},
      {73, 2, {0x0000, 0x0000}, false},
      {-1, 2, {}, false},
  };
  for (const Case& c : cases) {
    BattleFixture f;
    ASSERT_TRUE(f.Load(kRowField)) << f.Error();
    const s16 hit = c.silentHit ? HitSound[c.spell] : 0;
    if (c.silentHit) HitSound[c.spell] = 0;
    Cast(f, 0, 0, 0, c.aimColumn, c.spell);
    EXPECT_GT(f.RunUntilDone(kMagicLimit), 0) << c.spell;
    if (c.silentHit) HitSound[c.spell] = hit;
    EXPECT_EQ(f.SoundWords(), c.words) << c.spell;
    EXPECT_EQ(Called(f, "OpenTextBox(56,0,100,144,36,172,200,0,0)"), c.named) << c.spell;
    EXPECT_EQ(Called(f, "OpenWindow(56,0,1,0,0,0,0)"), c.named) << c.spell << ": a side-1 caster's window";
    EXPECT_TRUE(Called(f, "CloseWindow(56)")) << c.spell;
  }
  BattleFixture f;
  ASSERT_TRUE(f.Load(std::string(kRowField) + "unit 1 side=3\n")) << f.Error();
  Cast(f, 0, 0, 0, 2, 2);
  EXPECT_GT(f.RunUntilDone(kMagicLimit), 0);
  EXPECT_TRUE(Called(f, "OpenWindow(56,0,1,0,0,23,0)")) << "an enemy caster's window";
  EXPECT_TRUE(Called(f, std::string(kJapanese ? "PrintWindowSjisText" : "PrintWindowText") + "(12,111,20,0,0)"));
}

TEST(KS_EDITION_NAME(MagicAction), DamageRequestsAndEffects) {
  struct Case {
    const char* name;
    const char* lines;
    const char* posts;  // after the cast on (0, 0)
    u16 effect;
    bool gone;
  } cases[] = {
      {"standing", "", "0,2:13", KIND_TARGET_EFFECT, false},
      {"defeated", "unit 2 healthRatio=100\n", "0,2:12", KIND_DEFEAT_EFFECT, true},
      {"a party character", "unit 2 healthRatio=100 characterId=2\nstate mapNum=10\n", "0,2:24", KIND_TARGET_EFFECT,
       true},
      {"a party character on the first map", "unit 2 healthRatio=100 characterId=2\nstate mapNum=8\n", "0,2:12",
       KIND_DEFEAT_EFFECT, true},
  };
  for (const Case& c : cases) {
    BattleFixture f;
    ASSERT_TRUE(f.Load(std::string(kRowField) + c.lines)) << c.name << ": " << f.Error();
    Cast(f, 0, 0, 0, 2, 2);
    EXPECT_GT(f.RunUntilDone(kMagicLimit), 0) << c.name;
    EXPECT_EQ(PostedRequests(f), std::string("0,0:8 ") + c.posts) << c.name;
    EXPECT_EQ(f.SpawnCount(c.effect), 1) << c.name;
    EXPECT_EQ(f.SpawnCount(c.effect == KIND_TARGET_EFFECT ? KIND_DEFEAT_EFFECT : KIND_TARGET_EFFECT), 0) << c.name;
    EXPECT_EQ(UnitOnTile(0, 2) == nullptr, c.gone) << c.name;
    EXPECT_EQ(f.Unit(1)->mp, 46) << c.name;
    EXPECT_EQ(gState.castFlag, 0) << c.name;
  }
}

TEST(KS_EDITION_NAME(MagicAction), AlliesBraceWhileAnOffensiveSpellIsCast) {
  struct Case {
    int spell;
    const char* braced;
  } cases[] = {{2, "0,3:31 2,1:31 2,4:31"}, {9, "0,3:31 2,1:31 2,4:31"}, {7, "0,3:31 2,1:31 2,4:31"},
               {16, ""}, {29, ""}};
  for (const Case& c : cases) {
    BattleFixture f;
    // Allies 3, 5 and 6, the last two on the map's last row and column.
    ASSERT_TRUE(f.Load(std::string(kRowField) + "0 0@5 0 0 0@6\nunit 3 side=1\n")) << f.Error();
    Cast(f, 0, 0, 0, 2, c.spell);
    f.RunFrames(1);
    while (actionDone != 99 && PostedRequests(f).find(":8") == std::string::npos) f.RunFrames(1);
    std::string braced;
    for (const FixtureTileWrite& w : f.TileWrites())
      if (w.command == REQUEST_BRACE) braced += (braced.empty() ? "" : " ") + std::to_string(w.row) + "," +
                                                 std::to_string(w.column) + ":31";
    EXPECT_EQ(braced, c.braced) << c.spell;
    EXPECT_EQ(gState.castFlag, *c.braced ? 1 : 0) << c.spell;
    EXPECT_GT(f.RunUntilDone(kMagicLimit), 0) << c.spell;
    EXPECT_EQ(gState.castFlag, 0) << c.spell;
  }
}

TEST(KS_EDITION_NAME(MagicAction), APartyCharactersDefeatWaitsForItsReaction) {
  BattleFixture f;
  ASSERT_TRUE(f.Load(std::string(kRowField) + "unit 2 healthRatio=100 characterId=2\nstate mapNum=10\n")) << f.Error();
  Cast(f, 0, 0, 0, 2, 2);
  while (TileCommandAt(0, 2)->command != REQUEST_CHARACTER_SPELL_DEFEAT && actionDone != 99) f.RunFrames(1);
  ASSERT_EQ(TileCommandAt(0, 2)->command, REQUEST_CHARACTER_SPELL_DEFEAT);
  EXPECT_EQ(gState.unitSignal, 0u);
  // Nobody answers: the effect ends, the command still waits.
  TileCommandAt(0, 2)->command = 0;
  f.RunFrames(200);
  EXPECT_EQ(effectDone, 1u);
  EXPECT_EQ(actionDone, 0);
  gState.unitSignal = 1;
  EXPECT_GT(f.RunUntilDone(kMagicLimit), 0);
}

TEST(KS_EDITION_NAME(MagicAction), HealingAndMagicPoints) {
  struct Case {
    int spell;
    const char* lines;
    s16 health, mp;
  } cases[] = {
      {16, "unit 2 side=1 healthRatio=4000 mp=3 maxMp=20\n", 10000, 3},
      {54, "unit 2 side=1 healthRatio=4000 mp=3 maxMp=20\n", 10000, 20},  // fills the magic points too
      {16, "unit 2 side=1 healthRatio=10000 mp=3 maxMp=20\n", 10000, 3},
  };
  for (const Case& c : cases) {
    BattleFixture f;
    ASSERT_TRUE(f.Load(std::string(kRowField) + c.lines)) << f.Error();
    Cast(f, 0, 0, 0, 2, c.spell);
    EXPECT_GT(f.RunUntilDone(kMagicLimit), 0) << c.spell;
    EXPECT_EQ(f.Unit(2)->healthRatio, c.health) << c.spell;
    EXPECT_EQ(f.Unit(2)->mp, c.mp) << c.spell;
    EXPECT_EQ(PostedRequests(f), "0,0:8") << c.spell << ": healing asks no reaction";
  }
}

TEST(KS_EDITION_NAME(MagicAction), StatusSpellsShowWhetherTheyTook) {
  struct Case {
    const char* name;
    int spell;
    const char* lines;
    bool rollSucceeds;
    u8 counter, bound;
    bool delayed;
    u16 effect;
  } cases[] = {
      {"counter taken", 9, "", true, 1, 0, true, KIND_TARGET_EFFECT},
      {"counter resisted", 9, "", false, 0, 0, false, KIND_DEFEAT_EFFECT},
      {"an afflicted unit afflicted again", 9, "unit 2 poisonCounter=3\n", true, 2, 0, false, KIND_TARGET_EFFECT},
      {"an afflicted unit resisting", 9, "unit 2 poisonCounter=3\n", false, 1, 0, true, KIND_TARGET_EFFECT},
      {"an immune unit", 9, "unit 2 statusResist=1\n", true, 0, 0, false, KIND_DEFEAT_EFFECT},
      {"bind taken", 7, "", true, 0, 1, false, KIND_TARGET_EFFECT},
      {"bind resisted", 7, "", false, 0, 0, false, KIND_DEFEAT_EFFECT},
      {"already bound", 7, "unit 2 bound=3\n", false, 0, 3, false, KIND_TARGET_EFFECT},
  };
  for (const Case& c : cases) {
    BattleFixture f;
    ASSERT_TRUE(f.Load(std::string(kRowField) + c.lines)) << c.name << ": " << f.Error();
    SpellEffectTable[c.spell].target = KIND_TARGET_EFFECT;
    SpellEffectTable[c.spell].defeat = KIND_DEFEAT_EFFECT;
    // A cast effect that draws its own chances would take the seeded roll.
    SpellEffectTable[c.spell].main = 60;
    SeedWhoseRoll([&](int roll) { return (roll < 22932) == c.rollSucceeds; });
    f.Mark();
    Cast(f, 0, 0, 0, 2, c.spell);
    EXPECT_GT(f.RunUntilDone(kMagicLimit), 0) << c.name;
    f.RunFrames(80);  // the delay's 70 frames
    EXPECT_EQ(f.Unit(2)->poisonCounter, c.counter) << c.name;
    EXPECT_EQ(f.Unit(2)->bound, c.bound) << c.name;
    EXPECT_EQ(f.SpawnCount(KIND_STATUS_DELAY), c.delayed ? 1 : 0) << c.name;
    EXPECT_EQ(f.SpawnCount(c.effect), 1) << c.name;
    EXPECT_EQ(f.Draws(), 1) << c.name << ": one roll";
  }
}

TEST(KS_EDITION_NAME(MagicAction), ANewCounterShowsOnlyAfterItsDelay) {
  BattleFixture f;
  ASSERT_TRUE(f.Load(kRowField)) << f.Error();
  SeedWhoseRoll([](int roll) { return roll < 22932; });
  Cast(f, 0, 0, 0, 2, 9);
  int spawned = 0;
  for (int frame = 1; frame < 400 && spawned == 0; ++frame) {
    f.RunFrames(1);
    if (f.SpawnCount(KIND_STATUS_DELAY)) spawned = frame;
  }
  ASSERT_GT(spawned, 0);
  for (int frame = 1; frame <= 69; ++frame) {
    f.RunFrames(1);
    ASSERT_EQ(f.Unit(2)->poisonCounter, 0) << frame << " frames after the delay's spawn";
  }
  f.RunFrames(1);
  EXPECT_EQ(f.Unit(2)->poisonCounter, 1) << "70 frames after its spawn";
}

TEST(KS_EDITION_NAME(MagicAction), TheDelayWritesOnlyToItsOwnUnit) {
  struct Case {
    const char* name;
    u8 recordId;  // what the record holds when the delay ends
    u8 counter;
  } cases[] = {{"still there", 2, 1}, {"freed", 0, 0}, {"taken by another", 9, 0}};
  for (const Case& c : cases) {
    BattleFixture f;
    ASSERT_TRUE(f.Load(kRowField)) << f.Error();
    GameObject* d = SpawnObject();
    d->kind = KIND_STATUS_DELAY;
    ObjectView<StatusDelay>(d)->unitId = 2;
    f.RunFrames(1);
    gBattleUnits[2].id = c.recordId;
    f.RunFrames(69);
    EXPECT_EQ(d->kind, 0) << c.name;
    EXPECT_EQ(gBattleUnits[2].poisonCounter, c.counter) << c.name;
  }
}

TEST(KS_EDITION_NAME(MagicAction), SupportSpellsAndTheirAwards) {
  struct Case {
    const char* name;
    int spell;
    int target;  // unit 2 (side 1 here) or the caster itself
    const char* lines;
    bool award;
    s8 bonus0, bonus1;
    u8 guard, magicClass, poison, bound;
    s16 mp;
  } cases[] = {
      {"strike bonus", 20, 2, "", true, 1, 0, 0, 0, 0, 0, 5},
      {"strike bonus again", 20, 2, "unit 2 levelBonus[0]=1\n", false, 1, 0, 0, 0, 0, 0, 5},
      {"defence bonus", 17, 2, "", true, 0, 1, 0, 0, 0, 0, 5},
      {"both bonuses", 32, 2, "unit 2 levelBonus[1]=1\n", true, 1, 1, 0, 0, 0, 0, 5},
      {"both bonuses again", 32, 2, "unit 2 levelBonus[0]=1 levelBonus[1]=1\n", false, 1, 1, 0, 0, 0, 0, 5},
      {"both bonuses, Tactical", 32, 2, "state gTacticalMode=1\n", true, 0, 3, 0, 1, 0, 0, 5},
      {"cure", 18, 2, "unit 2 poisonCounter=2 bound=3\n", true, 0, 0, 0, 0, 0, 0, 5},
      {"cure of nothing", 18, 2, "", false, 0, 0, 0, 0, 0, 0, 5},
      {"guard", 29, 2, "", true, 0, 0, 1, 0, 0, 0, 5},
      {"guard again", 29, 2, "unit 2 guard=1\n", false, 0, 0, 1, 0, 0, 0, 5},
      {"guard, Tactical", 29, 2, "state gTacticalMode=1\n", true, 0, 0, 1, 1, 0, 0, 5},
      {"magic points", 52, 2, "", true, 0, 0, 0, 0, 0, 0, 9},
      {"magic points to the top", 52, 2, "unit 2 mp=18\n", true, 0, 0, 0, 0, 0, 0, 20},
      {"magic points when full", 52, 2, "unit 2 mp=20\n", false, 0, 0, 0, 0, 0, 0, 20},
      {"magic points to another", 23, 2, "", true, 0, 0, 0, 0, 0, 0, 15},
      {"magic points to oneself", 23, 1, "", false, 0, 0, 0, 0, 0, 0, 50},
      {"an enemy target earns nothing", 20, 2, "unit 2 side=2\n", false, 1, 0, 0, 0, 0, 0, 5},
  };
  for (const Case& c : cases) {
    BattleFixture f;
    ASSERT_TRUE(f.Load(std::string(kRowField) + "unit 2 side=1 mp=5 maxMp=20\n" + c.lines)) << c.name << ": " << f.Error();
    const u128 before = BigNumberValue(f.Unit(1)->experience);
    const int column = c.target == 1 ? 0 : 2;
    Cast(f, 0, 0, 0, column, c.spell);
    EXPECT_GT(f.RunUntilDone(kMagicLimit), 0) << c.name;
    const BattleUnit* t = f.Unit(c.target);
    EXPECT_EQ(BigNumberValue(f.Unit(1)->experience) > before, c.award) << c.name;
    EXPECT_EQ(t->levelBonus[0], c.bonus0) << c.name;
    EXPECT_EQ(t->levelBonus[1], c.bonus1) << c.name;
    EXPECT_EQ(t->guard, c.guard) << c.name;
    EXPECT_EQ(t->magicClass, c.magicClass) << c.name;
    EXPECT_EQ(t->poisonCounter, c.poison) << c.name;
    EXPECT_EQ(t->bound, c.bound) << c.name;
    if (c.target != 1) EXPECT_EQ(t->mp, c.mp) << c.name;
  }
}

TEST(KS_EDITION_NAME(MagicAction), AnEnemyCasterCollectsNothing) {
  BattleFixture f;
  ASSERT_TRUE(f.Load(std::string(kRowField) + "unit 1 side=2\nunit 2 side=1 expShift=12\n")) << f.Error();
  Cast(f, 0, 0, 0, 2, 2);
  EXPECT_GT(f.RunUntilDone(kMagicLimit), 0);
  EXPECT_EQ(BigNumberValue(f.Unit(1)->experience), 0u);
  EXPECT_LT(f.Unit(2)->healthRatio, 10000);
}

TEST(KS_EDITION_NAME(MagicAction), WhatCannotRunIsNotWaitedFor) {
  struct Case {
    const char* name;
    int spell;
    s16 targetKind;  // patched into the spell's row; 0 keeps it
    bool hurt;
  } cases[] = {
      {"an effect kind without a handler", 8, 143, true},
      {"a spell past the effect table", 73, 0, false},
      {"a negative spell", -5, 0, false},
      {"the spell whose kinds are all 0", 0, 0, true},
  };
  for (const Case& c : cases) {
    BattleFixture f;
    ASSERT_TRUE(f.Load(kRowField)) << c.name << ": " << f.Error();
    if (c.targetKind) SpellEffectTable[c.spell].target = c.targetKind;
    Cast(f, 0, 0, 0, 2, c.spell);
    EXPECT_GT(f.RunUntilDone(kMagicLimit), 0) << c.name;
    EXPECT_EQ(f.Unit(2)->healthRatio < 10000, c.hurt) << c.name;
    for (const FixtureSpawn& s : f.Spawns()) EXPECT_NE(s.kind, 143) << c.name;
  }
}

// The view window shrinks to 16 x 16 on the frame the turn's wait runs out,
// and only then: a camera that never arrives keeps the wait at 0 rather
// than clamping the window again when a count below 0 would wrap.
TEST(KS_EDITION_NAME(MagicAction), TheViewWindowIsClampedOnceWhileTheCameraMoves) {
  BattleFixture f;
  ASSERT_TRUE(f.Load(kRowField)) << f.Error();
  viewColumns = 30;
  viewRows = 20;
  Cast(f, 0, 0, 0, 2, 2);
  f.RunFrames(1);
  for (GameObject& o : ObjectPool)
    if (o.kind == KIND_CAMERA_MOVE) o.kind = 0;  // a camera that never arrives
  cameraCue = 0;
  f.RunFrames(3);
  EXPECT_EQ(viewColumns, 30) << "still turning";
  f.RunFrames(1);
  EXPECT_EQ(viewColumns, SPELL_VIEW_LIMIT);
  EXPECT_EQ(viewRows, SPELL_VIEW_LIMIT);
  viewColumns = 30;
  f.RunFrames(300);
  EXPECT_EQ(viewColumns, 30);
  EXPECT_EQ(TileCommandAt(0, 0)->command, 0) << "nothing cast before the camera arrives";
}

TEST(KS_EDITION_NAME(MagicAction), AFullPoolStillEndsTheCommand) {
  BattleFixture f;
  ASSERT_TRUE(f.Load(kRowField)) << f.Error();
  viewColumns = 30;
  viewRows = 20;
  Cast(f, 0, 0, 0, 4, 8);
  for (GameObject& o : ObjectPool)
    if (o.kind == 0 && &o - ObjectPool >= FIRST_SPAWN_SLOT) o.kind = KIND_SPRITE_OBJECT;
  EXPECT_GT(f.RunUntilDone(kMagicLimit), 0);
  EXPECT_EQ(viewColumns, 30);
  EXPECT_EQ(viewRows, 20);
  EXPECT_LT(f.Unit(4)->healthRatio, 10000) << "the targets were still served";
}

TEST(KS_EDITION_NAME(MagicAction), SpawnersOfTheCommand) {
  BattleFixture f;
  ASSERT_TRUE(f.Load(kRowField)) << f.Error();
  GameObject* o = SpawnMagicAction(0, 0, 0, 2, 2);
  EXPECT_EQ(o, &ObjectPool[OBJECT_POOL_SIZE - 1]) << "at the top of the pool";
  EXPECT_EQ(currentSpell, 2);
  EXPECT_EQ(actionDone, 0);
  EXPECT_GT(f.RunUntilDone(kMagicLimit), 0);
  EXPECT_LT(f.Unit(2)->healthRatio, 10000);
  for (GameObject& g : ObjectPool)
    if (g.kind == 0 && &g - ObjectPool >= FIRST_SPAWN_SLOT) g.kind = KIND_SPRITE_OBJECT;
  actionDone = 0;
  EXPECT_TRUE(IsDummyObject(SpawnMagicAction(0, 0, 0, 2, 2)));
  EXPECT_EQ(actionDone, 99) << "a command that can never run is over at once";
}

// ---- every spell against a unit that stays, falls, or is a party character --

// The running magic action, at the top of the pool.
const MagicAction* RunningMagic() {
  GameObject* top = &ObjectPool[OBJECT_POOL_SIZE - 1];
  return top->kind == KIND_MAGIC_ACTION ? ObjectView<MagicAction>(top) : nullptr;
}

// Every free slot taken by a plain sprite object; the slots it took.
std::vector<GameObject*> FillPool() {
  std::vector<GameObject*> taken;
  for (int i = FIRST_SPAWN_SLOT; i < OBJECT_POOL_SIZE; ++i)
    if (ObjectPool[i].kind == 0) {
      ObjectPool[i].kind = KIND_SPRITE_OBJECT;
      taken.push_back(&ObjectPool[i]);
    }
  return taken;
}

// A status delay still waiting to set its unit's counter.
bool DelayPending() {
  for (const GameObject& o : ObjectPool)
    if (o.kind == KIND_STATUS_DELAY) return true;
  return false;
}

// What a spell leaves on its target.
struct Statuses {
  u8 counter, bound, guard;
  s8 bonus0, bonus1;
  bool operator==(const Statuses&) const = default;
};

Statuses StatusesOf(const BattleUnit* u) {
  return {u->poisonCounter, u->bound, u->guard, u->levelBonus[0], u->levelBonus[1]};
}

std::string Describe(const Statuses& s) {
  return "counter " + std::to_string(s.counter) + ", bound " + std::to_string(s.bound) + ", guard " +
         std::to_string(s.guard) + ", bonuses " + std::to_string(s.bonus0) + "/" + std::to_string(s.bonus1);
}

// Every spell 1..71 cast by an enemy on a unit of the party's side with its
// unit map object, as the battle runs it: a unit that stays standing, a unit
// that falls and a party character that falls (their reactions, states 5,
// 13 and 19), the pool free or full on the one frame the magic action
// applies the spell and starts the target's effect. A full pool loses that
// effect, which ends the wait at once, a frame before the unit takes its
// reaction: the end must be kept. Whatever the pool holds, the command ends,
// a hit unit is idle again and a fallen one has left the map, and the
// standing unit keeps the statuses the free pool's run gave it (a counter
// status whose delay found no room included). Spells that hurt no one are
// cast on the standing unit only.
TEST(KS_EDITION_NAME(SpellReactions), EveryCommandEndsWhateverThePoolHeldForTheTargetsEffect) {
  constexpr int kLimit = 3000;  // a cast takes a few hundred frames
  struct Target {
    const char* what;
    const char* lines;
    bool falls;
  };
  const Target targets[] = {
      {"a standing unit", "", false},
      {"a falling unit", "unit 2 healthRatio=100\n", true},
      {"a falling party character", "unit 2 healthRatio=100 characterId=32\n", true},
  };
  int runs = 0, stuck = 0, rolled[2] = {0, 0};
  for (int spell = 1; spell <= 71; ++spell) {
    const int category = SpellCategoryOf(spell);
    const bool hurts = category == 0;
    // Counter status (3) and bind (4): the roll must grant them, or a lost
    // status would go unseen.
    const bool rolls = category == 3 || category == 4;
    if (rolls) ++rolled[category - 3];
    for (const Target& t : targets) {
      if (t.falls && !hurts) continue;
      Statuses unhindered{};
      for (const bool full : {false, true}) {
        const std::string what = "spell " + std::to_string(spell) + " on " + t.what + (full ? ", the pool full" : "");
        UnitWorld w;
        ASSERT_TRUE(w.Load(std::string("anim 4\n0@1 0 0@2\nstate mapNum=10\nunit 1 side=2 mp=99\nunit 2 side=1\n") +
                           t.lines))
            << w.Error();
        if (rolls) {
          // 98 levels below the caster: every roll takes.
          w.f.Unit(1)->level = 99;
          w.f.Unit(2)->level = 1;
        } else if (!t.falls) {
          // Far above any spell's level, past any caster's strike: it loses
          // a hundredth of its health. (Set once its object has made it.)
          w.f.Unit(2)->level = 99;
          w.f.Unit(2)->defenceRating = 30000;
        }
        // One target whatever the spell's area: the unit aimed at.
        SpellRecords[spell].targetKind = 0;
        Cast(w.f, 0, 0, 0, 2, spell);
        ++runs;
        int frames = 0;
        bool filled = false;
        for (; frames < kLimit && actionDone != 99; ++frames) {
          const MagicAction* a = RunningMagic();
          const bool applies = full && a && a->step == 9 && a->step2 == 0 && a->counter == 1;
          filled |= applies;
          const std::vector<GameObject*> fillers = applies ? FillPool() : std::vector<GameObject*>{};
          w.Run();
          for (GameObject* o : fillers)
            if (o->kind == KIND_SPRITE_OBJECT) o->kind = 0;
        }
        w.Run(10);  // the reaction's last frames
        for (int wait = 0; wait < STATUS_DELAY_FRAMES && DelayPending(); ++wait) w.Run();
        EXPECT_EQ(filled, full) << what << ": the frame the target's effect starts was never met";
        stuck += actionDone != 99;
        EXPECT_EQ(actionDone, 99) << what << ": the command still waits after " << frames << " frames (target state "
                                  << w.State(2) << ", effectDone " << effectDone << ", unitSignal "
                                  << gState.unitSignal << ")";
        if (t.falls) {
          EXPECT_TRUE(w.Gone(2)) << what << ": the unit never leaves (state " << w.State(2) << ")";
          EXPECT_EQ(w.UnitOn(0, 2), 0) << what;
        } else {
          EXPECT_EQ(w.State(2), UNIT_IDLE) << what;
          const Statuses now = StatusesOf(w.f.Unit(2));
          if (!full) {
            unhindered = now;
            if (category == 3) EXPECT_EQ(now.counter, 1) << what << ": the roll never gave the counter status";
            if (category == 4) EXPECT_EQ(now.bound, 1) << what << ": the roll never bound the unit";
          } else {
            EXPECT_EQ(now, unhindered) << what << ": " << Describe(now) << ", where the free pool left "
                                       << Describe(unhindered);
          }
        }
      }
    }
  }
  EXPECT_EQ(stuck, 0) << "of " << runs << " runs";
  EXPECT_GT(rolled[0], 0) << "no counter status spell";
  EXPECT_GT(rolled[1], 0) << "no bind spell";
}

}  // namespace
}  // namespace KS_EDITION_NS
