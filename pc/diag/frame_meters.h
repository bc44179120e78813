// The frame-time and FPS meters, the idle sleep through which VSync waits,
// and the KS_DEBUG_MENU jump from the title into the debug menu.
#pragma once

#include "base/edition.h"
#include "base/types.h"

namespace KS_EDITION_NS {

struct FrameTimeMeter {
  double frameStartMs;  // clock at the previous tick; 0 before the first
  double idleMs;        // slept since the previous tick
  double idleTotalMs;
  double workTotalMs;
  u32 frames;           // measured since the last report
  int mode;             // count of the previous tick
  int debugMenuSwitch;  // -1 unread, then 0 or 1
  int frameTimeSwitch;
};

struct FpsMeter {
  u32 windowStartTicks;  // 0 before the first call
  int calls;
  int mode;
  int fpsSwitch;  // -1 unread, then 0 or 1
};

extern FrameTimeMeter gFrameTimeMeter;
extern FpsMeter gFpsMeter;

// First per-field hook of VSync, with VSync's count unchanged.
void PC_FrameTimeTick(int count);
// VSync's only sleep; the frame-time meter counts it as idle time.
void PC_IdleSleep(u32 ms);
// Last per-field hook of VSync.
void PC_FpsTick(int count);

}  // namespace KS_EDITION_NS
