// ks-battle --effect on the demo disc: the kind spawned once the battle's
// turn controller stands, and its done and end reported by pass.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tests/support/test_support.h"
#include "tools/discbuilder/demo.h"

namespace {

std::string Tool() { return kstest::BuildDir() + "/tools/battle/ks-battle"; }

// The "effect" lines of standard output; the status in *status.
std::vector<std::string> EffectLines(const std::string& dir, const std::string& args, int* status) {
  std::string out;
  *status = kstest::RunCommand("{ KS_DEPLOY_DIR=" + dir + " " + Tool() + " " + args + " 2>/dev/null; }", &out);
  std::vector<std::string> lines;
  std::istringstream in(out);
  for (std::string line; std::getline(in, line);)
    if (line.rfind("effect", 0) == 0) lines.push_back(line);
  return lines;
}

TEST(KsBattle, AnEffectOnTheDemoMapIsDoneSixtyPassesAfterItsSpawnInBothEditions) {
  kstest::TempDir dir;
  std::string err;
  ASSERT_TRUE(ksdisc::WriteDemoDeploy(dir.path(), {ksdisc::Release::Usa, ksdisc::Release::Japan}, &err)) << err;
  struct Case {
    const char* edition;
    const char* effect;
    int passes;
    std::vector<std::string> lines;
  } cases[] = {
      // Without a tile: the lowest-id unit's (unit 1 on 4,4), once every
      // unit has its sprite (pass 5); the burst answers on its 61st call.
      {"us", "132", 70, {"effect 132 row 4 column 4 pass 5", "effect done pass 65", "effect ended pass 65"}},
      {"jp", "132", 70, {"effect 132 row 4 column 4 pass 5", "effect done pass 65", "effect ended pass 65"}},
      // No unit on the tile: the burst is done and gone at once.
      {"us", "132@11,11", 70, {"effect 132 row 11 column 11 pass 5", "effect done pass 5", "effect ended pass 5"}},
      // A cast that looks for its targets' sprites on its first call finds
      // them (it ended at once while the trigger came before the sprites).
      {"us", "388", 200, {"effect 388 row 4 column 4 pass 5", "effect done pass 186"}},
  };
  for (const Case& c : cases) {
    int status = -1;
    const std::vector<std::string> lines = EffectLines(
        dir.path(), std::string("--edition ") + c.edition + " --map 8 --passes " + std::to_string(c.passes) +
                                   " --effect " + c.effect, &status);
    EXPECT_EQ(status, 0) << c.edition << " " << c.effect;
    EXPECT_EQ(lines, c.lines) << c.edition << " " << c.effect;
  }
}

TEST(KsBattle, ABadEffectIsRefusedBeforeAnythingRuns) {
  for (const char* bad : {"1", "804", "132@3", "132@3,64", "burst"}) {
    std::string out;
    const int status = kstest::RunCommand("{ " + Tool() + " --map 8 --effect " + bad + " 2>&1; }", &out);
    EXPECT_EQ(status, 2) << bad;
    EXPECT_NE(out.find("--effect takes KIND or KIND@ROW,COLUMN"), std::string::npos) << bad << ": " << out;
  }
}

}  // namespace
