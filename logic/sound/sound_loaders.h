// The two loaders that ride on the disc loader's read job: sound banks (a
// header, then the body in chunks handed to the sound library) and music
// tracks (the sequence data, then its music set).
#pragma once

#include <array>

#include "base/edition.h"
#include "base/types.h"
#include "logic/core/disc_loader.h"

namespace KS_EDITION_NS {

inline constexpr s32 LOADER_IDLE = 99;
inline constexpr int SOUND_BANK_ROWS = 13;
inline constexpr int MUSIC_TRACK_ROWS = 38;
inline constexpr s32 BANK_CHUNK_SECTORS = 90;
inline constexpr s32 BANK_CHUNK_BYTES = BANK_CHUNK_SECTORS * 2048;  // 184,320

struct SoundBankRow {
  s32 slot;  // the sound library's bank number; 2 is the stage bank
  s32 headerFile;
  s32 bodyFile;
  u8* headerBuffer;
};

struct SoundBankLoader {
  s32 state;  // 0 wait for the header, 1 open it, 2 start the body, 3 hand over a chunk,
              // 4 wait for the transfer, 5 decide, 99 idle
  s32 slot;
  s32 headerFile;
  s32 bodyFile;
  s32 transferResult;  // last SsVabTransBodyPartly result, as a signed 16-bit value
};

struct MusicTrackRow {
  s32 file;
  u8* buffer;
};

struct MusicLoader {
  s32 state;  // 0 loading, 1 install, 99 idle
  s32 row;
  s32 file;
};


extern const SoundBankRow SoundBankTable[SOUND_BANK_ROWS];
extern const std::array<MusicTrackRow, MUSIC_TRACK_ROWS> MusicTrackTable;
extern SoundBankLoader gSoundBankLoader;
extern MusicLoader gMusicLoader;
extern s16 gBankRow;   // last SoundBankTable row asked for; -1 at start
extern s16 gMusicRow;  // current MusicTrackTable row; -1 at start

// 0 when nothing was done (row above 12, or the stage bank already loaded);
// 1 once the bank's header and body are in.
int LoadSoundBank(int row);
void WaitSoundBank();
void StepSoundBankLoader();
void SetMusicTrack(int row);
void StepMusicLoader();
void WaitMusicTrack();

}  // namespace KS_EDITION_NS
