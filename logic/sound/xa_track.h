// Streamed-audio (XA) tracks: the play request, the queue steps that steer
// the drive, the end check and the XA volume.
#pragma once

#include "editions/edition.h"
#include "logic/core/types.h"

namespace KS_EDITION_NS {

// Where the XA files start on each edition's disc; the boot state sets it.
inline constexpr s32 XA_BASE_SECTOR = kJapanese ? 16181 : 19469;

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
