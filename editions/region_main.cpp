/*
 * Picks a disc image and an edition, then hands control to that edition for good. PC_RegionMain
 * reserves the fixed console address ranges, fills discSlots either from KS_DISC_IMAGE alone or by
 * scanning the deployment folder's disc folders, and exports KS_DISC_ID_* for each slot filled. It
 * then chooses a slot from KS_DISC_ID and KS_REGION and boots it through the replaceable launcher,
 * or shows a fatal error. The error text reuses gDiscPathTried and the rejected KS_DISC_IMAGE
 * path. PC_LoadInitialData fills each edition's globals from its own data file.
 */
#include "editions/region_main.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "editions/editions.h"
#include "host/platform/deploy_dir.h"
#include "host/platform/platform.h"
#include "host/start/config.h"
#include "host/start/disc_probe.h"
#include "host/start/fatal_error.h"
#include "host/start/initial_data.h"
#include "host/start/initial_data_format.h"

namespace {

// Shown by the fatal error; stays "(unknown)" when no deployment folder is found.
char gDiscPathTried[4200] = "(unknown)";
char gRejectedImage[4200];
bool gImageRejected = false;

// Only logs the outcome; a refused or misplaced reservation does not stop start-up.
void ReserveFixedRange(std::uintptr_t address, std::size_t size, const char* label) {
  int err = 0;
  switch (platform::ReserveFixed(address, size, &err)) {
    case platform::ReserveOutcome::Granted:
      fprintf(stderr, "PC_Bootstrap: reserved %s at %p (%zu bytes)\n", label,
              reinterpret_cast<void*>(address), size);
      break;
    case platform::ReserveOutcome::Refused:
      fprintf(stderr,
              "PC_Bootstrap: could not reserve %s at %p (VirtualAlloc failed: %s) -- fixed scratch-buffer "
              "addresses in the game code will crash if used\n",
              label, reinterpret_cast<void*>(address), strerror(err));
      break;
    case platform::ReserveOutcome::Elsewhere:
      fprintf(stderr,
              "PC_Bootstrap: could not reserve %s at %p (got a different address) -- fixed scratch-buffer "
              "addresses in the game code will crash if used\n",
              label, reinterpret_cast<void*>(address));
      break;
  }
}

void ReserveConsoleRam() {
  ReserveFixedRange(0x80000000u, 0x200000, "PSX RAM range");
  ReserveFixedRange(0x1f800000u, 0x400, "PSX Scratchpad RAM");
}

// A non-empty KS_DISC_IMAGE is the only source: the folders are not scanned even when that image
// is rejected.
void SearchDiscs() {
  const char* image = getenv("KS_DISC_IMAGE");
  if (image && *image) {
    char serial[11];
    int slot = ProbeDiscImage(image, serial) ? SlotOfSerial(serial) : -1;
    // The slot takes the path only if it fits with its terminator; a longer path counts as
    // rejected.
    if (slot >= 0 && strlen(image) < sizeof discSlots[slot]) {
      memcpy(discSlots[slot], image, strlen(image) + 1);
    } else {
      fprintf(stderr, "PC_RegionMain: KS_DISC_IMAGE '%s' is not a recognized Kestrune disc\n", image);
      snprintf(gRejectedImage, sizeof gRejectedImage, "%s", image);
      gImageRejected = true;
    }
    return;
  }
  char dir[4096];
  if (!FindDeployDir(dir, sizeof dir)) return;
  for (const char* pattern : kDiscFolderPatterns) {
    char folder[4200];
    // A folder path that would be truncated is skipped, not scanned.
    if (snprintf(folder, sizeof folder, pattern, dir) >= static_cast<int>(sizeof folder)) continue;
    ScanDiscFolder(folder);
  }
}

[[noreturn]] void NoDisc(const char* reason) {
  char text[4400];
  int n = snprintf(text, sizeof text,
                   "%s\nPut your Kestrune .bin -- USA (SLUS-93120), Asia (SCPS-97305) or Japan (SLPM-99214) -- "
                   "in a \"game\" folder next to the executable (or right beside it), or set KS_DISC_IMAGE in "
                   "kestrune.ini.",
                   reason);
  // n is the length snprintf wanted, so n at or past the buffer size means the text was cut and
  // text + n would point past it.
  if (gImageRejected && n >= 0 && n < static_cast<int>(sizeof text)) {
    snprintf(text + n, sizeof text - n, "\n\nKS_DISC_IMAGE '%s' is set but is not a recognized Kestrune disc.",
             gRejectedImage);
  }
  ShowFatalError("Kestrune - no disc image found", text, gDiscPathTried);
}

// RunMainLoop never returns, so the USA/Asia calls are reached only for the other edition.
void LaunchEdition(ks::Edition edition, const char* discPath) {
  if (edition == ks::Edition::Japan) {
    jp::PC_Bootstrap(discPath);
    jp::RunMainLoop();
  }
  us::PC_Bootstrap(discPath);
  us::RunMainLoop();
}

EditionLauncher gLauncher = LaunchEdition;

// Japan's slot runs the Japanese edition; the USA and Asia slots both run UsaAsia.
[[noreturn]] void Boot(int slot) {
  setenv("KS_DISC_BOOTED", kReleaseSerials[slot], 1);
  const ks::Edition edition = slot == kSlotJapan ? ks::Edition::Japan : ks::Edition::UsaAsia;
  fprintf(stderr, "PC_RegionMain: region %s ('%s')\n", ks::EditionName(edition), discSlots[slot]);
  gLauncher(edition, discSlots[slot]);
  exit(0);  // a launcher never returns; stop here should one do so
}

}  // namespace

// A null launcher restores LaunchEdition.
void PC_SetEditionLauncher(EditionLauncher launcher) { gLauncher = launcher ? launcher : LaunchEdition; }

bool PC_GpuReplayRequested() {
  const char* replay = getenv("KS_GPU_REPLAY");
  return replay && *replay;
}

int PC_RegionMain(int, char**) {
  // A replay request runs the USA edition's trace replay and exits with its status before any
  // configuration or disc search.
  if (PC_GpuReplayRequested()) exit(us::PC_GpuTraceReplay(getenv("KS_GPU_REPLAY")));

  PC_ConfigOnce();
  ReserveConsoleRam();
  char dir[4096];
  if (FindDeployDir(dir, sizeof dir)) snprintf(gDiscPathTried, sizeof gDiscPathTried, "%s/game", dir);
  SearchDiscs();
  static const char* const kIdVars[kSlotCount] = {"KS_DISC_ID_US", "KS_DISC_ID_ASIA", "KS_DISC_ID_JP"};
  for (int i = 0; i < kSlotCount; ++i) {
    if (discSlots[i][0]) setenv(kIdVars[i], kReleaseSerials[i], 1);
  }

  // With KS_DISC_ID set to the Asia serial, Asia is preferred over USA; otherwise USA over Asia.
  // Example: Asia and Japan discs, no KS_REGION gives the Asia slot, with a note that a Japanese
  // disc was also found.
  const bool u = discSlots[kSlotUsa][0], a = discSlots[kSlotAsia][0], j = discSlots[kSlotJapan][0];
  const char* id = getenv("KS_DISC_ID");
  int candidate = -1;
  if (id && strcmp(id, "SCPS-97305") == 0) candidate = a ? kSlotAsia : (u ? kSlotUsa : -1);
  else candidate = u ? kSlotUsa : (a ? kSlotAsia : -1);
  const char* region = getenv("KS_REGION");
  // Only the first letter counts, in any case: "Japan" and "JP" both give 'j'.
  const char r = region && *region ? static_cast<char>(tolower(static_cast<unsigned char>(region[0]))) : 0;

  if (r == 'j') {
    if (j) Boot(kSlotJapan);
    NoDisc("KS_REGION=jp is set but no Japanese disc was found.");
  }
  if (candidate >= 0) {
    if (r != 'u' && j) {
      fprintf(stderr,
              "PC_RegionMain: both regions' discs found -- using USA/Asia ('%s'). Set KS_REGION=jp "
              "(kestrune.ini or env) or switch via the in-game OPTIONS > DISC row for the Japanese game.\n",
              discSlots[candidate]);
    }
    Boot(candidate);
  }
  // Without a region letter, Japan is the fallback when no USA/Asia disc exists.
  if (r == 'u') NoDisc("KS_REGION=us is set but no USA/Asia disc was found.");
  if (j) Boot(kSlotJapan);
  NoDisc("No recognized disc image was found.");
}

// Loads UsaAsia then Japan; without a deployment folder the globals keep their current values and
// no edition's FinishInitialData runs.
void PC_LoadInitialData() {
  char dir[4096];
  if (!FindDeployDir(dir, sizeof dir)) {
    fprintf(stderr, "PC_InitialData: no deployment directory -- the editions' tables start at zero\n");
    return;
  }
  for (ks::Edition e : {ks::Edition::UsaAsia, ks::Edition::Japan}) {
    std::string path = std::string(dir) + "/" + ks::InitialDataFileName(static_cast<int>(e));
    std::size_t count = 0;
    const ks::InitialDataGlobal* g =
        e == ks::Edition::Japan ? jp::InitialDataGlobals(&count) : us::InitialDataGlobals(&count);
    ks::LoadInitialDataFile(path.c_str(), e, g, count);
    if (e == ks::Edition::Japan) jp::FinishInitialData();
    else us::FinishInitialData();
  }
}
