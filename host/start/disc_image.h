// The open disc image of this edition: raw 2352-byte sectors, the sector
// checks every reader applies, and release identification.
#pragma once

#include <cstdio>

#include "base/edition.h"
#include "base/types.h"

namespace KS_EDITION_NS {

inline constexpr s32 kRawSectorSize = 2352;
inline constexpr s32 kSectorDataSize = 2048;

// Release numbers of PC_IdentifyRelease.
enum ReleaseId : int { kReleaseUnknown = 0, kReleaseUsa = 1, kReleaseAsia = 2, kReleaseJapan = 3 };

// State of the drive and of the streams fed from it. Shared by the CD-ROM
// calls and the movie and XA sector feeders, nobody else.
struct DiscImage {
  FILE* file = nullptr;   // open read-only for the rest of the run
  char path[1024] = {};   // shown by every fatal dialog
  s32 sector = 0;         // where the next CdRead starts
  u8 mode = 0;            // bit 7 double speed, bit 6 real-time streaming
  s32 headSector = 0;     // sector after the last one read: where the head rests
  u32 readEnd = 0;        // tick at which the modelled read ends; 0 = idle
  s32 readResult = 0;     // what CdReadSync reports when idle
  double msPerSector = 0;
  u32 busyUntil = 0;      // tick at which the previous modelled read ended
  s32 spunUp = 0;
  s32 fastBoot = -1;      // -1 not yet read, 0 off, 1 on
  u32 driveSeed = 12345;  // the drive model's own random generator
  // XA pump.
  s32 xaActive = 0;
  s32 xaCursor = 0;
  s32 xaBase = -1;
  s32 xaHeard = 0;
  s32 xaMisses = 0;
  s32 xaFile = -1;
  s32 xaChannel = -1;
  // Movie stream.
  s32 movieStreaming = 0;
  s32 movieStart = 0;
  s32 movieCursor = 0;
  s32 movieLastFrame = 0;
  s32 movieSeenFrame = 0;   // highest frame number met in the movie's video sectors
  s32 movieEnded = 0;       // the stream has no frame after the last one read
  s32 hdActive = 0;
  s32 hdBase = -1;
};

extern DiscImage gDiscImage;

// Opens `path` (closing an image already open); 1 when open, else 0. The path
// is kept (cut to 1023 characters) for the dialogs either way.
int PC_OpenDiscImage(const char* path);
// Size in bytes, -1 when no image is open or it cannot be measured.
s64 PC_DiscImageSize();
int PC_DiscImageIsOpen();
// Reads one raw sector at the current file position; 1 when it is whole and
// carries the boot executable signature.
int PC_SectorHasBootExe();
// 1 when this edition's boot sector holds the boot executable.
int PC_DiscBootsHere();
// Which release the image is (Release), 0 when none of the three.
int PC_IdentifyRelease();
// "USA (SLUS-93120)", "Asia (SCPS-97305)", "Japan (SLPM-99214)", "unrecognized".
const char* PC_ReleaseLabel(int release);

// Reads raw sector `sector` (byte offsets in 64 bits); false when the image
// ends before it or the read fails. The sector is not checked.
bool PC_ReadRawSector(s64 sector, u8* raw);
// Returns when the sector's sync pattern and address are sound, else ends the
// program through PC_DiscDamaged.
void PC_CheckSectorHeader(const u8* raw, s32 sector);
// The damaged-image dialog for `sector`; never returns.
[[noreturn]] void PC_DiscDamaged(s32 sector, const char* reason);

}  // namespace KS_EDITION_NS
