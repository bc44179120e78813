// VSync: the one place where the program waits. Paces the loop to 59.94
// fields a second (twice as fast in a battle at double speed), counts fields
// and runs the per-field services. Also the battle speed that two extra pad
// buttons change.
#pragma once

#include "base/edition.h"
#include "base/types.h"

namespace KS_EDITION_NS {

inline constexpr double VSYNC_FIELD_MS = 16.683350016683352;  // 1000 / 59.94

struct VSyncState {
  s32 started;      // set by the first VSync
  double deadline;  // ms on the tick clock at which the current wait ends
  u32 count;        // fields since start; wraps at 2^32
};

extern VSyncState gVSync;
extern s32 BattleSpeed;   // 1 or 2
extern u32 gPrevExtBits;  // extension bits of the previous PC_UpdateBattleSpeed

// mode < 0: the field count at once; 0 or 1: wait one field; n > 1: n fields.
// Returns the field count after the call.
int VSync(int mode);

// 1 in the primary states in which a battle runs (3, 23, 27, 30, 31).
int PC_IsBattleState();
// BattleSpeed in a battle state, else 1.
int PC_BattleSpeedFactor();
// The battle-speed buttons (pad bits 16 slower, 17 faster), on new presses only.
void PC_UpdateBattleSpeed(u32 word);
int PC_GetBattleSpeed();
// BattleSpeed back to 1 outside the battle states.
void PC_ResetBattleSpeed();

// The PC features VSync runs. They sit above the console library, which names
// them here; each is filled where its feature is defined (the meters, frame
// logs and smoke test in pc/diag, Tactical Mode's start-up in pc/balance, the
// language pack's start in pc/lang).
extern void (*gVSyncLangPackStart)();           // PC_LangPackVSyncHook
extern void (*gVSyncTacticalStart)();           // PC_InitTacticalMode
extern void (*gVSyncFrameTimeTick)(int count);  // PC_FrameTimeTick
extern void (*gVSyncIdleSleep)(u32 ms);         // PC_IdleSleep
extern void (*gVSyncFrameLogs)();               // PC_DumpFrameLogs
extern void (*gVSyncSmokeCheck)();              // PC_SmokeCheck
extern void (*gVSyncFpsTick)(int count);        // PC_FpsTick

}  // namespace KS_EDITION_NS
