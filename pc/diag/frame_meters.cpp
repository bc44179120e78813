/*
 * Per-field VSync hooks for timing. While KS_FRAME_TIME is set, PC_FrameTimeTick measures the time
 * between ticks, splits it into idle time recorded by PC_IdleSleep and work time, and prints
 * averages every 120 frames. While KS_FPS_LOG is set, PC_FpsTick prints VSync calls per second.
 * Each switch is read on first use and kept in its meter. PC_FrameTimeTick runs the KS_DEBUG_MENU
 * jump first, whether or not timing is on.
 */
#include "pc/diag/frame_meters.h"

#include <cstdio>

#include "host/platform/clock.h"
#include "host/platform/switches.h"
#include "host/start/vsync.h"
#include "logic/core/game_state.h"

namespace KS_EDITION_NS {

FrameTimeMeter gFrameTimeMeter = {0, 0, 0, 0, 0, 0, -1, -1};
FpsMeter gFpsMeter = {0, 0, 0, -1};
void (*gVSyncFrameTimeTick)(int count) = PC_FrameTimeTick;
void (*gVSyncIdleSleep)(u32 ms) = PC_IdleSleep;
void (*gVSyncFpsTick)(int count) = PC_FpsTick;

namespace {

constexpr u32 kFramesPerReport = 120;
constexpr u32 kTitlePrimary = 51;
constexpr u32 kDebugMenuPrimary = 98;

void DebugMenuJump() {
  FrameTimeMeter& m = gFrameTimeMeter;
  if (m.debugMenuSwitch < 0) m.debugMenuSwitch = ks::EnvSwitch("KS_DEBUG_MENU") ? 1 : 0;
  if (!m.debugMenuSwitch) return;
  // The title's step 2 counts its frames in state3; the jump comes once it
  // passes 90.
  if (gState.primary == kTitlePrimary && gState.secondary == 2 && static_cast<s32>(gState.state3) > 90) {
    gState.primary = kDebugMenuPrimary;
    gState.secondary = 0;
  }
}

}  // namespace

void PC_FrameTimeTick(int count) {
  DebugMenuJump();
  FrameTimeMeter& m = gFrameTimeMeter;
  if (m.frameTimeSwitch < 0) m.frameTimeSwitch = ks::EnvValue("KS_FRAME_TIME") ? 1 : 0;
  if (!m.frameTimeSwitch) return;

  const double now = platform::MonotonicMs();
  // The first tick only stamps the clock. Each later tick adds the previous frame, with the idle
  // time slept counted as idle and the rest counted as work.
  if (m.frameStartMs > 0) {
    m.frames++;
    m.idleTotalMs += m.idleMs;
    m.workTotalMs += now - m.frameStartMs - m.idleMs;
    if (m.frames >= kFramesPerReport) {
      const double work = m.workTotalMs / m.frames;
      const double idle = m.idleTotalMs / m.frames;
      // This is the frame rate if every frame took only its work time; 4 ms of work gives 250 fps.
      const double ceiling = work > 0 ? 1000.0 / work : 0.0;
      fprintf(stderr, "[frame] mode=%d speed=%d work=%.2f idle=%.2f ms/frame (work-only ceiling %.1f fps)\n", m.mode,
              PC_GetBattleSpeed(), work, idle, ceiling);
      m.workTotalMs = 0;
      m.idleTotalMs = 0;
      m.frames = 0;
    }
  }
  m.mode = count;
  m.idleMs = 0;
  m.frameStartMs = now;
}

void PC_IdleSleep(u32 ms) {
  // Sleep is counted as idle only once the first tick has read the switch as 1.
  if (gFrameTimeMeter.frameTimeSwitch == 1) {
    const double t0 = platform::MonotonicMs();
    platform::DelayMs(ms);
    gFrameTimeMeter.idleMs += platform::MonotonicMs() - t0;
    return;
  }
  platform::DelayMs(ms);
}

void PC_FpsTick(int count) {
  FpsMeter& m = gFpsMeter;
  if (m.fpsSwitch < 0) m.fpsSwitch = ks::EnvSwitch("KS_FPS_LOG") ? 1 : 0;
  if (!m.fpsSwitch) return;
  m.calls++;
  m.mode = count;
  // The first call only opens the window, although it is already counted in calls.
  if (m.windowStartTicks == 0) {
    m.windowStartTicks = platform::TicksMs();
    return;
  }
  const u32 elapsed = platform::TicksMs() - m.windowStartTicks;
  if (elapsed < 1000) return;
  fprintf(stderr, "[FPS] VSync() calls/sec=%.2f (mode=%d) window_ms=%u\n", m.calls * 1000.0 / elapsed, m.mode,
          elapsed);
  m.calls = 0;
  m.windowStartTicks = platform::TicksMs();
}

}  // namespace KS_EDITION_NS
