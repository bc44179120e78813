// The built program, run as the player runs it.
#include <gtest/gtest.h>

#include <string>

#include "tests/host/start/disc_fixtures.h"

namespace {

std::string Program() { return kstest::BuildDir() + "/kestrune"; }

TEST(Program, EmptyDeploymentFolderEndsWithTheNoDiscDialog) {
  kstest::TempDir dir;
  std::string out;
  int status = kstest::RunCommand("env -u KS_DISC_IMAGE -u KS_REGION KS_DEPLOY_DIR='" + dir.path() + "' " + Program(), &out);
  EXPECT_EQ(status, 1) << out;
  EXPECT_NE(out.find("*** Kestrune - no disc image found ***"), std::string::npos) << out;
  EXPECT_NE(out.find("Disc path tried: " + dir.path() + "/game"), std::string::npos) << out;
}

TEST(Program, SyntheticUsaImageEntersTheUsaAsiaEdition) {
  kstest::TempDir dir;
  kstest::MakeImage(dir / "game/kestrune.bin", ksdisc::Release::Usa);
  std::string out;
  kstest::RunCommand("cd '" + dir.path() + "' && env -u KS_DISC_IMAGE -u KS_REGION KS_DEPLOY_DIR='" + dir.path() +
                         "' KS_SMOKE=1 timeout 5 " + Program(),
                     &out);
  EXPECT_NE(out.find("PC_RegionMain: region USA/ASIA ('" + dir.path() + "/game/kestrune.bin')"), std::string::npos)
      << out;
}

}  // namespace
