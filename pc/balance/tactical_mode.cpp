// Tactical Mode's flag: set at start-up from KS_TACTICAL, and switched to a
// loaded save's marker. Each change applies or restores the balance patches.
#include "host/balance/tactical_mode.h"

#include <climits>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "host/platform/platform.h"
#include "host/platform/switches.h"
#include "host/start/card.h"
#include "host/start/vsync.h"
#include "logic/core/game_state.h"
#include "logic/units/save_file.h"
#include "pc/balance/balance_patches.h"

namespace KS_EDITION_NS {

s32 gTacticalMode = 0;

namespace {

// The mode before a save's marker switched it, while a load is under way; -1 otherwise.
s32 gModeBeforeLoad = -1;

void SetTacticalMode(s32 on) {
  if ((gTacticalMode != 0) == (on != 0)) return;
  gTacticalMode = on;
  PC_ApplyBalance();
}

// Byte 68 of the save file in the current save folder; 0 when the file is
// missing, unreadable or too short. A path the system could not open whole
// is refused, never cut short to some other file.
u8 ReadSaveMarker() {
  const char* colon = std::strchr(kSaveFileName, ':');
  const std::filesystem::path path =
      std::filesystem::path(PC_ResolveSaveDir()) / (colon ? colon + 1 : kSaveFileName);
  if (path.native().size() >= PATH_MAX) {
    std::fprintf(stderr, "PC_Balance: the save path is longer than %d bytes -- read as a save without Tactical Mode\n",
                 PATH_MAX - 1);
    return 0;
  }
  std::FILE* f = platform::OpenInputFile(path.c_str(), platform::InputKind::RegularFile);
  if (!f) return 0;
  u8 marker = 0;
  if (std::fseek(f, HEADER_TACTICAL_BYTE, SEEK_SET) != 0 || std::fread(&marker, 1, 1, f) != 1) marker = 0;
  std::fclose(f);
  return marker;
}

}  // namespace

void PC_InitTacticalMode() {
  gTacticalMode = ks::EnvFirstCharOne("KS_TACTICAL") ? 1 : 0;
  PC_ApplyBalance();
  std::fprintf(stderr, "PC_Balance: Tactical Mode %s at startup\n", gTacticalMode ? "ON" : "OFF");
}

void (*gVSyncTacticalStart)() = PC_InitTacticalMode;

void PC_LoadTacticalFromSave() {
  PC_HoldSaveDir(1);
  const u8 marker = ReadSaveMarker();
  if (gModeBeforeLoad < 0) gModeBeforeLoad = gTacticalMode;
  SetTacticalMode(marker == TACTICAL_MARKER ? 1 : 0);
}

void PC_FinishTacticalLoad(int loaded) {
  if (gModeBeforeLoad >= 0 && !loaded) SetTacticalMode(gModeBeforeLoad);
  gModeBeforeLoad = -1;
  PC_HoldSaveDir(0);
}

int PC_AtTitle() { return gState.primary == 51 ? 1 : 0; }

}  // namespace KS_EDITION_NS
