// ks-rules answers level, tier, award and strike questions; the worked
// examples in tools/rules/examples state their own expected lines.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/test_support.h"

namespace {

std::string RulesTool() { return kstest::BuildDir() + "/tools/rules/ks-rules"; }

std::string ExamplesDir() {
  return kstest::SourceDir() + "/tools/rules/examples";
}

// Standard output alone; the status in *status.
std::string Rules(const std::string& args, int* status) {
  return kstest::RunTool("tools/rules/ks-rules", args, status);
}

TEST(KsRules, LevelTierAndAwardAnswers) {
  struct Case {
    std::string args, expected;
  } cases[] = {
      {"level 0", "level 1 percent 0\n"},
      {"level 256", "level 2 percent 100\n"},
      {"level 2^64", "level 50 percent 4900\n"},
      {"level 2^127", "level 112 percent 11200\n"},  // the last threshold
      // Experience is a 128-bit count: past 2^64 it is still in range.
      {"level 99999999999999999999", "level 52 percent 5135\n"},
      {"tier 0 on", "cap 10 base 9 weight 12 enemy 170 deduction 110\n"},
      {"tier 7 on", "cap 32 base 29 weight 21 enemy 2700 deduction 1800\n"},
      {"tier 3 off", "cap 50 base 17 weight 16 enemy 660 deduction 440\n"},
      {"award 9 12 900 10000", "1965\n"},
      {"award 9 12 900 900", "5240\n"},   // the hit defeats the target
      {"award 1 12 900 10000", "0\n"},    // a row before the table
      {"award 2 1 1 10000", "0\n"},     // 12 x 1 / 15 rounds to nothing
      {"award 9 1 1 10000", "162\n"},   // at least three units: 3 x 54
  };
  for (const Case& c : cases) {
    int status = -1;
    EXPECT_EQ(Rules(c.args, &status), c.expected) << c.args;
    EXPECT_EQ(status, 0) << c.args;
  }
}

TEST(KsRules, WorkedExamplesGiveTheirStatedLines) {
  // Each example names its commands in comments: "#   ks-rules ARGS  ->  OUTPUT".
  int checked = 0;
  for (const auto& entry : std::filesystem::directory_iterator(ExamplesDir())) {
    std::ifstream in(entry.path());
    for (std::string line; std::getline(in, line);) {
      const std::size_t at = line.find("ks-rules "), arrow = line.find("->");
      if (line.rfind("#", 0) != 0 || at == std::string::npos || arrow == std::string::npos) continue;
      std::string args = line.substr(at + 9, arrow - at - 9);
      std::string expected = line.substr(arrow + 2);
      expected = expected.substr(expected.find_first_not_of(' '));
      expected = expected.substr(0, expected.find("   "));  // a note may follow
      const std::string file = args.substr(args.find(' ') + 1, args.find(' ', args.find(' ') + 1) - args.find(' ') - 1);
      args.replace(args.find(file), file.size(), ExamplesDir() + "/" + file);
      int status = -1;
      EXPECT_EQ(Rules(args, &status), expected + "\n") << line;
      EXPECT_EQ(status, 0) << line;
      ++checked;
    }
  }
  EXPECT_GE(checked, 6);
}

TEST(KsRules, BadArgumentsAndBadFixtures) {
  const std::string none = "/nonexistent/field.txt";
  const std::string even = ExamplesDir() + "/even-strike.txt";
  struct Case {
    std::string args;
    int status;
    std::string message;  // the start of standard error
  } cases[] = {
      {"", 2, "usage: ks-rules level EXP"},
      {"level -1", 2, "usage:"},
      {"level 2^128", 2, "usage:"},
      {"level 340282366920938463463374607431768211456", 2, "usage:"},  // 2^128
      {"tier 2147483648 on", 2, "usage:"},
      {"award 9 12 900 32768", 2, "usage:"},
      {"award 4294967305 12 900 10000", 2, "usage:"},
      {"strike " + even + " 1 4294967298", 2, "usage:"},
      {"tier 3 maybe", 2, "usage:"},
      {"award 9 12 900", 2, "usage:"},
      {"award 9 12 0 10000", 2, "usage:"},
      {"strike " + even + " 1", 2, "usage:"},
      {"strike " + even + " 1 40", 2, "usage:"},
      {"fight 1 2", 2, "usage:"},
      {"strike " + none + " 1 2", 1, "ks-rules: " + none + ": cannot read"},
      {"strike " + even + " 1 3", 1, "ks-rules: " + even + ": unit 3 is not on the map"},
  };
  for (const Case& c : cases) {
    std::string err;
    const int status = kstest::RunCommand("{ " + RulesTool() + " " + c.args + " >/dev/null; }", &err);
    EXPECT_EQ(status, c.status) << c.args;
    EXPECT_EQ(err.rfind(c.message, 0), 0u) << c.args << ": " << err;
  }
  // A fixture with a bad line names it.
  kstest::TempDir dir;
  const std::string bad = dir.path() + "/bad.txt";
  std::ofstream(bad) << "0@1 0@2\nunit 1 levle=3\n";
  std::string err;
  EXPECT_EQ(kstest::RunCommand("{ " + RulesTool() + " strike " + bad + " 1 2 >/dev/null; }", &err), 1);
  EXPECT_EQ(err, "ks-rules: " + bad + ": line 2: unknown field 'levle': unit 1 levle=3\n");
}

}  // namespace
