// Streamed-audio (XA) tracks: the track table, the play request, the queue
// steps that steer the drive, the end check and the XA volume.
#pragma once

#include "base/edition.h"
#include "base/types.h"

namespace KS_EDITION_NS {

// Where the XA files start on each edition's disc; the boot state sets it.
inline constexpr s32 XA_BASE_SECTOR = kJapanese ? 16181 : 19469;

// One row of the track table, indexed by track number; row 0 is no track.
struct XaTrack {
  u32 start;   // first sector of the file, from xaBaseSector; a multiple of 8
  u32 length;  // playing time in fields
  u8 file;     // CD filter file
  u8 channel;  // 0..7; the filter takes channel & 0x0F
  u8 volume;   // volume step, through the volume curve
  u8 unused;
  s32 mode;  // 2 plays once; anything else repeats
};
static_assert(sizeof(XaTrack) == 16);

inline constexpr int XA_TRACKS = 188;
inline constexpr s32 XA_PLAY_ONCE = 2;
// Game data, from the edition's initial-data file (record "XaTrackTable").
extern XaTrack XaTrackTable[XA_TRACKS];

// The drive mode of every track: double speed, XA audio, file/channel filter.
inline constexpr u8 XA_CD_MODE = 0xC8;
// Drive status bits the steps look at.
inline constexpr u8 XA_STATUS_SEEKING = 0x40;
inline constexpr u8 XA_STATUS_LID_OPEN = 0x10;

// 1 for a track number with a row that can play (1..187).
bool XaTrackExists(s32 track);
// The BCD minute:second:sector of `track`'s first sector for `base`.
void XaTrackPosition(s32 track, u32 base, u8 loc[3]);
// The level the volume curve gives step `step`; steps outside 0..127 take
// the nearer end.
s16 XaVolumeLevel(s32 step);

void SetXaBaseSector(s32 sector);
void PlayXaTrack(u8 track);
// Queue steps; each pops the queue itself when done.
void PrepareXaTrack();      // step 3
void SeekAndPlayXaTrack();  // step 2
void StopXaTrack();         // step 5
void StartXaTrack();        // step 10
// Run every frame: stops or restarts a track whose time has passed.
void CheckXaTrackEnd();
// Sets the XA output to volume step `step` through the volume curve.
void ApplyXaVolume(s32 step);

}  // namespace KS_EDITION_NS
