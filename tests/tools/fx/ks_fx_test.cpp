// ks-fx prints the fade frame by frame, the steppers call by call, the
// billboard's page and an effect kind on a battle fixture in its fixed
// formats, in either edition; bad arguments are refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/test_support.h"

namespace {

// Sets *status and splits the tool's output at each newline. getline drops the newlines and adds
// no empty line after a final one, so a tool that prints nothing gives an empty vector, which the
// refusal tests rely on.
std::vector<std::string> RunFx(const std::string& args, int* status) {
  std::vector<std::string> lines;
  std::istringstream in(kstest::RunTool("tools/fx/ks-fx", args, status));
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Each case gives the arguments, the exact line count, and a few sampled lines. In every sampled
// line the frame or call number is one more than its index, so "frame 43" sits at index 42.
TEST(KsFx, FadeAndSequencesInBothEditions) {
  struct Case {
    const char* args;
    size_t lines;
    std::vector<std::pair<size_t, const char*>> some;  // line index, text
  } cases[] = {
      {"fade out 2 6 44", 44,
       {{0, "frame 1 state 6 colour 6,6,6 drawn 1"},
        {42, "frame 43 state 6 colour 255,255,255 drawn 1"},
        {43, "frame 44 state 6 colour 255,255,255 drawn 1"}}},
      {"fade --edition jp in 2 10 27 --from 255", 27,
       {{0, "frame 1 state 7 colour 245,245,245 drawn 1"},
        {25, "frame 26 state 8 colour 0,0,0 drawn 0"},
        {26, "frame 27 state 0 colour 0,0,0 drawn 0"}}},
      {"anim --calls 8 7 12 3 13 3 0 0", 8,
       {{0, "call 1 sprite 12 state 2 done 0 shape 7"},
        {5, "call 6 sprite 13 state 2 done 0 shape 7"},
        {6, "call 7 sprite 13 state 3 done 1 shape 7"}}},
      {"anim --edition jp --actor --calls 10 60 4 -6 10 5 11 5 0 0", 10,
       {{0, "call 1 sprite 10 state 2 done 0 shape 0 side 4 height -6 along 1"},
        {5, "call 6 sprite 11 state 2 done 0 shape 0 side 4 height -6 along 1"},
        {9, "call 10 sprite 11 state 3 done 1 shape 0 side 4 height -6 along 1"}}},
      {"anim --calls 257",
       257,
       {{255, "call 256 sprite 0 state 2 done 0 shape 0"}, {256, "call 257 sprite 0 state 3 done 1 shape 0"}}},
      {"anim --triple --calls 3 40 2 3 41 1 6 0 0", 3, {{2, "call 3 sprite 41 state 2 done 0 shape 6"}}},
      {"billboard 23 7", 1, {{0, "row=0 column=11 rect=192,96,63,47 shape=1 code=0x2C"}}},
      {"billboard --edition jp 37 7 2", 1, {{0, "row=1 column=12 rect=96,96,47,47 shape=0 code=0x2E"}}},
      {"billboard 57 7", 1, {{0, "row=0 column=27 rect=0,48,95,47 shape=2 code=0x2C"}}},
  };
  // Every case here must exit with status 0.
  for (const Case& c : cases) {
    int status = -1;
    const std::vector<std::string> lines = RunFx(c.args, &status);
    EXPECT_EQ(status, 0) << c.args;
    // This is an ASSERT because the sampled indices would read past the end of a short output. It
    // stops the whole test, so the cases after a failing one are not run.
    ASSERT_EQ(lines.size(), c.lines) << c.args;
    for (const auto& [i, text] : c.some) EXPECT_EQ(lines[i], text) << c.args;
  }
}

// Each argument list here, whether malformed or holding a number too wide for its field, must
// print nothing and exit 2. For example, 4294967297 is 2^32 + 1, so it would pass as 1 if it were
// cut to 32 bits.
TEST(KsFx, RefusesBadArguments) {
  for (const char* args :
       {"fade up 2 6 4", "fade out 2 6 4 --from 300", "anim 1 2 3", "billboard 23 7 1 1", "--edition fr fade out 2 6 1",
        // Each number within the field it goes into: a sprite and colour
        // set of 16 bits, a blend byte, animation words or actor bytes.
        "billboard 65559 7", "billboard 23 -32769", "billboard 23 7 256", "anim --calls 1 65536",
        "anim --actor --calls 1 256", "fade out 2 6 4294967297"}) {
    int status = -1;
    EXPECT_TRUE(RunFx(args, &status).empty()) << args;
    EXPECT_EQ(status, 2) << args;
  }
  // This billboard call is well formed but draws nothing. The tool says so on one line and exits
  // 1, a status kept apart from the 2 used for bad arguments.
  int status = -1;
  EXPECT_EQ(RunFx("billboard 65 7", &status), std::vector<std::string>{"nothing drawn"});
  EXPECT_EQ(status, 1);
}

// The fixtures are read from the source tree, not the build directory.
std::string Example(const char* name) { return kstest::SourceDir() + "/tools/fx/examples/" + name; }

// The line of frame F (not an event line), or "".
std::string FrameLine(const std::vector<std::string>& lines, int frame) {
  // The trailing " quads " keeps event lines such as "frame 33 end" or "frame 31 spawn 33" from
  // matching. The space after the number keeps frame 1 from matching frame 10. rfind at position 0
  // is a prefix test, and the first match is returned.
  const std::string head = "frame " + std::to_string(frame) + " quads ";
  for (const std::string& l : lines)
    if (l.rfind(head, 0) == 0) return l;
  return "";
}

// Callers put spaces on both sides of a field, as in " quads 1 ", so that "quads 1" cannot match
// "quads 12".
bool Has(const std::string& line, const std::string& part) { return line.find(part) != std::string::npos; }

TEST(KsFx, EffectRunsOnTheOneUnitFixtureInBothEditions) {
  const std::string one = Example("one-unit.txt");
  for (const char* edition : {"us", "jp"}) {
    // The trailing space lets each run append the kind and its options directly.
    const std::string e = std::string("effect --edition ") + edition + " " + one + " ";
    int status = -1;
    std::vector<std::string> lines = RunFx(e + "72 --frames 40", &status);
    ASSERT_EQ(status, 0) << edition;
    // Kind 72 draws one quad on each of frames 1 to 33, with none refused, then draws none on
    // frame 34 after its end line at frame 33.
    for (int f = 1; f <= 33; ++f) EXPECT_TRUE(Has(FrameLine(lines, f), " quads 1 refused 0 ")) << f;
    EXPECT_TRUE(Has(FrameLine(lines, 34), " quads 0 ")) << edition;
    EXPECT_NE(std::find(lines.begin(), lines.end(), "frame 33 end"), lines.end()) << edition;
    // The summary's time after "cpu-us max" changes from run to run, so only the part before it is
    // matched. Here the peak of one quad is first reached on frame 1.
    EXPECT_TRUE(Has(lines.back(), "summary peak-quads 1 at 1 refused 0 cpu-us max ")) << lines.back();

    // With --prefill 1300, the quad of frame 2 is refused instead of drawn.
    lines = RunFx(e + "72 --frames 3 --prefill 1300", &status);
    EXPECT_TRUE(Has(FrameLine(lines, 2), " quads 0 refused 1 ")) << edition;

    // Kind 132 stays hidden through frame 30 and spawns kind 33 at frame 31, where it becomes
    // visible. Done stays 0 until frame 61, the same frame as its end line.
    lines = RunFx(e + "132 --frames 62", &status);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "frame 31 spawn 33"), lines.end()) << edition;
    EXPECT_TRUE(Has(FrameLine(lines, 30), " hidden 1 done 0 ")) << edition;
    EXPECT_TRUE(Has(FrameLine(lines, 30), " draws 60 ")) << edition;
    EXPECT_TRUE(Has(FrameLine(lines, 31), " hidden 0 done 0 ")) << edition;
    EXPECT_TRUE(Has(FrameLine(lines, 60), " done 0 ")) << edition;
    EXPECT_TRUE(Has(FrameLine(lines, 61), " hidden 0 done 1 ")) << edition;
    EXPECT_NE(std::find(lines.begin(), lines.end(), "frame 61 end"), lines.end()) << edition;

    // With --pitch 128, the second camera coordinate goes from 1792 at frame 224 to 2048 at frame
    // 256, a rise of 256 over 32 frames. By frame 384 the scale has grown from 512 to 4096 and its
    // last field has dropped from 1 to 0.
    lines = RunFx(e + "756 --pitch 128 --frames 385", &status);
    EXPECT_TRUE(Has(FrameLine(lines, 224), " cam 1024,1792,640 scale 512,512,512,1 ")) << FrameLine(lines, 224);
    EXPECT_TRUE(Has(FrameLine(lines, 256), " cam 1024,2048,640 ")) << edition;
    EXPECT_TRUE(Has(FrameLine(lines, 384), " scale 4096,4096,4096,0 ")) << edition;
    EXPECT_NE(std::find(lines.begin(), lines.end(), "frame 384 end"), lines.end()) << edition;
  }
}

TEST(KsFx, EffectOptionsSpawnStepAndSignal) {
  const std::string one = Example("one-unit.txt");
  int status = -1;
  // A glow pulse released at frame 5, a flash spawned before frame 3, a
  // sparkle that takes the done signal of frame 4; a pool left with one slot.
  std::vector<std::string> lines =
      RunFx("effect " + one + " 149 --set palette=4 --set pulse=32 --frames 6 --step 5:149=99 --then 3:72", &status);
  ASSERT_EQ(status, 0);
  // At frame 4 two objects are live and one of them is hidden. By frame 5 it is shown, and that
  // frame also carries the end line.
  EXPECT_TRUE(Has(FrameLine(lines, 4), " live 2 hidden 1 ")) << FrameLine(lines, 4);
  EXPECT_NE(std::find(lines.begin(), lines.end(), "frame 5 end"), lines.end());
  EXPECT_TRUE(Has(FrameLine(lines, 5), " hidden 0 "));
  // The sparkle follows unit 1, and the done signal is given at frame 4, the same frame on which
  // it ends.
  lines = RunFx("effect " + one + " 725 --link 1 --done 4:1 --frames 5", &status);
  EXPECT_NE(std::find(lines.begin(), lines.end(), "frame 4 end"), lines.end());
  EXPECT_TRUE(Has(FrameLine(lines, 4), " done 1 ")) << "the sparkle reads the signal, never clears it";
  // With --free 0, the first frame draws nothing and the second draws two quads.
  lines = RunFx("effect " + one + " 132 --free 0 --frames 2", &status);
  EXPECT_TRUE(Has(FrameLine(lines, 1), " quads 0 ")) << "no room for the emitter";
  EXPECT_TRUE(Has(FrameLine(lines, 2), " quads 2 ")) << "the copies are drawn through the spare object";
}

// --ppm writes one picture per frame, named with the frame number in four zero-padded digits. Each
// file is 15 header bytes plus 3 bytes for each of 320 × 240 pixels, 230415 bytes in all.
TEST(KsFx, EffectPicturesAreWritten) {
  kstest::TempDir dir;
  int status = -1;
  RunFx("effect " + Example("one-unit.txt") + " 132 --frames 3 --ppm " + dir.path(), &status);
  ASSERT_EQ(status, 0);
  for (const char* name : {"frame_0001.ppm", "frame_0003.ppm"}) {
    const std::filesystem::path p = std::filesystem::path(dir.path()) / name;
    ASSERT_TRUE(std::filesystem::exists(p)) << name;
    EXPECT_EQ(std::filesystem::file_size(p), 15u + 320 * 240 * 3) << name;
  }
}

// The frame `n` ks-fx wrote into `dir`: 320 x 240 pixels of red, green and
// blue bytes; empty when it wrote none.
std::vector<unsigned char> FramePixels(const std::string& dir, int n) {
  // 32 bytes hold the name even when the number has more than four digits.
  char name[32];
  std::snprintf(name, sizeof name, "/frame_%04d.ppm", n);
  std::FILE* f = std::fopen((dir + name).c_str(), "rb");
  // A missing frame gives an empty vector, which the callers assert against.
  if (!f) return {};
  std::vector<unsigned char> px(320 * 240 * 3);
  // The read skips the 15 header bytes and needs exactly 230400 pixel bytes. A short file gives an
  // empty vector, never a partial picture.
  const bool read = std::fseek(f, 15, SEEK_SET) == 0 && std::fread(px.data(), 1, px.size(), f) == px.size();
  std::fclose(f);
  return read ? px : std::vector<unsigned char>{};
}

// The level-up's spreading glyph over the one unit, in each of its four
// variants, against the same frame without it: the pixels it changes are
// one plain amber bar (the demo's solid effect cell in its amber row), not
// pieces of whatever picture lies where its sprites point.
TEST(KsFx, TheLevelUpGlyphIsAPlainAmberBar) {
  const std::string one = Example("one-unit.txt");
  constexpr int kFrame = 13;  // the glyph fully spread
  kstest::TempDir bare;
  int status = -1;
  // This first run has no --link and serves as the baseline frame that every variant is compared
  // with.
  RunFx("effect " + one + " 272 --frames " + std::to_string(kFrame) + " --ppm " + bare.path(), &status);
  ASSERT_EQ(status, 0);
  const std::vector<unsigned char> without = FramePixels(bare.path(), kFrame);  // no unit followed: nothing drawn
  ASSERT_FALSE(without.empty());
  for (int variant = 0; variant < 4; ++variant) {
    SCOPED_TRACE("variant " + std::to_string(variant));
    kstest::TempDir dir;
    RunFx("effect " + one + " 272 --link 1 --set variant=" + std::to_string(variant) + " --frames " +
              std::to_string(kFrame) + " --ppm " + dir.path(),
          &status);
    ASSERT_EQ(status, 0);
    const std::vector<unsigned char> with = FramePixels(dir.path(), kFrame);
    // Both buffers are 230400 bytes; this check guards the byte-by-byte comparison below.
    ASSERT_EQ(with.size(), without.size());
    std::vector<std::vector<int>> colours;
    int changed = 0;
    // The loop steps one pixel (three bytes) at a time. A pixel counts as changed if any of its
    // three bytes differs from the baseline.
    for (std::size_t p = 0; p < with.size(); p += 3) {
      if (std::equal(with.begin() + p, with.begin() + p + 3, without.begin() + p)) continue;
      ++changed;
      const std::vector<int> c = {with[p], with[p + 1], with[p + 2]};
      // Distinct colours are kept in the order they first appear.
      if (std::find(colours.begin(), colours.end(), c) == colours.end()) colours.push_back(c);
    }
    EXPECT_GE(changed, 100) << "the bar is drawn";
    // Up to the first four colours are listed, only for the failure message.
    std::string seen;
    for (std::size_t k = 0; k < colours.size() && k < 4; ++k)
      seen += " " + std::to_string(colours[k][0]) + "," + std::to_string(colours[k][1]) + "," +
              std::to_string(colours[k][2]);
    ASSERT_EQ(colours.size(), 1u) << "one plain colour; seen:" << seen;
    const std::vector<int>& c = colours[0];
    // For example, 200,140,60 passes: red is at least 160, each channel is above the next, and red
    // − blue = 140. A grey such as 180,180,180 fails.
    EXPECT_TRUE(c[0] >= 160 && c[0] > c[1] && c[1] > c[2] && c[0] - c[2] >= 100)
        << "amber, not " << c[0] << "," << c[1] << "," << c[2];
  }
}

// Every case must print nothing. Status 2 marks arguments the tool refuses, and 1 marks a fixture
// it cannot read.
TEST(KsFx, EffectRefusesWhatItCannotRun) {
  const std::string one = Example("one-unit.txt");
  struct Case {
    std::string args;
    int status;
  };
  const Case cases[] = {
      {"effect " + one + " 1", 2},                        // not an object kind
      {"effect " + one + " 804", 2},                      // past the table
      {"effect " + one + " 72 --set size=3", 2},          // not a field of the kind
      {"effect " + one + " 72 --set speed=70000", 2},     // too wide for it
      {"effect " + one + " 72 --at 5,0", 2},              // off the map
      {"effect " + one + " 72 --link 2", 2},              // no such unit
      {"effect " + one + " 72 --then 0:72", 2},           // frames count from 1
      {"effect /nonexistent/fixture.txt 72", 1},
  };
  for (const Case& c : cases) {
    int status = -1;
    EXPECT_TRUE(RunFx(c.args, &status).empty()) << c.args;
    EXPECT_EQ(status, c.status) << c.args;
  }
}

}  // namespace

// The bolt family on its fixture: target unit 1 at 3,3.
TEST(KsFx, ChargedStrikeAndBoltRelayOnTheBoltFixture) {
  const std::string bolts = Example("bolts-orbs.txt");
  // Unlike Has, this helper needs a whole line to be equal, not just a part of it.
  auto has = [](const std::vector<std::string>& lines, const std::string& l) {
    return std::find(lines.begin(), lines.end(), l) != lines.end();
  };
  for (const char* edition : {"us", "jp"}) {
    const std::string e = std::string("effect --edition ") + edition + " " + bolts + " ";
    int status = -1;
    std::vector<std::string> lines = RunFx(e + "144 --frames 211", &status);
    ASSERT_EQ(status, 0) << edition;
    EXPECT_TRUE(has(lines, "frame 1 spawn 149"));
    // Lines naming " spawn 145" are counted; there must be 18 of them, the first on frame 7 and
    // the last on frame 143.
    int bolts145 = 0;
    for (const std::string& l : lines) bolts145 += Has(l, " spawn 145");
    EXPECT_EQ(bolts145, 18);
    EXPECT_TRUE(has(lines, "frame 7 spawn 145") && has(lines, "frame 143 spawn 145"));
    EXPECT_TRUE(has(lines, "frame 140 spawn 26"));
    EXPECT_TRUE(has(lines, "frame 151 spawn 136") && has(lines, "frame 151 end"));
    // The tint is 122 on frame 1 and on frame 150, then 128 on frame 151, the frame where kind 136
    // spawns and the end line appears.
    EXPECT_TRUE(Has(FrameLine(lines, 1), " tint 122,122,122 cam 514,16,641 "));
    EXPECT_TRUE(Has(FrameLine(lines, 139), " cam 790,2224,779 ")) << FrameLine(lines, 139);
    EXPECT_TRUE(Has(FrameLine(lines, 150), " tint 122,122,122 "));
    EXPECT_TRUE(Has(FrameLine(lines, 151), " tint 128,128,128 "));
    // Done turns to 1 at frame 211, 60 frames after the end at frame 151.
    EXPECT_TRUE(Has(FrameLine(lines, 210), " done 0 "));
    EXPECT_TRUE(Has(FrameLine(lines, 211), " done 1 "));

    // Kind 128 spawns kinds 148 and 147 on frame 1 and kind 136 on frame 26. Its done turns to 1
    // at frame 86, again 60 frames after that spawn.
    lines = RunFx(e + "128 --frames 86", &status);
    EXPECT_TRUE(has(lines, "frame 1 spawn 148") && has(lines, "frame 1 spawn 147"));
    EXPECT_TRUE(has(lines, "frame 26 spawn 136"));
    EXPECT_TRUE(Has(FrameLine(lines, 85), " done 0 "));
    EXPECT_TRUE(Has(FrameLine(lines, 86), " done 1 "));
  }
}
