// Spell and item target selection on a small field: which tiles a
// single-target spell takes, the area that follows the cursor and is taken
// only when it reaches a unit of the right side, a spell without a target
// starting at once, cancelling from every wait, and the records the
// selection cannot aim answering "cancelled" instead of waiting for ever;
// and the whole way from the command menu's Magic to the unit's turn end.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "logic/battle/battle_entry.h"
#include "logic/stage/battle_maps.h"
#include "logic/battle/command_menu.h"
#include "logic/battle/spell_targeting.h"
#include "logic/stage/stage_grids.h"
#include "logic/battle/terrain_window.h"
#include "logic/combat/action_helpers.h"
#include "logic/stage/highlight_layers.h"
#include "logic/combat/magic_action.h"
#include "logic/stage/range_grids.h"
#include "logic/units/spells.h"
#include "logic/core/game_state.h"
#include "logic/render/map_camera.h"
#include "logic/text/pickers.h"
#include "tests/logic/battle/menu_test_support.h"

namespace KS_EDITION_NS {
namespace {

// The caster, unit 1, on (2, 1); enemy 2 two tiles east; ally 3 three tiles
// away on (4, 0); enemy 4 far off on (4, 6).
constexpr char kTargetField[] = R"(0 0 0 0 0 0 0
0 0 0 0 0 0 0
0 0@1 0 0@2 0 0 0
0 0 0 0 0 0 0
0@3 0 0 0 0 0 0@4
unit 1 side=1 characterId=1
unit 2 side=2
unit 3 side=1 characterId=2
unit 4 side=2
)";
constexpr int kSpell = 40;
constexpr int kCasterRow = 2, kCasterColumn = 1;

class TargetWorld : public MenuWorld {
 public:
  TargetWorld() : savedRecords_(SpellRecords) {
    StandIn(KIND_MAGIC_ACTION);  // its own tests run it
  }
  ~TargetWorld() { SpellRecords = savedRecords_; }
  // The field, the spell's record, and the selection spawned on the caster
  // (not yet run).
  bool Load(SpellRecord record, int spell = kSpell) {
    if (!f.Load(kTargetField)) return false;
    SpellRecords[kSpell] = record;
    currentSpell = static_cast<s16>(spell);
    gInputLocked = 0;
    actionDone = 0;
    At(kCasterRow, kCasterColumn);
    select = SpawnObjectTop();
    select->kind = KIND_SPELL_TARGETING;
    select->x = static_cast<s16>(kCasterColumn << 8);
    select->z = static_cast<s16>(kCasterRow << 8);
    f.Mark();
    return true;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  bool Alive() const { return select->kind == KIND_SPELL_TARGETING; }
  u16 Step() const { return select->step; }
  GameObject* MagicSpawn() { return LastSpawn(KIND_MAGIC_ACTION); }
  // Marked cells of a layer on the map, as "row,column" texts.
  static std::vector<std::string> Marked(const u8* layer) {
    std::vector<std::string> out;
    for (int r = 0; r <= MapBounds.maxRow; ++r)
      for (int c = 0; c <= MapBounds.maxColumn; ++c)
        if (*LayerCell(layer, r, c)) out.push_back(std::to_string(r) + "," + std::to_string(c));
    return out;
  }
  // Moves the cursor onto (row, column), shows it a frame and presses
  // circle, then gives the selection `frames` frames to answer.
  void Choose(int row, int column, int frames = 3) {
    At(row, column);
    Frame();
    Frame(PAD_CIRCLE);
    Frames(frames);
  }

  GameObject* select = nullptr;

 private:
  std::array<SpellRecord, SPELL_RECORDS> savedRecords_;
};

constexpr SpellRecord kOneEnemy = {1, 0, 3, 0, 1, 0};
constexpr SpellRecord kOneAlly = {1, 1, 3, 0, 1, 0};
constexpr SpellRecord kEnemyArea = {2, 3, 3, 1, 1, 0};
constexpr SpellRecord kNoTarget = {0, 0, 0, 0, 1, 0};

TEST(KS_EDITION_NAME(SpellTargeting), ASingleTargetIsTakenOnlyOnAUnitOfTheRightSideInReach) {
  struct Case {
    SpellRecord spell;
    int row, column;
    bool starts;
    const char* what;
  };
  const Case cases[] = {
      {kOneEnemy, 2, 3, true, "an enemy in reach"},
      {kOneEnemy, 4, 6, false, "an enemy out of reach"},
      {kOneEnemy, 2, 2, false, "an empty tile in reach"},
      {kOneEnemy, 4, 0, false, "an ally in reach"},
      {kOneAlly, 4, 0, true, "an ally in reach"},
      {kOneAlly, 2, 1, true, "the caster itself"},
      {kOneAlly, 2, 3, false, "an enemy for a healing spell"},
  };
  for (const Case& c : cases) {
    TargetWorld t;
    ASSERT_TRUE(t.Load(c.spell)) << t.f.Error();
    t.Frame();
    EXPECT_EQ(TargetWorld::Marked(gRangeLayer).size(), 19u) << "the tiles within 3 steps of (2, 1) on the map";
    t.At(c.row, c.column);
    t.Frame();
    const bool inReach = *LayerCell(gRangeLayer, c.row, c.column) != 0;
    EXPECT_EQ(*LayerCell(gAreaLayer, c.row, c.column), inReach ? 1 : 0) << c.what << ": yellow only in reach";
    EXPECT_EQ(gState.cursorOffRange, inReach ? 0 : 1) << c.what;
    t.Frame(PAD_CIRCLE);
    t.Frames(3);
    if (c.starts) {
      EXPECT_EQ(actionDone, SPELL_TARGET_STARTED) << c.what;
      EXPECT_NE(t.MagicSpawn(), nullptr) << c.what;
      EXPECT_EQ(actionTargetRow, c.row) << c.what;
      EXPECT_EQ(actionTargetColumn, c.column) << c.what;
    } else {
      EXPECT_EQ(actionDone, 0) << c.what;
      EXPECT_EQ(t.MagicSpawn(), nullptr) << c.what;
      EXPECT_EQ(t.Step(), SPELL_TARGET_CHOOSE) << c.what << ": back to choosing";
    }
  }
}

TEST(KS_EDITION_NAME(SpellTargeting), AConfirmedChoiceStartsTheMagicActionAndWaitsForItsEnd) {
  TargetWorld t;
  ASSERT_TRUE(t.Load(kOneEnemy)) << t.f.Error();
  t.Frame();
  t.Choose(2, 3);
  ASSERT_EQ(actionDone, SPELL_TARGET_STARTED);
  const GameObject* magic = t.MagicSpawn();
  ASSERT_NE(magic, nullptr);
  EXPECT_EQ(magic->x >> 8, kCasterColumn);
  EXPECT_EQ(magic->z >> 8, kCasterRow);
  EXPECT_EQ(gInputLocked, 1);
  EXPECT_TRUE(TargetWorld::Marked(gRangeLayer).empty());
  EXPECT_TRUE(TargetWorld::Marked(gAreaLayer).empty());
  EXPECT_EQ(t.Count("CloseWindow(30)"), 1);
  // It stays until the action ends.
  t.Frames(5);
  EXPECT_TRUE(t.Alive());
  EXPECT_EQ(actionDone, SPELL_TARGET_STARTED) << "the command menu reads 2 until the action answers";
  actionDone = ACTION_FINISHED;
  t.Frame();
  EXPECT_FALSE(t.Alive());
  EXPECT_EQ(gState.cursorOffRange, 0);
}

TEST(KS_EDITION_NAME(SpellTargeting), AnAreaFollowsTheCursorAndIsTakenOnlyWhenItReachesAnEnemy) {
  TargetWorld t;
  ASSERT_TRUE(t.Load(kEnemyArea)) << t.f.Error();
  t.Frame();
  // On (0, 1) the area of one step holds no enemy: circle does nothing.
  t.At(0, 1);
  t.Frames(2);
  EXPECT_EQ(TargetWorld::Marked(gAreaLayer), (std::vector<std::string>{"0,0", "0,1", "0,2", "1,1"}));
  t.Frame(PAD_CIRCLE);
  t.Frames(3);
  EXPECT_EQ(actionDone, 0);
  EXPECT_EQ(t.Step(), SPELL_TARGET_CONFIRM);
  // Out of reach the area goes; on (2, 2) it holds enemy 2 and is taken.
  t.At(4, 6);
  t.Frames(2);
  EXPECT_TRUE(TargetWorld::Marked(gAreaLayer).empty());
  t.At(2, 2);
  t.Frames(2);
  EXPECT_EQ(TargetWorld::Marked(gAreaLayer), (std::vector<std::string>{"1,2", "2,1", "2,2", "2,3", "3,2"}));
  t.Frame(PAD_CIRCLE);
  t.Frames(2);
  EXPECT_EQ(actionDone, SPELL_TARGET_STARTED);
  EXPECT_EQ(actionTargetRow, 2);
  EXPECT_EQ(actionTargetColumn, 2);
  EXPECT_NE(t.MagicSpawn(), nullptr);
}

TEST(KS_EDITION_NAME(SpellTargeting), SpellsWithoutATargetOrAimedAtAllInReachUseTheCastersTile) {
  struct Case {
    SpellRecord spell;
    int frames;  // frames until the start
    bool starts;
    const char* what;
  };
  const Case cases[] = {
      {kNoTarget, 1, true, "area kind 0: at once, no choice"},
      {{1, 3, 3, 0, 1, 0}, 4, true, "every enemy in reach: circle anywhere"},
      {{1, 3, 1, 0, 1, 0}, 4, false, "every enemy in reach, none there"},
      {{1, 4, 3, 0, 1, 0}, 4, true, "every ally in reach"},
      {{1, 8, 3, 0, 1, 0}, 4, true, "a caster-only kind"},
  };
  for (const Case& c : cases) {
    TargetWorld t;
    ASSERT_TRUE(t.Load(c.spell)) << t.f.Error();
    if (c.spell.areaKind != 0) {
      t.Frame();
      t.At(0, 6);
      t.Frame(PAD_CIRCLE);
    }
    t.Frames(c.frames - (c.spell.areaKind != 0 ? 1 : 0));
    if (!c.starts) {
      EXPECT_EQ(actionDone, 0) << c.what;
      EXPECT_EQ(t.Step(), SPELL_TARGET_CHOOSE) << c.what;
      continue;
    }
    EXPECT_EQ(actionDone, SPELL_TARGET_STARTED) << c.what;
    EXPECT_EQ(actionTargetRow, kCasterRow) << c.what;
    EXPECT_EQ(actionTargetColumn, kCasterColumn) << c.what;
    EXPECT_NE(t.MagicSpawn(), nullptr) << c.what;
    if (c.spell.areaKind == 0)
      EXPECT_EQ(t.f.Spawns().size(), 1u) << "the magic action alone, in the first frame";
  }
}

TEST(KS_EDITION_NAME(SpellTargeting), CrossCancelsFromEveryWaitAndClearsBothLayers) {
  struct Case {
    SpellRecord spell;
    int row, column;
    const char* what;
  };
  const Case cases[] = {
      {kOneEnemy, 2, 3, "choosing a single target"},
      {kEnemyArea, 2, 2, "an area shown in reach"},
      {kEnemyArea, 4, 6, "an area spell with the cursor out of reach"},
  };
  for (const Case& c : cases) {
    TargetWorld t;
    ASSERT_TRUE(t.Load(c.spell)) << t.f.Error();
    t.Frame();
    t.At(c.row, c.column);
    t.Frames(2);
    t.Frame(PAD_CROSS);
    t.Frame();  // the cancel ends the selection in the frame after it
    EXPECT_EQ(actionDone, SPELL_TARGET_CANCELLED) << c.what;
    EXPECT_FALSE(t.Alive()) << c.what;
    EXPECT_TRUE(TargetWorld::Marked(gRangeLayer).empty()) << c.what;
    EXPECT_TRUE(TargetWorld::Marked(gAreaLayer).empty()) << c.what;
    EXPECT_EQ(t.MagicSpawn(), nullptr) << c.what;
  }
}

TEST(KS_EDITION_NAME(SpellTargeting), RecordsItCannotAimAnswerCancelledAtOnce) {
  struct Case {
    SpellRecord spell;
    int spellId;
    bool casterThere;
    const char* what;
  };
  const Case cases[] = {
      {{1, 2, 3, 0, 1, 0}, kSpell, true, "target kind 2"},
      {{2, 5, 3, 1, 1, 0}, kSpell, true, "target kind 5"},
      {{1, 5, 3, 0, 1, 0}, kSpell, true, "target kind 5, one tile"},
      {{2, 8, 3, 1, 1, 0}, kSpell, true, "a caster-only kind with an area"},
      {{1, 12, 3, 0, 1, 0}, kSpell, true, "a kind past the table"},
      {kOneEnemy, SPELL_RECORDS, true, "a spell id past the records"},
      {kOneEnemy, kSpell, false, "no caster on the tile"},
  };
  for (const Case& c : cases) {
    TargetWorld t;
    ASSERT_TRUE(t.Load(c.spell, c.spellId)) << t.f.Error();
    if (!c.casterThere) t.select->x = static_cast<s16>(2 << 8);
    t.Frame();
    EXPECT_EQ(actionDone, SPELL_TARGET_CANCELLED) << c.what;
    EXPECT_FALSE(t.Alive()) << c.what;
    EXPECT_TRUE(TargetWorld::Marked(gRangeLayer).empty()) << c.what;
  }
  EXPECT_FALSE(SpellTargetKindAnswered({1, 2, 3, 0, 1, 0}));
  EXPECT_TRUE(SpellTargetKindAnswered({0, 2, 3, 0, 1, 0})) << "area kind 0 never asks for a target";
}

TEST(KS_EDITION_NAME(SpellTargeting), AFullPoolStillEndsTheSelection) {
  TargetWorld t;
  ASSERT_TRUE(t.Load(kNoTarget)) << t.f.Error();
  for (GameObject* o = SpawnObjectTop(); !IsDummyObject(o); o = SpawnObjectTop()) o->kind = KIND_SPRITE_OBJECT;
  t.Frame();
  EXPECT_EQ(actionDone, SPELL_TARGET_STARTED) << "the command menu sees the start first";
  t.Frame();
  EXPECT_EQ(actionDone, ACTION_FINISHED);
  EXPECT_FALSE(t.Alive());
}

// A spell picker that has chosen the test spell: the map keys are the
// player's again, as after a real choice.
void PickTestSpell(GameObject* o) {
  currentSpell = kSpell;
  gInputLocked = 0;
  actionDone = SPELL_TARGET_STARTED;
  o->kind = 0;
}

TEST(KS_EDITION_NAME(SpellTargeting), FromTheCommandMenuTheSpellIsAimedCastAndEndsTheTurn) {
  TargetWorld t;
  ASSERT_TRUE(t.Load(kOneEnemy)) << t.f.Error();
  t.select->kind = 0;  // the command menu spawns its own
  gBattleUnits[1].spells[0] = kSpell;
  t.StandIn(KIND_SPELL_PICKER, PickTestSpell);
  uiBusy = 1;  // as the terrain window leaves them
  gInputLocked = 1;
  GameObject* menu = t.SpawnOn(KIND_COMMAND_MENU, kCasterRow, kCasterColumn);
  t.Frame();
  t.Answer(COMMAND_MAIN_WINDOW, 2);  // Action
  t.Frame();
  t.Answer(ACTION_MENU_WINDOW, 2);  // Magic
  t.Frames(3);
  ASSERT_EQ(t.Spawned(KIND_SPELL_TARGETING), 1);
  t.select = t.LastSpawn(KIND_SPELL_TARGETING);
  EXPECT_EQ(TargetWorld::Marked(gRangeLayer).size(), 19u) << "the reach around the caster";
  t.Choose(2, 3, 4);
  ASSERT_NE(t.MagicSpawn(), nullptr);
  EXPECT_EQ(actionTargetRow, 2);
  EXPECT_EQ(actionTargetColumn, 3);
  EXPECT_EQ(menu->kind, KIND_COMMAND_MENU) << "the menu waits for the action's end";
  actionDone = ACTION_FINISHED;
  t.Frames(6);
  EXPECT_FALSE(t.Alive());
  EXPECT_NE(menu->kind, KIND_COMMAND_MENU);
  EXPECT_EQ(gBattleUnits[1].actedThisTurn, 1);
  EXPECT_EQ(uiBusy, 0);
  EXPECT_EQ(gInputLocked, 0);
}

}  // namespace
}  // namespace KS_EDITION_NS
