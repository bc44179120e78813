// ks-story prints where the router or the scene set-up sends the game, in
// its fixed format, in either edition; bad arguments are refused.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/test_support.h"
#include "tools/discbuilder/demo.h"
#include "tools/discbuilder/scene_file.h"

namespace {

// Standard output alone; the status in *status.
std::string RunStory(const std::string& args, int* status, const std::string& env = "") {
  // The env text goes in front of the tool inside the braces, so its assignments apply to this one
  // command. Standard error is sent to /dev/null, so a refused or failed run returns an empty
  // string and the caller must check *status to tell the cases apart.
  std::string out;
  *status = kstest::RunCommand("{ " + env + " " + kstest::BuildDir() + "/tools/story/ks-story " + args +
                                   " 2>/dev/null; }",
                               &out);
  return out;
}

// Each case compares the whole output, so all twelve fields and the trailing newline must match.
// Route 28 prints different fields with --edition jp and an extra number, and setup takes two
// numbers where route takes one.
TEST(KsStory, PrintsTheFieldsARouteLeaves) {
  struct Case {
    const char* args;
    const char* line;
  };
  const Case cases[] = {
      {"route 1",
       "primary=30 scene=1 state7=0 mapNum=10 chapter=1 section=1 movieIdx=0 townIndex=0 destinationScene=0 "
       "destination=0 pictureIdx=0 gold=0\n"},
      {"--edition jp route 28 1",
       "primary=12 scene=29 state7=0 mapNum=0 chapter=0 section=0 movieIdx=0 townIndex=0 destinationScene=0 "
       "destination=0 pictureIdx=0 gold=0\n"},
      {"route 28",
       "primary=6 scene=28 state7=0 mapNum=0 chapter=0 section=0 movieIdx=0 townIndex=0 destinationScene=24 "
       "destination=9 pictureIdx=0 gold=0\n"},
      {"setup 12 5",
       "primary=4 scene=5 state7=252 mapNum=45 chapter=0 section=0 movieIdx=0 townIndex=0 destinationScene=0 "
       "destination=0 pictureIdx=0 gold=0\n"},
      {"--edition jp setup 19 10",
       "primary=17 scene=10 state7=492 mapNum=46 chapter=0 section=0 movieIdx=0 townIndex=0 destinationScene=0 "
       "destination=0 pictureIdx=0 gold=0\n"},
  };
  // The output is checked before the status, so a mismatch in either is reported against its
  // arguments.
  for (const Case& c : cases) {
    int status = -1;
    EXPECT_EQ(RunStory(c.args, &status), c.line) << c.args;
    EXPECT_EQ(status, 0) << c.args;
  }
}

// Rows 45 and 59 keep a kind and map but print form=none with zero message, scene, music and cast.
// Row 95 prints every field as zero and still exits 0.
TEST(KsStory, PrintsAStepsSceneRow) {
  struct Case {
    const char* args;
    const char* line;
  };
  const Case cases[] = {
      {"row 1", "step=1 kind=460 map=10 message=400 scene=500 music=7 form=first cast=14\n"},
      {"--edition jp row 0", "step=0 kind=416 map=44 message=351 scene=376 music=31 form=row cast=6\n"},
      {"row 14", "step=14 kind=251 map=47 message=9 scene=381 music=0 form=row cast=9\n"},
      // Own music although the row holds none.
      {"row 51", "step=51 kind=262 map=55 message=20 scene=392 music=34 form=last cast=8\n"},
      {"row 45", "step=45 kind=258 map=52 message=0 scene=0 music=0 form=none cast=0\n"},
      {"row 59", "step=59 kind=265 map=56 message=0 scene=0 music=0 form=none cast=0\n"},
      {"row 94", "step=94 kind=521 map=62 message=473 scene=573 music=0 form=row cast=2\n"},
      {"row 95", "step=95 kind=0 map=0 message=0 scene=0 music=0 form=none cast=0\n"},
  };
  for (const Case& c : cases) {
    int status = -1;
    EXPECT_EQ(RunStory(c.args, &status), c.line) << c.args;
    EXPECT_EQ(status, 0) << c.args;
  }
}

// A scene's set-up on the demo disc: loads, actors and music as made.
TEST(KsStory, SetsAStepsSceneUpOnTheDemoDisc) {
  // Both editions are written to one directory, and KS_DEPLOY_DIR points the tool at it for every
  // scene run below.
  kstest::TempDir dir;
  std::string err;
  ASSERT_TRUE(ksdisc::WriteDemoDeploy(dir.path(), {ksdisc::Release::Usa, ksdisc::Release::Japan}, &err)) << err;
  const std::string env = "KS_DEPLOY_DIR=" + dir.path();
  // Step 0 takes its message file 351, scene file 376 and music 31 from row 0 in the jp table
  // above; the same text is expected for both editions.
  const std::string step0 =
      "call LoadMessageFile 351\n"
      "call LoadDiscFile 351,0\n"
      "call LoadDiscFile 376,0\n"
      "actor 0 base S32 alt S0 slots 2 3\n"
      "actor 1 base S0 alt S0 slots 4 5\n"
      "actor 2 base S0 alt S0 slots 6 7\n"
      "actor 3 base S0 alt S0 slots 4 5\n"
      "actor 4 base S29 alt S0 slots 2 3\n"
      "actor 5 base S30 alt S0 slots 2 3\n"
      "call SetMusicTrack 31\n"
      "call LoadDiscFile 76,0\n"
      "setup freed\n"
      "textSpeed=0 inEvent=1 cue=0 held=1\n";
  for (const char* edition : {"us", "jp"}) {
    int status = -1;
    EXPECT_EQ(RunStory(std::string("--edition ") + edition + " scene 26 0", &status, env), step0) << edition;
    EXPECT_EQ(status, 0);
  }
  // An own cast, music first; the set-up object stays. A file of two
  // scripts in place of the scene file: two actors.
  kstest::WriteFile(dir / "two.bin", [] {
    const std::vector<std::uint8_t> b = ksdisc::BuildSceneFile({{{1, 9}}, {{1, 9}}});
    return std::string(b.begin(), b.end());
  }());
  int status = -1;
  // Step 1 takes its values from row 1: message 400, scene 500, music 7 and kind 460. Here
  // SetMusicTrack comes before the scene file's load, whereas step 0 sets its music after the
  // actors.
  EXPECT_EQ(RunStory("scene 12 1 --passes 3 --scene " + dir / "two.bin", &status, env),
            "call LoadMessageFile 400\n"
            "call LoadDiscFile 400,0\n"
            "call SetMusicTrack 7\n"
            "call LoadDiscFile 52,0\n"
            "call LoadDiscFile 500,0\n"
            "actor 0 base S7 alt S11 slots 2 21\n"
            "actor 1 base S7 alt S11 slots 3 20\n"
            "setup kind 460 step 1\n"
            "textSpeed=0 inEvent=1 cue=0 held=1\n");
  EXPECT_EQ(status, 0);
  // The last scene's middle text speed.
  const std::string last = RunStory("scene 12 94 --scene " + dir / "two.bin", &status, env);
  EXPECT_NE(last.find("setup freed\ntextSpeed=1 inEvent=1"), std::string::npos) << last;
  // Step 45's kind is 258, the standing prop, which stays.
  EXPECT_EQ(RunStory("scene 12 45", &status, env), "setup kind 258 step 1\ntextSpeed=0 inEvent=0 cue=0 held=0\n");
  // A scene file larger than the scene buffer is refused.
  kstest::WriteFile(dir / "big.bin", std::string(8193, '\0'));
  // 8193 bytes are refused with status 2 before anything reaches standard output, so the captured
  // text is empty rather than partial.
  EXPECT_EQ(RunStory("scene 12 0 --scene " + dir / "big.bin", &status, env), "");
  EXPECT_EQ(status, 2);
  // No deployment: a line on standard error, status 1.
  EXPECT_EQ(RunStory("scene 12 0", &status, "KS_DEPLOY_DIR=" + dir / "none"), "");
  EXPECT_EQ(status, 1);
}

TEST(KsStory, RefusesBadArguments) {
  // Values just outside what the tests above accept: route 256, setup 15 and scene 15, a number
  // with trailing letters, extra or missing numbers, an unknown edition, --passes on route and a
  // --passes that is not a number. Each must print nothing and exit 2.
  for (const char* args : {"route 256", "route 1x", "route 1 2 3", "setup 15 1", "--edition fr route 1", "row",
                           "row 1 2", "scene 15 0", "scene 12", "route 1 --passes 2", "scene 12 0 --passes x"}) {
    int status = -1;
    EXPECT_EQ(RunStory(args, &status), "") << args;
    EXPECT_EQ(status, 2) << args;
  }
}

}  // namespace
