// What the camp and town screen tests share: the screen harness on the
// edition's demo disc, reset before each test, and ways to wait for a list
// and find recorded calls.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/edition.h"
#include "logic/core/game_state.h"
#include "logic/flow/main_loop.h"
#include "logic/text/windows.h"
#include "tests/support/screen_harness.h"

namespace KS_EDITION_NS {
namespace towntest {

class ScreenTest : public ::testing::Test {
 protected:
  ScreenHarness h;

  void SetUp() override { h.Reset(); }

  // Until list window `window` takes the answers (focused and open), and
  // one frame more, so that the answer word has taken up the new focus
  // (an answer handed over before that is dropped).
  bool RunUntilList(int window, int maxFrames = 300) {
    if (!h.RunUntil([window] { return focusWindow == window && ActiveWindowLine(window) != 0; }, maxFrames))
      return false;
    h.RunFrames(1);
    return true;
  }
  // Chooses `line` of list window `window` (0xFF: cancels it) once it takes
  // answers, and two frames more.
  bool Choose(int window, int line) {
    if (!RunUntilList(window)) {
      ADD_FAILURE() << "window " << window << " never took the focus (focus " << focusWindow << ")";
      return false;
    }
    h.Answer(window, line);
    h.RunFrames(2);
    return true;
  }
  // Until a call with exactly this text has been recorded.
  bool RunUntilCall(const std::string& call, int maxFrames = 300) {
    return h.RunUntil([&] { return FrameOf(call) >= 0; }, maxFrames);
  }
  // The frame of the nth recorded call with exactly this text; -1 when none.
  int FrameOf(const std::string& call, int nth = 1) const {
    for (const ScreenHarness::Call& c : h.calls())
      if (c.text == call && --nth == 0) return c.frame;
    return -1;
  }
  int Count(const std::string& call) const {
    int n = 0;
    for (const ScreenHarness::Call& c : h.calls()) n += c.text == call;
    return n;
  }
  std::string LastOpened(int window) const {
    std::string last;
    const std::string prefix = "OpenWindow(" + std::to_string(window) + ",";
    for (const std::string& c : h.CallsNamed("OpenWindow"))
      if (c.compare(0, prefix.size(), prefix) == 0) last = c;
    return last;
  }
  // Runs until the primary state is no longer `primary`; the frame it changed in.
  int RunWhileState(u32 primary, int maxFrames = 600) {
    h.RunUntil([primary] { return gState.primary != primary; }, maxFrames);
    return h.frame() - 1;
  }
};

// Puts `handler` on a state the game uses, for one test (each test runs in
// a process of its own; the destructor puts the game's handler back).
class StateStandIn {
 public:
  StateStandIn(u32 state, StateHandler handler) : state_(state), saved_(PrimaryStateTable[state]) {
    PrimaryStateTable[state] = handler;
  }
  ~StateStandIn() { PrimaryStateTable[state_] = saved_; }
  StateStandIn(const StateStandIn&) = delete;
  StateStandIn& operator=(const StateStandIn&) = delete;

 private:
  u32 state_;
  StateHandler saved_;
};

}  // namespace towntest
}  // namespace KS_EDITION_NS
