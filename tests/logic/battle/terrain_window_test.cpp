// The terrain window on a small fixture: which units circle commands and
// which it only inspects, the inspection's end on cross, the chooser and the
// overview hand-overs, the label reprinted only on a change (and after the
// window was hidden), codes past the label table, and the cursor panel.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "host/start/pad.h"
#include "logic/battle/battle_entry.h"
#include "logic/stage/battle_maps.h"
#include "logic/stage/stage_grids.h"
#include "logic/battle/terrain_window.h"
#include "logic/battle/turn_controller.h"
#include "logic/core/battle_units.h"
#include "logic/core/game_state.h"
#include "logic/render/battle_camera.h"
#include "logic/render/map_camera.h"
#include "logic/text/status_screens.h"
#include "tests/logic/battle/menu_test_support.h"

namespace KS_EDITION_NS {
namespace {

// Row 0: units 1..4; row 1: 5, 6, a vile bog and an empty plain; row 2:
// thicket, water, an empty tile of code 12 and an empty plain.
constexpr char kField[] = R"(0@1 0@2 0@3 0@4
0@5 0@6 5 0
2 4 0 0
unit 1 side=1 characterId=1 moveRange=3
unit 2 side=2
unit 3 side=1 characterId=2 actedThisTurn=1
unit 4 side=1 characterId=3 bound=1
unit 5 side=1 characterId=30
unit 6 side=1 characterId=4 unitTag=76
)";

// The spawned screens are only counted here: their own tests run them.
class TerrainWorld : public MenuWorld {
 public:
  TerrainWorld() {
    StandIn(KIND_COMMAND_MENU);
    StandIn(KIND_STATUS_CHOOSER);
    StandIn(KIND_MAP_OVERVIEW);
  }
  bool Load(const std::string& extra = "") {
    if (!f.Load(std::string(kField) + extra)) return false;
    uiBusy = 0;
    gInputLocked = 0;
    enemyPhase = 0;
    battleEventBusy = 0;
    terrainTextApplied = 0;
    At(2, 3);
    window = SpawnObject();
    window->kind = KIND_TERRAIN_WINDOW;
    Frame();  // the label box opens
    f.Mark();
    return true;
  }
  TerrainWindow* W() { return ObjectView<TerrainWindow>(window); }

  GameObject* window = nullptr;
};

TEST(KS_EDITION_NAME(TerrainWindow), CircleCommandsOnlyFreeUnitsOfThePlayersSide) {
  struct Case {
    int row, column;
    bool debug, commands;
    const char* what;
  };
  const Case cases[] = {
      {0, 0, false, true, "a free unit of the player's side"},
      {0, 1, false, false, "an enemy"},
      {0, 2, false, false, "a unit that has acted"},
      {0, 3, false, false, "a bound unit"},
      {1, 0, false, false, "a guest (character 30)"},
      {1, 1, false, false, "a unit with tag 76"},
      {0, 1, true, true, "an enemy in debug mode"},
      {0, 3, true, true, "a bound unit in debug mode"},
  };
  for (const Case& c : cases) {
    TerrainWorld t;
    ASSERT_TRUE(t.Load(c.debug ? "state debugMode=1\n" : "")) << t.f.Error();
    t.At(c.row, c.column);
    t.Frame();
    t.f.Mark();
    t.Frame(PAD_CIRCLE);
    EXPECT_EQ(uiBusy, 1) << c.what;
    EXPECT_EQ(t.Named("CloseWindow").front(), "CloseWindow(30)") << c.what;
    if (c.commands) {
      ASSERT_EQ(t.Spawned(KIND_COMMAND_MENU), 1) << c.what;
      const GameObject& menu = *t.LastSpawn(KIND_COMMAND_MENU);
      EXPECT_EQ(menu.x >> 8, c.column) << c.what;
      EXPECT_EQ(menu.z >> 8, c.row) << c.what;
      EXPECT_EQ(gInputLocked, 1) << c.what;
      EXPECT_EQ(t.W()->step, TERRAIN_KEYS) << c.what;
    } else {
      EXPECT_EQ(t.Spawned(KIND_COMMAND_MENU), 0) << c.what;
      EXPECT_EQ(t.W()->step, TERRAIN_INSPECT) << c.what;
      EXPECT_EQ(inspectRow, c.row) << c.what;
      EXPECT_EQ(inspectColumn, c.column) << c.what;
    }
    // A busy screen owns the keys: a second circle does nothing.
    t.f.Mark();
    const u16 step = t.W()->step;
    gInputLocked = 0;
    t.Frame(PAD_CIRCLE);
    EXPECT_EQ(t.Spawned(KIND_COMMAND_MENU), 0) << c.what;
    if (c.commands) EXPECT_EQ(t.W()->step, step) << c.what;
  }
}

TEST(KS_EDITION_NAME(TerrainWindow), ScreensWithoutAHandlerLeaveTheKeysFree) {
  TerrainWorld t;
  ASSERT_TRUE(t.Load()) << t.f.Error();
  for (u16 kind : {KIND_COMMAND_MENU, KIND_STATUS_CHOOSER, KIND_MAP_OVERVIEW}) t.StandIn(kind, nullptr);
  t.At(0, 0);
  t.Frame(PAD_CIRCLE);
  EXPECT_EQ(t.Spawned(KIND_COMMAND_MENU), 0);
  EXPECT_EQ(t.W()->step, TERRAIN_KEYS);
  EXPECT_EQ(uiBusy, 0);
  EXPECT_EQ(gInputLocked, 0);
  // Cross: the chooser that cannot run is not waited for.
  t.Frame(PAD_CROSS);
  t.Frame();
  EXPECT_EQ(t.W()->step, TERRAIN_KEYS);
  EXPECT_EQ(uiBusy, 0);
  EXPECT_EQ(gInputLocked, 0);
  t.Frame(PAD_TRIANGLE);
  EXPECT_EQ(t.W()->step, TERRAIN_KEYS);
  EXPECT_EQ(uiBusy, 0);
}

TEST(KS_EDITION_NAME(TerrainWindow), InspectionShowsTheRangeUntilCrossEvenWhileLocked) {
  TerrainWorld t;
  ASSERT_TRUE(t.Load()) << t.f.Error();
  t.At(0, 1);  // the enemy: its panel in palette 23
  t.Frame(PAD_CIRCLE);
  t.f.Mark();
  t.Frame();
  EXPECT_EQ(gState.terrainInfoShown, 1);
  EXPECT_EQ(showBlue, 1);
  EXPECT_EQ(t.Named("OpenWindow"), std::vector<std::string>{"OpenWindow(31,0,1,0,0,23,0)"});
  EXPECT_EQ(t.W()->step2, 1);
  // Circle and the d-pad do not end it; cross does, also with the input locked.
  t.Frame(PAD_CIRCLE);
  t.At(2, 3);
  t.Frame();
  EXPECT_EQ(t.W()->step, TERRAIN_INSPECT);
  gInputLocked = 1;
  t.f.Mark();
  t.Frame(PAD_CROSS);
  gInputLocked = 0;
  EXPECT_EQ(t.W()->step, TERRAIN_KEYS);
  EXPECT_EQ(uiBusy, 0);
  EXPECT_EQ(gState.terrainInfoShown, 0);
  EXPECT_EQ(t.Count("CloseWindow(31)"), 1);

  // A unit of the player's own side that has acted opens in the default palette.
  t.At(0, 2);
  t.Frame(PAD_CIRCLE);
  t.f.Mark();
  t.Frame();
  EXPECT_EQ(t.Named("OpenWindow"), std::vector<std::string>{"OpenWindow(31,0,1,0,0,0,0)"});
}

TEST(KS_EDITION_NAME(TerrainWindow), CrossOpensTheChooserAndTriangleTheOverview) {
  TerrainWorld t;
  ASSERT_TRUE(t.Load()) << t.f.Error();
  // Cross on an empty tile does nothing; on a unit the chooser gets that unit.
  t.At(2, 3);
  t.Frame(PAD_CROSS);
  EXPECT_EQ(uiBusy, 0);
  t.At(0, 1);
  t.Frame(PAD_CROSS);
  EXPECT_EQ(t.W()->step, TERRAIN_CHOOSER);
  EXPECT_EQ(gInputLocked, 1);
  t.Frame();
  ASSERT_EQ(t.Spawned(KIND_STATUS_CHOOSER), 1);
  EXPECT_EQ(ObjectView<StatusChooser>(t.LastSpawn(KIND_STATUS_CHOOSER))->unit, &gBattleUnits[2]);
  t.Frame(PAD_TRIANGLE);
  EXPECT_EQ(t.W()->step, TERRAIN_CHOOSER) << "the chooser holds the keys until it answers 99";
  actionDone = 99;
  t.Frame();
  EXPECT_EQ(t.W()->step, TERRAIN_KEYS);
  EXPECT_EQ(uiBusy, 0);
  EXPECT_EQ(gInputLocked, 0);

  // Triangle waits while an event holds the camera.
  battleEventBusy = 1;
  t.Frame(PAD_TRIANGLE);
  EXPECT_EQ(t.W()->step, TERRAIN_KEYS);
  battleEventBusy = 0;
  t.f.Mark();
  t.Frame(PAD_TRIANGLE);
  EXPECT_EQ(t.Spawned(KIND_MAP_OVERVIEW), 1);
  EXPECT_EQ(uiBusy, 2);
  EXPECT_EQ(gInputLocked, 1);
  t.Frame();
  EXPECT_EQ(t.W()->step, TERRAIN_OVERVIEW);
  uiBusy = 99;
  battleEventBusy = 1;
  t.Frame();
  EXPECT_EQ(t.W()->step, TERRAIN_KEYS);
  EXPECT_EQ(uiBusy, 0);
  EXPECT_EQ(gInputLocked, 0);
  EXPECT_EQ(battleEventBusy, 0);
}

TEST(KS_EDITION_NAME(TerrainWindow), LabelReprintedOnlyOnAChangeAndAfterReopening) {
  TerrainWorld t;
  ASSERT_TRUE(t.Load()) << t.f.Error();
  const std::string print = kJapanese ? "PrintWindowText(372," : "PrintWindowText(396,";
  t.Frame();
  EXPECT_EQ(t.Count(print), 1) << "the first frame after opening prints the plain";
  t.Frame();
  t.At(0, 3);  // another plain: the same code
  t.Frame();
  EXPECT_EQ(t.Count(print), 1);
  t.At(1, 2);
  t.Frame();
  ASSERT_EQ(t.Count(print), 2);
  if constexpr (!kJapanese) EXPECT_NE(t.Named("PrintWindowText").back().find("\"Vile bog 0%\""), std::string::npos);
  // The enemy phase hides the label and the keys; it reopens and reprints.
  enemyPhase = 1;
  t.Frame(PAD_TRIANGLE);
  EXPECT_EQ(t.Count("CloseWindow(57)"), 1);
  EXPECT_EQ(uiBusy, 0);
  t.Frame();
  enemyPhase = 0;
  t.f.Mark();
  t.Frame();
  EXPECT_EQ(t.Named("OpenWindow"), std::vector<std::string>{"OpenWindow(57,2,1,0,0,0,0)"});
  t.Frame();
  EXPECT_EQ(t.Count(print), 1);
  // A code past the table prints an empty label.
  t.f.Mark();
  t.At(2, 2);
  gTileHeightMap[2 * TILE_UNIT_ROW_BYTES + 2 * 2 + 1] = 12;
  t.Frame();
  const std::vector<std::string> printed = t.Named("PrintWindowText");
  ASSERT_EQ(printed.size(), 1u);
  const std::string text = printed[0].substr(printed[0].find(')') + 1);
  EXPECT_TRUE(text.empty() || text == " \"\"") << printed[0];
}

TEST(KS_EDITION_NAME(TerrainWindow), CursorPanelFollowsTheUnitUnderTheCursor) {
  TerrainWorld t;
  ASSERT_TRUE(t.Load()) << t.f.Error();
  t.Frame();
  EXPECT_EQ(t.Count("DrawUnitPanel("), 0) << "no unit under the cursor";
  struct Move {
    int row, column, draws, closes;
    const char* open;
  };
  const Move moves[] = {
      {0, 0, 1, 1, "OpenWindow(30,0,1,0,0,0,0)"},   // onto unit 1
      {0, 0, 0, 0, nullptr},                         // staying: nothing
      {0, 1, 1, 1, "OpenWindow(30,0,1,0,0,23,0)"},  // onto the enemy
      {2, 3, 0, 1, nullptr},                         // off every unit: closed
      {2, 2, 0, 0, nullptr},                         // still off
      {1, 0, 1, 1, "OpenWindow(30,0,1,0,0,0,0)"},   // onto the guest
  };
  for (const Move& m : moves) {
    t.f.Mark();
    t.At(m.row, m.column);
    t.Frame();
    EXPECT_EQ(t.Count("DrawUnitPanel("), m.draws) << m.row << "," << m.column;
    EXPECT_EQ(t.Count("CloseWindow(30)"), m.closes) << m.row << "," << m.column;
    const std::vector<std::string> opens = t.Named("OpenWindow");
    if (m.open) EXPECT_EQ(opens, std::vector<std::string>{m.open}) << m.row << "," << m.column;
    else EXPECT_TRUE(opens.empty()) << m.row << "," << m.column;
  }
}

TEST(KS_EDITION_NAME(TerrainWindow), EndsWithTheBattle) {
  TerrainWorld t;
  ASSERT_TRUE(t.Load()) << t.f.Error();
  gState.outcome = 2;
  t.Frame(PAD_CIRCLE);
  EXPECT_NE(t.window->kind, KIND_TERRAIN_WINDOW);
  gState.outcome = 0;
}

}  // namespace
}  // namespace KS_EDITION_NS
