// Test programs run headless by default: no window system, no sound card.
// A test that needs a real window sets SDL_VIDEODRIVER itself.
#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/support/fork_runner.h"

int main(int argc, char** argv) {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  setenv("ALSOFT_DRIVERS", "null", 0);
  setenv("KS_TEST_SOURCE_DIR", KS_TEST_SOURCE_DIR, 0);
  setenv("KS_TEST_BUILD_DIR", KS_TEST_BUILD_DIR, 0);
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  testing::InitGoogleTest(&argc, argv);
  if (kstest::ShouldForkEachTest()) return kstest::RunEachTestForked();
  return RUN_ALL_TESTS();
}
