// The per-field CSV logs of camera, random seed, enemy-AI chain, camera
// matrix and terrain, each written only when its own variable is set (any
// value, even empty or "0"). Files go to the working folder.
#pragma once

#include <cstddef>
#include <cstdio>

#include "base/edition.h"
#include "logic/core/game_object.h"

namespace KS_EDITION_NS {

// One log: a switch read once, a file created lazily, the header written
// once, then one row per VSync with a flush after each.
struct DiagCsvWriter {
  const char* variable;
  const char* fileName;
  const char* header;
  std::size_t headerSize;  // without a terminating zero
  int on;                  // -1 until read, then 0 or 1
  FILE* file;              // null until created; never closed
};

// In the order PC_DumpFrameLogs handles them.
enum FrameLog { kCameraLog, kRandLog, kAiLog, kMatrixLog, kTerrainLog, kFrameLogCount };
extern DiagCsvWriter gFrameLogs[kFrameLogCount];
// -1 until the switches are read, then 1 when any log is on, else 0.
extern int gFrameLogsAny;

// Called by VSync after it has advanced its field count. Reads the game's
// globals and changes none of them; reports nothing, also when a file cannot
// be created (it is tried again the next time).
void PC_DumpFrameLogs();

// Slot index 0..349 of a pointer to the start of a pool slot; -1 for null
// and for anything else (the spare dummy object, a pointer into a slot or
// outside the pool).
int PC_PoolSlotIndex(const GameObject* o);

}  // namespace KS_EDITION_NS
