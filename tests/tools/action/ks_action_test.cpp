// ks-action runs a battle command or an effect on a fixture; the examples in
// tools/action/examples state their commands and whole outputs.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/test_support.h"

namespace {

std::string ActionTool() { return kstest::BuildDir() + "/tools/action/ks-action"; }
std::string ActionExamples() { return kstest::SourceDir() + "/tools/action/examples"; }

std::string Action(const std::string& args, int* status) {
  return kstest::RunTool("tools/action/ks-action", args, status);
}

// Whether `actual` is `expected` word for word, where a "*" in `expected`
// stands for any one word.
bool MatchesStated(const std::string& expected, const std::string& actual) {
  std::istringstream e(expected), a(actual);
  std::string el, al;
  while (std::getline(e, el)) {
    if (!std::getline(a, al)) return false;
    std::istringstream ew(el), aw(al);
    std::string x, y;
    while (ew >> x) {
      if (!(aw >> y) || (x != "*" && x != y)) return false;
    }
    if (aw >> y) return false;
  }
  return !std::getline(a, al);
}

// Each example names its runs in comments: "#   ks-action FILE ARGS", then
// its whole standard output, a line each as "#   > LINE". A "*" stands for
// a number that depends on how long other objects take (the camera's moves,
// the animations), not on the command.
TEST(AttackActionTool, ExamplesGiveTheirStatedOutput) {
  int checked = 0;
  for (const auto& entry : std::filesystem::directory_iterator(ActionExamples())) {
    std::ifstream in(entry.path());
    std::string args, expected;
    auto check = [&] {
      if (args.empty()) return;
      int status = -1;
      const std::string out = Action(ActionExamples() + "/" + args, &status);
      EXPECT_TRUE(MatchesStated(expected, out)) << args << "\nexpected:\n" << expected << "got:\n" << out;
      EXPECT_EQ(status, 0) << args;
      ++checked;
      args.clear();
      expected.clear();
    };
    for (std::string line; std::getline(in, line);) {
      if (line.rfind("#   ks-action ", 0) == 0) {
        check();
        args = line.substr(14);
      } else if (line.rfind("#   > ", 0) == 0) {
        expected += line.substr(6) + "\n";
      }
    }
    check();
  }
  EXPECT_GE(checked, 13);
}

TEST(AttackActionTool, BadArgumentsAndBadFixtures) {
  const std::string none = "/nonexistent/field.txt";
  const std::string field = ActionExamples() + "/chest.txt";
  struct Case {
    std::string args;
    int status;
    std::string message;  // the start of standard error
  } cases[] = {
      {"", 2, "usage: ks-action FILE attack R C TR TC"},
      {field, 2, "usage:"},
      {field + " attack 0 1 0", 2, "usage:"},
      {field + " attack 0 1 0 2 5", 2, "usage:"},
      {field + " attack 0 1 0 x", 2, "usage:"},
      {field + " attack 0 1 2 0", 2, "usage:"},  // off the map
      {field + " examine -1 1 0 2", 2, "usage:"},
      {field + " fight 0 1 0 2", 2, "usage:"},
      {field + " effect 1 0 1", 2, "usage:"},
      {field + " effect 804 0 1", 2, "usage:"},
      {field + " effect 60 0 1 --frames 0", 2, "usage:"},
      {field + " effect 60 0 1 --frames", 2, "usage:"},
      {field + " effect 60 0 1 --colour 2", 2, "usage:"},  // no such option
      {field + " effect 60 0 1 --speed", 2, "usage:"},
      {field + " effect 60 0 1 --link 0", 2, "usage:"},
      {field + " effect 60 0 1 --link 9", 2, "ks-action: no unit 9 in " + field},
      {field + " magic 0 1 0 2", 2, "usage:"},
      {field + " magic 0 1 0 2 x", 2, "usage:"},
      {field + " upkeep", 2, "usage:"},
      {field + " upkeep 1 2", 2, "usage:"},
      {field + " upkeep x", 2, "usage:"},
      {none + " attack 0 1 0 2", 1, "ks-action: " + none + ": cannot read"},
  };
  for (const Case& c : cases) {
    std::string err;
    const int status = kstest::RunCommand("{ " + ActionTool() + " " + c.args + " >/dev/null; }", &err);
    EXPECT_EQ(status, c.status) << c.args;
    EXPECT_EQ(err.rfind(c.message, 0), 0u) << c.args << ": " << err;
  }
  kstest::TempDir dir;
  const std::string bad = dir.path() + "/bad.txt";
  std::ofstream(bad) << "0@1 0\nchest 0 0 5\n";
  std::string err;
  EXPECT_EQ(kstest::RunCommand("{ " + ActionTool() + " " + bad + " attack 0 0 0 1 >/dev/null; }", &err), 1);
  EXPECT_EQ(err, "ks-action: " + bad + ": line 2: chest on a unit's tile: chest 0 0 5\n");
}

}  // namespace
