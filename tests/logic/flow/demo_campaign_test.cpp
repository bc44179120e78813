// The demo campaign played end to end through the pad, in both editions, from
// the input script beside this file (demo_campaign.script): the title, a new
// game, the scenes, the battles won and lost, and what a player would check
// on the way. Lines marked "won:" or "lost:" belong to one road; the rest to
// both.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "host/start/pad.h"
#include "logic/core/display_buffers.h"
#include "logic/core/game_object.h"
#include "logic/core/game_state.h"
#include "logic/text/text_window.h"
#include "logic/text/windows.h"
#include "tests/logic/saves/save_fixture.h"
#include "tests/support/screen_harness.h"

#define DemoCampaign KS_EDITION_NAME(DemoCampaign)

namespace KS_EDITION_NS {
namespace {

struct Button {
  const char* name;
  u32 bits;
};
constexpr Button kButtons[] = {{"up", 0x1000},     {"down", 0x4000}, {"left", 0x8000},   {"right", 0x2000},
                               {"circle", 0x20},   {"cross", 0x40},  {"square", 0x80},   {"triangle", 0x10},
                               {"start", 0x800},   {"select", 0x100}, {"l1", 0x4},       {"r1", 0x8}};

// What stands at a screen when nothing of an earlier one is left: live
// objects, open windows and the frame's quads.
struct Resting {
  int objects = 0, windows = 0, quads = 0;
};

Resting Measure() {
  Resting r;
  for (const GameObject& o : ObjectPool) {
    if (o.kind == 0) continue;
    ++r.objects;
    r.windows += o.kind == KIND_LIST_WINDOW || o.kind == KIND_OWNED_WINDOW || o.kind == KIND_CLOSING_WINDOW;
  }
  r.quads = gPrimCount;
  return r;
}

bool TextWindowOpen() {
  return std::any_of(std::begin(ObjectPool), std::end(ObjectPool),
                     [](const GameObject& o) { return o.kind == KIND_TEXT_WINDOW; });
}

class Campaign {
 public:
  Campaign(ScreenHarness& h, std::string road) : h_(h), road_(std::move(road)) {}

  // Runs the script; each failed line adds a failure naming it.
  void Run(const std::string& path) {
    std::ifstream in(path);
    ASSERT_TRUE(in) << "cannot read " << path;
    std::string line;
    for (int n = 1; std::getline(in, line); ++n) {
      if (const auto hash = line.find('#'); hash != std::string::npos) line.resize(hash);
      std::istringstream words(line);
      std::string first;
      if (!(words >> first)) continue;
      if (first.back() == ':') {
        if (first != road_ + ":") continue;
        if (!(words >> first)) continue;
      }
      where_ = path.substr(path.rfind('/') + 1) + ":" + std::to_string(n) + " (" + road_ + ")";
      if (!Do(first, words)) return;
    }
  }

 private:
  static u32 Buttons(const std::string& names) {
    u32 bits = 0;
    std::istringstream in(names);
    std::string name;
    while (std::getline(in, name, '+'))
      for (const Button& b : kButtons)
        if (name == b.name) bits |= b.bits;
    return bits;
  }

  long Value(const std::string& what) const {
    if (what == "primary") return static_cast<long>(gState.primary);
    if (what == "map") return gState.mapNum;
    if (what == "scene") return gState.scene;
    if (what == "winner") return static_cast<long>(gState.outcome);
    if (what == "gold") return gState.gold;
    if (what == "focus") return focusWindow;
    ADD_FAILURE() << where_ << ": unknown value " << what;
    return -1;
  }

  // Runs a frame; with `reading`, circle is pressed every other frame while
  // a text window is open, as a player reading on.
  void Frame(bool reading) {
    if (reading && TextWindowOpen() && (h_.frame() & 1) == 0) h_.Press(PAD_CIRCLE);
    const u32 before = gState.primary;
    h_.RunFrames(1);
    if (getenv("KS_CAMPAIGN_TRACE") && gState.primary != before)
      std::fprintf(stderr, "[campaign] frame %d: primary %u -> %u (map %d, scene %d)\n", h_.frame(), before,
                   gState.primary, gState.mapNum, gState.scene);
  }

  bool Do(const std::string& command, std::istringstream& words) {
    std::string a, b;
    long n = 0, limit = 0;
    if (command == "frames" && words >> n) {
      for (long i = 0; i < n; ++i) Frame(false);
      return true;
    }
    if (command == "press" && words >> a) {
      h_.Press(Buttons(a));
      Frame(false);
      return true;
    }
    std::string buttons;
    if (command == "tap" && !(words >> buttons)) buttons = "?";
    if ((command == "until" || command == "read" || command == "tap") && words >> a >> n >> limit) {
      for (long i = 0; i < limit; ++i) {
        if (command == "tap" && i % 8 == 0) h_.Press(Buttons(buttons));
        Frame(command == "read");
        if (Value(a) == n) return true;
      }
      ADD_FAILURE() << where_ << ": " << a << " is " << Value(a) << ", not " << n << ", after " << limit << " frames";
      return false;
    }
    if (command == "expect" && words >> a >> b >> n) {
      const long v = Value(a);
      const bool ok = b == "==" ? v == n : b == ">=" ? v >= n : b == ">" ? v > n : b == "<" ? v < n : false;
      EXPECT_TRUE(ok) << where_ << ": " << a << " is " << v << ", expected " << b << " " << n;
      return true;
    }
    if (command == "rest" && words >> a >> b) {
      const Resting now = Measure();
      if (a == "mark") {
        marks_[b] = now;
        return true;
      }
      const Resting& was = marks_[b];
      EXPECT_EQ(now.objects, was.objects) << where_ << ": live objects against mark " << b;
      EXPECT_EQ(now.windows, was.windows) << where_ << ": open windows against mark " << b;
      EXPECT_EQ(now.quads, was.quads) << where_ << ": quads of the frame against mark " << b;
      return true;
    }
    ADD_FAILURE() << where_ << ": cannot read the line";
    return false;
  }

  ScreenHarness& h_;
  std::string road_;
  std::string where_;
  std::map<std::string, Resting> marks_;
};

std::string ScriptPath() { return kstest::SourceDir() + "/tests/logic/flow/demo_campaign.script"; }

class DemoCampaign : public ::testing::TestWithParam<const char*> {
 protected:
  savetest::SaveFolder folder;  // before the harness: the boot resolves the save folder
  // The movies carry a few frames each, enough to be skipped or to end.
  ScreenHarness h{kJapanese ? ksdisc::Release::Japan : ksdisc::Release::Usa, 8};
};

TEST_P(DemoCampaign, PlaysThroughThePadFromTheTitle) {
  h.Reset();
  h.Enter(10);  // the opening movies, as the boot leaves them
  Campaign c(h, GetParam());
  c.Run(ScriptPath());
}

INSTANTIATE_TEST_SUITE_P(Roads, DemoCampaign, ::testing::Values("won", "lost"));

}  // namespace
}  // namespace KS_EDITION_NS
