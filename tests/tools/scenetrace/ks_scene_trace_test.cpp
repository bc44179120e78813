// ks-scene-trace plays a scene file in its fixed format: the demo scene
// through to the story router, a tiny file line by line, and the refusals.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/test_support.h"
#include "tools/discbuilder/demo_scene.h"
#include "tools/discbuilder/scene_file.h"

namespace {

std::string RunTrace(const std::string& args, int* status) {
  return kstest::RunTool("tools/scenetrace/ks-scene-trace", args, status);
}

std::string Bytes(const std::vector<std::uint8_t>& v) { return std::string(v.begin(), v.end()); }

TEST(KsSceneTrace, PlaysTheDemoSceneToTheStoryRouter) {
  kstest::TempDir dir;
  kstest::WriteFile(dir / "scene.bin", Bytes(ksdisc::DemoSceneFile()));
  int status = -1;
  const std::string out = RunTrace(dir / "scene.bin", &status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(out.rfind("actors 3\n", 0), 0u);
  const std::size_t end = out.find(" primary 15\n");
  ASSERT_NE(end, std::string::npos) << out.substr(out.size() > 2000 ? out.size() - 2000 : 0);
  // Every cue was raised before the end, and nothing after END_SCENE's wait was fetched.
  EXPECT_NE(out.rfind(" cue 4 primary 4\n", end), std::string::npos);
}

TEST(KsSceneTrace, PrintsFetchesCuesAndPositions) {
  using ksdisc::SceneRecord;
  kstest::TempDir dir;
  // Actor 0 waits for the cue that actor 1 raises; actor 1 sets its x.
  kstest::WriteFile(dir / "s.bin", Bytes(ksdisc::BuildSceneFile({{{1, 1}, {21, 300}}, {{21, 512}, {17, 1}}})));
  int status = -1;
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

TEST(KsSceneTrace, Refusals) {
  kstest::TempDir dir;
  kstest::WriteFile(dir / "big.bin", std::string(8193, '\0'));
  kstest::WriteFile(dir / "full.bin", std::string(8192, '\0'));
  struct Case {
    std::string args;
    int status;
  };
  const Case cases[] = {{dir / "big.bin", 1},      {dir / "missing.bin", 1}, {"", 2},
                        {dir / "full.bin" + " --frames x", 2}, {dir / "full.bin" + " --bogus", 2}};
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
