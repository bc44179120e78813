// The enemy AI's target values, tile scores, facing and depleted-side test,
// and its two sub-evaluators (target grid, enemy reach), on small battle
// fixtures.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "host/balance/tactical_mode.h"
#include "logic/stage/stage_grids.h"
#include "logic/combat/ai_signals.h"
#include "logic/combat/ai_work.h"
#include "logic/combat/enemy_ai.h"
#include "logic/stage/range_grids.h"
#include "logic/units/spells.h"
#include "logic/core/battle_units.h"
#include "logic/core/game_object.h"
#include "tools/battlefixture/battle_fixture.h"

namespace KS_EDITION_NS {
namespace {

void LoadScoreField(BattleFixture& f, const std::string& text) { ASSERT_TRUE(f.Load(text)) << f.Error(); }

void SetCell(int layer, int row, int column, int value) {
  *LayerCell(RangeLayer(layer), row, column) = static_cast<u8>(value);
}

TEST(KS_EDITION_NAME(EnemyAiValues), TargetValuesBySpellSideHealthAndGround) {
  // Unit 1 is the AI unit; the value asked for is unit 2's.
  struct Case {
    const char* what;
    const char* unitLines;
    int spell;
    int tactical;
    int expected;
  } cases[] = {
      {"damage: equal levels and classes, full health, Plains", "unit 2 side=1", 0, 0, 180},
      {"damage: ten levels above the target", "unit 1 level=11\nunit 2 side=1", 0, 0, 280},
      {"damage: a hurt target", "unit 2 side=1 healthRatio=5000", 0, 0, 220},
      {"damage: target of the own side", "unit 2 side=2", 0, 0, 0},
      {"damage spell with an area (target kind 3)", "unit 2 side=1", 3, 0, 180},
      {"damage in Tactical Mode: magic class 5", "unit 2 side=1 magicClass=5", 0, 1, 240},
      {"damage in Tactical Mode: magic class 0", "unit 2 side=1 magicClass=0", 0, 1, 90},
      {"healing: own side at 6999", "unit 2 side=2 healthRatio=6999", 1, 0, 121},
      {"healing: own side at 7000", "unit 2 side=2 healthRatio=7000", 1, 0, 0},
      {"healing: the other side", "unit 2 side=1 healthRatio=1000", 1, 0, 0},
      {"healing an area (target kind 4)", "unit 2 side=2 healthRatio=0", 19, 0, 400},
      {"a counter spell is worth nothing", "unit 2 side=1", 9, 0, 0},
      {"spell past the tables reads as spell 0", "unit 2 side=1", 300, 0, 180},
      {"negative spell reads as spell 0", "unit 2 side=1", -4, 0, 180},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    BattleFixture f;
    LoadScoreField(f, std::string("0@1 0@2 2@3\nunit 1 side=2\n") + k.unitLines);
    currentSpell = static_cast<s16>(k.spell);
    gTacticalMode = k.tactical;
    BuildTargetValues(f.Unit(1));
    EXPECT_EQ(gAiTargetValue[2], k.expected);
  }
}

TEST(KS_EDITION_NAME(EnemyAiValues), TerrainUnderTheTargetAndHealingNeverTheCasterItself) {
  BattleFixture f;
  LoadScoreField(f, "0@1 1@2 2@3 5@4 7@5 9@6\nunit 1 side=2 healthRatio=0\n"
                    "unit 2 side=1\nunit 3 side=1\nunit 4 side=1\nunit 5 side=1\nunit 6 side=1");
  BuildTargetValues(f.Unit(1));
  // Prairie -5, Thicket -15, Vile bog +100, Boundary -100, No entry 0.
  EXPECT_EQ(gAiTargetValue[2], 175);
  EXPECT_EQ(gAiTargetValue[3], 165);
  EXPECT_EQ(gAiTargetValue[4], 280);
  EXPECT_EQ(gAiTargetValue[5], 80);
  EXPECT_EQ(gAiTargetValue[6], 180);
  currentSpell = 1;
  BuildTargetValues(f.Unit(1));
  EXPECT_EQ(gAiTargetValue[1], 0);  // a hurt caster is not its own target
  // Terrain codes past the table read 0.
  EXPECT_EQ(AiTerrainBiasOf(7), 10000);
  EXPECT_EQ(AiTerrainBiasOf(8), 0);
  EXPECT_EQ(AiTerrainBiasOf(255), 0);
  EXPECT_EQ(AiTerrainBiasOf(-1), 0);
}

TEST(KS_EDITION_NAME(EnemyAiValues), SpellTileScoreTerms) {
  // Unit 1 casts from (0, 1) at unit 2's tile (0, 3); layer 3 holds the
  // cost distance to the destination, layer 6 its heat.
  struct Case {
    const char* what;
    int moveRange, grid, distance, heat, terrain, expected;
  } cases[] = {
      {"this turn", 3, 180, 3, 0, 0, 10180},
      {"a second turn", 3, 180, 4, 0, 0, 9180},
      {"a third turn", 3, 180, 7, 0, 0, 8180},
      {"own tile", 3, 180, 1, 0, 0, 10180},
      {"moveRange 0 counts as 1", 0, 180, 3, 0, 0, 8180},
      {"heat", 3, 180, 1, 255, 0, 10180 - 765},
      {"Boundary ground", 3, 180, 1, 0, 7, 10280},
      {"Vile bog", 3, 180, 1, 0, 5, 10080},
      {"Obstacle reads 0", 3, 180, 1, 0, 8, 10180},
      {"no value at the aimed tile", 3, 0, 1, 0, 0, 0},
      {"a negative value", 3, -5, 1, 0, 0, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    BattleFixture f;
    LoadScoreField(f, "0@1 " + std::to_string(k.terrain) + " 0 0@2\nunit 1 side=2 moveRange=" +
                          std::to_string(k.moveRange));
    gAiTargetGrid[3] = static_cast<s16>(k.grid);
    SetCell(3, 0, 1, k.distance);
    SetCell(6, 0, 1, k.heat);
    EXPECT_EQ(ScoreAiTile(f.Unit(1), 0, 1, 0, 3), k.expected);
  }
}

TEST(KS_EDITION_NAME(EnemyAiValues), AttackScoreFacingBaseAndFloor) {
  // Attacker unit 1 on the destination, target unit 2 in the middle of a
  // 3 x 3 field, target value 100, nothing in layers 3 and 6 but the 1 of
  // a tile reached this turn.
  struct Case {
    const char* what;
    int destRow, destColumn, facing, characterId, value, destHeight, expected;
  } cases[] = {
      {"behind a target facing higher rows", 0, 1, 0, 0, 100, 0, 10130},
      {"in front of it", 2, 1, 0, 0, 100, 0, 10100},
      {"beside it", 1, 0, 0, 0, 100, 0, 10120},
      {"behind a target facing higher columns", 1, 0, 0x400, 0, 100, 0, 10130},
      {"in front of it", 1, 2, 0x400, 0, 100, 0, 10100},
      {"behind a target facing lower rows", 2, 1, 0x800, 0, 100, 0, 10130},
      {"behind a target facing lower columns", 1, 2, 0xC00, 0, 100, 0, 10130},
      {"beside a target facing lower columns", 0, 1, 0xC00, 0, 100, 0, 10120},
      {"characterId 30 is worth half", 0, 1, 0, 30, 100, 0, 5130},
      {"one height step above", 0, 1, 0, 0, 100, 1, 10140},
      {"floored at 1 before the height term", 0, 1, 0, 0, -20000, 0, 1},
      {"and can drop below it after", 0, 1, 0, 0, -20000, -2, -19},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    BattleFixture f;
    std::string map;
    for (int r = 0; r < 3; ++r) {
      for (int c = 0; c < 3; ++c) {
        map += c ? " 0" : "0";
        if (r == k.destRow && c == k.destColumn) map += "^" + std::to_string(k.destHeight) + "@1";
        if (r == 1 && c == 1) map += "@2";
      }
      map += '\n';
    }
    LoadScoreField(f, map + "unit 1 side=2 moveRange=3\nunit 2 side=1 facing=" + std::to_string(k.facing) +
                          " characterId=" + std::to_string(k.characterId));
    gAiTargetValue[2] = static_cast<s16>(k.value);
    SetCell(3, k.destRow, k.destColumn, 1);
    EXPECT_EQ(ScoreAttackTile(f.Unit(1), f.Unit(2), k.destRow, k.destColumn, 1, 1), k.expected);
  }
}

TEST(KS_EDITION_NAME(EnemyAiValues), AttackScoreTurnsAndHeat) {
  BattleFixture f;
  LoadScoreField(f, "0@1 0 0 0@2\nunit 1 side=2 moveRange=2\nunit 2 side=1");
  gAiTargetValue[2] = 180;
  SetCell(3, 0, 2, 3);  // a second turn
  SetCell(6, 0, 2, 255);
  EXPECT_EQ(ScoreAttackTile(f.Unit(1), f.Unit(2), 0, 2, 0, 3), 10000 + 20 + 180 - 765 - 1000);
}

TEST(KS_EDITION_NAME(EnemyAiValues), ArcherPrefersTilesOutsideTheCounterReach) {
  // An archer aims at unit 2 from two tiles: next to it (in its counter
  // reach) and three tiles away. The +200 goes to the far tile only, and
  // both lose the target's health / 50.
  struct Case {
    const char* what;
    const char* target;
    int column, expected;
  } cases[] = {
      {"melee target, far tile", "unit 2 side=1 healthRatio=5000", 0, 10020 + 200 - 100},
      {"melee target, next to it", "unit 2 side=1 healthRatio=5000", 2, 10020 - 100},
      {"archer target reaches the far tile", "unit 2 side=1 unitCategory=3 attackRangeKind=4", 0, 10020 - 200},
      {"short archer target", "unit 2 side=1 unitCategory=3 attackRangeKind=3", 0, 10020 + 200 - 200},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    BattleFixture f;
    LoadScoreField(f, std::string("0 0 0 0@2\n0@1 0 0 0\nunit 1 side=2 unitCategory=3 moveRange=4\n") + k.target);
    SetCell(3, 0, k.column, 1);
    EXPECT_EQ(ScoreAttackTile(f.Unit(1), f.Unit(2), 0, k.column, 0, 3), k.expected);
    for (int c = 0; c < 4; ++c) EXPECT_EQ(*LayerCell(RangeLayer(0), 0, c), 0) << "layer 0 left clear";
  }
  // A walker gets neither term.
  BattleFixture f;
  LoadScoreField(f, "0 0 0 0@2\n0@1 0 0 0\nunit 1 side=2 moveRange=4\nunit 2 side=1 healthRatio=5000");
  SetCell(3, 0, 0, 1);
  EXPECT_EQ(ScoreAttackTile(f.Unit(1), f.Unit(2), 0, 0, 0, 3), 10020);
}

TEST(KS_EDITION_NAME(EnemyAiValues), FacingTowardTheWeightOfTheOtherSide) {
  // The destination is (5, 5) of an 11 x 11 field; unit 1 (side 2)
  // decides, the other units stand where the case puts them.
  struct Case {
    const char* what;
    std::vector<std::array<int, 3>> units;  // row, column, side
    int expected;
  } cases[] = {
      {"nobody: keep the facing", {}, 0xFFFF},
      {"own side only: keep the facing", {{5, 9, 2}}, 0xFFFF},
      {"east", {{5, 9, 1}}, 0x400},
      {"south", {{9, 5, 1}}, 0},
      {"north", {{1, 5, 1}}, 0x800},
      {"west", {{5, 1, 1}}, 0xC00},
      {"south-east diagonal: south wins the tie", {{7, 7, 1}}, 0},
      // A diagonal unit weighs on both of its sums: with a second unit
      // beyond either one, that side wins.
      {"north-west diagonal and a unit far west", {{3, 3, 1}, {5, 0, 1}}, 0xC00},
      {"north-west diagonal and a unit far north", {{3, 3, 1}, {0, 5, 1}}, 0x800},
      {"near beats far", {{5, 7, 1}, {0, 5, 1}}, 0x400},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    std::string map;
    for (int r = 0; r < 11; ++r) {
      for (int c = 0; c < 11; ++c) map += c ? " 0" : "0";
      map += '\n';
    }
    BattleFixture f;
    LoadScoreField(f, map);
    BattleUnit* a = PlaceFixtureUnit(1, 5, 5);
    a->side = 2;
    int id = 2;
    for (const auto& u : k.units) PlaceFixtureUnit(id++, u[0], u[1])->side = static_cast<u8>(u[2]);
    AiDecision.aiDestRow = 5;
    AiDecision.aiDestColumn = 5;
    aiFacing = 0x1234;
    ChooseAiFacing(a);
    EXPECT_EQ(aiFacing, k.expected);
  }
}

TEST(KS_EDITION_NAME(EnemyAiValues), DepletedSideAndTheSearchBudget) {
  struct Case {
    const char* what;
    const char* lines;
    bool depleted;
    int budget;
  } cases[] = {
      {"alone, limit 1: the unit counts itself", "unit 1 aiOpponentLimit=1 moveRange=5", true, 255},
      {"alone, limit 0", "unit 1 aiOpponentLimit=0 moveRange=5", false, 5},
      {"two of a side, limit 1", "unit 1 aiOpponentLimit=1 moveRange=5\nunit 2 side=2", false, 5},
      {"two of a side, limit 2", "unit 1 aiOpponentLimit=2 moveRange=5\nunit 2 side=2", true, 255},
      {"the other side does not count", "unit 1 aiOpponentLimit=1 moveRange=5\nunit 2 side=1", true, 255},
      {"reach of two more turns", "unit 1 aiReach=2 moveRange=5\nunit 2 side=2", false, 15},
      {"hurt: the whole map", "unit 1 aiReach=2 moveRange=5 shownStats[0]=3 shownStats[1]=4\nunit 2 side=2", false,
       255},
      {"never past 255", "unit 1 aiReach=200 moveRange=5\nunit 2 side=2", false, 255},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    BattleFixture f;
    LoadScoreField(f, std::string("0@1 0@2 0\nunit 1 side=2\n") + k.lines);
    EXPECT_EQ(IsSideDepleted(f.Unit(1)), k.depleted);
    EXPECT_EQ(MultiTurnBudget(f.Unit(1)), k.budget);
  }
}

// ---- sub-evaluators ------------------------------------------------------

GameObject* SpawnSub(u16 kind, BattleUnit* unit, int row, int column) {
  GameObject* o = SpawnObjectTop();
  o->kind = kind;
  o->x = static_cast<s16>(column << 8);
  o->z = static_cast<s16>(row << 8);
  AiView(o)->unit = unit;
  return o;
}

TEST(KS_EDITION_NAME(EnemyAiSubEvaluators), TargetGridSingleTargetsInSlicesOfSixteenTiles) {
  // 5 rows of 8 tiles: the first frame's entry check leaves room for 15
  // tiles, a later frame does 16.
  BattleFixture f;
  LoadScoreField(f, "0@1 0 0 0 0 0 0 0\n0 0 0 0 0 0 0 0\n0 0 0 0 0 0 0 0\n0 0 0 0 0 0 0 0\n0 0 0 0 0 0 0 0@2\n"
                    "unit 1 side=2\nunit 2 side=1");
  BuildTargetValues(f.Unit(1));
  for (s16& v : gAiTargetGrid) v = -7;
  auto at = [](int r, int c) { return gAiTargetGrid[r * AI_GRID_COLUMNS + c]; };
  gAiSubDone = 0;
  GameObject* sub = SpawnSub(KIND_AI_TARGET_GRID, f.Unit(1), 0, 0);
  f.RunFrames(1);
  EXPECT_EQ(at(1, 6), 0);  // tile 15
  EXPECT_EQ(at(1, 7), -7);
  f.RunFrames(1);
  EXPECT_EQ(at(3, 6), 0);  // tile 31
  EXPECT_EQ(at(3, 7), -7);
  EXPECT_EQ(gAiSubDone, 0);
  f.RunFrames(1);
  EXPECT_EQ(gAiSubDone, 1);
  EXPECT_EQ(sub->kind, 0);
  EXPECT_EQ(at(4, 7), 180);
  EXPECT_EQ(at(0, 0), 0);  // the AI unit's own tile
}

TEST(KS_EDITION_NAME(EnemyAiSubEvaluators), TargetGridAreaSumsOnlyTilesThatReachACandidate) {
  // Spell 13: damage, target kind 3, field 3. Units 2 and 3 of the other
  // side are the candidates; unit 4 shares the AI unit's side. Unit 3's
  // area stops at unit 2's, so tiles beyond it are never summed.
  BattleFixture f;
  LoadScoreField(f, "0 0 0 0@2 0 0@3 0 0 0@4 0@1\nunit 1 side=2\nunit 2 side=1\nunit 3 side=1\nunit 4 side=2");
  currentSpell = 13;
  BuildTargetValues(f.Unit(1));
  gAiSubDone = 0;
  SpawnSub(KIND_AI_TARGET_GRID, f.Unit(1), 0, 9);
  f.RunFrames(1);
  ASSERT_EQ(gAiSubDone, 1);
  const int expected[10] = {180, 180, 360, 360, 360, 360, 360, 0, 0, 0};
  for (int c = 0; c < 10; ++c) EXPECT_EQ(gAiTargetGrid[c], expected[c]) << c;
}

TEST(KS_EDITION_NAME(EnemyAiSubEvaluators), EnemyReachTakesTheHighestCountdownThroughTheAiUnitsTile) {
  // Units 2 and 3 of the other side on both sides of the AI unit, unit 4
  // (which cannot move) below it. Each fill costs a check of 285, so two
  // fit a frame.
  BattleFixture f;
  LoadScoreField(f, "0@2 0 0 0@1 0 0 0 0@3\n4 4 4 0@4 4 4 4 4\n"
                    "unit 1 side=2\nunit 2 moveType=1\nunit 3 moveType=1\nunit 4 moveType=0");
  SetCell(0, 1, 2, 9);
  gAiSubDone = 0;
  GameObject* sub = SpawnSub(KIND_AI_ENEMY_REACH, f.Unit(1), 0, 3);
  f.RunFrames(1);
  EXPECT_EQ(gAiSubDone, 0);  // units 2 and 3 done, unit 4 next frame
  EXPECT_EQ(gTileUnitMap[6], 0) << "the AI unit's cell is clear while the fills run";
  f.RunFrames(1);
  ASSERT_EQ(gAiSubDone, 1);
  EXPECT_EQ(sub->kind, 0);
  EXPECT_EQ(gTileUnitMap[6], 1);
  EXPECT_EQ(gTileUnitMap[7], 2);
  // 255 next to a unit, one less a tile beyond, the higher of the two; the
  // fills pass through the AI unit's tile.
  const u8* heat = RangeLayer(6);
  const int expected[8] = {249, 255, 254, 253, 253, 254, 255, 249};
  for (int c = 0; c < 8; ++c) EXPECT_EQ(*LayerCell(heat, 0, c), expected[c]) << c;
  EXPECT_EQ(*LayerCell(heat, 1, 3), 252);
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 8; ++c) EXPECT_EQ(*LayerCell(RangeLayer(0), r, c), 0) << "layer 0 is scratch";
}

}  // namespace
}  // namespace KS_EDITION_NS
