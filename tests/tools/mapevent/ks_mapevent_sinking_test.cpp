// ks-mapevent on the sinking events: map 40's blocks sink in one frame of
// heights, and map 32 set up after two stages shows the collapsed columns.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tests/support/test_support.h"

namespace {

// Returns ks-mapevent's standard output for args and puts its exit status in *status.
std::string RunMapEvent(const std::string& args, int* status) {
  return kstest::RunTool("tools/mapevent/ks-mapevent", args, status);
}

// Keeps the lines that hold `what` with a space on each side. Every line starts with its frame
// number, so " tile " picks out lines such as "82 tile 5 16 ...", in printed order.
std::vector<std::string> LinesOf(const std::string& out, const std::string& what) {
  std::vector<std::string> lines;
  std::istringstream in(out);
  for (std::string line; std::getline(in, line);)
    if (line.find(" " + what + " ") != std::string::npos) lines.push_back(line);
  return lines;
}

// Joins cell(r, c) across each row with single spaces, one line per row: Rows(2, 3, ...) with "0"
// cells gives "0 0 0\n0 0 0\n".
std::string Rows(int rows, int columns, std::string (*cell)(int, int)) {
  std::string text;
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) text += (c ? " " : "") + cell(r, c);
    text += "\n";
  }
  return text;
}

TEST(KsMapEvent, MapFortyBlocksSinkInFrameEightyTwoOnly) {
  kstest::TempDir dir;
  kstest::WriteFile(dir / "blocks.txt", Rows(12, 20, [](int, int) { return std::string("0"); }) +
                                            "mesh\nstate mapNum=40 primary=3\nsetup\n");
  int status = -1;
  // Both settings apply on frame 3, so the first bytes line carries frame 3 with its first and
  // sixth fields at 1.
  const std::string out = RunMapEvent(dir / "blocks.txt" + " --frames 90 --set 3:stage=1 --set 3:busy=1", &status);
  ASSERT_EQ(status, 0) << out;
  std::vector<std::string> expected;
  // Rows 5 to 8 and columns 16 and 17 give eight tiles, listed row by row, all on frame 82.
  // Comparing whole vectors means no other frame may print a tile line.
  for (int r = 5; r <= 8; ++r)
    for (int c : {16, 17}) expected.push_back("82 tile " + std::to_string(r) + " " + std::to_string(c) + " -5 0 251");
  EXPECT_EQ(LinesOf(out, "tile"), expected);
  const std::vector<std::string> bytes = LinesOf(out, "bytes");
  ASSERT_EQ(bytes.size(), 2u) << out;
  EXPECT_EQ(bytes[0], "3 bytes 1 0 0 0 0 1 0 0");
  EXPECT_EQ(bytes[1], "82 bytes 1 0 0 0 0 0 0 0") << "eventBusy cleared as the heights land";
}

TEST(KsMapEvent, MapThirtyTwoSetUpAfterTwoStagesShowsTheCollapsedColumns) {
  kstest::TempDir dir;
  kstest::WriteFile(dir / "edge.txt", Rows(8, 24, [](int, int c) {
                                        return std::string(c == 0 ? "0^1" : c == 1 ? "0^2" : "0^3");
                                      }) + "mesh\nstate mapNum=32 primary=3 mapEventBytes[0]=2\nsetup\n");
  int status = -1;
  const std::string out = RunMapEvent(dir / "edge.txt" + " --frames 3", &status);
  ASSERT_EQ(status, 0) << out;
  std::vector<std::string> expected;
  // Columns 2 to 19 of all eight rows give 144 lines on frame 1. Columns 0, 1 and 20 to 23 print
  // none.
  for (int r = 0; r < 8; ++r)
    for (int c = 2; c <= 19; ++c) {
      // Odd columns give 2 and even ones 1, so column 3 of row 0 expects "1 tile 0 3 2 9 2".
      const int h = c % 2 ? 2 : 1;
      expected.push_back("1 tile " + std::to_string(r) + " " + std::to_string(c) + " " + std::to_string(h) + " 9 " +
                         std::to_string(h));
    }
  EXPECT_EQ(LinesOf(out, "tile"), expected);
  EXPECT_NE(out.find("1 vertex 0 19 0 608 -32 0"), std::string::npos) << "column 1's copy moved onto column 19";
}

}  // namespace
