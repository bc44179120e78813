/*
 * Paces the main loop and runs the per-field services. VSync keeps a fractional millisecond
 * deadline and adds one field period per waited field, divided by the battle speed. It sleeps the
 * whole milliseconds left, then drives the XA pump, audio and diagnostic hooks. The speed is 1 or
 * 2 and is changed by new presses of two extension buttons.
 */
#include "host/start/vsync.h"

#include "host/gpu/trace.h"
#include "host/platform/clock.h"
#include "host/present/overlay_hooks.h"
#include "host/present/present.h"
#include "host/present/window.h"
#include "host/sound/ss_audio.h"
#include "host/start/game_reads.h"
#include "host/start/xa_pump.h"

namespace KS_EDITION_NS {

VSyncState gVSync;
s32 BattleSpeed = 1;
u32 gPrevExtBits;

namespace {

constexpr u32 kExtSlower = 1u << 0;  // pad bit 16
constexpr u32 kExtFaster = 1u << 1;  // pad bit 17

}  // namespace

int VSync(int mode) {
  // Start-up runs once, even when the first call is a mode < 0 query.
  if (!gVSync.started) {
    gVSync.started = 1;
    gVSync.deadline = platform::TicksMs();
    gVSyncLangPackStart();
    gVSyncTacticalStart();
  }
  if (mode < 0) return static_cast<int>(gVSync.count);
  const int fields = mode > 0 ? mode : 1;

  gVSyncFrameTimeTick(mode);
  PumpEvents();
  PC_ResetBattleSpeed();
  const int speed = PC_BattleSpeedFactor();

  // The deadline is fractional, so whole-millisecond sleeps still keep the
  // long-run rate at exactly 59.94 (or 119.88) fields a second.
  const double period = VSYNC_FIELD_MS / speed * fields;
  const double now = platform::TicksMs();
  gVSync.deadline += period;
  // Example at double speed: the period is 8.34 ms. A deadline 8.9 ms ahead sleeps 8, and the
  // fraction stays in the deadline. A call 10 ms late only shortens the next wait.
  if (gVSync.deadline > now) {
    gVSyncIdleSleep(static_cast<u32>(gVSync.deadline - now));
  } else if (now - gVSync.deadline > period) {
    // More than one period late: drop the backlog instead of racing.
    gVSync.deadline = now;
  }
  gVSync.count += static_cast<u32>(fields);

  gVSyncFrameLogs();
  PC_PumpXa();
  AudioUpdate();
  PC_GpuTraceSetBattle(PC_IsBattleState());
  gVSyncSmokeCheck();
  gVSyncFpsTick(mode);
  return static_cast<int>(gVSync.count);
}

int PC_IsBattleState() {
  switch (gGamePrimaryState()) {
    case 3: case 23: case 27: case 30: case 31: return 1;
    default: return 0;
  }
}

int PC_BattleSpeedFactor() { return PC_IsBattleState() ? BattleSpeed : 1; }
int (*gPresentBattleSpeed)() = PC_BattleSpeedFactor;

void PC_UpdateBattleSpeed(u32 word) {
  const u32 ext = word >> 16;
  const u32 newly = ext & ~gPrevExtBits;
  // Stored before the battle and overlay checks, so a button held while those block it does not
  // count as new later.
  gPrevExtBits = ext;
  if (!PC_IsBattleState() || gOverlayIsOpen()) return;
  // If faster and slower are pressed together, speed 1 goes to 2 and straight back to 1 below, and
  // speed 2 drops to 1. Faster alone never passes 2.
  if (newly & kExtFaster) {
    if (BattleSpeed > 1) {
      if (newly & kExtSlower) BattleSpeed--;
      return;
    }
    BattleSpeed++;
  }
  if ((newly & kExtSlower) && BattleSpeed > 1) BattleSpeed--;
}

int PC_GetBattleSpeed() { return BattleSpeed; }

void PC_ResetBattleSpeed() {
  if (!PC_IsBattleState()) BattleSpeed = 1;
}

}  // namespace KS_EDITION_NS
