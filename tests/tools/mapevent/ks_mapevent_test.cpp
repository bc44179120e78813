// ks-mapevent: the camera helpers' lines, a fixture run with settings, the
// fall acknowledgement and watched slots, and the refusals.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "tests/support/test_support.h"

namespace {

std::string MapEvent(const std::string& args, int* status) {
  return kstest::RunTool("tools/mapevent/ks-mapevent", args, status);
}

TEST(KsMapEvent, CameraHelpers) {
  struct Case {
    std::string args, expected;
  } cases[] = {
      {"camera ease 2 4 0 0 0 0 0 0 0 0 0 0 7 0 0 0", "0 0 0 2 0 0 0\n0 0 0 4 0 0 0\n0 0 0 6 0 0 0\n0 0 0 7 0 0 0\n"},
      {"camera ease 2 2 0 4000 0 0 0 0 0 0 100 0 0 0 0 0", "0 3025 0 0 0 0 0\n0 2293 0 0 0 0 0\n"},
      {"camera look -8 0 8", "1 0 -1\n"},
      {"camera restore 40000", "-25536\n"},
      {"camera aim 0 0 0 0 100 0", "-1024 3072 0 12 0 12 0\n"},
      {"camera aim 0 0 0 0 -100 0", "-3072 3072 0 12 0 -13 0\n"},
  };
  for (const Case& c : cases) {
    int status = -1;
    EXPECT_EQ(MapEvent(c.args, &status), c.expected) << c.args;
    EXPECT_EQ(status, 0) << c.args;
  }
}

TEST(KsMapEvent, FramesPrintWhatChanged) {
  kstest::TempDir dir;
  kstest::WriteFile(dir / "field.txt",
                    "# three rows on map 13, a unit on (2, 1)\n"
                    "0 0\n0 0\n0 0@1\n"
                    "mesh\n"
                    "state mapNum=13 primary=3\n"
                    "setup\n"
                    "object 684 0 0 param=4\n"  // face 1 of (2, 0) down 3 levels, 2 units a frame
                    "object 590 0 0\n");
  int status = -1;
  const std::string out = MapEvent(dir / "field.txt" +
                                       " --frames 4 --set 1:hook=1 --set 2:action=2,1,32,0,-1024"
                                       " --set 3:busy=0 --ack 2 --watch 23",
                                   &status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(out,
            "0 spawn 21 277 0 0 0\n"
            "0 spawn 22 288 0 0 0\n"
            "0 spawn 23 684 0 0 0\n"
            "0 spawn 24 590 0 0 0\n"
            "0 at 23 684 0 0 0\n"
            // the column object is not built yet: freed unrun
            "1 free 22 288\n"
            "1 bytes 1 0 0 0 0 1 1 0\n"
            "1 vertex 2 0 4 0 2 64\n"
            "1 vertex 2 0 5 32 2 64\n"
            "1 vertex 2 0 6 0 2 64\n"
            "1 vertex 2 0 7 32 2 64\n"
            "2 action 2 1 32 0 -1024\n"
            "2 vertex 2 0 4 0 4 64\n"
            "2 vertex 2 0 5 32 4 64\n"
            "2 vertex 2 0 6 0 4 64\n"
            "2 vertex 2 0 7 32 4 64\n"
            // the step is over: the turn controller is let go
            "3 free 24 590\n"
            "3 bytes 1 0 0 0 0 0 0 0\n"
            "3 vertex 2 0 4 0 6 64\n"
            "3 vertex 2 0 5 32 6 64\n"
            "3 vertex 2 0 6 0 6 64\n"
            "3 vertex 2 0 7 32 6 64\n"
            // two frames after the fall: cleared and acknowledged
            "4 bytes 1 0 0 0 0 0 0 1\n"
            "4 action 2 1 0 0 -1024\n"
            "4 vertex 2 0 4 0 8 64\n"
            "4 vertex 2 0 5 32 8 64\n"
            "4 vertex 2 0 6 0 8 64\n"
            "4 vertex 2 0 7 32 8 64\n");
}

TEST(KsMapEvent, Refusals) {
  kstest::TempDir dir;
  kstest::WriteFile(dir / "field.txt", "0\n");
  kstest::WriteFile(dir / "bad.txt", "0 x\n");
  struct Case {
    std::string args;
    int status;
  } cases[] = {
      {"", 2},
      {dir / "field.txt" + " --frames x", 2},
      {dir / "field.txt" + " --set 0:hook=1", 2},   // frames count from 1
      {dir / "field.txt" + " --set 61:hook=1", 2},  // past the run
      {dir / "field.txt" + " --set 1:bogus=1", 2},
      {dir / "field.txt" + " --set 1:action=1,2", 2},
      {dir / "field.txt" + " --watch 350", 2},
      {dir / "field.txt" + " --ack 0", 2},
      {"camera ease 2 1 0 0 0", 2},
      {"camera spin 1", 2},
      {dir / "missing.txt", 1},
      {dir / "bad.txt", 1},
  };
  for (const Case& c : cases) {
    int status = -1;
    EXPECT_EQ(MapEvent(c.args, &status), "") << c.args;
    EXPECT_EQ(status, c.status) << c.args;
  }
  int status = -1;
  EXPECT_EQ(MapEvent(dir / "field.txt" + " --frames 3", &status), "");
  EXPECT_EQ(status, 0);
}

}  // namespace

namespace {

TEST(KsMapEvent, MapObjectExamplesGiveTheirStatedLines) {
  // "#   ks-mapevent FILE ARGS  ->  LINE": LINE is one of the lines printed.
  const std::string dir = kstest::SourceDir() + "/tools/mapevent/examples";
  int checked = 0;
  for (const char* name : {"chest.txt", "box.txt", "block.txt"}) {
    std::ifstream in(dir + "/" + name);
    ASSERT_TRUE(in) << name;
    for (std::string line; std::getline(in, line);) {
      const std::size_t at = line.find("ks-mapevent "), arrow = line.find("->");
      if (line.rfind("#", 0) != 0 || at == std::string::npos || arrow == std::string::npos) continue;
      std::string args = line.substr(at + 12, arrow - at - 12);
      const std::string expected = line.substr(line.find_first_not_of(' ', arrow + 2));
      const std::string file = args.substr(0, args.find(' '));
      args.replace(0, file.size(), dir + "/" + file);
      int status = -1;
      const std::string out = MapEvent(args, &status);
      EXPECT_EQ(status, 0) << line;
      EXPECT_NE(("\n" + out).find("\n" + expected + "\n"), std::string::npos) << line << "\ngot:\n" << out;
      ++checked;
    }
  }
  EXPECT_GE(checked, 20);
}

}  // namespace
