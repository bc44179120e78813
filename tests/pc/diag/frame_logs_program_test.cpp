// The logs of a whole smoke run of the built program on the demo discs.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "tests/support/test_support.h"
#include "tools/discbuilder/demo.h"

namespace {

constexpr const char* kFiles[] = {"ks_camera_target_full_watch_log_pc.csv", "ks_rand_seed_full_watch_log_pc.csv",
                                  "ks_ai_chain_pc.csv", "ks_camera_matrix_otz_pc.csv"};
constexpr const char* kTerrainHeader =
    "frame,primary,fieldDis,pitch,yaw,tileCount,otzMin,otzMax,otzMean,blackCount,trx,trz,h,rt22\n";

TEST(FrameLogsProgram, SmokeRunLeavesTheFiveLogsInTheWorkingFolder) {
  kstest::TempDir deploy;
  std::string err;
  ASSERT_TRUE(ksdisc::WriteDemoDeploy(deploy.path(), {ksdisc::Release::Usa, ksdisc::Release::Japan}, &err, /*movies=*/true,
                                      /*movieFrames=*/1))
      << err;
  for (const char* region : {"us", "jp"}) {
    SCOPED_TRACE(region);
    kstest::TempDir work;  // not the deployment folder: the files follow the working folder
    std::string out;
    const int status = kstest::RunCommand(
        "cd '" + work.path() + "' && env -u KS_DISC_IMAGE -u KS_SMOKE_LINGER KS_REGION=" + region +
            " KS_DEPLOY_DIR='" + deploy.path() +
            "' KS_SMOKE=1 KS_CAM_LOG=1 KS_RAND_LOG=1 KS_AI_LOG=1 KS_MTX_LOG=1 KS_TERRAIN_LOG=1 timeout 120 " +
            kstest::BuildDir() + "/kestrune",
        &out);
    ASSERT_EQ(status, 0) << out;
    // The smoke test counts VSync calls, and each call adds one row.
    const std::string done = "SMOKE: reached the title screen after ";
    const std::size_t at = out.find(done);
    ASSERT_NE(at, std::string::npos) << out;
    const long calls = std::stol(out.substr(at + done.size()));
    // The run ends at the title (primary 51): the last row of each log is the
    // exiting call's, flushed before the exit.
    for (const char* f : kFiles) {
      const std::string text = kstest::ReadFile(work / f);
      ASSERT_FALSE(text.empty()) << f;
      const std::size_t lastRow = text.rfind('\n', text.size() - 2) + 1;
      EXPECT_EQ(text.substr(text.find(',', lastRow) + 1, 3), "51,") << f << ": " << text.substr(lastRow);
      EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), calls + 1) << f;
    }
    EXPECT_EQ(kstest::ReadFile(work / "ks_terrain_otz_pc.csv"), kTerrainHeader);
    EXPECT_FALSE(kstest::FileExists(deploy / kFiles[0]));
  }
}

}  // namespace
