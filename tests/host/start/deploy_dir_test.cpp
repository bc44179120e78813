/*
 * Checks the order in which FindDeployDir picks the deployment folder: KS_DEPLOY_DIR when it is
 * set and not empty, copied unchanged; else the folder part of APPIMAGE; else the executable's own
 * folder.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "host/platform/deploy_dir.h"
#include "host/platform/platform.h"
#include "tests/support/test_support.h"

using kstest::ScopedEnv;

namespace {

// Maps a false return to "<fail>", so a refused buffer size can be told apart from any real path.
std::string Deploy(std::size_t size = 4096) {
  std::string buf(size, '\0');
  if (!FindDeployDir(buf.data(), size)) return "<fail>";
  return buf.c_str();
}

TEST(DeployDir, PrecedenceIsVariableThenAppImageThenExecutable) {
  ScopedEnv app("APPIMAGE", "/opt/apps/Kestrune.AppImage");
  {
    ScopedEnv d("KS_DEPLOY_DIR", "/srv/ks/");
    EXPECT_EQ(Deploy(), "/srv/ks/");  // copied as given
    EXPECT_EQ(Deploy(8), "<fail>");   // does not fit with its NUL
    EXPECT_EQ(Deploy(9), "/srv/ks/");
  }
  {
    ScopedEnv d("KS_DEPLOY_DIR", "");
    EXPECT_EQ(Deploy(), "/opt/apps");
  }
  // An APPIMAGE without a slash gives no folder, so the search falls through to the executable.
  ScopedEnv noSlash("APPIMAGE", "Kestrune.AppImage");
  char exe[PATH_MAX];
  ASSERT_TRUE(platform::SelfExePath(exe, sizeof exe));
  std::string exeDir(exe);
  // Cutting at the last slash drops the file name and keeps its folder without a trailing slash.
  exeDir.resize(exeDir.rfind('/'));
  EXPECT_EQ(Deploy(), exeDir);
}

}  // namespace
