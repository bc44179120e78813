/*
 * Keeps the one mounted disc image in gDiscImage and reads raw 2352-byte sectors from it at 64-bit
 * byte offsets. It checks each sector's sync pattern and address, and tells the release by finding
 * the boot executable signature at a boot sector and then comparing the boot name. Every helper
 * seeks before it reads, so the shared file position is whatever the last call left.
 * PC_DiscDamaged identifies the release again to name it in its dialog, which moves that position.
 */
#include "host/start/disc_image.h"

#include <sys/types.h>

#include <cstring>

#include "host/platform/platform.h"
#include "host/start/fatal_error.h"
#include "host/start/release_layout.h"

namespace KS_EDITION_NS {

DiscImage gDiscImage;

namespace {

// Offsets are 64-bit throughout: sector x 2352 leaves 32 bits past sector
// 913,045, and an image (or a bad address) may reach that far.
bool SeekTo(s64 at) {
  // Negative offsets are refused before fseeko is reached.
  return at >= 0 && fseeko(gDiscImage.file, static_cast<off_t>(at), SEEK_SET) == 0;
}

bool ReadAt(s64 at, void* out, std::size_t n) {
  return SeekTo(at) && fread(out, 1, n, gDiscImage.file) == n;
}

bool BootExeAt(s64 at) { return SeekTo(at) && PC_SectorHasBootExe(); }

bool BootNameIs(s64 at, const char* name) {
  char got[kBootNameSize];
  return ReadAt(at, got, sizeof got) && memcmp(got, name, kBootNameSize) == 0;
}

u8 Bcd(s32 v) { return static_cast<u8>(((v / 10) << 4) | (v % 10)); }

// The releases this edition runs, for messages about an image that is none of
// them.
const char* EditionReleases() {
  return kJapanese ? "Japan (SLPM-99214)" : "USA (SLUS-93120) / Asia (SCPS-97305)";
}

}  // namespace

int PC_OpenDiscImage(const char* path) {
  DiscImage& d = gDiscImage;
  // Reopening closes the earlier image first; the path is recorded even when the open fails, so
  // the dialogs can still name it.
  if (d.file) fclose(d.file);
  d.file = platform::OpenInputFile(path, platform::InputKind::RegularOrBlockDevice);
  snprintf(d.path, sizeof d.path, "%s", path);
  // Only the read position, head position, spin-up and read timing restart for the new image; the
  // stream fields keep their values.
  d.sector = 0;
  d.headSector = 0;
  d.spunUp = 0;
  d.readEnd = 0;
  return d.file ? 1 : 0;
}

s64 PC_DiscImageSize() {
  FILE* f = gDiscImage.file;
  // Measured by seeking to the end and then back, which leaves the position at the start of the
  // file.
  if (!f || fseeko(f, 0, SEEK_END) != 0) return -1;
  s64 size = ftello(f);
  if (fseeko(f, 0, SEEK_SET) != 0) return -1;
  return size;
}

int PC_DiscImageIsOpen() { return gDiscImage.file ? 1 : 0; }

int PC_SectorHasBootExe() {
  u8 raw[kRawSectorSize];
  // Reads from the current position without checking for an open file, so callers seek first; a
  // short read at the image's end gives 0.
  if (fread(raw, 1, sizeof raw, gDiscImage.file) != sizeof raw) return 0;
  return memcmp(raw + kSectorDataAt, kBootExeSignature, 8) == 0 ? 1 : 0;
}

int PC_DiscBootsHere() {
  if (!gDiscImage.file) return 0;
  return BootExeAt(kJapanese ? kJpBootSectorAt : kUsBootSectorAt) ? 1 : 0;
}

int PC_IdentifyRelease() {
  if (!gDiscImage.file) return kReleaseUnknown;
  // USA and Asia share one boot sector location and differ only in the boot name; failing both,
  // the Japanese location is tried.
  if (BootExeAt(kUsBootSectorAt)) {
    if (BootNameIs(kUsBootNameAt, kBootNameUsa)) return kReleaseUsa;
    if (BootNameIs(kUsBootNameAt, kBootNameAsia)) return kReleaseAsia;
  }
  if (BootExeAt(kJpBootSectorAt) && BootNameIs(kJpBootNameAt, kBootNameJapan)) return kReleaseJapan;
  return kReleaseUnknown;
}

const char* PC_ReleaseLabel(int release) {
  switch (release) {
    case kReleaseUsa: return "USA (SLUS-93120)";
    case kReleaseAsia: return "Asia (SCPS-97305)";
    case kReleaseJapan: return "Japan (SLPM-99214)";
    default: return "unrecognized";
  }
}

bool PC_ReadRawSector(s64 sector, u8* raw) {
  return gDiscImage.file && ReadAt(sector * kRawSectorSize, raw, kRawSectorSize);
}

void PC_CheckSectorHeader(const u8* raw, s32 sector) {
  static const u8 kSync[12] = {0x00, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0x00};
  if (memcmp(raw, kSync, sizeof kSync) != 0) {
    // PC_DiscDamaged never returns, so the address check below runs only on a sector whose sync
    // pattern is sound.
    PC_DiscDamaged(sector, "has no CD sync pattern (zeroed or garbage data)");
  }
  // The address is the sector plus 150, as minute, second and frame in BCD, with 75 frames a
  // second and 4500 a minute. Sector 0 gives 150, bytes 00 02 00; sector 4350 gives 4500, bytes 01
  // 00 00.
  const s64 a = static_cast<s64>(sector) + 150;
  if (a < 0 || raw[12] != Bcd(static_cast<s32>(a / 4500)) || raw[13] != Bcd(static_cast<s32>((a / 75) % 60)) ||
      raw[14] != Bcd(static_cast<s32>(a % 75))) {
    PC_DiscDamaged(sector, "carries the wrong sector address (image shifted or spliced)");
  }
}

void PC_DiscDamaged(s32 sector, const char* reason) {
  // Name the release that is mounted, so the player knows which disc to
  // re-dump; an image that is none of them gets this edition's releases.
  const int release = PC_IdentifyRelease();
  const char* disc = release == kReleaseUnknown ? EditionReleases() : PC_ReleaseLabel(release);
  char message[512];
  snprintf(message, sizeof message,
           "The disc image is DAMAGED: sector %d %s.\n\nThis usually means a bad or incomplete copy (the game would "
           "otherwise hang here).\nRe-copy or re-dump your Kestrune %s disc, then verify the file: its size\nmust be "
           "an exact multiple of 2352 bytes.",
           sector, reason, disc);
  ShowFatalError("Kestrune - disc image is corrupted", message, gDiscImage.path);
}

}  // namespace KS_EDITION_NS
