// The smoke test (KS_SMOKE): presses START at a fixed rhythm while the movie
// state runs, and ends the process once the title screen is reached (after a
// linger, which the 7200-field limit cuts short), or with status 1 when it has
// not been reached within 7200 fields.
#include "pc/diag/smoke_test.h"

#include <climits>
#include <cstdio>
#include <cstdlib>

#include "host/platform/switches.h"
#include "host/start/pad.h"
#include "host/start/vsync.h"
#include "logic/core/game_state.h"
#include "pc/diag/soak_run.h"

namespace KS_EDITION_NS {

namespace {

constexpr u32 kMovieState = 10;
constexpr u32 kTitleState = 51;
constexpr u32 kTimeoutFrames = 7200;

struct SmokeState {
  int on = -1;  // KS_SMOKE, read once for both hooks: a bad value is said once
  int pressCount = 0;
  u32 frames = 0;
  u32 titleFrame = 0;
  bool lingerRead = false;  // a negative linger is a value, not "unread"
  int linger = 0;
};

SmokeState gSmoke;

bool SmokeOn() {
  if (gSmoke.on < 0) gSmoke.on = ks::EnvSwitch("KS_SMOKE") ? 1 : 0;
  return gSmoke.on != 0;
}

[[noreturn]] void Pass() {
  fprintf(stderr, "SMOKE: reached the title screen after %u frames -- boot chain OK\n", gSmoke.titleFrame);
  std::exit(0);
}

}  // namespace

u32 PC_SmokePad() {
  if (!SmokeOn() || gState.primary != kMovieState) return 0;
  ++gSmoke.pressCount;
  // Eight calls pressed, eight released: START on calls 8..15, 24..31, ...
  return (static_cast<u32>(gSmoke.pressCount) << 8) & 0x800;
}

void PC_SmokeCheck() {
  if (!SmokeOn()) return;
  if (PC_SoakCheck()) return;  // a soak run ends on its clock, not at the title
  ++gSmoke.frames;
  if (gState.primary == kTitleState) {
    if (!gSmoke.lingerRead) {
      gSmoke.lingerRead = true;
      if (!ks::EnvValue("KS_SMOKE_LINGER")) {
        if (gSmoke.titleFrame == 0) gSmoke.titleFrame = gSmoke.frames;
        Pass();
      }
      gSmoke.linger = ks::EnvInt("KS_SMOKE_LINGER", INT_MIN, INT_MAX, 0);
    }
    u32 elapsed = 0;
    if (gSmoke.titleFrame == 0)
      gSmoke.titleFrame = gSmoke.frames;
    else
      elapsed = gSmoke.frames - gSmoke.titleFrame;
    if (elapsed >= static_cast<u32>(gSmoke.linger)) Pass();
  }
  if (gSmoke.frames > kTimeoutFrames) {
    if (gSmoke.titleFrame != 0) {
      // The title was reached: the limit only cuts the linger short.
      fprintf(stderr, "SMOKE: reached the title screen after %u frames -- boot chain OK (lingered until the %u-call limit)\n",
              gSmoke.titleFrame, kTimeoutFrames);
      std::exit(0);
    }
    fprintf(stderr, "SMOKE: TIMEOUT after %u frames (primary=%d) -- boot never reached the title\n", gSmoke.frames,
            static_cast<int>(gState.primary));
    std::exit(1);
  }
}

void (*gVSyncSmokeCheck)() = PC_SmokeCheck;
u32 (*gPadSmokeWord)() = PC_SmokePad;

}  // namespace KS_EDITION_NS
