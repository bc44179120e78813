// The screen harness: runs a screen of the game headless, frame by frame,
// through the real main-loop pass, and records what it asks of the other
// subsystems. For edition tests only (ks_add_edition_test): it works on the
// copy of the edition the test file is compiled for.
//
//   ScreenHarness h;                     // this edition's demo disc, mounted
//   h.Reset();                           // boot and game reset, as at power-on
//   h.Enter(5);                          // primary state 5, set-up pending
//   h.RunFrames(3);
//   h.Answer(56, 2);                     // window 56 answers line 2
//   h.RunUntil([] { return gState.primary == 20; }, 200);
//   EXPECT_EQ(h.CallsNamed("OpenWindow"), ...);
//
// Frames: each RunFrames step is one MainLoopPass (return to the title, the
// state's handler, the frame end with every object) on the fake clock, so
// nothing sleeps. A test state of its own goes on a state the game leaves
// empty with UseState.
//
// Input: Answer and Cancel hand a list answer to the window-answer object,
// which publishes it in WindowAnswer during the next frame's object pass;
// the state handler of the frame after sees it. Press and Hold put buttons
// into the pad words right after the frame's pad read, so the objects of
// that frame and the state handler of the next frame see them (a press for
// one frame, a hold until Release).
//
// Recording: every service that reports to the service listener
// (logic/core/service_trace.h) lands in calls() as "Name(a,b,...)" or, for
// printers, "Name(a,b,...,\"text\")", with the frame it happened in. The
// kinds of objects that appeared in a slot land in spawned(): the pool is
// compared before the object pass, after it and at the end of the frame, so
// an object spawned by a state handler is seen even when it ends in its first
// run; one that an object spawns and that ends in the same pass is not.
// Disc loads are real: the demo disc is mounted and its data
// file loaded, so a load fills its buffer with the demo file's bytes.
//
// Text: with ReadInstantly(), before each frame any text window is freed and
// both text-window flags are set (tools/common/instant_reader.h), so
// conversations run through without typing or buttons.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "base/edition.h"
#include "editions/editions.h"
#include "host/start/disc_image.h"
#include "host/start/initial_data.h"
#include "host/start/initial_data_format.h"
#include "host/start/pad.h"
#include "logic/battle/battle_entry.h"
#include "logic/units/party_roster.h"
#include "logic/core/battle_units.h"
#include "logic/core/frame_trace.h"
#include "logic/core/game_object.h"
#include "logic/core/game_state.h"
#include "logic/flow/main_loop.h"
#include "logic/core/service_trace.h"
#include "logic/text/window_answer.h"
#include "logic/text/windows.h"
#include "tests/support/fake_clock.h"
#include "tests/support/test_support.h"
#include "tools/common/instant_reader.h"
#include "tools/discbuilder/demo.h"

namespace KS_EDITION_NS {

class ScreenHarness {
 public:
  struct Call {
    int frame;
    std::string text;
  };
  struct Spawn {
    int frame;
    int slot;
    u16 kind;
  };

  // Mounts the demo disc of `release` (by default this edition's own: USA
  // for the USA/Asia edition, Japan for the Japanese one) and loads the
  // edition's demo data file. A failure fails the test. With `movieFrames`
  // above 0 the disc carries the movie streams, that many frames each.
  explicit ScreenHarness(ksdisc::Release release = kJapanese ? ksdisc::Release::Japan : ksdisc::Release::Usa,
                         int movieFrames = 0) {
    std::string err;
    if (!ksdisc::WriteDemoDeploy(dir_.path(), {release}, &err, movieFrames > 0, movieFrames)) {
      ADD_FAILURE() << "demo deployment: " << err;
      return;
    }
    std::size_t count = 0;
    const ks::InitialDataGlobal* globals = InitialDataGlobals(&count);
    const std::string data = dir_ / ks::InitialDataFileName(static_cast<int>(kEdition));
    if (ks::LoadInitialDataFile(data.c_str(), kEdition, globals, count) <= 0) {
      ADD_FAILURE() << "demo data file " << data << " not applied";
      return;
    }
    FinishInitialData();
    image_ = dir_ / ImageName(release);
    if (!PC_OpenDiscImage(image_.c_str())) ADD_FAILURE() << "cannot mount " << image_;
    self_ = this;
    gServiceListener = OnService;
    gFrameStepListener = OnFrameStep;
  }

  ~ScreenHarness() {
    gServiceListener = nullptr;
    gFrameStepListener = nullptr;
    for (const SavedState& s : savedStates_) PrimaryStateTable[s.state] = s.handler;
    self_ = nullptr;
  }

  ScreenHarness(const ScreenHarness&) = delete;
  ScreenHarness& operator=(const ScreenHarness&) = delete;

  // Power-on: the game record, the roster and the units cleared, then the
  // boot state's one frame (graphics, font, sound banks, game reset), which
  // leaves the fixed objects in slots 0-4. The records start empty after it.
  // The game is then in the movie state, whose set-up clears the pool:
  // Enter the state under test before running frames.
  void Reset() {
    std::memset(&gState, 0, sizeof gState);
    std::memset(PartyRoster, 0, sizeof PartyRoster);
    std::memset(gBattleUnits, 0, sizeof gBattleUnits);
    focusWindow = 0;
    actionDone = 0;
    pressed_ = held_ = 0;
    RunFrames(1);
    if (gState.primary != 10) ADD_FAILURE() << "the boot ended in state " << gState.primary;
    Clear();
  }

  // The next frame runs `primary` from its set-up (secondary 0).
  void Enter(u32 primary) {
    gState.primary = primary;
    gState.secondary = gState.state3 = gState.state4 = 0;
  }

  // Puts `handler` on `primary` for the harness's lifetime. The state must be
  // one the game leaves empty, so no game screen is displaced.
  void UseState(u32 primary, StateHandler handler) {
    if (primary >= PRIMARY_STATE_COUNT || PrimaryStateTable[primary]) {
      ADD_FAILURE() << "state " << primary << " is not free for a test state";
      return;
    }
    savedStates_.push_back({primary, PrimaryStateTable[primary]});
    PrimaryStateTable[primary] = handler;
  }

  void RunFrames(int n) {
    for (int i = 0; i < n; ++i) RunFrame();
  }

  // Runs frames until `done` holds after a frame; false (and a test
  // failure) when it still does not after `maxFrames`.
  bool RunUntil(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
      RunFrame();
      if (done()) return true;
    }
    ADD_FAILURE() << "not reached after " << maxFrames << " frames (primary " << gState.primary << ")";
    return false;
  }

  // Takes every text window as read before each frame from now on.
  void ReadInstantly(bool on = true) { instantReader_ = on; }

  void Answer(int windowId, int line) { pendingWindowAnswer = static_cast<u16>(windowId << 8 | line); }
  void Cancel(int windowId) { Answer(windowId, 0xFF); }
  void Press(u32 buttons) { pressed_ |= buttons; }
  void Hold(u32 buttons) { held_ |= buttons; }
  void Release(u32 buttons) { held_ &= ~buttons; }

  int frame() const { return frame_; }
  const std::vector<Call>& calls() const { return calls_; }
  const std::vector<Spawn>& spawned() const { return spawned_; }

  // The recorded calls' texts, all or those of one service.
  std::vector<std::string> CallTexts() const {
    std::vector<std::string> out;
    for (const Call& c : calls_) out.push_back(c.text);
    return out;
  }
  std::vector<std::string> CallsNamed(const std::string& name) const {
    std::vector<std::string> out;
    for (const Call& c : calls_)
      if (c.text.compare(0, name.size() + 1, name + "(") == 0) out.push_back(c.text);
    return out;
  }
  std::vector<u16> SpawnedKinds() const {
    std::vector<u16> out;
    for (const Spawn& s : spawned_) out.push_back(s.kind);
    return out;
  }

  // Forgets what was recorded so far.
  void Clear() {
    calls_.clear();
    spawned_.clear();
  }

  const std::string& image() const { return image_; }
  kstest::FakeClock& clock() { return clock_; }

 private:
  struct SavedState {
    u32 state;
    StateHandler handler;
  };

  static const char* ImageName(ksdisc::Release r) {
    switch (r) {
      case ksdisc::Release::Usa: return "game/kestrune-demo-usa.bin";
      case ksdisc::Release::Asia: return "game/kestrune-demo-asia.bin";
      case ksdisc::Release::Japan: return "game/kestrune-demo-japan.bin";
    }
    return "";
  }

  void RunFrame() {
    if (instantReader_) ReadTextInstantly();
    MainLoopPass();
    ScanSpawns();
    ++frame_;
  }

  // Records the slots whose kind changed to a live one since the last scan.
  void ScanSpawns() {
    for (int i = 0; i < OBJECT_POOL_SIZE; ++i) {
      const u16 k = ObjectPool[i].kind;
      if (k != 0 && k != kinds_[i]) spawned_.push_back({frame_, i, k});
      kinds_[i] = k;
    }
  }

  static void OnService(const ServiceCall& call) {
    if (!self_) return;
    std::string text = std::string(call.name) + "(";
    for (int i = 0; i < call.argCount; ++i) text += (i ? "," : "") + std::to_string(call.args[i]);
    if (call.text) text += std::string(call.argCount ? "," : "") + "\"" + call.text + "\"";
    text += ")";
    self_->calls_.push_back({self_->frame_, text});
  }

  // Right after the frame's pad read: the injected buttons join the words
  // the screens poll (the gated copies only while input is not locked).
  static void OnFrameStep(const char* step) {
    if (!self_) return;
    if (std::strcmp(step, "RunObjects") == 0 || std::strcmp(step, "RunDecoderObject") == 0) self_->ScanSpawns();
    if (std::strcmp(step, "UpdateMapCamera") != 0) return;
    const u32 pressed = self_->pressed_, held = self_->held_ | pressed;
    gPadPressed |= pressed;
    gPadHeld |= held;
    if (!gInputLocked) {
      gGatedPadPressed |= pressed;
      gGatedPadHeld |= held;
    }
    self_->pressed_ = 0;
  }

  static inline ScreenHarness* self_ = nullptr;
  kstest::TempDir dir_;
  kstest::FakeClock clock_;
  std::string image_;
  std::vector<Call> calls_;
  std::vector<Spawn> spawned_;
  std::vector<SavedState> savedStates_;
  u16 kinds_[OBJECT_POOL_SIZE] = {};
  int frame_ = 0;
  u32 pressed_ = 0;
  u32 held_ = 0;
  bool instantReader_ = false;
};

}  // namespace KS_EDITION_NS
