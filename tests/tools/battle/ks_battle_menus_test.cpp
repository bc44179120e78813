// ks-battle on the demo's map 10 with the player's keys: circle on an empty
// tile opens the turn box and the system menu, TURN OVER (down, circle)
// answers 0x3402 and the enemy phase runs and gives the turn back.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "tests/support/test_support.h"
#include "tools/discbuilder/demo.h"

namespace {

// After the intro the demo's cursor stands on (8, 8), a tile without a
// unit; in the fixture it stands on (2, 5), also empty.
constexpr char kTurnOverKeys[] = "600 circle\n620 down\n640 circle\n";
constexpr char kFixtureKeys[] = "10 circle\n12 down\n14 circle\n";
constexpr char kTwoLeaders[] = R"(0 0 0 0 0 0
0 0@1 0 0 0 0
0 0 0 0 0@2 0
unit 1 side=1 characterId=1
unit 2 side=2 characterId=13 bound=1
state mapNum=10
)";

std::vector<std::string> MenuToolRun(const std::string& dir, const std::string& args, int* status) {
  std::string out;
  *status = kstest::RunCommand("cd " + dir + " && KS_DEPLOY_DIR=" + dir + " " + kstest::BuildDir() +
                                   "/tools/battle/ks-battle " + args + " 2>/dev/null",
                               &out);
  std::vector<std::string> lines;
  std::istringstream in(out);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The lines in this order (others may come between).
void ExpectInOrder(const std::vector<std::string>& lines, const std::vector<std::string>& expected) {
  auto at = lines.begin();
  for (const std::string& line : expected) {
    const auto next = std::find(at, lines.end(), line);
    EXPECT_NE(next, lines.end()) << line;
    if (next != lines.end()) at = next;
  }
}

TEST(KsBattleSystemMenu, TurnOverFromTheMenuRunsTheEnemyPhaseAndGivesTheTurnBack) {
  kstest::TempDir dir;
  std::string err;
  ASSERT_TRUE(ksdisc::WriteDemoDeploy(dir.path(), {ksdisc::Release::Usa, ksdisc::Release::Japan}, &err)) << err;
  for (const auto& [name, text] :
       {std::pair{"keys.txt", kTurnOverKeys}, std::pair{"fixture-keys.txt", kFixtureKeys},
        std::pair{"leaders.txt", kTwoLeaders}})
    std::ofstream(dir.path() + "/" + name) << text;
  for (const char* edition : {"us", "jp"}) {
    SCOPED_TRACE(edition);
    const std::string args = std::string("--edition ") + edition;
    int status = -1;
    // The demo's map 10 up to the enemy phase's start.
    auto lines = MenuToolRun(dir.path(), args + " --map 10 --state 3 --passes 800 --pad " + dir.path() + "/keys.txt",
                             &status);
    EXPECT_EQ(status, 0);
    ExpectInOrder(lines, {"cursor 8 8", "window open 53", "window open 52", "window close 52", "window close 53",
                          "answer 0x3402", "phase enemy"});
    // A short fixture battle through the whole phase.
    lines = MenuToolRun(dir.path(),
                        args + " --fixture " + dir.path() + "/leaders.txt --passes 1500 --pad " + dir.path() +
                            "/fixture-keys.txt",
                        &status);
    EXPECT_EQ(status, 0);
    ExpectInOrder(lines, {"window open 52", "answer 0x3402", "phase enemy", "turn 2", "phase player"});
  }
}

}  // namespace
