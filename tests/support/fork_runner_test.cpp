// The runner's own behaviour, seen from outside: this program runs itself on
// a probe test that leaves a folder behind and ends the process without
// unwinding, as a test that reaches the game's exit paths does.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/support/test_support.h"

namespace {

TEST(DISABLED_RunnerProbe, LeavesAFolderAndExits) {
  kstest::TempDir* dir = new kstest::TempDir;  // never destroyed: the process ends first
  kstest::WriteFile(*dir / "left.bin", std::string(4096, 'x'));
  std::exit(0);
}

TEST(ForkRunner, RemovesWhatATestLeftInItsTemporaryFolder) {
  kstest::TempDir outer;
  const std::string self = kstest::BuildDir() + "/tests/support/test_support_runner";
  std::string out;
  const int rc = kstest::RunCommand("TMPDIR=" + outer.path() + " " + self +
                                        " --gtest_also_run_disabled_tests --gtest_filter='DISABLED_RunnerProbe.*'",
                                    &out);
  ASSERT_EQ(rc, 0) << out;
  ASSERT_NE(out.find("1 passed"), std::string::npos) << out;
  EXPECT_TRUE(std::filesystem::is_empty(outer.path())) << "the probe's folder is still under " << outer.path();
}

}  // namespace
