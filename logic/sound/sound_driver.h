// The game's sound driver state.
// Default until the sound driver is built: the two fields the audio update's
// [voices] report reads, and the calls of the boot and the loaders, which
// accept everything and play nothing; the driver completes the record.
#pragma once

#include "editions/edition.h"
#include "logic/core/types.h"

namespace KS_EDITION_NS {

struct SoundDriver {
  s16 seqSetIdx;    // index of the current music set
  u8 seqCurrentID;  // sequence now open and playing, 0 none
  u8 xaId;          // XA track playing, 0 none
  s32 xaDur;        // its length in frames
  s32 xaStart;      // VSync count at its start
  s16 curVol;       // current XA volume
};

extern SoundDriver gSoundDriver;

// The per-frame service: the head of the action queue, fades, XA-track end.
void SoundTick();
void StartSoundEngine();
// The sector added to every streamed-audio track's start.
void SetXaBaseSector(s32 sector);
// Queues one 16-bit sound command word (high byte = group).
void IssueSoundCommand(u16 command);
// The play-sequence word of the music now current, or 0.
u16 CurrentMusicCommand();
// The loaded music track data that later sequence commands open.
void SetMusicData(u8* data);
// Chooses the music set of the loaded track for MusicTrackTable row `row`.
void SetMusicSet(s32 row);

}  // namespace KS_EDITION_NS
