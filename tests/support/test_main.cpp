// Test programs run headless by default: no window system, no sound card.
// A test that needs a real window sets SDL_VIDEODRIVER itself.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "logic/flow/view_watch_entries.h"
#include "tests/support/fork_runner.h"

namespace {

// In the checked builds every test runs under the view watch of both
// editions: a record written through another view than its kind's (or one
// sharing its layout) fails the test with a line naming the kinds and views.
// KS_VIEW_WATCH=0 leaves it off, to measure what it costs.
class ViewWatch : public testing::EmptyTestEventListener {
 public:
  static bool Wanted() {
    const char* off = std::getenv("KS_VIEW_WATCH");
    return us::ViewCheckBuilt() && !(off && std::strcmp(off, "0") == 0);
  }

 private:
  void OnTestStart(const testing::TestInfo&) override {
    us::StartViewWatch();
    jp::StartViewWatch();
  }
  void OnTestEnd(const testing::TestInfo&) override {
    us::EndViewWatch(Report);
    jp::EndViewWatch(Report);
  }
  static void Report(const char* line) { ADD_FAILURE() << "object views: " << line; }
};

}  // namespace

int main(int argc, char** argv) {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  setenv("ALSOFT_DRIVERS", "null", 0);
  setenv("KS_TEST_SOURCE_DIR", KS_TEST_SOURCE_DIR, 0);
  setenv("KS_TEST_BUILD_DIR", KS_TEST_BUILD_DIR, 0);
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  testing::InitGoogleTest(&argc, argv);
  if (ViewWatch::Wanted()) testing::UnitTest::GetInstance()->listeners().Append(new ViewWatch);
  if (kstest::ShouldForkEachTest()) return kstest::RunEachTestForked();
  return RUN_ALL_TESTS();
}
