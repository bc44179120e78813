// The console CD-ROM calls, served from the disc image. Reads are
// synchronous; the drive's time is modelled and reported by CdReadSync.
#pragma once

#include "base/edition.h"
#include "base/types.h"

namespace KS_EDITION_NS {

// A drive position: BCD minute, second and sector; track is written as 0.
struct CdlLOC {
  u8 minute;
  u8 second;
  u8 sector;
  u8 track;
};

// Drive commands (CdControl's first argument).
enum : u8 {
  CdlNop = 1,
  CdlSetloc = 2,
  CdlReadN = 6,
  CdlPause = 9,
  CdlInit = 10,
  CdlSetfilter = 13,
  CdlSetmode = 14,
  CdlSeekL = 21,
};

// Drive mode bits.
inline constexpr u8 CdlModeSpeed = 0x80;  // double speed
inline constexpr u8 CdlModeRT = 0x40;     // real-time streaming (XA, movies)

// The last sector a position can name (minute 99, second 59, sector 74, less
// the 150 of the lead-in): a sector past it wraps when made a position.
inline constexpr s32 kLastDiscSector = (99 * 60 + 59) * 75 + 74 - 150;

CdlLOC* CdIntToPos(s32 sector, CdlLOC* pos);
s32 CdPosToInt(u8 minute, u8 second, u8 sector);
// 1 for a known command, 0 (and no effect) otherwise; `result` is never written.
s32 CdControl(u8 command, u8* parameter, u8* result);
s32 CdControlB(u8 command, u8* parameter, u8* result);
// Always 2 (complete); writes 0 to *result when given.
s32 CdSync(s32 mode, u8* result);
// Copies `sectors` data sectors from the current position into `buffer`
// (2048 bytes each) and starts the modelled read; 1, or 0 when refused.
s32 CdRead(s32 sectors, u32* buffer, s32 mode);
// Sectors still in flight (>= 1) while the modelled read runs, then the
// result of the read (0, or -1 after a refused one).
s32 CdReadSync(s32 mode, u8* result);

// Every CdRead is handed to the language pack (pc/lang fills this), which
// puts a pack's dialogue file over a read that starts at its sector.
extern void (*gCdReadDialogueFile)(s32 startSector, s32 count, void* destination);  // PC_LangDialogueFile

}  // namespace KS_EDITION_NS
