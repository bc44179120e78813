// The game's sound driver: every sound request is one 16-bit command word.
// Effects key on at once; music and streamed-audio (XA) work runs as steps of
// the action queue, one step per frame, from SoundTick.
#pragma once

#include "base/edition.h"
#include "base/types.h"

namespace KS_EDITION_NS {

// Command words: high byte = group, low byte = code or id. Words from 0x1400
// on are ignored.
inline constexpr u16 SOUND_WORD_LIMIT = 0x1400;
enum : u8 {
  SOUND_GROUP_PARAMLESS = 0x00,
  SOUND_GROUP_PLAY_SEQ = 0x02,
  SOUND_GROUP_PLAY_XA = 0x03,
  SOUND_GROUP_SFX_FIRST = 0x05,
  SOUND_GROUP_SFX_LAST = 0x07,
  SOUND_GROUP_PREPARE_XA = 0x13,
};

// Step codes of the action queue.
enum : u8 {
  SOUND_STEP_START_SEQ = 1,
  SOUND_STEP_SEEK_PLAY_XA = 2,
  SOUND_STEP_PREPARE_XA = 3,
  SOUND_STEP_STOP_SEQ = 4,
  SOUND_STEP_STOP_XA = 5,
  SOUND_STEP_START_XA = 10,
  SOUND_STEP_FULL_MASTER = 11,
};

inline constexpr int SOUND_QUEUE_BYTES = 64;  // place 63 always stays 0

// Fade-out modes (fade-ins use 1, 4 and 8).
enum : u8 {
  FADE_XA = 1,
  FADE_MUSIC = 2,
  FADE_MUSIC_AND_XA = 3,
  FADE_MASTER = 4,
  FADE_MUSIC_VOICES_OFF = 8,
  FADE_IN_MUSIC = 8,
};

struct SoundDriver {
  u8 soundOn;  // 0 until start-up: commands and ticks are ignored
  u8 stereo;
  s16 effectVolume;  // 127 stereo, 108 mono
  u8 actionQueue[SOUND_QUEUE_BYTES];
  u16 sfxPair;  // voice pair of the next effect: 0 = 20/21, 1 = 22/23
  u16 sfxHeld;  // 1 while a held effect keeps pair sfxPair
  u8* musicData;
  s16 seqSetIdx;  // current music set = music track row
  u8 seqRequest;
  u8 seqCurrentID;  // 0 none
  s16 seqAccess;    // the library's sequence slot
  s16 musicVolume;
  s16 musicFullVolume;
  s16 masterVolume;
  s16 masterFullVolume;
  u32 xaBaseSector;
  u8 xaPrepared;
  u8 xaPrepareRequest;  // track of the last PREPARE_XA word, for the prepare step
  u8 xaRequest;
  u8 xaId;  // track playing, 0 none
  s16 xaFullVolume;
  s16 curVol;  // XA volume step applied (0..127, through the volume curve)
  u32 xaDur;   // track length + 16, in fields
  u32 xaStart;  // field count at the track's start
  u8 xaRepeat;
  u8 xaStopping;
  s16 xaFadeIn;  // 0 none, 1 armed, 2 running
  s16 xaDimMode;  // 0 none, 1 going down, 2 held, 3 coming back
  s16 xaDimLevel;
  s16 xaDimTarget;
  u8 prepareState;
  u8 seekPlayState;
  u8 startState;
  u8 stopState;
  s32 seekPlayWait;
  s32 startWait;
  u8 prepareTrack;
  u8 seekPlayTrack;
  u8 startTrack;
  u8 cdParam[2];
  u8 cdLoc[3];
  u16 fadeTick;
  u8 fadeOutMode;
  s16 fadeOutSpeed;  // 0: no fade-out
  u8 fadeInMode;
  s16 fadeInSpeed;  // 0: no fade-in
  u16 fadeInDivider;
};

extern SoundDriver gSoundDriver;

// The one entry of the game logic.
void IssueSoundCommand(u16 word);
// Group 0 words (code 0..255).
void RunSystemSoundCommand(s16 code);
// System command 2: stereo output, when not already.
void SetStereoOutput();
// Keys every voice off; no effect is held any more.
void AllVoicesOff();

// Action queue (sound_queue.cpp).
void QueueSoundAction(u8 code);
void PopSoundAction();
// Whether `code` waits in the first `places` places of the queue.
bool SoundActionQueued(u8 code, int places = SOUND_QUEUE_BYTES);
void RunSoundActionStep();
// The per-frame service: head step, fades, dimming, the XA end check.
void SoundTick();
// Runs fields until no sequence is current and no XA track plays; returns
// early when nothing pending can get there, and after SOUND_WAIT_MAX_FIELDS.
void WaitSoundIdle();
inline constexpr int SOUND_WAIT_MAX_FIELDS = 1200;

// Sound effects (sound_effects.cpp).
void PlaySoundEffect(s16 word);

// Music sequences (music_sequences.cpp).
void SetMusicData(u8* data);
void SetMusicSet(s32 index);
void StartMusicSequence();
// The play-sequence word of the music now current, or 0.
s16 CurrentMusicCommand();

// Start-up (sound_startup.cpp).
void StartSoundEngine();
void ResetSoundDriver();

// CD command with the drive's state checked first: 0 accepted, 1 busy or
// refused (try again next frame), 2 drive error.
s32 CdControlChecked(u8 command, u8* parameter, u8* result);

}  // namespace KS_EDITION_NS
