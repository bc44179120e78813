// ks-battle on the demo deployment: fixtures in place of the stage run an
// enemy phase, a won battle to its next story state and a lost one to the
// load screen; the demonstration battle plays its round and goes back to
// the title; bad pad scripts are refused.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "tests/support/demo_deploy_suite.h"
#include "tests/support/test_support.h"
#include "tests/support/text_lines.h"

namespace {

std::string BattleTool() { return kstest::BuildDir() + "/tools/battle/ks-battle"; }

// The last "pass" line (the sound library may add a line of its own at exit).
std::string LastPass(const std::vector<std::string>& lines) {
  for (auto it = lines.rbegin(); it != lines.rend(); ++it)
    if (it->rfind("pass ", 0) == 0) return *it;
  return "";
}

bool HasPrefix(const std::vector<std::string>& lines, const std::string& prefix) {
  for (const std::string& l : lines)
    if (l.rfind(prefix, 0) == 0) return true;
  return false;
}

// The fixtures: character 1 of the party and, bound, character 13 on map
// 10 (whose victory is character 13's defeat).
constexpr char kBothStand[] = R"(0 0 0 0 0 0
0 0@1 0 0 0 0
0 0 0 0 0@2 0
unit 1 side=1 characterId=1
unit 2 side=2 characterId=13 bound=1
state mapNum=10
)";
constexpr char kEnemyGone[] = R"(0 0 0 0 0 0
0 0@1 0 0 0 0
unit 1 side=1 characterId=1
state mapNum=10 gold=1000
lineup 1 5
lineup 3 64
lineup 4 70
tally 64 1 200
tally 70 2 100
fallen 2
)";
constexpr char kLeaderGone[] = R"(0 0 0 0 0 0
0 0 0 0 0@2 0
unit 2 side=2 characterId=13 bound=1
state mapNum=10
)";
// Map 18: unit 1 beside a bound enemy of type 75 with one hit point. The
// cursor starts on the enemy (the map's start tile, kept on the map).
constexpr char kAttack[] = R"(0 0 0
0 0 0
0 0@1 0@2
unit 1 side=1 characterId=1 moveType=1 moveRange=3 attackRangeKind=1 shownStats[0]=20 shownStats[1]=20 shownStats[2]=20
unit 2 side=2 unitType=75 bound=1 shownStats[0]=1 shownStats[1]=20 healthRatio=500
state mapNum=18 gold=1000
tally 75 0 240
)";
// Left onto unit 1, circle (its menu), down, circle (Action), circle
// (Attack), right onto the enemy, circle (the target), circle (confirmed),
// then presses through the banner and the results.
constexpr char kAttackPad[] =
    "5 left\n10 circle\n20 down\n30 circle\n40 circle\n50 right\n60 circle\n70 circle\n"
    "700 circle\n800 circle\n900 circle\n1000 circle\n1100 circle\n";
// The same with spell 2 for unit 1: Action, Magic (the action menu's second
// line), the spell picker's first spell, then the target and its confirmation.
constexpr char kMagicPad[] =
    "5 left\n10 circle\n20 down\n30 circle\n40 down\n50 circle\n70 circle\n90 right\n100 circle\n110 circle\n"
    "700 circle\n800 circle\n900 circle\n1000 circle\n1100 circle\n";
// Demo map 12 (camera quadrant 1: right is a row down, up a column left):
// member 1 walks from (14, 10) to (16, 10), then Attack, up onto the chest
// on (16, 9), circle and circle again: the examine action opens it.
constexpr char kChestKeys[] =
    "600 right\n605 right\n610 right\n620 up\n625 up\n630 up\n635 up\n640 up\n650 circle\n670 circle\n"
    "680 right\n685 right\n690 circle\n850 circle\n870 circle\n890 up\n910 circle\n930 circle\n";
constexpr char kPresses[] = "300 circle\n400 circle\n500 circle\n600 circle\n";
// On the demo's map 10 after its intro: left, then cross on the unit there.
constexpr char kMapKeys[] = "600 left\n620 cross\n";
// The same unit's command menu, opened and cancelled.
constexpr char kMenuKeys[] = "600 left\n620 circle\n640 cross\n";
// The same unit moves one tile (right is a row up in the camera's quadrant
// 3), then Done and its facing; circle on it again only inspects it.
constexpr char kWalkKeys[] =
    "600 left\n620 circle\n640 circle\n650 right\n660 circle\n800 down\n810 circle\n830 circle\n900 circle\n";

class KsBattleFlow : public kstest::DemoDeploySuite {
 protected:
  static void SetUpTestSuite() {
    DemoDeploySuite::SetUpTestSuite();
    if (HasFatalFailure()) return;
    for (const auto& [name, text] : {std::pair{"both.txt", kBothStand}, std::pair{"won.txt", kEnemyGone},
                                     std::pair{"lost.txt", kLeaderGone}, std::pair{"pad.txt", kPresses},
                                     std::pair{"keys.txt", kMapKeys}, std::pair{"attack.txt", kAttack},
                                     std::pair{"attack-pad.txt", kAttackPad}, std::pair{"menu.txt", kMenuKeys},
                                     std::pair{"walk.txt", kWalkKeys}, std::pair{"magic-pad.txt", kMagicPad},
                                     std::pair{"chest.txt", kChestKeys}})
      std::ofstream(Path(name)) << text;
    std::ofstream(Path("magic.txt")) << kAttack << "unit 1 spells[0]=2 mp=50 maxMp=50\n";
  }
  static std::vector<std::string> Run(const std::string& args, int* status) {
    return kstest::SplitLines(RunInDeploy(BattleTool(), args, status));
  }
  static std::string Path(const char* name) { return DeployDir() + "/" + name; }
};

TEST_F(KsBattleFlow, TurnOverRunsTheEnemyPhaseAndGivesTheTurnBack) {
  for (const char* edition : {"us", "jp"}) {
    SCOPED_TRACE(edition);
    int status = -1;
    const auto lines = Run(std::string("--edition ") + edition + " --fixture " + Path("both.txt") +
                               " --turn-over 10 --passes 1500",
                           &status);
    EXPECT_EQ(status, 0);
    const int enemy = kstest::IndexOfLine(lines, "phase enemy"), turn = kstest::IndexOfLine(lines, "turn 2"),
              player = kstest::IndexOfLine(lines, "phase player");
    EXPECT_GE(enemy, 0);
    EXPECT_GT(turn, enemy);
    EXPECT_GT(player, turn);
    EXPECT_FALSE(HasPrefix(lines, "outcome")) << "both characters stand";
  }
}

TEST_F(KsBattleFlow, AWonBattleCountsItsRewardsAndFollowsTheStory) {
  for (const char* edition : {"us", "jp"}) {
    SCOPED_TRACE(edition);
    int status = -1;
    const auto lines = Run(std::string("--edition ") + edition + " --fixture " + Path("won.txt") +
                               " --turn-over 1 --pad " + Path("pad.txt") + " --passes 2000",
                           &status);
    EXPECT_EQ(status, 0);
    int at = 0;
    // 200 + 2 x 100 for the defeats, 70 for the fallen member on map 10.
    for (const char* line : {"outcome 2", "spawn 420", "spawn 594", "gold 1330", "scene 2"}) {
      const int next = kstest::IndexOfLine(lines, line, at);
      EXPECT_GE(next, at) << line;
      if (next >= 0) at = next;
    }
    EXPECT_NE(LastPass(lines).find(" primary 18 "), std::string::npos) << LastPass(lines);
  }
}

TEST_F(KsBattleFlow, TheCursorTheWindowsAndTheAnswersArePrintedInOrder) {
  for (const char* edition : {"us", "jp"}) {
    SCOPED_TRACE(edition);
    int status = -1;
    const auto lines = Run(std::string("--edition ") + edition + " --map 10 --state 3 --passes 640 --pad " +
                               Path("keys.txt"),
                           &status);
    EXPECT_EQ(status, 0);
    // The label window opens once the cursor stands; cross on the unit
    // closes its panel and opens the status chooser, whose list answers.
    int at = 0;
    for (const char* line : {"cursor 8 8", "window open 57", "cursor 9 8", "window open 30", "window close 30",
                             "spawn 595", "window open 32", "answer 0x3C00"}) {
      const int next = kstest::IndexOfLine(lines, line, at);
      EXPECT_GE(next, at) << line;
      if (next >= 0) at = next;
    }
    int cursorLines = 0;
    for (const std::string& l : lines) cursorLines += l.rfind("cursor ", 0) == 0;
    EXPECT_EQ(cursorLines, 2) << "the cursor is placed once and moved once";
  }
}

TEST_F(KsBattleFlow, CircleOnAUnitOpensItsCommandMenuAndCrossClosesIt) {
  int status = -1;
  const auto lines = Run("--map 10 --state 3 --passes 650 --pad " + Path("menu.txt"), &status);
  EXPECT_EQ(status, 0);
  int at = 0;
  for (const char* line : {"cursor 9 8", "spawn 3", "window open 53", "window close 53"}) {
    const int next = kstest::IndexOfLine(lines, line, at);
    EXPECT_GE(next, at) << line;
    if (next >= 0) at = next;
  }
}

TEST_F(KsBattleFlow, AUnitWalksThenChoosesItsFacingAndHasActed) {
  int status = -1;
  const auto lines = Run("--map 10 --state 3 --passes 910 --pad " + Path("walk.txt"), &status);
  EXPECT_EQ(status, 0);
  int at = 0;
  // Move, the walk to (8, 8) by the unit's own map object, the four-row
  // menu, Done, the facing selector; then the acted unit is inspected.
  for (const char* line : {"spawn 3", "answer 0x3501", "window open 52", "cursor 8 8", "window close 52",
                           "window open 53", "answer 0x3502", "spawn 16", "window open 57", "window open 31"}) {
    const int next = kstest::IndexOfLine(lines, line, at);
    EXPECT_GE(next, at) << line;
    if (next >= 0) at = next;
  }
  int menus = 0;
  for (const std::string& l : lines) menus += l == "spawn 3";
  EXPECT_EQ(menus, 1) << "a unit that has acted gets no second menu";
}

TEST_F(KsBattleFlow, AnAttackFromTheCommandMenuWinsTheBattle) {
  for (const char* edition : {"us", "jp"}) {
    SCOPED_TRACE(edition);
    int status = -1;
    const auto lines = Run(std::string("--edition ") + edition + " --fixture " + Path("attack.txt") + " --pad " +
                               Path("attack-pad.txt") + " --passes 2000",
                           &status);
    EXPECT_EQ(status, 0);
    int at = 0;
    // Action is the main menu's second line, Attack the short action
    // menu's first; 240 for the defeat of a type-75 unit.
    for (const char* line : {"spawn 3", "answer 0x3502", "answer 0x3701", "spawn 15", "spawn 21", "outcome 2",
                             "spawn 594", "gold 1240", "scene 25"}) {
      const int next = kstest::IndexOfLine(lines, line, at);
      EXPECT_GE(next, at) << line;
      if (next >= 0) at = next;
    }
    EXPECT_NE(LastPass(lines).find(" primary 12 "), std::string::npos) << LastPass(lines);
  }
}

TEST_F(KsBattleFlow, ASpellFromTheCommandMenuWinsTheBattle) {
  for (const char* edition : {"us", "jp"}) {
    SCOPED_TRACE(edition);
    int status = -1;
    const auto lines = Run(std::string("--edition ") + edition + " --fixture " + Path("magic.txt") + " --pad " +
                               Path("magic-pad.txt") + " --passes 2000",
                           &status);
    EXPECT_EQ(status, 0);
    int at = 0;
    // The picker (31), the target selection (27), the magic action (28).
    for (const char* line : {"spawn 3", "answer 0x3502", "answer 0x3602", "spawn 31", "spawn 27", "spawn 28",
                             "outcome 2", "gold 1240", "scene 25"}) {
      const int next = kstest::IndexOfLine(lines, line, at);
      EXPECT_GE(next, at) << line;
      if (next >= 0) at = next;
    }
  }
}

TEST_F(KsBattleFlow, AChestInReachIsOpenedThroughTheAttackTargeting) {
  int status = -1;
  const auto lines = Run("--map 12 --state 3 --passes 1150 --pad " + Path("chest.txt"), &status);
  EXPECT_EQ(status, 0);
  int at = 0;
  // The walk, Attack (the action menu's first line), the chest window, the
  // examine action, the chest's item message; then the menu ends.
  for (const char* line : {"spawn 3", "cursor 16 10", "window close 52", "spawn 15", "cursor 16 9", "window open 26",
                           "window close 26", "spawn 567", "window open 60", "window close 60", "window close 30",
                           "window open 57"}) {
    const int next = kstest::IndexOfLine(lines, line, at);
    EXPECT_GE(next, at) << line;
    if (next >= 0) at = next;
  }
}

TEST_F(KsBattleFlow, ALostBattleOpensTheLoadScreen) {
  int status = -1;
  const auto lines = Run("--fixture " + Path("lost.txt") + " --turn-over 1 --pad " + Path("pad.txt") +
                             " --passes 800",
                         &status);
  EXPECT_EQ(status, 0);
  const int outcome = kstest::IndexOfLine(lines, "outcome 1"), banner = kstest::IndexOfLine(lines, "spawn 423"),
            load = kstest::IndexOfLine(lines, "spawn 376");
  EXPECT_GE(outcome, 0);
  EXPECT_GT(banner, outcome);
  EXPECT_GT(load, banner);
  EXPECT_EQ(kstest::IndexOfLine(lines, "spawn 594"), -1) << "no results after a defeat";
}

TEST_F(KsBattleFlow, TheDemonstrationPlaysItsRoundThenGoesBackToTheTitle) {
  int status = -1;
  const auto lines = Run("--map 8 --state 27 --passes 4000", &status);
  EXPECT_EQ(status, 0);
  const int turn = kstest::IndexOfLine(lines, "turn 2"), fade = kstest::IndexOfLine(lines, "sound 0x0021");
  EXPECT_GE(turn, 0);
  EXPECT_GT(fade, turn);
  EXPECT_NE(LastPass(lines).find(" primary 51 "), std::string::npos) << LastPass(lines);
}

TEST_F(KsBattleFlow, BadPadScriptsAreRefused) {
  for (const char* script : {"3 jump\n", "x circle\n", "5-2 circle\n", "4\n", "4 circle extra\n"}) {
    std::ofstream(Path("bad.txt")) << script;
    int status = -1;
    Run("--fixture " + Path("both.txt") + " --pad " + Path("bad.txt"), &status);
    EXPECT_EQ(status, 2) << script;
  }
  int status = -1;
  Run("--fixture " + Path("missing.txt"), &status);
  EXPECT_NE(status, 0);
}

}  // namespace
