// ks-unit runs battle units' map objects alone: the examples in
// tools/unit/examples state their own expected lines; the farewell and talk
// choices print in their fixed formats in either edition; bad arguments
// are refused with status 2.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/test_support.h"

namespace {

std::string UnitExamples() { return kstest::SourceDir() + "/tools/unit/examples"; }
// Each call passes the tool's path relative to the build, together with its arguments, and the
// exit status comes back through status.
std::string Unit(const std::string& args, int* status) { return kstest::RunTool("tools/unit/ks-unit", args, status); }

TEST(KsUnit, ExamplesGiveTheirStatedLines) {
  // "#   ks-unit run FILE ARGS  ->  LINE": LINE is one of the lines printed.
  int checked = 0, files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(UnitExamples())) {
    ++files;
    std::ifstream in(entry.path());
    for (std::string line; std::getline(in, line);) {
      // A checked line starts with "#" and holds both "ks-unit run " and "->". The offset 12 is
      // the length of "ks-unit run ".
      const std::size_t at = line.find("ks-unit run "), arrow = line.find("->");
      if (line.rfind("#", 0) != 0 || at == std::string::npos || arrow == std::string::npos) continue;
      std::string args = line.substr(at + 12, arrow - at - 12);
      const std::string expected = line.substr(line.find_first_not_of(' ', arrow + 2));
      const std::string file = args.substr(0, args.find(' '));
      // The example's file name is replaced by its full path, so the tool finds the file wherever
      // it runs.
      args.replace(0, file.size(), UnitExamples() + "/" + file);
      for (const char* edition : {"us", "jp"}) {
        int status = -1;
        const std::string out = Unit("run " + args + " --edition " + edition, &status);
        EXPECT_EQ(status, 0) << line;
        // Putting "\n" before the output lets its first line match too. The expected text must be
        // one whole printed line, followed by a newline.
        EXPECT_NE(("\n" + out).find("\n" + expected + "\n"), std::string::npos) << line << "\ngot:\n" << out;
      }
      ++checked;
    }
  }
  // These minimums make the test fail if the examples folder is empty or if no comment line fits
  // the expected format.
  EXPECT_GE(files, 2);
  EXPECT_GE(checked, 12);
}

TEST(KsUnit, FarewellAndTalkChoicesPrintInTheirFormats) {
  struct Case {
    const char* args;
    const char* out;
  } cases[] = {
      {"farewell 1 0 20", "portrait 2 line 1 next 98 b18 0 b19 0\n"},
      {"farewell 13 0 10 --edition jp", "portrait 449 line 13 next 96 b18 0 b19 0\n"},
      {"farewell 24 0 38 --b19 1", "portrait 509 line 18 next 5 b18 0 b19 1\n"},
      {"farewell 21 0 38", "portrait 481 line 16 next 4 b18 1 b19 0\n"},
      {"farewell 0 33 3 --b19 8", "portrait 1 line 13 next 3 b18 0 b19 9\n"},
      {"talk 3 13", "talk 3 16 24\nb18 0 b24 0\n"},
      {"talk 21 5 --edition jp", "talk 21 483 35\nb18 1 b24 0\n"},
      {"talk 15 5", "no talk\nb18 0 b24 1\n"},
      {"talk 0 5", "no talk\nb18 0 b24 1\n"},
  };
  for (const Case& c : cases) {
    int status = -1;
    // The output must match exactly, with the trailing newline, and every case must exit with
    // status 0.
    EXPECT_EQ(Unit(c.args, &status), c.out) << c.args;
    EXPECT_EQ(status, 0) << c.args;
  }
}

TEST(KsUnit, BadArgumentsAreRefused) {
  const std::string flat = UnitExamples() + "/flat.txt";
  for (const std::string args :
       {std::string(""), std::string("walk"), std::string("run"), "run " + flat + " post:0:0,0:5",
        "run " + flat + " post:5:0,0", "run " + flat + " walk:5:40:0,1", "run " + flat + " --frames 0",
        std::string("farewell 1 0"), std::string("farewell 1 0 20 --b18 256"), std::string("talk 1"),
        std::string("talk 1 2 --b19 1"), std::string("talk 1 2 --edition xx")}) {
    int status = -1;
    Unit(args, &status);
    // Every malformed command must exit with status 2.
    EXPECT_EQ(status, 2) << args;
  }
  int status = -1;
  Unit("run " + UnitExamples() + "/missing.txt", &status);
  // A file that cannot be read exits with status 1, which sets it apart from bad usage.
  EXPECT_EQ(status, 1);
}

}  // namespace
