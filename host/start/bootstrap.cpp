/*
 * Starts the edition on the PC: a graphics-trace replay that exits when one is asked for, then the
 * disc image mounted and checked, then the game window opened. Mounting opens the image and
 * rejects a size that is not a whole number of raw sectors. It then checks that the disc boots
 * this edition, telling a disc of the other region apart from any other wrong disc; each failure
 * goes to ShowFatalError with this edition's text. A mounted disc is reported on standard error,
 * with a warning for a release it does not recognize. A window that cannot open leaves the run
 * headless.
 */
#include <cstdio>
#include <cstdlib>

#include "base/edition.h"
#include "host/gpu/hires_vram.h"
#include "host/gpu/trace.h"
#include "host/platform/switches.h"
#include "host/present/window.h"
#include "host/start/bootstrap.h"
#include "host/start/disc_image.h"
#include "host/start/fatal_error.h"

namespace KS_EDITION_NS {

namespace {

// The native output size; the window scale and the internal render scale multiply it.
constexpr s32 kNativeWidth = 320;
constexpr s32 kNativeHeight = 240;

// The texts that name this edition's releases.
struct BootTexts {
  const char* notFound;
  const char* wrongRegion;
  const char* wrongDisc;
  const char* unknownRelease;
};

constexpr BootTexts kUsaAsiaTexts = {
    "Could not open a game disc image.\n\nPut your Kestrune USA (SLUS-93120) / Asia (SCPS-97305) .bin file in a "
    "\"game\" folder next to the executable (or right beside it), or set the disc path via KS_DISC_IMAGE in "
    "kestrune.ini (or the environment).",
    "This is the JAPANESE Kestrune disc (SLPM-99214), but this build runs the USA/Asia game.\n\nSupply a Kestrune USA "
    "(SLUS-93120) or Asia (SCPS-97305) .bin, or use the Japanese-region build with this disc.",
    "This does not look like a Kestrune disc image: the boot executable signature is missing.\n\nUse a raw .bin dump "
    "of Kestrune USA (SLUS-93120) / Asia (SCPS-97305) -- not a different game or a .cue/.iso file.",
    "PC_Bootstrap: WARNING: this disc boots like Kestrune USA (SLUS-93120) / Asia (SCPS-97305) but is not a "
    "recognized release -- expect incorrect behavior.\n",
};

constexpr BootTexts kJapanTexts = {
    "Could not open a game disc image.\n\nPut your Kestrune Japan (SLPM-99214) .bin file in a \"game\" folder next "
    "to the executable (or right beside it), or set the disc path via KS_DISC_IMAGE in kestrune.ini (or the "
    "environment).",
    "This is the USA/Asia Kestrune disc, but this build runs the JAPANESE (SLPM-99214) game.\n\nSupply a Kestrune "
    "Japan (SLPM-99214) .bin, or use the USA/Asia build with this disc.",
    "This does not look like a Kestrune disc image: the boot executable signature is missing.\n\nUse a raw .bin dump "
    "of Kestrune Japan (SLPM-99214) -- not a different game or a .cue/.iso file.",
    "PC_Bootstrap: WARNING: this disc boots like Kestrune Japan (SLPM-99214) but is not a recognized release -- "
    "expect incorrect behavior.\n",
};

// Chosen at compile time from kJapanese, so each build carries texts that name its own releases
// and point to the other build.
constexpr const BootTexts& kTexts = kJapanese ? kJapanTexts : kUsaAsiaTexts;

bool IsOtherEditionsRelease(int release) {
  // The Japanese build counts a USA or Asia disc as the other edition's; the other build counts
  // only a Japanese disc.
  return kJapanese ? (release == kReleaseUsa || release == kReleaseAsia) : release == kReleaseJapan;
}

void MountDisc(const char* path) {
  if (!PC_OpenDiscImage(path)) ShowFatalError("Kestrune - disc image not found", kTexts.notFound, gDiscImage.path);

  // An empty image, or one whose size cannot be measured, is left to the
  // boot check below.
  const s64 size = PC_DiscImageSize();
  // The size check comes before the boot check, so a partly copied image is reported as incomplete
  // rather than as the wrong disc.
  if (size >= 1 && size % kRawSectorSize != 0) {
    ShowFatalError("Kestrune - disc image is incomplete",
                   "This disc image looks TRUNCATED: its size is not a whole number of raw CD sectors (2352 bytes), "
                   "which usually means the file was only partially copied or downloaded.\n\nRe-copy or re-dump "
                   "your Kestrune disc and try again.",
                   gDiscImage.path);
  }

  // Both are taken before branching: the release tells a wrong-region disc from an unrelated one,
  // and it also labels the success line.
  const bool bootsHere = PC_DiscBootsHere();
  const int release = PC_IdentifyRelease();
  if (!bootsHere) {
    if (IsOtherEditionsRelease(release)) {
      ShowFatalError("Kestrune - wrong region disc", kTexts.wrongRegion, gDiscImage.path);
    }
    ShowFatalError("Kestrune - wrong disc image", kTexts.wrongDisc, gDiscImage.path);
  }
  fprintf(stderr, "PC_Bootstrap: mounted disc image '%s' [%s]\n", path, PC_ReleaseLabel(release));
  // A disc that boots here but matches no known release still runs; it only gets the warning.
  if (release == kReleaseUnknown) fputs(kTexts.unknownRelease, stderr);
}

void OpenGameWindow() {
  if (!PC_GpuOpenWindow(kNativeWidth, kNativeHeight, "Kestrune")) {
    fprintf(stderr,
            "PC_Bootstrap: no window -- running headless (reason on the PC_Gpu line above); the game will run "
            "normally but present nothing\n");
    // A missing window is not treated as an error: the game goes on with nothing presented.
    return;
  }
  const s32 internal = PC_GetInternalScale();
  s32 width = kNativeWidth, height = kNativeHeight, scale = 1;
  // The locals start at the native size and scale 1 before the query fills them.
  PC_GpuGetWindowSize(&width, &height, &scale);
  if (gGpuFullscreen) {
    fprintf(stderr, "PC_Bootstrap: opened a fullscreen window (native %dx%d", kNativeWidth, kNativeHeight);
  } else {
    fprintf(stderr, "PC_Bootstrap: opened a %dx%d window (KS_SCALE=%d, native %dx%d", width, height, scale,
            kNativeWidth, kNativeHeight);
  }
  // The internal resolution is added only at scale 2 or more: 3 gives 960x720.
  if (internal >= 2) {
    fprintf(stderr, ", internal render %dx%d [KS_INTERNAL_SCALE=%d]", kNativeWidth * internal,
            kNativeHeight * internal, internal);
  }
  // Closes the parenthesis that either branch above opened.
  fprintf(stderr, ")\n");
}

}  // namespace

// The replay check runs before anything is mounted or opened. Mounting comes before the window, so
// a bad disc is reported before a window appears.
void PC_Bootstrap(const char* discPath) {
  // The replay path may come from kestrune.ini, read after the entry's own test.
  if (ks::EnvNonEmpty("KS_GPU_REPLAY")) exit(PC_GpuTraceReplay(getenv("KS_GPU_REPLAY")));

  // The game's initial-data tables are loaded into ordinary writable globals
  // (PC_LoadInitialData), so no read-only section needs opening up here.

  MountDisc(discPath);
  OpenGameWindow();
}

}  // namespace KS_EDITION_NS
