#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editions/edition.h"
#include "host/gpu/libgpu.h"
#include "logic/text/text_tables.h"
#include "logic/text/windows.h"
#include "tests/support/screen_harness.h"

namespace KS_EDITION_NS {
namespace {

constexpr int kTitleState = 51;
constexpr int kMenu = 52;

// The demo disc's title shows the interim menu box: entry 76 of the demo
// string table printed into a plain frame, window 52 focused, the cursor
// on the pad.
TEST(KS_EDITION_NAME(InterimTitle), MenuBoxFollowsThePad) {
  ScreenHarness h;
  h.Reset();
  h.Enter(kTitleState);
  h.RunFrames(2);
  const std::vector<std::string> want = {"OpenTextBox(52,0,0,112,72,104,124,0,3)",
                                         "PrintWindowText(16,12,12,2,0,\"#76\")", "OpenWindow(52,0,1,0,0,0,0)"};
  std::vector<std::string> calls;
  for (const std::string& c : h.CallTexts())
    if (c.rfind("OpenTextBox", 0) == 0 || c.rfind("PrintWindowText", 0) == 0 || c.rfind("OpenWindow", 0) == 0)
      calls.push_back(c);
  EXPECT_EQ(calls, want);
  // The demo's entry 76 is a three-line menu; its first letter is printed
  // inside the box's text place (word 516 on, below the frame's top row).
  ASSERT_NE(std::string(gStringTable[76]).find('\n'), std::string::npos);
  int ink = 0;
  for (int y = 12; y < 28; ++y)
    for (int x = 516; x < 520; ++x) ink += gVram[y * 1024 + x] != 0;
  EXPECT_GT(ink, 0);
  EXPECT_EQ(ActiveWindowLine(kMenu), 1);
  h.Press(0x4000);
  h.RunFrames(1);
  EXPECT_EQ(ActiveWindowLine(kMenu), 2);
  h.Press(0x1000);
  h.RunFrames(1);
  h.Press(0x1000);
  h.RunFrames(1);
  EXPECT_EQ(ActiveWindowLine(kMenu), 3);
  EXPECT_EQ(h.CallsNamed("IssueSoundCommand").size(), 3u);
}

}  // namespace
}  // namespace KS_EDITION_NS
