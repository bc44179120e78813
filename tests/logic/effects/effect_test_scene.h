// What the effect tests share: an effect kind run on a small battle fixture
// through EffectRun (tools/fx/effect_run.h), frame by frame, with the
// frames kept for the test to read; and a look at the quads a frame linked.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "logic/core/display_buffers.h"
#include "tools/battlefixture/battle_fixture.h"
#include "tools/fx/effect_run.h"

namespace KS_EDITION_NS {

class EffectScene {
 public:
  // Loads the fixture (a plain 5 x 5 map with unit 1 in the middle unless
  // given) and starts the kind; a failure fails the test.
  explicit EffectScene(const EffectRunOptions& options, const std::string& fixture = kOneUnit) {
    if (!fixture_.Load(fixture)) {
      ADD_FAILURE() << fixture_.Error();
      return;
    }
    std::string error;
    if (!run_.Start(&fixture_, options, &error)) ADD_FAILURE() << error;
  }

  static EffectRunOptions Kind(int kind) {
    EffectRunOptions o;
    o.kind = kind;
    return o;
  }

  // Runs `n` frames; their records are appended to Frames().
  const EffectFrame& Run(int n = 1) {
    for (int i = 0; i < n; ++i) frames_.push_back(run_.Step());
    return frames_.back();
  }
  // Runs until the spawned object has ended, at most `limit` frames; the
  // frame it ended on, or -1.
  int RunToEnd(int limit) {
    while (!run_.Ended() && static_cast<int>(frames_.size()) < limit) Run();
    return run_.Ended() ? frames_.back().frame : -1;
  }
  // The first frame whose record passes `test`, or -1.
  template <class Test>
  int FirstFrame(Test test) const {
    for (const EffectFrame& f : frames_)
      if (test(f)) return f.frame;
    return -1;
  }
  // Frames (1-based) whose events include `event`, in order, repeated as often
  // as it happened.
  std::vector<int> FramesWith(const std::string& event) const {
    std::vector<int> out;
    for (const EffectFrame& f : frames_)
      for (const std::string& e : f.events)
        if (e == event) out.push_back(f.frame);
    return out;
  }
  int TotalQuads() const {
    int n = 0;
    for (const EffectFrame& f : frames_) n += f.quads;
    return n;
  }

  const std::vector<EffectFrame>& Frames() const { return frames_; }
  const EffectFrame& Frame(int n) const { return frames_.at(static_cast<std::size_t>(n - 1)); }
  BattleFixture& Fixture() { return fixture_; }
  EffectRun& Runner() { return run_; }
  GameObject* Unit(int id) { return fixture_.Unit(id) ? fixture_.Unit(id)->spriteObject : nullptr; }

  static constexpr const char* kOneUnit =
      "0 0 0 0 0\n"
      "0 0 0 0 0\n"
      "0 0 0@1 0 0\n"
      "0 0 0 0 0\n"
      "0 0 0 0 0\n";

 private:
  BattleFixture fixture_;
  EffectRun run_;
  std::vector<EffectFrame> frames_;
};

// The quads of the current frame from `from` on, in the order they were taken.
inline std::vector<const POLY_FT4*> QuadsFrom(int from) {
  std::vector<const POLY_FT4*> out;
  for (int i = from; i < gPrimCount; ++i) out.push_back(&gPrimBuffer->prims[i]);
  return out;
}

}  // namespace KS_EDITION_NS
