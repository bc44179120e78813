// ks-ai runs one enemy AI decision; the examples in tools/ai/examples state
// their own expected lines, and every one decides the same without slices.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/test_support.h"

namespace {

std::string AiTool() { return kstest::BuildDir() + "/tools/ai/ks-ai"; }
std::string AiExamples() { return kstest::SourceDir() + "/tools/ai/examples"; }

std::string Ai(const std::string& args, int* status) { return kstest::RunTool("tools/ai/ks-ai", args, status); }

// Takes the text up to the first newline, or all of it when there is none, since find gives npos;
// for example "action wait\nscore 3" gives "action wait".
std::string FirstLine(const std::string& text) { return text.substr(0, text.find('\n')); }

TEST(EnemyAiTool, ExamplesGiveTheirStatedLines) {
  // "#   ks-ai FILE ARGS  ->  LINE": LINE is one of the two lines printed.
  int checked = 0, files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(AiExamples())) {
    ++files;
    std::ifstream in(entry.path());
    for (std::string line; std::getline(in, line);) {
      // A line counts only if it starts with "#" and holds both "ks-ai " and "->"; ARGS is
      // everything between them, trailing spaces included, which the shell then drops.
      const std::size_t at = line.find("ks-ai "), arrow = line.find("->");
      if (line.rfind("#", 0) != 0 || at == std::string::npos || arrow == std::string::npos) continue;
      std::string args = line.substr(at + 6, arrow - at - 6);
      // The expected line starts at the first non-space after the arrow, so the spaces around "->"
      // don't count.
      const std::string expected = line.substr(line.find_first_not_of(' ', arrow + 2));
      const std::string file = args.substr(0, args.find(' '));
      // The file named first in ARGS is given as a path inside the examples folder.
      args.replace(0, file.size(), AiExamples() + "/" + file);
      int status = -1;
      const std::string out = Ai(args, &status);
      EXPECT_EQ(status, 0) << line;
      // Putting a newline before both the output and the expected text means only a whole printed
      // line matches, whether it is the first line or a later one.
      EXPECT_NE(("\n" + out).find("\n" + expected + "\n"), std::string::npos) << line << "\ngot:\n" << out;
      ++checked;
    }
  }
  // Requiring at least as many checks as files does not make sure that each file has one.
  EXPECT_GE(files, 8);
  EXPECT_GE(checked, files);
}

TEST(EnemyAiTool, UnslicedDecisionsAreTheSame) {
  // The tile of each example is the first one its comment names.
  for (const auto& entry : std::filesystem::directory_iterator(AiExamples())) {
    std::ifstream in(entry.path());
    std::string tile;
    // Stops at the first line that names ks-ai, whether or not it starts with "#".
    for (std::string line; tile.empty() && std::getline(in, line);) {
      const std::size_t at = line.find("ks-ai ");
      if (at == std::string::npos) continue;
      std::string rest = line.substr(at + 6);
      // Drops FILE and keeps the next two words; for "ks-ai a.txt 0 3  -> x", rest becomes "0 3
      // -> x" and tile becomes "0 3".
      rest = rest.substr(rest.find(' ') + 1);
      const std::size_t second = rest.find(' ', rest.find(' ') + 1);
      tile = rest.substr(0, second);
    }
    SCOPED_TRACE(entry.path().filename().string() + " " + tile);
    // An example with no ks-ai line ends the whole test here, so no later files are checked.
    ASSERT_FALSE(tile.empty());
    int a = -1, b = -1;
    const std::string sliced = Ai(entry.path().string() + " " + tile, &a);
    const std::string whole = Ai(entry.path().string() + " " + tile + " --unsliced", &b);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 0);
    EXPECT_EQ(FirstLine(sliced), FirstLine(whole));
    EXPECT_EQ(FirstLine(sliced).rfind("action ", 0), 0u);
  }
}

TEST(EnemyAiTool, FrameLimitAndBadArguments) {
  const std::string plains = AiExamples() + "/row-of-plains.txt";
  struct Case {
    std::string args;
    int status;
    std::string message;  // the start of standard error
  } cases[] = {
      {"", 2, "usage: ks-ai FILE ROW COL"},
      {plains + " 0", 2, "usage:"},
      {plains + " 0 x", 2, "usage:"},
      {plains + " 0 -1", 2, "usage:"},
      {plains + " 0 0 --frames", 2, "usage:"},
      {plains + " 0 0 --frames 0", 2, "usage:"},
      {plains + " 0 0 --frames 2147483648", 2, "usage:"},
      {plains + " 256 0", 2, "usage:"},
      {plains + " 4294967296 0", 2, "usage:"},
      {plains + " 0 0 --slices", 2, "usage:"},
      {plains + " 1 0", 1, "ks-ai: " + plains + ": tile 1 0 is not on the map"},
      {"/nonexistent/f.txt 0 0", 1, "ks-ai: /nonexistent/f.txt: cannot read"},
      {plains + " 0 0 --frames 4", 1, "ks-ai: no decision after 4 frames"},
  };
  for (const Case& c : cases) {
    std::string err;
    // Standard output is sent to /dev/null inside the braces, so err holds only standard error,
    // and rfind(..., 0) == 0 checks that err starts with the message.
    const int status = kstest::RunCommand("{ " + AiTool() + " " + c.args + " >/dev/null; }", &err);
    EXPECT_EQ(status, c.status) << c.args;
    EXPECT_EQ(err.rfind(c.message, 0), 0u) << c.args << ": " << err;
  }
  int status = -1;
  // On this map, 6 frames are enough for a decision, while 4 frames are not.
  EXPECT_EQ(Ai(plains + " 0 0 --frames 6", &status).substr(0, 7), "action ");
  EXPECT_EQ(status, 0);
}

}  // namespace
