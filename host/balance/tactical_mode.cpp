// Tactical Mode's flag and its switch from a loaded save. The balance
// patches themselves are a default until Tactical Mode lands: the original
// balance stays.
#include "host/balance/tactical_mode.h"

#include <cstdio>
#include <cstring>

#include "host/platform/platform.h"
#include "host/start/card.h"
#include "logic/core/game_state.h"

namespace KS_EDITION_NS {

s32 gTacticalMode = 0;

namespace {

constexpr long kMarkerAt = 68;
constexpr u8 kTacticalMarker = 'T';
constexpr std::size_t kPathBytes = 4096;

// The mode before a save's marker switched it, while a load is under way; -1 otherwise.
s32 gModeBeforeLoad = -1;

void SetTacticalMode(s32 on) {
  if ((gTacticalMode != 0) == (on != 0)) return;
  gTacticalMode = on;
  PC_ApplyBalance();
}

// Byte 68 of the save file in the current save folder; 0 when the file is
// missing, unreadable or too short.
u8 ReadSaveMarker() {
  const char* colon = std::strchr(kSaveFileName, ':');
  char path[kPathBytes];
  const int n = std::snprintf(path, sizeof path, "%s/%s", PC_ResolveSaveDir(), colon ? colon + 1 : kSaveFileName);
  if (n < 0 || static_cast<std::size_t>(n) >= sizeof path) return 0;
  std::FILE* f = platform::OpenInputFile(path, platform::InputKind::RegularFile);
  if (!f) return 0;
  u8 marker = 0;
  if (std::fseek(f, kMarkerAt, SEEK_SET) != 0 || std::fread(&marker, 1, 1, f) != 1) marker = 0;
  std::fclose(f);
  return marker;
}

}  // namespace

void PC_InitTacticalMode() {}
void PC_ApplyBalance() {}

void PC_LoadTacticalFromSave() {
  PC_HoldSaveDir(1);
  const u8 marker = ReadSaveMarker();
  if (gModeBeforeLoad < 0) gModeBeforeLoad = gTacticalMode;
  SetTacticalMode(marker == kTacticalMarker ? 1 : 0);
}

void PC_FinishTacticalLoad(int loaded) {
  if (gModeBeforeLoad >= 0 && !loaded) SetTacticalMode(gModeBeforeLoad);
  gModeBeforeLoad = -1;
  PC_HoldSaveDir(0);
}

int PC_AtTitle() { return gState.primary == 51 ? 1 : 0; }

}  // namespace KS_EDITION_NS
