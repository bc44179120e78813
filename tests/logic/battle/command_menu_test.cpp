// The command menu on small fixtures, with stand-ins for the screens it
// spawns: the action menus by the unit's spells, a move and its cancel,
// hidden items (once; into the stock with both hands full), the "nothing
// found" message only after a quick answer, the end of an action (vile bog,
// a received item, the stock's bounds, map 26's flag), screens that cannot
// run, the cursor panel and the cancel of the whole menu.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "logic/battle/battle_entry.h"
#include "logic/stage/battle_maps.h"
#include "logic/battle/command_menu.h"
#include "logic/stage/stage_grids.h"
#include "logic/battle/terrain_window.h"
#include "logic/stage/range_grids.h"
#include "logic/core/battle_units.h"
#include "logic/core/game_state.h"
#include "logic/core/effect_handshake.h"
#include "logic/render/facing_selector.h"
#include "logic/render/map_effects.h"
#include "logic/render/picture.h"
#include "logic/story/map_objects.h"
#include "logic/text/pickers.h"
#include "tests/logic/battle/menu_test_support.h"

namespace KS_EDITION_NS {
namespace {

// Row 0: unit 1 (two steps of movement), plains; row 1: an enemy (2) three
// steps away and, on a vile bog, unit 3; row 2: plains.
constexpr char kMenuField[] = R"(0@1 0 0 0
0 0 0@2 5@3
0 0 0 0
unit 1 side=1 characterId=1 moveType=1 moveRange=2 attackRangeKind=1
unit 2 side=2
unit 3 side=1 characterId=2 moveType=1 moveRange=1
)";

class CommandWorld : public MenuWorld {
 public:
  bool Load(const std::string& extra = "", int row = 0, int column = 0, const char* field = kMenuField) {
    for (u16 k : {KIND_ATTACK_TARGETING, KIND_SPELL_TARGETING, KIND_FACING_SELECTOR, KIND_SPELL_PICKER,
                  KIND_ITEM_PICKER, KIND_PUSH_CHOOSER, KIND_ITEM_FLARE, KIND_TERRAIN_WINDOW})
      StandIn(k);
    if (!f.Load(std::string(field) + extra)) return false;
    uiBusy = 1;  // as the terrain window leaves them
    gInputLocked = 1;
    actionDone = 0;
    effectDone = 0;
    examineItem = 0;
    At(row, column);
    menu = SpawnOn(KIND_COMMAND_MENU, row, column);
    Frame();
    return true;
  }
  CommandMenu* M() { return ObjectView<CommandMenu>(menu); }
  bool Alive() const { return menu->kind == KIND_COMMAND_MENU; }
  // The main menu box opened since the mark: its line count, 0 for none.
  int MainMenuRows() const {
    int rows = 0;
    for (const std::string& c : Named("OpenTextBox"))
      if (c.rfind("OpenTextBox(53,", 0) == 0) rows = std::stoi(c.substr(c.rfind(',') + 1));
    return rows;
  }
  // Frames until examinePending is set (the examine has asked the stage
  // conditions); false when it never is.
  bool RunUntilExamineAsks() {
    for (int i = 0; i < 300; ++i) {
      if (gState.examinePending) return true;
      Frame();
    }
    return false;
  }

  GameObject* menu = nullptr;
};

TEST(KS_EDITION_NAME(CommandMenu), ActionMenuOffersMagicOnlyToAUnitWithSpells) {
  struct Case {
    const char* extra;
    int window, rows;
    const char* text;
  };
  const Case cases[] = {
      {"", ACTION_MENU_SHORT_WINDOW, 2, "Attack\nItem"},
      {"unit 1 spells[0]=5\n", ACTION_MENU_WINDOW, 3, "Attack\nMagic\nItem"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    CommandWorld w;
    ASSERT_TRUE(w.Load(c.extra)) << w.f.Error();
    EXPECT_EQ(w.MainMenuRows(), 5) << "on its own tile with a move left: five rows";
    EXPECT_EQ(gBattleUnits[1].commandActive, 1);
    EXPECT_EQ(gInputLocked, 1);
    w.f.Mark();
    w.Answer(COMMAND_MAIN_WINDOW, 2);  // Action
    w.Frame();
    const std::vector<std::string> boxes = w.Named("OpenTextBox");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].substr(0, 15), "OpenTextBox(" + std::to_string(c.window) + ",");
    EXPECT_EQ(boxes[0].substr(boxes[0].rfind(',') + 1), std::to_string(c.rows) + ")");
    if constexpr (!kJapanese) EXPECT_TRUE(w.Printed(c.text));
    else EXPECT_NE(boxes[0].find(",48,"), std::string::npos) << "the Japanese boxes are 48 wide";
    // Attack frees the cursor and starts the targeting on the unit's tile.
    w.f.Mark();
    w.Answer(c.window, 1);
    EXPECT_EQ(gInputLocked, 0);
    w.Frame();
    ASSERT_EQ(w.Spawned(KIND_ATTACK_TARGETING), 1);
    const GameObject* t = w.LastSpawn(KIND_ATTACK_TARGETING);
    EXPECT_EQ(t->x >> 8, 0);
    EXPECT_EQ(t->z >> 8, 0);
    EXPECT_EQ(w.Count("CloseWindow(30)"), 0) << "the targeting keeps the cursor panel";
  }
}

TEST(KS_EDITION_NAME(CommandMenu), AMoveWalksToAFreeTileInRangeAndCancelSendsTheUnitBack) {
  CommandWorld w;
  ASSERT_TRUE(w.Load()) << w.f.Error();
  w.Answer(COMMAND_MAIN_WINDOW, 1);  // Move
  w.f.Mark();
  w.Frame();
  EXPECT_EQ(w.Named("OpenTextBox").size(), 1u);
  EXPECT_EQ(showBlue, 1);
  EXPECT_EQ(gInputLocked, 0) << "the map cursor moves";
  // Out of range, or a unit's tile: circle does nothing.
  for (const auto& [row, column] : {std::pair{2, 3}, std::pair{1, 2}}) {
    w.At(row, column);
    w.Frame(PAD_CIRCLE);
    EXPECT_EQ(w.M()->step, COMMAND_MOVE) << row << "," << column;
    EXPECT_EQ(w.M()->step2, 1) << row << "," << column;
  }
  EXPECT_EQ(gState.cursorOffRange, 1) << "(1, 2) lies outside the unit's two steps";
  w.At(0, 2);
  gDecoderBusy = 1;  // the unit's sprite sheet is still being decoded
  w.Frame(PAD_CIRCLE);
  EXPECT_EQ(w.M()->step2, 1);
  gDecoderBusy = 0;
  w.Frame(PAD_CIRCLE);
  EXPECT_EQ(w.Posts(), (std::vector<std::vector<int>>{{0, 0, REQUEST_WALK}}));
  EXPECT_EQ(gInputLocked, 1);
  EXPECT_EQ(w.M()->currentColumn, 2);
  w.Frame();
  EXPECT_EQ(w.M()->step, COMMAND_MOVE) << "waits for the walk";
  effectDone = 1;
  w.f.Mark();
  w.Frame();
  w.Frame();
  EXPECT_EQ(w.MainMenuRows(), 4) << "after a move: four rows";
  EXPECT_EQ(showBlue, 0);
  // Cancel sends the unit back to where it stood and offers the move again.
  w.f.Mark();
  w.Answer(COMMAND_MAIN_WINDOW, 0xFF);
  EXPECT_EQ(w.Posts(), (std::vector<std::vector<int>>{{0, 2, REQUEST_RETURN}}));
  EXPECT_EQ(w.M()->step, COMMAND_MOVE);
  EXPECT_EQ(w.M()->currentColumn, 0);
  // Cross in the move goes back to the five rows.
  w.Frame();
  w.f.Mark();
  w.Frame(PAD_CROSS);
  w.Frame();
  EXPECT_EQ(w.MainMenuRows(), 5);
  EXPECT_EQ(w.Count("CloseWindow(52)"), 1);
}

// A push chooser whose box has been pushed.
void PushDone(GameObject* o) {
  actionDone = 99;
  o->kind = 0;
}

TEST(KS_EDITION_NAME(CommandMenu), AfterAPushTheMoveGoesOnFromTheNewTileWithWhatWasLeft) {
  CommandWorld w;
  ASSERT_TRUE(w.Load()) << w.f.Error();
  w.StandIn(KIND_PUSH_CHOOSER, PushDone);
  w.Answer(COMMAND_MAIN_WINDOW, 1);  // Move, one step of two
  w.Frame();
  w.At(0, 1);
  gDecoderBusy = 0;
  w.Frame(PAD_CIRCLE);
  // The walk ends with the unit on its new tile.
  gTileUnitMap[0] = gTileUnitMap[1] = 0;
  gTileUnitMap[2] = gTileUnitMap[3] = 1;
  effectDone = 1;
  w.Frame();
  w.Frame();
  w.f.Mark();
  w.Answer(COMMAND_MAIN_WINDOW, 4);  // Push in the four rows
  for (int i = 0; i < 4; ++i) w.Frame();
  EXPECT_EQ(w.Posts(), (std::vector<std::vector<int>>{{0, 1, REQUEST_CHOOSE_FACING}}));
  EXPECT_EQ(w.M()->acted, 1);
  EXPECT_EQ(w.M()->x >> 8, 1) << "the origin is the new tile";
  EXPECT_EQ(w.MainMenuRows(), 5) << "one step is left";
  // Move again: one step from (0, 1).
  w.Answer(COMMAND_MAIN_WINDOW, 1);
  w.Frame();
  for (const auto& [column, off] : {std::pair{2, 0}, std::pair{3, 1}}) {
    w.At(0, column);
    w.Frame();
    EXPECT_EQ(gState.cursorOffRange, off) << column;
  }
  // After the push the menu can no longer be cancelled away.
  w.Frame(PAD_CROSS);
  w.Frame();
  w.Answer(COMMAND_MAIN_WINDOW, 0xFF);
  w.Frame();
  EXPECT_TRUE(w.Alive());
}

TEST(KS_EDITION_NAME(CommandMenu), AHiddenItemIsFoundOnceAndGoesToTheStockWhenBothHandsAreFull) {
  // Map 10 hides item 88 on (0, 1).
  constexpr char kHidden[] = "0 0@1 0\n0 0 0\nunit 1 side=1 characterId=1 moveRange=2\nstate mapNum=10\n";
  struct Case {
    const char* hands;
    bool stored;
  };
  for (const Case& c : {Case{"", false}, Case{"unit 1 carriedItems[0]=3 carriedItems[1]=4\n", true}}) {
    SCOPED_TRACE(c.stored ? "hands full" : "a free hand");
    CommandWorld w;
    ASSERT_TRUE(w.Load(c.hands, 0, 1, kHidden)) << w.f.Error();
    const u16 stock = gState.itemTable[88];
    w.Answer(COMMAND_MAIN_WINDOW, 4);  // Examine
    ASSERT_TRUE(w.RunUntilExamineAsks());
    EXPECT_EQ(examineItem, 88);
    EXPECT_EQ(examineItemStored, c.stored ? 1 : 0);
    EXPECT_EQ(gBattleUnits[1].carriedItems[0], c.stored ? 3 : 88);
    EXPECT_EQ(gState.itemTable[88], stock + (c.stored ? 1 : 0));
    EXPECT_EQ(gState.mapEventBytes[11], 1);
    EXPECT_EQ(gState.examinedColumn, 1);
    ASSERT_EQ(w.Spawned(KIND_ITEM_FLARE), 1);
    EXPECT_EQ(ObjectView<MapEffect>(w.LastSpawn(KIND_ITEM_FLARE))->childSprite, 727 + 88);
    EXPECT_EQ(w.Count(c.stored ? "ShowItemReceivedOrStored(88,60,1)" : "ShowItemReceived(88,60,1)"), 1);
    gState.examinePending = 0;
    w.f.Mark();
    for (int i = 0; i < 5; ++i) w.Frame();
    EXPECT_FALSE(w.Printed("you didn't find anything!"));
    EXPECT_EQ(w.MainMenuRows(), 5) << "a move is left: five rows again";
    // The same tile again: nothing more.
    w.f.Mark();
    w.Answer(COMMAND_MAIN_WINDOW, 4);
    ASSERT_TRUE(w.RunUntilExamineAsks());
    gState.examinePending = 0;
    w.Frame();
    EXPECT_EQ(examineItem, 0);
    EXPECT_EQ(w.Spawned(KIND_ITEM_FLARE), 0);
    EXPECT_EQ(gState.itemTable[88], stock + (c.stored ? 1 : 0));
    EXPECT_EQ(gBattleUnits[1].carriedItems[1], c.stored ? 4 : 0);
    EXPECT_EQ(w.Count("OpenTextBox(60,"), 1) << "the nothing-found message";
    // After Examine the menu can no longer be cancelled away.
    w.Frame(PAD_CIRCLE);
    for (int i = 0; i < 3; ++i) w.Frame();
    w.Answer(COMMAND_MAIN_WINDOW, 0xFF);
    w.Frame();
    EXPECT_TRUE(w.Alive());
    EXPECT_EQ(uiBusy, 1);
  }
}

TEST(KS_EDITION_NAME(CommandMenu), TheMapsConditionObjectAnswersTheExamine) {
  // Map 10's own condition object (its leader, character 13, stands).
  constexpr char kHidden[] =
      "0 0@1 0\n0 0 0@2\nunit 1 side=1 characterId=1 moveRange=2\nunit 2 side=2 characterId=13\n"
      "state mapNum=10\n";
  CommandWorld w;
  ASSERT_TRUE(w.Load("", 0, 1, kHidden)) << w.f.Error();
  w.SpawnOn(ConditionKindTable[10], 0, 0);
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    w.f.Mark();
    w.Answer(COMMAND_MAIN_WINDOW, 4);  // Examine
    for (int i = 0; i < 400 && w.MainMenuRows() == 0; ++i) w.Frame(i % 40 == 39 ? PAD_CIRCLE : 0);
    EXPECT_EQ(w.MainMenuRows(), 5);
    EXPECT_EQ(gState.examinePending, 0);
    EXPECT_EQ(gState.outcome, 0u);
    EXPECT_EQ(w.Count("OpenTextBox(60,"), 1) << "the item's message, then on the second round the empty one";
    EXPECT_EQ(gBattleUnits[1].carriedItems[0], 88);
  }
}

TEST(KS_EDITION_NAME(CommandMenu), NothingFoundIsSaidOnlyWhenTheConditionsAnswerWithinNineteenFrames) {
  // Frames the stage conditions hold the answer (a trigger's scene holds it
  // long) after the examine asked.
  struct Case {
    int held;
    bool message;
  };
  for (const Case& c : {Case{0, true}, Case{18, true}, Case{19, false}, Case{150, false}}) {
    SCOPED_TRACE(c.held);
    CommandWorld w;
    ASSERT_TRUE(w.Load()) << w.f.Error();
    w.Answer(COMMAND_MAIN_WINDOW, 4);
    ASSERT_TRUE(w.RunUntilExamineAsks());
    EXPECT_EQ(gState.turnEnded, 1);
    for (int i = 0; i < c.held; ++i) w.Frame();
    EXPECT_EQ(w.Count("OpenTextBox(60,"), 0);
    gState.examinePending = 0;
    w.Frame();
    EXPECT_EQ(w.Count("OpenTextBox(60,"), c.message ? 1 : 0);
    if constexpr (!kJapanese) EXPECT_EQ(w.Printed("you didn't find anything!"), c.message);
    for (int i = 0; i < 40; ++i) w.Frame();
    EXPECT_EQ(w.MainMenuRows(), 5) << "the menu comes back either way";
  }
}

TEST(KS_EDITION_NAME(CommandMenu), AnActionEndsTheTurnWithTheBogTheReceivedItemAndTheMapFlag) {
  // Items the last defeat dropped: ids past the 150 counts are shown but
  // never counted (the gold after the counts stays).
  for (int item : {5, 149, 150, 255}) {
    SCOPED_TRACE(item);
    CommandWorld w;
    ASSERT_TRUE(w.Load("state mapNum=26 gold=777\n", 1, 3)) << w.f.Error();
    const u16 before = item < ITEM_TABLE_SIZE ? gState.itemTable[item] : 0;
    w.Answer(COMMAND_MAIN_WINDOW, 3);  // Done
    w.f.Mark();
    w.Frame();
    EXPECT_EQ(w.Posts(), (std::vector<std::vector<int>>{{1, 3, REQUEST_CHOOSE_FACING}}));
    ASSERT_EQ(w.Spawned(KIND_FACING_SELECTOR), 1);
    EXPECT_EQ(ObjectView<FacingSelector>(w.LastSpawn(KIND_FACING_SELECTOR))->unit, &gBattleUnits[3]);
    gState.itemReceived = static_cast<u8>(item);
    actionDone = 1;  // a facing chosen
    w.Frame();
    w.Frame();
    EXPECT_EQ(gBattleUnits[3].poisonCounter, 1) << "it ends on a vile bog";
    EXPECT_EQ(w.Count("ShowItemReceived(" + std::to_string(item) + ",60,1)"), 1);
    if (item < ITEM_TABLE_SIZE) EXPECT_EQ(gState.itemTable[item], before + 1);
    EXPECT_EQ(gState.gold, 777);
    w.Frame(PAD_CIRCLE);  // the message closes
    for (int i = 0; i < 4; ++i) w.Frame();
    EXPECT_FALSE(w.Alive());
    EXPECT_EQ(gBattleUnits[3].actedThisTurn, 1);
    EXPECT_EQ(gBattleUnits[3].commandActive, 0);
    EXPECT_EQ(gState.mapEventBytes[19], 1);
    EXPECT_EQ(gState.turnEnded, 1);
    EXPECT_EQ(uiBusy, 0);
    EXPECT_EQ(gInputLocked, 0);
  }
}

// A picker that has chosen the unit's second item, taken from its hand.
void PickSecondItem(GameObject* o) {
  BattleUnit* u = ObjectView<Picker>(o)->unit;
  gState.pickedItem = static_cast<u8>(u->carriedItems[1]);
  gState.pickedItemSlot = 1;
  u->carriedItems[1] = 0;
  actionDone = 2;
  o->kind = 0;
}

TEST(KS_EDITION_NAME(CommandMenu), ScreensThatCannotRunAnswerCancelledAndTheMenuComesBack) {
  struct Case {
    u16 kind;
    int window, line, secondWindow, secondLine;
  };
  const Case cases[] = {
      {KIND_ATTACK_TARGETING, COMMAND_MAIN_WINDOW, 2, ACTION_MENU_SHORT_WINDOW, 1},
      {KIND_SPELL_TARGETING, COMMAND_MAIN_WINDOW, 2, ACTION_MENU_SHORT_WINDOW, 2},  // an item, then its target
      {KIND_FACING_SELECTOR, COMMAND_MAIN_WINDOW, 3, 0, 0},
      {KIND_PUSH_CHOOSER, COMMAND_MAIN_WINDOW, 5, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    CommandWorld w;
    ASSERT_TRUE(w.Load("unit 1 carriedItems[1]=7\n")) << w.f.Error();
    w.StandIn(c.kind, nullptr);
    w.StandIn(KIND_ITEM_PICKER, PickSecondItem);
    w.Answer(c.window, c.line);
    if (c.secondWindow) {
      w.Frame();
      w.Answer(c.secondWindow, c.secondLine);
    }
    w.f.Mark();
    for (int i = 0; i < 8; ++i) w.Frame();
    EXPECT_TRUE(w.Alive());
    EXPECT_EQ(w.MainMenuRows(), 5);
    EXPECT_EQ(uiBusy, 1);
    EXPECT_EQ(gBattleUnits[1].carriedItems[1], 7) << "an item whose target was never chosen goes back";
    EXPECT_EQ(gBattleUnits[1].actedThisTurn, 0);
  }
}

TEST(KS_EDITION_NAME(CommandMenu), CursorPanelStartsHiddenOnTheActingUnit) {
  CommandWorld w;
  ASSERT_TRUE(w.Load()) << w.f.Error();
  struct Move {
    int row, column, draws;
    const char* open;
  };
  const Move moves[] = {
      {0, 0, 0, nullptr},                           // on the acting unit: nothing
      {1, 2, 1, "OpenWindow(30,0,1,0,0,23,0)"},     // the enemy
      {0, 1, 0, nullptr},                           // an empty tile: closed
      {0, 0, 1, "OpenWindow(30,0,1,0,0,0,0)"},      // the acting unit, now shown
  };
  for (const Move& m : moves) {
    w.f.Mark();
    w.At(m.row, m.column);
    w.Frame();
    EXPECT_EQ(w.Count("DrawUnitPanel("), m.draws) << m.row << "," << m.column;
    std::vector<std::string> opens;
    for (const std::string& c : w.Named("OpenWindow"))
      if (c.rfind("OpenWindow(30,", 0) == 0) opens.push_back(c);
    if (m.open) EXPECT_EQ(opens, std::vector<std::string>{m.open}) << m.row << "," << m.column;
    else EXPECT_TRUE(opens.empty()) << m.row << "," << m.column;
  }
}

TEST(KS_EDITION_NAME(CommandMenu), CancelBeforeActingGivesTheMapBackWithoutEndingTheUnitsTurn) {
  CommandWorld w;
  ASSERT_TRUE(w.Load()) << w.f.Error();
  w.f.Mark();
  w.Answer(COMMAND_MAIN_WINDOW, 0xFF);
  w.Frame();
  w.Frame();
  EXPECT_FALSE(w.Alive());
  EXPECT_EQ(w.Count("CloseWindow(31)"), 1);
  EXPECT_EQ(w.Count("CloseWindow(53)"), 1);
  EXPECT_EQ(gBattleUnits[1].actedThisTurn, 0);
  EXPECT_EQ(gBattleUnits[1].commandActive, 0);
  EXPECT_EQ(uiBusy, 0);
  EXPECT_EQ(gInputLocked, 0);
}

TEST(KS_EDITION_NAME(CommandMenu), EndsWithTheBattle) {
  CommandWorld w;
  ASSERT_TRUE(w.Load()) << w.f.Error();
  gState.outcome = 2;
  w.Frame();
  EXPECT_FALSE(w.Alive());
  gState.outcome = 0;
}

}  // namespace
}  // namespace KS_EDITION_NS
