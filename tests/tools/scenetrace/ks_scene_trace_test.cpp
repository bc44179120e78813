// ks-scene-trace plays a scene file in its fixed format: the demo scene
// through to the story router, a tiny file line by line, and the refusals.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/support/test_support.h"
#include "tools/discbuilder/demo_scene.h"
#include "tools/discbuilder/scene_file.h"

namespace {

// Hands the arguments to RunTool with the tool's build path; only standard output comes back, so
// the expected strings below hold no error text.
std::string RunTrace(const std::string& args, int* status) {
  return kstest::RunTool("tools/scenetrace/ks-scene-trace", args, status);
}

std::string Bytes(const std::vector<std::uint8_t>& v) { return std::string(v.begin(), v.end()); }

// The demo scene, circle pressed every other frame to read on, waits at its
// question until it is answered; either answer plays it to the story router,
// each with its own next line.
TEST(KsSceneTrace, PlaysTheDemoSceneToTheStoryRouter) {
  kstest::TempDir dir;
  kstest::WriteFile(dir / "scene.bin", Bytes(ksdisc::DemoSceneFile()));
  std::string presses;
  // Presses on every even frame from 2 to 600, 300 options in all; frame 1 is never pressed.
  for (int f = 2; f <= 600; f += 2) presses += " --press " + std::to_string(f);
  int status = -1;
  const std::string unanswered = RunTrace(dir / "scene.bin" + " --frames 600" + presses, &status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(unanswered.rfind("actors 6\n", 0), 0u);
  // Without an answer the run must never reach primary 15, the line the answered runs below take
  // as the scene's end.
  EXPECT_EQ(unanswered.find(" primary 15\n"), std::string::npos) << "the question holds the scene";
  const std::size_t ask = unanswered.find(" op 72 arg 4\n");
  ASSERT_NE(ask, std::string::npos);
  // The question is the op 72 arg 4 line; rfind from it finds the frame it ran in, the 6 skips
  // "frame ", and stoi stops at the space after the number.
  const int askFrame = std::stoi(unanswered.substr(unanswered.rfind("frame ", ask) + 6));
  struct Case {
    const char* word;
    const char* line;  // the text window the answer leads to
    const char* flag;
  };
  // The answer word may be written in hex or decimal; 13314 is 0x3402, one past the first case's
  // word, and it leads to answer 1 instead of 0.
  const Case cases[] = {{"0x3401", " call OpenTextWindow 1,5,256\n", " answer 0\n"},
                        {"13314", " call OpenTextWindow 1,6,256\n", " answer 1\n"}};
  for (const Case& c : cases) {
    // The answer comes the frame after the question, on top of the same presses; --calls and
    // --state add the call lines and per-frame state lines the checks look for.
    const std::string out = RunTrace(dir / "scene.bin" + " --frames 600 --calls --state --answer " +
                                         std::to_string(askFrame + 1) + ":" + c.word + presses,
                                     &status);
    EXPECT_EQ(status, 0);
    const std::size_t end = out.find(" primary 15\n");
    ASSERT_NE(end, std::string::npos) << c.word;
    // Every cue was raised before the end, and the answer picked its line.
    EXPECT_NE(out.rfind(" cue 7 primary 4\n", end), std::string::npos);
    EXPECT_NE(out.find(c.line), std::string::npos) << c.word;
    // The answer frame's own state line already carries the flag the answer set.
    EXPECT_NE(out.find("frame " + std::to_string(askFrame + 1) + " tint 128 128 128 bounds 0 0 0 0 view 0 0" + c.flag),
              std::string::npos)
        << c.word;
    EXPECT_NE(out.find(" call SetMusicTrack 30\n"), std::string::npos);
  }
}

// Presses, answers, calls and the state line, frame by frame.
TEST(KsSceneTrace, PressesAnswersCallsAndState) {
  using ksdisc::SceneRecord;
  kstest::TempDir dir;
  // NOTICE 1, WAIT_BUTTON_CLOSE; ADD_MAP_TINT -8, SET_FIRST_ROW 2, SET_ROWS 5; ASK 0, RAISE_CUE 9.
  kstest::WriteFile(dir / "s.bin", Bytes(ksdisc::BuildSceneFile(
                                        {{{73, 1}, {74, 0}, {108, -8}, {76, 2}, {78, 5}, {72, 0}, {17, 9}}})));
  int status = -1;
  const std::string out =
      RunTrace(dir / "s.bin" + " --frames 4 --calls --state --press 2 --answer 4:0x3402", &status);
  EXPECT_EQ(status, 0);
  // Frame 1 opens the notice box and waits; the press at frame 2 closes it, and the rest runs in
  // that same frame up to the question, whose box stays open through frame 3. The tint of -8 shows
  // as 248 (256 - 8); after first row 2 and 5 rows the line reads bounds 2 6 and view 5. The
  // answer at frame 4 closes the box and sets answer 1, and cue 9 is not raised within the four
  // frames.
  EXPECT_EQ(out,
            "actors 1\n"
            "frame 1 actor 0 op 73 arg 1\n"
            "frame 1 call OpenTextBox 52,0,170,240,36,40,97,0,0\n"
            "frame 1 call PrintWindowText 12,180,25,2,0\n"
            "frame 1 call OpenWindow 52,0,1,0,0,0,0\n"
            "frame 1 actor 0 op 74 arg 0\n"
            "frame 1 cue 0 primary 4\n"
            "frame 1 actor 0 at 0 0\n"
            "frame 1 tint 0 0 0 bounds 0 0 0 0 view 0 0 answer 0\n"
            "frame 2 call CloseWindow 52\n"
            "frame 2 actor 0 op 108 arg -8\n"
            "frame 2 actor 0 op 76 arg 2\n"
            "frame 2 actor 0 op 78 arg 5\n"
            "frame 2 actor 0 op 72 arg 0\n"
            "frame 2 call OpenTextBox 52,0,170,240,54,40,93,0,2\n"
            "frame 2 call PrintWindowText 12,181,25,2,0\n"
            "frame 2 call OpenWindow 52,0,1,0,0,0,0\n"
            "frame 2 cue 0 primary 4\n"
            "frame 2 actor 0 at 0 0\n"
            "frame 2 tint 248 248 248 bounds 2 6 0 0 view 5 0 answer 0\n"
            "frame 3 cue 0 primary 4\n"
            "frame 3 actor 0 at 0 0\n"
            "frame 3 tint 248 248 248 bounds 2 6 0 0 view 5 0 answer 0\n"
            "frame 4 call CloseWindow 52\n"
            "frame 4 cue 0 primary 4\n"
            "frame 4 actor 0 at 0 0\n"
            "frame 4 tint 248 248 248 bounds 2 6 0 0 view 5 0 answer 1\n");
}

TEST(KsSceneTrace, PrintsFetchesCuesAndPositions) {
  using ksdisc::SceneRecord;
  kstest::TempDir dir;
  // Actor 0 waits for the cue that actor 1 raises; actor 1 sets its x.
  kstest::WriteFile(dir / "s.bin", Bytes(ksdisc::BuildSceneFile({{{1, 1}, {21, 300}}, {{21, 512}, {17, 1}}})));
  int status = -1;
  // Actors run in order within a frame: actor 0 stops at its wait for cue 1, then actor 1 sets x
  // to 512 and raises cue 1, so actor 0 moves on only in frame 2. Each script's end shows as op 99
  // arg 0, and without --calls or --state only op, cue and position lines appear.
  EXPECT_EQ(RunTrace(dir / "s.bin" + " --frames 2", &status),
            "actors 2\n"
            "frame 1 actor 0 op 1 arg 1\n"
            "frame 1 actor 1 op 21 arg 512\n"
            "frame 1 actor 1 op 17 arg 1\n"
            "frame 1 actor 1 op 99 arg 0\n"
            "frame 1 cue 1 primary 4\n"
            "frame 1 actor 0 at 0 0\n"
            "frame 1 actor 1 at 512 0\n"
            "frame 2 actor 0 op 21 arg 300\n"
            "frame 2 actor 0 op 99 arg 0\n"
            "frame 2 cue 1 primary 4\n"
            "frame 2 actor 0 at 300 0\n"
            "frame 2 actor 1 at 512 0\n");
  EXPECT_EQ(status, 0);
}

// Each text window instruction is traced by the entry point it calls: the
// top window (122) by its own name.
TEST(KsSceneTrace, TextWindowsAreTracedByTheirEntryPoints) {
  struct Case {
    int op;
    const char* call;
  } cases[] = {{32, "frame 1 call OpenTextWindow 1,9,256\n"},
               {33, "frame 1 call OpenTextWindow 2,9,256\n"},
               {122, "frame 1 call OpenTextWindowTop 1,9,256\n"}};
  for (const Case& c : cases) {
    kstest::TempDir dir;
    // Each op becomes a one-record scene with argument 9, which appears as the second call
    // argument.
    kstest::WriteFile(dir / "s.bin", Bytes(ksdisc::BuildSceneFile({{{static_cast<std::uint16_t>(c.op), 9}}})));
    int status = -1;
    const std::string out = RunTrace(dir / "s.bin" + " --frames 1 --calls", &status);
    EXPECT_EQ(status, 0);
    const std::size_t at = out.find(c.call);
    ASSERT_NE(at, std::string::npos) << out;
    // OpenTextWindowTop starts with the same text, so this search finds it too: the first window
    // call of any kind must be the expected one, right after "frame 1".
    EXPECT_EQ(out.find(" call OpenTextWindow"), at + std::strlen("frame 1")) << "no window call before it";
    EXPECT_EQ(out.find(" call OpenTextWindow", at + std::strlen(c.call)), std::string::npos) << "none after it";
  }
}

TEST(KsSceneTrace, Refusals) {
  kstest::TempDir dir;
  // 8193 bytes is one over what the tool accepts and is refused with status 1, while the all-zero
  // 8192-byte file loads; the last run shows it has zero actors.
  kstest::WriteFile(dir / "big.bin", std::string(8193, '\0'));
  kstest::WriteFile(dir / "full.bin", std::string(8192, '\0'));
  struct Case {
    std::string args;
    int status;
  };
  // Status 1 is for a file too big or absent, 2 for bad options: an answer with no word, at frame
  // 0, with a word over 16 bits or a space, a frame past 32 bits, a negative frame count, or a
  // press at frame 0.
  const Case cases[] = {{dir / "big.bin", 1},
                        {dir / "missing.bin", 1},
                        {"", 2},
                        {dir / "full.bin" + " --frames x", 2},
                        {dir / "full.bin" + " --bogus", 2},
                        {dir / "full.bin" + " --answer 3", 2},
                        {dir / "full.bin" + " --answer 0:1", 2},
                        {dir / "full.bin" + " --answer 3:0x10000", 2},
                        {dir / "full.bin" + " --answer 3:65536", 2},
                        {dir / "full.bin" + " --answer 3: 1", 2},
                        {dir / "full.bin" + " --answer 4294967299:1", 2},
                        {dir / "full.bin" + " --frames -4294967295", 2},
                        {dir / "full.bin" + " --press 0", 2}};
  for (const Case& c : cases) {
    int status = -1;
    EXPECT_EQ(RunTrace(c.args, &status), "") << c.args;
    EXPECT_EQ(status, c.status) << c.args;
  }
  int status = -1;
  EXPECT_EQ(RunTrace(dir / "full.bin" + " --frames 1", &status), "actors 0\nframe 1 cue 0 primary 4\n");
  EXPECT_EQ(status, 0);
}

}  // namespace
