// The window module without a window system: the switches it reads, the
// handlers the options overlay calls, and the headless run.
#include <gtest/gtest.h>
#include <sched.h>

#include <SDL.h>

#include <string>

#include "base/edition.h"
#include "host/present/window.h"
#include "tests/support/test_support.h"

#define WindowSwitches KS_EDITION_NAME(WindowSwitches)

namespace KS_EDITION_NS {
namespace {

using kstest::ScopedEnv;

// The dummy video driver has no OpenGL, so the window cannot be created and
// the run is headless, but the switches have been read by then.
std::string OpenHeadless() {
  testing::internal::CaptureStderr();
  EXPECT_EQ(PC_GpuOpenWindow(320, 240, "Kestrune"), 0);
  EXPECT_EQ(PC_GpuHasWindow(), 0);
  return testing::internal::GetCapturedStderr();
}

TEST(WindowSwitches, ScaleIsTheLeadingNumberClampedToOneToEight) {
  struct Case {
    const char* value;
    s32 scale;
  } cases[] = {{nullptr, 2}, {"", 2}, {"3", 3}, {"0", 1}, {"-2", 1}, {"letters", 1}, {"12", 8},
               {"  4x", 4}, {"+5", 5}, {"8", 8}, {"1", 1}, {"99999999999999999999", 8}};
  for (const Case& c : cases) {
    ScopedEnv env("KS_SCALE", c.value);
    const std::string err = OpenHeadless();
    EXPECT_NE(err.find("PC_Gpu: could not open a window: "), std::string::npos) << err;
    s32 scale = 0;
    PC_GpuGetWindowSize(nullptr, nullptr, &scale);
    EXPECT_EQ(scale, c.scale) << (c.value ? c.value : "unset");
  }
}

TEST(WindowSwitches, FullscreenWhenTheFirstCharacterIsOne) {
  struct Case {
    const char* value;
    s32 fullscreen;
  } cases[] = {{"1", 1}, {"10", 1}, {"yes", 0}, {"0", 0}, {"", 0}, {nullptr, 0}, {" 1", 0}};
  for (const Case& c : cases) {
    ScopedEnv env("KS_FULLSCREEN", c.value);
    OpenHeadless();
    EXPECT_EQ(gGpuFullscreen, c.fullscreen) << (c.value ? c.value : "unset");
  }
}

TEST(WindowSwitches, NoDisplayMeansHeadlessWithTheDefaultScale) {
  ScopedEnv driver("SDL_VIDEODRIVER", "x11");
  ScopedEnv display("DISPLAY", nullptr);
  ScopedEnv wayland("WAYLAND_DISPLAY", nullptr);
  ScopedEnv scale("KS_SCALE", "5");
  const std::string err = OpenHeadless();
  EXPECT_NE(err.find("PC_Gpu: SDL video init failed (no display?): "), std::string::npos) << err;
  s32 w = -1, h = -1, s = -1;
  PC_GpuGetWindowSize(&w, &h, &s);
  EXPECT_EQ(s, 2);  // nothing was read
  EXPECT_EQ(w, 0);
  EXPECT_EQ(h, 0);
}

TEST(WindowSwitches, ScaleHandlerClampsAndRecordsTheWindowedSize) {
  struct Case {
    int n;
    s32 scale, width, height;
  } cases[] = {{0, 1, 320, 240}, {-3, 1, 320, 240}, {3, 3, 960, 720}, {9, 8, 2560, 1920}};
  for (const Case& c : cases) {
    PC_GpuSetWindowScale(c.n);
    s32 w, h, s;
    PC_GpuGetWindowSize(&w, &h, &s);
    EXPECT_EQ(s, c.scale) << c.n;
    EXPECT_EQ(w, c.width) << c.n;
    EXPECT_EQ(h, c.height) << c.n;
  }
  // Without a window only the flag changes.
  PC_GpuSetFullscreen(5);
  EXPECT_EQ(gGpuFullscreen, 1);
  PC_GpuSetFullscreen(0);
  EXPECT_EQ(gGpuFullscreen, 0);
}

TEST(WindowSwitches, CpuCountIsAtLeastOne) { EXPECT_GE(PC_GetCpuCount(), 1); }

// A process kept to one CPU (taskset, a container's CPU set) counts one, not
// every CPU of the machine: each counted CPU gets a band thread. The test
// runs in a process of its own, so the narrowed mask ends with it.
TEST(WindowSwitches, CpuCountFollowsTheAffinityMask) {
  cpu_set_t all;
  ASSERT_EQ(sched_getaffinity(0, sizeof all, &all), 0);
  int first = 0;
  while (!CPU_ISSET(first, &all)) ++first;
  cpu_set_t one;
  CPU_ZERO(&one);
  CPU_SET(first, &one);
  ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
  cpu_set_t now;
  ASSERT_EQ(sched_getaffinity(0, sizeof now, &now), 0);
  if (CPU_COUNT(&now) != 1) GTEST_SKIP() << "this system accepts an affinity mask but does not keep it";
  EXPECT_EQ(PC_GetCpuCount(), 1);
  ASSERT_EQ(sched_setaffinity(0, sizeof all, &all), 0);
  EXPECT_EQ(PC_GetCpuCount(), CPU_COUNT(&all));
}

}  // namespace
}  // namespace KS_EDITION_NS
