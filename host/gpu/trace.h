// GPU trace recording and replay: the hooks that the graphics interface and
// the walker call.
#pragma once

#include "editions/edition.h"
#include "logic/core/types.h"

namespace KS_EDITION_NS {

// Decides once whether to record; called at the start of every LoadImage and DrawOTag.
void PC_GpuTraceArm();
// Appends one record while recording.
void PC_GpuTraceWrite(char op, const void* header, u32 hlen, const void* payload, u32 plen);
// Appends a 'P' record for a primitive of kinds 1-5 while recording.
void PC_GpuTraceWritePrim(u32 kind, const void* primitive);
// Appends the frame mark 'Z' while recording.
void PC_GpuTraceEndFrame();
// VSync reports whether a battle is running.
void PC_GpuTraceSetBattle(int flag);
// 1 while a trace is being replayed.
int PC_GpuTraceReplaying();

}  // namespace KS_EDITION_NS
