// Defaults until trace recording and replay are built: nothing is recorded
// and no replay is running.
#include "host/gpu/trace.h"

namespace KS_EDITION_NS {

void PC_GpuTraceArm() {}
void PC_GpuTraceWrite(char, const void*, u32, const void*, u32) {}
void PC_GpuTraceWritePrim(u32, const void*) {}
void PC_GpuTraceEndFrame() {}
void PC_GpuTraceSetBattle(int) {}
int PC_GpuTraceReplaying() { return 0; }

}  // namespace KS_EDITION_NS
