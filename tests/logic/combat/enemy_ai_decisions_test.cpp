// The enemy AI's behaviour choice and whole decisions: the controller's
// table, the evaluators' searches, the time slices, and the paths that must
// end in a decision however the pool, the unit or the layers stand.
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <string>

#include "host/start/kernel.h"
#include "logic/stage/stage_grids.h"
#include "logic/combat/ai_signals.h"
#include "logic/combat/enemy_ai.h"
#include "logic/stage/range_grids.h"
#include "logic/units/spells.h"
#include "logic/core/battle_units.h"
#include "logic/core/game_object.h"
#include "tools/ai/ai_decision.h"
#include "tools/battlefixture/battle_fixture.h"

namespace KS_EDITION_NS {
namespace {

void LoadBattle(BattleFixture& f, const std::string& text) { ASSERT_TRUE(f.Load(text)) << f.Error(); }

struct Decision {
  int action, destRow, destColumn, targetRow, targetColumn, facing;
};

Decision Decided() {
  return {aiActionKind, AiDecision.aiDestRow, AiDecision.aiDestColumn, AiDecision.aiTargetRow,
          AiDecision.aiTargetColumn, aiFacing};
}

void ExpectDecision(const Decision& d) {
  EXPECT_EQ(aiActionKind, d.action);
  EXPECT_EQ(AiDecision.aiDestRow, d.destRow);
  EXPECT_EQ(AiDecision.aiDestColumn, d.destColumn);
  EXPECT_EQ(AiDecision.aiTargetRow, d.targetRow);
  EXPECT_EQ(AiDecision.aiTargetColumn, d.targetColumn);
  EXPECT_EQ(aiFacing, d.facing);
}

// The kinds of the AI objects that appeared, in order.
std::string AiSpawns(BattleFixture& f) {
  std::string kinds;
  for (const FixtureSpawn& s : f.Spawns())
    if (IsAiEvaluatorKind(s.kind) || s.kind == KIND_AI_CONTROLLER) kinds += std::to_string(s.kind) + " ";
  return kinds;
}

// Leaves `free` slots of the pool free.
void FillPool(int free) {
  while (CountFreeObjects() > free) SpawnObject()->kind = KIND_SPRITE_OBJECT;
}

TEST(KS_EDITION_NAME(EnemyAiChoice), BehaviourTable) {
  // Unit 1 (side 2) chooses with unit 2 of the other side two tiles away.
  // Spells: 1 heals its caster only (2 MP), 2 and 5 damage (4 and 10 MP),
  // 4 heals at range 2 (5 MP), 9 is made a category -1 spell here (3 MP).
  SpellEffectTable[9].category = 0xFF;
  struct Case {
    const char* what;
    const char* lines;
    int step;       // the controller's behaviour
    u16 evaluator;  // the kind it spawns
    int spell;      // currentSpell afterwards (7 before)
    int draws;
  } cases[] = {
      {"map 21 only retreats", "state mapNum=21\nunit 1 spells[0]=2 mp=20", 5, 404, 7, 0},
      {"characterId 30 escapes", "unit 1 characterId=30 spells[0]=2 mp=20", 6, 589, 7, 0},
      {"map 26 escapes", "state mapNum=26", 6, 589, 7, 0},
      {"no first spell attacks, spell kept", "unit 1 spells[1]=2 mp=20", 1, 403, 7, 0},
      {"first unaffordable, no second", "unit 1 spells[0]=5 mp=4", 1, 403, 0, 0},
      {"neither affordable", "unit 1 spells[0]=5 spells[1]=5 mp=4", 1, 403, 5, 0},
      {"second affordable, first a damage spell", "unit 1 spells[0]=5 spells[1]=2 mp=4", 2, 402, 2, 0},
      {"second affordable, first of category -1", "unit 1 spells[0]=9 spells[1]=1 mp=2", 1, 403, 1, 0},
      {"first only, category -1", "unit 1 spells[0]=9 mp=3", 1, 403, 0, 0},
      {"first only, damage", "unit 1 spells[0]=2 mp=4", 2, 402, 2, 0},
      {"first only, self heal, healthy", "unit 1 spells[0]=1 mp=2", 1, 403, 1, 0},
      {"first only, self heal, hurt", "unit 1 spells[0]=1 mp=2 healthRatio=4999", 3, 404, 1, 0},
      {"first only, ranged heal, healthy", "unit 1 spells[0]=4 mp=5", 1, 403, 4, 0},
      {"first only, ranged heal, category 6", "unit 1 spells[0]=4 mp=5 unitCategory=6", 4, 402, 4, 0},
      {"first only, ranged heal, hurt", "unit 1 spells[0]=4 mp=5 healthRatio=4999", 4, 402, 4, 0},
      {"both, category -1", "unit 1 spells[0]=9 spells[1]=2 mp=20", 1, 403, 2, 0},
      {"both damage, even draw", "unit 1 spells[0]=2 spells[1]=5 mp=20\nseed 1", 2, 402, 2, 1},
      {"both damage, odd draw", "unit 1 spells[0]=2 spells[1]=5 mp=20\nseed 3", 2, 402, 5, 1},
      {"both, healing first, healthy", "unit 1 spells[0]=4 spells[1]=2 mp=20", 2, 402, 2, 0},
      {"both, ranged heal first, hurt", "unit 1 spells[0]=4 spells[1]=2 mp=20 healthRatio=100", 4, 402, 4, 0},
      {"both, self heal first, hurt", "unit 1 spells[0]=1 spells[1]=2 mp=20 healthRatio=100", 3, 404, 1, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    BattleFixture f;
    LoadBattle(f, std::string("0@1 0 0@2\nunit 1 side=2 moveType=1 moveRange=3\nunit 2 moveType=1\n") + k.lines);
    currentSpell = 7;
    ASSERT_TRUE(StartAiDecision(0, 0));
    f.Mark();
    f.RunFrames(1);
    EXPECT_EQ(ObjectPool[OBJECT_POOL_SIZE - 1].step, k.step);
    EXPECT_EQ(f.Draws(), k.draws);
    f.RunFrames(1);
    EXPECT_EQ(AiSpawns(f), std::to_string(k.evaluator) + " ");
    EXPECT_EQ(currentSpell, k.spell);
  }
}

TEST(KS_EDITION_NAME(EnemyAiDecisions), UnhurtUnitsLookOneTurnAheadUnlessHurtOrDepleted) {
  // The party unit is 11 tiles away; one turn is 3 tiles.
  struct Case {
    const char* what;
    const char* lines;
    Decision expected;
  } cases[] = {
      {"unhurt, reach 0: stays and looks east", "", {0, 0, 0, 0, 0, 0x400}},
      {"unhurt, reach 3: sets out", "unit 1 aiReach=3", {0, 0, 3, 0, 0, 0x400}},
      {"hurt: the whole map", "unit 1 shownStats[0]=9 shownStats[1]=10", {0, 0, 3, 0, 0, 0x400}},
      {"side depleted: the whole map", "unit 1 aiOpponentLimit=1", {0, 0, 3, 0, 0, 0x400}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    BattleFixture f;
    LoadBattle(f, std::string("0@1 0 0 0 0 0 0 0 0 0 0 0@2\n"
                              "unit 1 side=2 moveType=1 moveRange=3 attackRangeKind=1\nunit 2 moveType=1\n") +
                      k.lines);
    ASSERT_GT(RunAiDecision(f, 0, 0, 20000), 0);
    ExpectDecision(k.expected);
  }
}

TEST(KS_EDITION_NAME(EnemyAiDecisions), AttackFromBehindWithinReach) {
  // The target looks toward lower rows, so the tile below it is its back.
  BattleFixture f;
  LoadBattle(f, "0@1 0 0 0 0\n0 0 0 0 0\n0 0 0@2 0 0\n0 0 0 0 0\n"
                "unit 1 side=2 moveType=1 moveRange=6\nunit 2 moveType=1 facing=0x800");
  ASSERT_GT(RunAiDecision(f, 0, 0, 20000), 0);
  ExpectDecision({1, 3, 2, 2, 2, 0xFFFF});
}

TEST(KS_EDITION_NAME(EnemyAiDecisions), RetreatNeverTakesAnOccupiedTile) {
  // On map 21 the unit backs away from unit 2 within its 2 tiles; the two
  // best tiles hold its own side's units 3 and 4, so it takes the next.
  BattleFixture f;
  LoadBattle(f, "0@3 0 0 0 0\n0 0@1 0 0 0@2\n0@4 0 0 0 0\nstate mapNum=21\n"
                "unit 1 side=2 moveType=1 moveRange=2\nunit 2 moveType=1\nunit 3 side=2\nunit 4 side=2");
  ASSERT_GT(RunAiDecision(f, 1, 1, 20000), 0);
  ExpectDecision({0, 0, 1, 0, 0, 0x400});
}

TEST(KS_EDITION_NAME(EnemyAiDecisions), HurtHealerWithNothingToHealRetreatsAndHealsItself) {
  // A ranged heal and no hurt ally: the spell evaluator finds nothing, the
  // controller falls back to the retreat, and the spell goes on the tile
  // the unit retreats to.
  BattleFixture f;
  LoadBattle(f, "0 0 0 0 0\n0 0@1 0 0 0@2\n0 0 0 0 0\n"
                "unit 1 side=2 moveType=1 moveRange=2 spells[0]=4 mp=10 healthRatio=3000\nunit 2 moveType=1");
  ASSERT_GT(RunAiDecision(f, 1, 1, 20000), 0);
  // (Each reach sub-evaluator, kind 401, ends in the frame it starts in,
  // so the frame-end scans never see it.)
  EXPECT_EQ(AiSpawns(f), "570 402 400 404 ");
  EXPECT_EQ(gAiHealFallback, 1);
  EXPECT_EQ(currentSpell, 4);
  ExpectDecision({2, 0, 0, 0, 0, 0x400});
}

TEST(KS_EDITION_NAME(EnemyAiDecisions), SlicesKeepEachFrameNearTheBudgetAndChangeNoDecision) {
  // Casters, archers and walkers on a 12 x 20 field. Each frame's AI count
  // may pass 450 by the pieces that stood before their checks, never by
  // more; without slices the decisions are the same, in fewer frames.
  std::string map;
  for (int r = 0; r < 12; ++r) {
    for (int c = 0; c < 20; ++c) {
      map += c ? " " : "";
      map += "0012"[(r * 7 + c * 3) % 4];
      if (r == 2 && c % 5 == 1) map += "@" + std::to_string(1 + c / 5);   // units 1-4, side 2
      if (r == 9 && c % 5 == 3) map += "@" + std::to_string(5 + c / 5);   // units 5-8, side 1
    }
    map += '\n';
  }
  map += "unit 1 side=2 moveType=1 moveRange=5 spells[0]=11 mp=20 shownStats[0]=1\n"
         "unit 2 side=2 moveType=1 moveRange=5 unitCategory=3 attackRangeKind=4 shownStats[0]=1\n"
         "unit 3 side=2 moveType=7 moveRange=7 unitCategory=4 spells[0]=4 spells[1]=2 mp=20 healthRatio=2000\n"
         "unit 4 side=2 moveType=1 moveRange=5 aiReach=1\n"
         "unit 5 moveType=1 healthRatio=6000\nunit 6 moveType=1\nunit 7 moveType=7 unitCategory=4\nunit 8 moveType=1\n";
  Decision sliced[4], whole[4];
  int slicedFrames = 0, wholeFrames = 0;
  for (int pass = 0; pass < 2; ++pass) {
    BattleFixture f;
    LoadBattle(f, map);
    gAiFrameBudget = pass == 0 ? kAiFrameBudget : INT_MAX;
    for (int id = 1; id <= 4; ++id) {
      SCOPED_TRACE(id);
      const int row = 2, column = 1 + (id - 1) * 5;
      ASSERT_TRUE(StartAiDecision(row, column));
      int frames = 0;
      while (aiDone == 0 && frames < 20000) {
        RunObjects();
        const s32 count = PC_GetRCntCharged(1, 0, 0);
        ResetRCnt(1);
        ++frames;
        if (pass == 0) EXPECT_LE(count, kAiFrameBudget + 2 * 285) << "frame " << frames;
      }
      ASSERT_NE(aiDone, 0);
      (pass == 0 ? sliced : whole)[id - 1] = Decided();
      (pass == 0 ? slicedFrames : wholeFrames) += frames;
    }
  }
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i + 1);
    EXPECT_EQ(sliced[i].action, whole[i].action);
    EXPECT_EQ(sliced[i].destRow, whole[i].destRow);
    EXPECT_EQ(sliced[i].destColumn, whole[i].destColumn);
    EXPECT_EQ(sliced[i].targetRow, whole[i].targetRow);
    EXPECT_EQ(sliced[i].targetColumn, whole[i].targetColumn);
    EXPECT_EQ(sliced[i].facing, whole[i].facing);
  }
  EXPECT_GT(slicedFrames, wholeFrames + 20);
}

// ---- paths that must still decide ----------------------------------------

TEST(KS_EDITION_NAME(EnemyAiFaults), NoUnitOnTheTileStaysAtOnce) {
  BattleFixture f;
  LoadBattle(f, "0@1 0 0@2\nunit 1 side=2 moveType=1 moveRange=3\nunit 2 moveType=1");
  EXPECT_EQ(RunAiDecision(f, 0, 1, 20000), 1);
  ExpectDecision({0, 0, 1, 0, 0, 0xFFFF});
  EXPECT_EQ(AiSpawns(f), "");
}

TEST(KS_EDITION_NAME(EnemyAiFaults), AFullPoolEndsTheWaitWithAStay) {
  // The hurt self-healer would retreat and heal; with no room for the
  // evaluator, or for the evaluator's sub-evaluator, it stays unhealed.
  const char* field = "0 0 0 0 0\n0 0@1 0 0 0@2\n0 0 0 0 0\n"
                      "unit 1 side=2 moveType=1 moveRange=2 spells[0]=1 mp=10 healthRatio=3000\nunit 2 moveType=1";
  struct Case {
    const char* what;
    int free;  // slots left for the AI objects
    int frames;
  } cases[] = {{"no evaluator", 1, 2}, {"no sub-evaluator", 2, 3}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    BattleFixture f;
    LoadBattle(f, field);
    FillPool(k.free);
    EXPECT_EQ(RunAiDecision(f, 1, 1, 20000), k.frames);
    ExpectDecision({0, 1, 1, 0, 0, 0xFFFF});
    EXPECT_EQ(gAiSubDone, k.free == 2 ? 1 : 0);
  }
}

TEST(KS_EDITION_NAME(EnemyAiFaults), AUnitThatCannotMoveSeesNoOldReach) {
  // Layers 3 and 4 still hold another unit's reach; a unit with moveRange 0
  // must not take a tile from it.
  BattleFixture f;
  LoadBattle(f, "0@1 0 0@2 0\n0 0 0 0\nunit 1 side=2 moveType=1 moveRange=0\nunit 2 moveType=1");
  for (int layer : {3, 4})
    for (int r = 0; r < 2; ++r)
      for (int c = 0; c < 4; ++c) *LayerCell(RangeLayer(layer), r, c) = 1;
  ASSERT_GT(RunAiDecision(f, 0, 0, 20000), 0);
  ExpectDecision({0, 0, 0, 0, 0, 0x400});
}

TEST(KS_EDITION_NAME(EnemyAiFaults), WalkBackEndsOnEveryBrokenPath) {
  // A 3 x 4 field; unit 1 at (0, 0). Layer 4 marks (0, 1) only; layer 2's
  // codes are laid by each case from (2, 3).
  struct Case {
    const char* what;
    const char* codes;  // layer 2, row by row
    int row, column;    // where the walk ends
  } cases[] = {
      {"along the codes to the reach", "255 2 2 2\n0 0 0 1\n0 0 0 1", 0, 1},
      {"a code of 0 stops there", "255 2 2 2\n0 0 0 0\n0 0 0 1", 1, 3},
      {"a code off the map stops at the edge", "255 2 2 2\n0 0 0 0\n0 0 0 3", 2, 3},
      {"a loop stops after as many steps as tiles", "255 2 2 2\n0 0 0 3\n0 0 0 1", 2, 3},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    BattleFixture f;
    LoadBattle(f, "0@1 0 0 0\n0 0 0 0\n0 0 0 0\nunit 1 side=2");
    ClearRangeGrid(4);
    *LayerCell(RangeLayer(4), 0, 1) = 1;
    const char* p = k.codes;
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 4; ++c) {
        char* end = nullptr;
        *LayerCell(RangeLayer(2), r, c) = static_cast<u8>(std::strtol(p, &end, 10));
        p = end;
      }
    AiWalkBack(f.Unit(1), 2, 3);
    EXPECT_EQ(aiActionKind, AI_ACTION_MOVE);
    EXPECT_EQ(AiDecision.aiDestRow, k.row);
    EXPECT_EQ(AiDecision.aiDestColumn, k.column);
  }
}

TEST(KS_EDITION_NAME(EnemyAiFaults), EscapeGoalStaysOnTheMap) {
  // Five rows: the frame row below the map holds 255 at column 47, which
  // is no exit. The unit walks toward (2, 47).
  std::string map;
  for (int r = 0; r < 5; ++r) {
    for (int c = 0; c < 48; ++c) map += std::string(c ? " 0" : "0") + (r == 2 && c == 40 ? "@1" : "");
    map += '\n';
  }
  BattleFixture f;
  LoadBattle(f, map + "unit 1 side=2 moveType=1 moveRange=3 characterId=30");
  ASSERT_GT(RunAiDecision(f, 2, 40, 20000), 0);
  ExpectDecision({0, 2, 43, 0, 0, 0xFFFF});
}

}  // namespace
}  // namespace KS_EDITION_NS
