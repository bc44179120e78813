// ks-mapevent: the camera helpers' lines, a fixture run with settings, the
// fall acknowledgement and watched slots, and the refusals.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/test_support.h"

namespace {

// Returns ks-mapevent's standard output for args and puts its exit status in *status.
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
  // Each helper must print exactly its text and exit 0. In both ease cases the number of lines
  // equals the second argument, and restore wraps 40000 to 40000 - 65536 = -25536.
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
  // Each --set names the frame it applies on. The five action numbers set for frame 2 come back on
  // frame 2 as "2 action 2 1 32 0 -1024". --watch 23 names slot 23, which frame 0 gives to object
  // 684, so that is the one "at" line.
  const std::string out = MapEvent(dir / "field.txt" +
                                       " --frames 4 --set 1:hook=1 --set 2:action=2,1,32,0,-1024"
                                       " --set 3:busy=0 --ack 2 --watch 23",
                                   &status);
  EXPECT_EQ(status, 0);
  // The whole output is compared, so a missing, extra or reordered line fails. The vertex heights
  // climb by 2 each frame: 2, 4, 6 and 8 on frames 1 to 4.
  EXPECT_EQ(out,
            "0 spawn 21 277 0 0 0\n"
            "0 spawn 22 288 0 0 0\n"
            "0 spawn 23 684 0 0 0\n"
            "0 spawn 24 590 0 0 0\n"
            "0 at 23 684 0 0 0\n"
            "1 bytes 1 0 0 0 0 1 1 0\n"
            "1 vertex 2 0 4 0 2 64\n"
            "1 vertex 2 0 5 32 2 64\n"
            "1 vertex 2 0 6 0 2 64\n"
            "1 vertex 2 0 7 32 2 64\n"
            // the column object starts its first collapse (column 21, off this map)
            "2 sound 0x1313\n"
            "2 action 2 1 32 0 -1024\n"
            "2 vertex 2 0 4 0 4 64\n"
            "2 vertex 2 0 5 32 4 64\n"
            "2 vertex 2 0 6 0 4 64\n"
            "2 vertex 2 0 7 32 4 64\n"
            // the step is over: the turn controller is let go
            "3 free 24 590\n"
            "3 bytes 1 0 0 0 0 0 0 0\n"
            "3 held 1\n"
            "3 vertex 2 0 4 0 6 64\n"
            "3 vertex 2 0 5 32 6 64\n"
            "3 vertex 2 0 6 0 6 64\n"
            "3 vertex 2 0 7 32 6 64\n"
            // two frames after the fall: cleared and acknowledged
            "4 bytes 1 0 0 0 0 0 0 1\n"
            "4 camera 96 128 0 192 -172 0 -36\n"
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
      {dir / "field.txt" + " --set 1:hook=256", 2},         // a stage byte
      {dir / "field.txt" + " --set 1:cue=-1", 2},           // the camera cue is a byte
      {dir / "field.txt" + " --set 1:pad=4294967296", 2},  // past the int range
      {dir / "field.txt" + " --frames 4294967297", 2},
      {dir / "field.txt" + " --watch 350", 2},
      {dir / "field.txt" + " --ack 0", 2},
      {"camera ease 2 1 0 0 0", 2},
      {"camera spin 1", 2},
      {dir / "missing.txt", 1},
      {dir / "bad.txt", 1},
  };
  // Every refusal leaves standard output empty. Status 2 marks a bad argument; status 1 marks a
  // fixture that is missing or cannot be parsed.
  for (const Case& c : cases) {
    int status = -1;
    EXPECT_EQ(MapEvent(c.args, &status), "") << c.args;
    EXPECT_EQ(status, c.status) << c.args;
  }
  // The one-cell fixture with valid flags exits 0 and prints no line in its three frames.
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
  for (const char* name : {"chest.txt", "box.txt", "block.txt", "hill.txt", "tint.txt", "drawbridge.txt"}) {
    std::ifstream in(dir + "/" + name);
    ASSERT_TRUE(in) << name;
    for (std::string line; std::getline(in, line);) {
      // A line counts only if it starts with '#' and holds both "ks-mapevent " and "->". 12 is the
      // length of "ks-mapevent ", so args is the text between that word and the arrow.
      const std::size_t at = line.find("ks-mapevent "), arrow = line.find("->");
      if (line.rfind("#", 0) != 0 || at == std::string::npos || arrow == std::string::npos) continue;
      std::string args = line.substr(at + 12, arrow - at - 12);
      // The expected line starts at the first non-space after the arrow, so "->  LINE" gives
      // "LINE".
      const std::string expected = line.substr(line.find_first_not_of(' ', arrow + 2));
      const std::string file = args.substr(0, args.find(' '));
      // The first argument is an example file's name. It is replaced by its full path in the
      // examples folder, and the rest is kept as written.
      args.replace(0, file.size(), dir + "/" + file);
      int status = -1;
      const std::string out = MapEvent(args, &status);
      EXPECT_EQ(status, 0) << line;
      // The leading newline lets the first output line match too. The trailing newline stops LINE
      // from matching only the start of a longer line.
      EXPECT_NE(("\n" + out).find("\n" + expected + "\n"), std::string::npos) << line << "\ngot:\n" << out;
      ++checked;
    }
  }
  // At least 20 stated lines must be found, so the loop cannot pass with nothing checked.
  EXPECT_GE(checked, 20);
}

TEST(KsMapEvent, TheHillSinksToFlatAndTheTintFallsTwoAFrame) {
  const std::string dir = kstest::SourceDir() + "/tools/mapevent/examples";
  int status = -1;
  std::istringstream hill(MapEvent(dir + "/hill.txt --frames 70 --set 10:stage=2 --set 10:busy=1", &status));
  EXPECT_EQ(status, 0);
  std::map<std::pair<int, int>, int> height;  // the last height printed per tile
  int busyFell = 0;
  for (std::string line; std::getline(hill, line);) {
    std::istringstream in(line);
    int frame = 0;
    std::string what;
    in >> frame >> what;
    if (what == "tile") {
      int r = 0, c = 0, h = 0;
      in >> r >> c >> h;
      height[{r, c}] = h;
      // On frame 1 the hill is a pyramid around (8, 6) with height 6 - |r - 8| - |c - 6|, so (8,
      // 6) is 6 and (8, 11) is 1.
      if (frame == 1) EXPECT_EQ(h, 6 - std::abs(r - 8) - std::abs(c - 6)) << line;
    } else if (what == "bytes") {
      int b[8] = {};
      for (int& v : b) in >> v;
      if (b[5] == 0 && busyFell == 0) busyFell = frame;
    }
  }
  // Tiles at Manhattan distance at most 5 number 2·5·5 + 2·5 + 1 = 61, and each must end at 0.
  EXPECT_EQ(height.size(), 61u) << "the tiles within five of the centre";
  for (const auto& [tile, h] : height) EXPECT_EQ(h, 0) << tile.first << "," << tile.second;
  EXPECT_EQ(busyFell, 66);

  std::istringstream tint(MapEvent(dir + "/tint.txt --frames 66", &status));
  int frames = 0;
  for (std::string line; std::getline(tint, line);) {
    std::istringstream in(line);
    int frame = 0, r = 0, g = 0, b = 0;
    std::string what;
    in >> frame >> what;
    if (what != "maptint") continue;
    in >> r >> g >> b;
    // Each maptint grey falls by 2 a frame from 128, so frame 10 gives 108 108 108. 64 such lines
    // are expected within the 66 frames.
    EXPECT_EQ(r, 128 - 2 * frame) << line;
    EXPECT_EQ(g, r);
    EXPECT_EQ(b, r);
    ++frames;
  }
  EXPECT_EQ(frames, 64);
}

}  // namespace

namespace {

// The last value printed for a line that starts with `prefix` (frame
// number dropped), or "" when none was.
std::string LastLine(const std::string& out, const std::string& prefix) {
  std::string last;
  std::size_t at = 0;
  while (at < out.size()) {
    const std::size_t end = out.find('\n', at);
    const std::string line = out.substr(at, end - at);
    const std::size_t space = line.find(' ');
    // The prefix is compared just after the first space, past the frame number. Callers end
    // prefixes with a space, so "tile 7 3 " never matches "tile 7 37".
    if (space != std::string::npos && line.compare(space + 1, prefix.size(), prefix) == 0)
      last = line.substr(space + 1 + prefix.size());
    // A last line with no newline runs to the end of out and ends the loop.
    at = end == std::string::npos ? out.size() : end + 1;
  }
  return last;
}

// Map 26's plate and drawbridge played through from the plate's press: the
// four streamed-sound words in order, the bridge down, the camera back.
TEST(KsMapEvent, Map26PlateLowersTheDrawbridge) {
  kstest::TempDir dir;
  std::string text;
  for (int r = 0; r < 12; ++r) {
    for (int c = 0; c < 42; ++c) text += c ? " 0" : "0";
    text += "\n";
  }
  kstest::WriteFile(dir / "map26.txt", text + "mesh\nstate mapNum=26 primary=30 mapEventBytes[20]=1\n"
                                              "camera 384 512 0 640 -30 20 -40\nsetup\n");
  int status = -1;
  // The 400 frames leave room for the sequence to finish, and the last-value checks below rely on
  // that.
  const std::string out = MapEvent(dir / "map26.txt" + " --frames 400 --set 5:stage=1", &status);
  ASSERT_EQ(status, 0);
  std::vector<std::string> sounds;
  // Each sound line gives the six characters after " sound ", such as "0x1321". Searching again
  // from at + 1 finds the next one.
  for (std::size_t at = out.find(" sound "); at != std::string::npos; at = out.find(" sound ", at + 1))
    sounds.push_back(out.substr(at + 7, 6));
  EXPECT_EQ(sounds, (std::vector<std::string>{"0x1321", "0x0321", "0x1322", "0x0322"}));
  const std::string bytes = LastLine(out, "bytes ");
  // The bytes fields here are single digits. Characters 0 and 1 hold the first field and its
  // space, and character 8 holds the fifth field.
  EXPECT_EQ(bytes.substr(0, 2), "3 ") << bytes;
  EXPECT_EQ(bytes.substr(8, 1), "0") << "actionCheck: " << bytes;
  EXPECT_EQ(LastLine(out, "held "), "0");
  EXPECT_EQ(LastLine(out, "camera "), "384 512 0 640 -30 20 -40") << "the camera exactly as it started";
  EXPECT_EQ(LastLine(out, "tile 8 35 "), "-1 0 0") << "the plate one level down";
  // Only the first three characters, the first two fields, are checked for the six tiles on rows 7
  // and 8, columns 38 to 40.
  for (int row : {7, 8})
    for (int column : {38, 39, 40})
      EXPECT_EQ(LastLine(out, "tile " + std::to_string(row) + " " + std::to_string(column) + " ").substr(0, 3), "2 0")
          << row << " " << column;
  EXPECT_EQ(LastLine(out, "tile 7 37 "), "0 0 8") << "the hinge tile opens and keeps its level";
}

}  // namespace
