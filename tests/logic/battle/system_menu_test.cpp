// The battle's system menu on a small field: the turn box's digits, circle
// only on an empty tile while nothing else is busy, the lines and the line
// the menu reopens on, CHANGE ZOOM's easing, TURN OVER's hand-over to the
// turn controller, the threat display recomputed only on a change, the
// member jump, and the status, save and load screens it waits for.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "logic/battle/battle_entry.h"
#include "logic/stage/battle_maps.h"
#include "logic/stage/battle_objects.h"
#include "logic/stage/stage_grids.h"
#include "logic/battle/system_menu.h"
#include "logic/battle/turn_controller.h"
#include "logic/stage/range_grids.h"
#include "logic/combat/range_markers.h"
#include "logic/core/game_state.h"
#include "logic/render/map_cursor.h"
#include "logic/saves/load_screen.h"
#include "logic/saves/save_screen.h"
#include "logic/text/status_screens.h"
#include "logic/text/window_answer.h"
#include "logic/text/windows.h"
#include "tests/logic/battle/menu_test_support.h"

namespace KS_EDITION_NS {
namespace {

// Members 1 and 5 free, member 3 has acted; enemy 2 can walk two tiles. A
// chest on (0, 4). The map cursor (kind 49, held still) and a turn
// controller (kind 13, held still) stand by.
constexpr char kSystemField[] = R"(0 0 0 0 0
0@1 0 0@2 0 0
0 0 0 0@3 0
0@4 0 0 0 0
unit 1 side=1 characterId=1
unit 2 side=2 moveRange=2
unit 3 side=1 characterId=3 actedThisTurn=1
unit 4 side=1 characterId=5
chest 0 4 7
state turnNumber=12 mapNum=10
object 49 128 128
object 13 0 0
)";

void HoldStill(GameObject*) {}

class SystemWorld : public MenuWorld {
 public:
  SystemWorld() {
    StandIn(KIND_MAP_CURSOR, HoldStill);
    StandIn(KIND_TURN_CONTROLLER, HoldStill);
    // The screens it spawns are only counted here: their own tests run them.
    for (u16 k : {KIND_STATUS_MEMBERS, KIND_BATTLE_SAVE, KIND_LOAD_IN_BATTLE}) StandIn(k);
  }
  bool Load(const std::string& extra = "") {
    if (!f.Load(std::string(kSystemField) + extra)) return false;
    uiBusy = 0;
    gInputLocked = 0;
    enemyPhase = 0;
    battleEventBusy = 0;
    gridShown = 0;
    threatChecksum = 0;
    menuLastLine = 0;
    actionDone = 0;
    gStandInRuns = 0;
    cursor = FindKind(KIND_MAP_CURSOR);
    controller = FindKind(KIND_TURN_CONTROLLER);
    At(2, 1);  // an empty tile
    menu = SpawnObject();
    menu->kind = KIND_SYSTEM_MENU;
    f.Mark();
    return true;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  // The menu's window answers `line` (0xFF: cancel) for one frame.
  void Answer(int line) { MenuWorld::Answer(SYSTEM_MENU_WINDOW, line); }
  // Circle on the empty tile, and the frame that opens the menu.
  void Open() {
    Frame(PAD_CIRCLE);
    Frame();
  }
  u16 Step() const { return menu->step; }
  std::vector<std::string> MenuOpens() const {
    std::vector<std::string> out;
    for (const std::string& c : Named("OpenWindow"))
      if (c.rfind("OpenWindow(52,", 0) == 0) out.push_back(c);
    return out;
  }

  GameObject* menu = nullptr;
  GameObject* cursor = nullptr;
  GameObject* controller = nullptr;
};

std::string Word() { return "\x82\x73\x82\x74\x82\x71\x82\x6d"; }

TEST(KS_EDITION_NAME(SystemMenu), TheTurnBoxShowsTheTurnInFullWidthDigits) {
  struct Case {
    int turn;
    const char* digits;
  };
  const Case cases[] = {
      {1, "\x81\x40\x82\x50"},  {5, "\x81\x40\x82\x54"},   {9, "\x81\x40\x82\x58"}, {10, "\x82\x50\x82\x4f"},
      {12, "\x82\x50\x82\x51"}, {99, "\x82\x58\x82\x58"}, {100, "\x82\x4f\x82\x4f"}, {103, "\x82\x4f\x82\x52"},
  };
  for (const Case& c : cases) {
    char text[TURN_BOX_TEXT_BYTES];
    TurnBoxText(c.turn, text);
    EXPECT_EQ(std::string(text), Word() + c.digits) << "turn " << c.turn;
  }

  // Circle on an empty tile: the box of the turn, then the menu on line 0.
  SystemWorld w;
  ASSERT_TRUE(w.Load()) << w.f.Error();
  w.Frame(PAD_CIRCLE);
  EXPECT_EQ(uiBusy, 1);
  EXPECT_EQ(gInputLocked, 1);
  EXPECT_EQ(w.Step(), SYSTEM_OPEN);
  const std::string print = kJapanese ? "PrintWindowText" : "PrintWindowSjisText";
  EXPECT_EQ(w.f.WindowCalls(),
            (std::vector<std::string>{"CloseWindow(53)", "OpenTextBox(53,256,120,96,36,16,16,0,0)",
                                      print + "(260,131,10,2,0) \"" + Word() + "\x82\x50\x82\x51\"",
                                      "OpenWindow(53,0,1,0,0,0,0)"}));
  w.f.Mark();
  w.Frame();
  const std::string box = kJapanese ? "OpenTextBox(52,0,0,88,144,112,50,0,7)" : "OpenTextBox(52,0,0,176,144,62,50,0,7)";
  EXPECT_EQ(w.Count(box), 1);
  EXPECT_EQ(w.Count("OpenWindow(52,0,1,0,0,0,0)"), 1);
  EXPECT_EQ(focusWindow, SYSTEM_MENU_WINDOW);
  if constexpr (!kJapanese)
    EXPECT_EQ(w.Count("PrintWindowText(12,11,17,2,0) \"BATTLE CONDITION\nTURN OVER\nCHANGE ZOOM\n"), 1);
}

TEST(KS_EDITION_NAME(SystemMenu), CircleOpensItOnlyOnAnEmptyTileWhileNothingElseIsBusy) {
  struct Case {
    int row, column;
    int busy;  // 1 uiBusy, 2 battleEventBusy, 3 the input locked
    bool opens;
    const char* what;
  };
  const Case cases[] = {
      {2, 1, 0, true, "an empty tile"},  {1, 0, 0, false, "a unit of the player's"},
      {1, 2, 0, false, "an enemy"},      {0, 4, 0, false, "a chest"},
      {2, 1, 1, false, "another screen owns the keys"}, {2, 1, 2, false, "an event holds the camera"},
      {2, 1, 3, false, "the input is locked"},
  };
  for (const Case& c : cases) {
    SystemWorld w;
    ASSERT_TRUE(w.Load()) << w.f.Error();
    w.At(c.row, c.column);
    uiBusy = c.busy == 1;
    battleEventBusy = c.busy == 2;
    gInputLocked = c.busy == 3;
    w.Frame(PAD_CIRCLE);
    EXPECT_EQ(w.Step(), c.opens ? SYSTEM_OPEN : SYSTEM_IDLE) << c.what;
    EXPECT_EQ(w.Count("OpenWindow(53"), c.opens ? 1 : 0) << c.what;
  }
}

TEST(KS_EDITION_NAME(SystemMenu), TheMenuReopensOnItsLastLineUntilItIsClosed) {
  SystemWorld w;
  ASSERT_TRUE(w.Load()) << w.f.Error();
  w.Open();
  // CHANGE ZOOM, then cancel in its list: back on line 2.
  w.Answer(3);
  EXPECT_EQ(w.Step(), SYSTEM_ZOOM);
  EXPECT_EQ(menuLastLine, 2);
  w.Frame();
  w.f.Mark();
  w.Answer(0xFF);
  w.Frame();
  EXPECT_EQ(w.MenuOpens(), std::vector<std::string>{"OpenWindow(52,0,1,0,0,0,2)"});
  // OPTIONS: the options list, and its cancel reopens the menu on line 4.
  w.Answer(5);
  EXPECT_EQ(w.Step(), SYSTEM_OPTIONS);
  w.f.Mark();
  w.Frame();
  EXPECT_EQ(w.Count("OpenTextBox(52,256,0,104,74,100,80,0,3)"), 1) << "the options list";
  w.Answer(0xFF);
  EXPECT_EQ(w.Step(), SYSTEM_OPEN);
  w.f.Mark();
  w.Frame();
  EXPECT_EQ(w.MenuOpens(), std::vector<std::string>{"OpenWindow(52,0,1,0,0,0,4)"});
  // Cancelling the menu closes both windows and frees the keys; opened
  // again from the map it starts on BATTLE CONDITION.
  w.f.Mark();
  w.Answer(0xFF);
  w.Frame();
  EXPECT_EQ(w.Step(), SYSTEM_IDLE);
  EXPECT_EQ(uiBusy, 0);
  EXPECT_EQ(gInputLocked, 0);
  EXPECT_EQ(w.Count("CloseWindow(52)"), 2);
  EXPECT_EQ(w.Count("CloseWindow(53)"), 1);
  w.f.Mark();
  w.Open();
  EXPECT_EQ(w.MenuOpens(), std::vector<std::string>{"OpenWindow(52,0,1,0,0,0,0)"});
}

TEST(KS_EDITION_NAME(SystemMenu), ChangeZoomEasesTheCameraToTheChosenDistance) {
  for (int line = 1; line <= 3; ++line) {
    SystemWorld w;
    ASSERT_TRUE(w.Load("state zoomChoice=1\n")) << w.f.Error();
    MapCamera.camZoom.vz = 640;
    w.Open();
    w.Answer(3);
    w.f.Mark();
    w.Frame();
    EXPECT_EQ(w.MenuOpens(), std::vector<std::string>{"OpenWindow(52,0,1,0,0,0,1)"})
        << "the list opens on the current distance";
    w.Answer(line);
    const s32 target = ZOOM_DISTANCES[line - 1];
    EXPECT_EQ(zoomTarget, target);
    EXPECT_EQ(gState.zoomChoice, line - 1);
    s32 last = MapCamera.camZoom.vz;
    for (int i = 0; i < ZOOM_EASE_FRAMES - 1; ++i) {
      w.Frame();
      EXPECT_LE(std::abs(target - MapCamera.camZoom.vz), std::abs(target - last)) << "line " << line;
      last = MapCamera.camZoom.vz;
    }
    if (line != 2) EXPECT_NE(MapCamera.camZoom.vz, target) << "still easing";
    w.Frame();
    EXPECT_EQ(MapCamera.camZoom.vz, target) << "line " << line;
    w.Frame();
    EXPECT_EQ(w.Step(), SYSTEM_IDLE);
    EXPECT_EQ(uiBusy, 0);
  }
}

// TURN OVER sets enemyPhase at once, whatever the controller is doing, and
// waits for the controller to clear it. Opened while an enemy phase still
// runs, the menu thus waits for that phase's end and starts no second one.
TEST(KS_EDITION_NAME(SystemMenu), TurnOverHandsThePhaseToTheTurnControllerAndWaitsForItsReturn) {
  struct Case {
    const char* what;
    u16 controllerStep;
    u8 phaseBefore;
  } cases[] = {
      {"in the player phase", TURN_IDLE, 0},
      {"with the controller in a step of its own", TURN_PLAYER_BANNER, 0},
      {"while an enemy phase still runs", TURN_PLAYER_BANNER, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SystemWorld w;
    ASSERT_TRUE(w.Load()) << w.f.Error();
    gridShown = 1;
    w.Open();
    w.f.Mark();
    w.controller->step = c.controllerStep;
    enemyPhase = c.phaseBefore;
    w.Answer(2);
    EXPECT_EQ(w.f.WindowCalls(), (std::vector<std::string>{"CloseWindow(52)", "CloseWindow(53)"}));
    w.Frame();
    EXPECT_EQ(enemyPhase, 1);
    EXPECT_EQ(gridShown, 0);
    // The whole enemy phase: the keys stay with the menu.
    w.Frames(5);
    EXPECT_EQ(w.Step(), SYSTEM_TURN_OVER);
    EXPECT_EQ(uiBusy, 1);
    // The controller ends the phase and idles.
    w.controller->step = TURN_IDLE;
    enemyPhase = 0;
    w.Frames(2);
    EXPECT_EQ(w.Step(), SYSTEM_IDLE);
    EXPECT_EQ(enemyPhase, 0) << "no second enemy phase";
    EXPECT_EQ(uiBusy, 0);
    EXPECT_EQ(gInputLocked, 0);
  }
}

TEST(KS_EDITION_NAME(SystemMenu), TheThreatIsRecomputedOnlyWhenUnitsOrStackedObjectsChange) {
  SystemWorld w;
  ASSERT_TRUE(w.Load()) << w.f.Error();
  // Square switches the display on and computes the enemy's reach.
  w.Frame(PAD_SQUARE);
  EXPECT_EQ(gridShown, 1);
  EXPECT_EQ(*LayerCell(EnemyThreatGrid, 1, 2), 1);
  EXPECT_EQ(threatChecksum, ThreatChecksum());
  BattleUnit& enemy = gBattleUnits[2];
  struct Change {
    const char* what;
    void (*apply)(BattleUnit& enemy);
    bool recomputes;
  };
  const Change changes[] = {
      {"nothing", [](BattleUnit&) {}, false},
      {"the enemy walks a tile", [](BattleUnit& e) { e.spriteObject->x = static_cast<s16>(e.spriteObject->x + 256); },
       true},
      {"the enemy changes side", [](BattleUnit& e) { e.side = 1; }, true},
      {"the enemy comes back", [](BattleUnit& e) { e.side = 2; }, true},
      {"a box is stacked", [](BattleUnit&) { ++gPropHeightGrid[3 * TILE_MAP_COLUMNS + 2]; }, true},
      {"a unit record is taken", [](BattleUnit&) { gBattleUnits[9].id = 9; }, true},
      {"a member leaves", [](BattleUnit&) { gBattleUnits[4].id = 0; }, true},
  };
  for (const Change& c : changes) {
    // A mark that only a recomputation clears.
    gEnemyThreatGridBuffer[0] = 7;
    c.apply(enemy);
    w.Frame();
    EXPECT_EQ(gEnemyThreatGridBuffer[0] == 0, c.recomputes) << c.what;
    EXPECT_EQ(threatChecksum, ThreatChecksum()) << c.what;
  }
  // While an event holds the camera: neither a toggle nor a recomputation.
  battleEventBusy = 1;
  gEnemyThreatGridBuffer[0] = 7;
  gBattleUnits[9].id = 0;
  w.Frame(PAD_SQUARE);
  EXPECT_EQ(gridShown, 1);
  EXPECT_EQ(gEnemyThreatGridBuffer[0], 7);
  battleEventBusy = 0;
  w.Frame();
  EXPECT_EQ(gEnemyThreatGridBuffer[0], 0) << "the change is caught up once the event ends";
  // Off, nothing is recomputed; back on, only a change since counts.
  w.Frame(PAD_SQUARE);
  EXPECT_EQ(gridShown, 0);
  gEnemyThreatGridBuffer[0] = 7;
  w.Frame();
  w.Frame(PAD_SQUARE);
  EXPECT_EQ(gridShown, 1);
  EXPECT_EQ(gEnemyThreatGridBuffer[0], 7);
}

TEST(KS_EDITION_NAME(SystemMenu), TheMemberJumpSkipsAbsentAndActedMembers) {
  SystemWorld w;
  ASSERT_TRUE(w.Load()) << w.f.Error();
  gState.conditionPage = 1;
  struct Jump {
    u32 ext;
    int page, row, column;
  };
  const Jump jumps[] = {
      {PAD_EXT_NEXT_MEMBER, 5, 3, 0},      // 2 absent, 3 acted, 4 absent
      {PAD_EXT_NEXT_MEMBER, 1, 1, 0},      // 6..12 absent, round to 1
      {PAD_EXT_PREVIOUS_MEMBER, 5, 3, 0},  // 12..6 absent
      {PAD_EXT_PREVIOUS_MEMBER, 1, 1, 0},  // 4 absent, 3 acted, 2 absent
  };
  for (const Jump& j : jumps) {
    w.Frame(0, 0, j.ext);
    EXPECT_EQ(gState.conditionPage, j.page);
    EXPECT_EQ(mapCursorZ, j.row);
    EXPECT_EQ(mapCursorX, j.column);
    EXPECT_EQ(w.cursor->z, (j.row << 8) | 0x80) << "the cursor object's tile, its offset kept";
    EXPECT_EQ(w.cursor->x, (j.column << 8) | 0x80);
  }
  // Ignored while the input is locked.
  gInputLocked = 1;
  gPadExtPressed = PAD_EXT_NEXT_MEMBER;
  gGatedPadExtPressed = PAD_EXT_NEXT_MEMBER;  // even if the gate let it through
  w.f.RunFrames(1);
  gPadExtPressed = gGatedPadExtPressed = 0;
  gInputLocked = 0;
  EXPECT_EQ(gState.conditionPage, 1);
  // All acted: the cursor stays.
  gBattleUnits[1].actedThisTurn = gBattleUnits[4].actedThisTurn = 1;
  w.At(2, 1);
  w.Frame(0, 0, PAD_EXT_NEXT_MEMBER);
  EXPECT_EQ(mapCursorZ, 2);
  EXPECT_EQ(mapCursorX, 1);
  // Without a cursor object the cursor tile still moves, and nothing else
  // is written.
  gBattleUnits[4].actedThisTurn = 0;
  w.cursor->kind = 0;
  const GameObject before = gDummyObject;
  w.Frame(0, 0, PAD_EXT_NEXT_MEMBER);
  EXPECT_EQ(mapCursorZ, 3);
  EXPECT_EQ(mapCursorX, 0);
  EXPECT_EQ(std::memcmp(&before, &gDummyObject, sizeof before), 0);
}

TEST(KS_EDITION_NAME(SystemMenu), StatusSaveAndLoadWaitForTheirScreens) {
  struct Case {
    int line;
    u16 kind;
    bool closesBoth;  // in the answer's frame
    const char* what;
  };
  const Case cases[] = {
      {4, KIND_STATUS_MEMBERS, false, "STATUS"},
      {6, KIND_BATTLE_SAVE, true, "SAVE"},
      {7, KIND_LOAD_IN_BATTLE, true, "LOAD"},
  };
  for (const Case& c : cases) {
    SystemWorld w;
    ASSERT_TRUE(w.Load()) << w.f.Error();
    w.Open();
    w.f.Mark();
    w.Answer(c.line);
    EXPECT_EQ(w.Count("CloseWindow(53)"), c.closesBoth ? 1 : 0) << c.what;
    w.Frames(3);
    EXPECT_EQ(w.Spawned(c.kind), 1) << c.what;
    EXPECT_GT(gStandInRuns, 0) << c.what;
    EXPECT_EQ(w.Count("CloseWindow(53)"), 1) << c.what;
    EXPECT_EQ(w.Step(), c.line == 4 ? SYSTEM_STATUS : c.line == 6 ? SYSTEM_SAVE : SYSTEM_LOAD) << c.what;
    if (c.kind == KIND_STATUS_MEMBERS) actionDone = STATUS_MEMBERS_ENDED;
    else gState.screenDone = 1;
    w.Frames(2);
    EXPECT_EQ(w.Step(), SYSTEM_IDLE) << c.what;
    EXPECT_EQ(uiBusy, 0) << c.what;
    EXPECT_EQ(gInputLocked, 0) << c.what;
  }
}

TEST(KS_EDITION_NAME(SystemMenu), BattleConditionStaysUntilCrossAndTheMenuEndsWithTheBattle) {
  SystemWorld w;
  ASSERT_TRUE(w.Load()) << w.f.Error();
  w.Open();
  w.Answer(1);
  w.f.Mark();
  w.Frame();
  const std::string box = kJapanese ? "OpenTextBox(52,0,0,296,72,12,80,1,0)" : "OpenTextBox(52,0,0,320,72,1,80,1,0)";
  EXPECT_EQ(w.Count(box), 1);
  EXPECT_EQ(w.Count(kJapanese ? "PrintWindowText(20,20,30,2,0)" : "PrintWindowText(20,20,34,2,0)"), 1);
  EXPECT_EQ(w.Count("OpenWindow(53"), 1);
  // Circle does not end it; cross does, read from the ungated word.
  w.Frame(PAD_CIRCLE);
  EXPECT_EQ(w.Step(), SYSTEM_CONDITION);
  w.Frame(PAD_CROSS);
  w.Frame();
  EXPECT_EQ(w.Step(), SYSTEM_IDLE);
  EXPECT_EQ(uiBusy, 0);

  gState.outcome = 2;
  w.Frame();
  EXPECT_NE(w.menu->kind, KIND_SYSTEM_MENU);
  gState.outcome = 0;
}

}  // namespace
}  // namespace KS_EDITION_NS
